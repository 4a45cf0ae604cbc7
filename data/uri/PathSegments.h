#pragma once

#include "core/text/String.h"

// Arithmetic on the "/"-separated paths of URIs.
namespace tavo {

// "/a/./b/../c" gives "/a/c". Unlike in RFC 3986, a ".." that would climb above the start stays. Null stays null.
String removeDotSegments(const String& path);

// The reference in place of the last segment of the base, without dot segments. A null base gives the reference as it
// is.
String mergePaths(const String& basePath, const String& referencePath);

// The way from a folder, whose final "/" is optional, to a path: "/a/c" to "/a/b/d" is "../b/d". Null when the two do
// not begin with the same segment, unless the folder is the root. Case matters.
String makeRelativePath(const String& folder, const String& path);

} // namespace tavo
