#include "data/uri/PathSegments.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace tavo {
namespace {

// Up to and including the last "/"; empty without one.
std::wstring_view throughLastSlash(std::wstring_view path) {
    return path.substr(0, path.rfind(L'/') + 1);
}

// "/a/b" gives "a/b/", in which every segment ends with a "/".
std::wstring terminatedSegments(std::wstring path) {
    if (path.starts_with(L'/'))
        path.erase(0, 1);
    if (!path.empty() && !path.ends_with(L'/'))
        path += L'/';
    return path;
}

} // namespace

String removeDotSegments(const String& path) {
    if (path.isNull())
        return path;
    const std::wstring wide = path.toWide();
    std::wstring out;
    size_t fixedLength = 0; // of the leading ".." segments, which no later one removes
    for (std::wstring_view rest = wide; !rest.empty();) {
        const std::wstring_view name = rest.substr(0, rest.find(L'/'));
        const std::wstring_view segment = rest.substr(0, name.size() + 1);
        rest.remove_prefix(segment.size());

        if (name == L"..") {
            const std::wstring_view removable = std::wstring_view(out).substr(fixedLength);
            if (removable.empty() || removable == L"/") {
                fixedLength = out.size() + name.size();
                out += segment;
            } else {
                out.pop_back();
                out.resize(throughLastSlash(out).size());
            }
        } else if (name != L".") {
            out += segment;
        }
    }
    return String::fromWide(out);
}

String mergePaths(const String& basePath, const String& referencePath) {
    if (basePath.isNull())
        return referencePath;
    const std::wstring folder(throughLastSlash(basePath.toWide()));
    return removeDotSegments(String::fromWide(folder + referencePath.toWide()));
}

String makeRelativePath(const String& folder, const String& path) {
    const std::wstring folderPath = removeDotSegments(folder).toWide();
    const std::wstring targetPath = removeDotSegments(path).toWide();
    const std::wstring from = terminatedSegments(folderPath);
    const std::wstring to = terminatedSegments(targetPath);

    const size_t common = throughLastSlash({from.begin(), std::ranges::mismatch(from, to).in1}).size();
    if (common == 0 && folderPath != L"/")
        return nullString;

    std::wstring way;
    for (const wchar_t c : from.substr(common)) {
        if (c == L'/')
            way += L"../";
    }
    way += to.substr(common);
    if (!way.empty() && !targetPath.ends_with(L'/'))
        way.pop_back();
    return String::fromWide(way);
}

} // namespace tavo
