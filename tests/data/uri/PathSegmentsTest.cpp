/*
 * Checks removeDotSegments against a table of paths: "." vanishes and ".." takes back the segment
 * before it, but a ".." with nothing left to cancel stays, even after a leading slash.
 */
#include "data/uri/PathSegments.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

TEST(PathSegments, RemovesDotSegments) {
    // An empty segment counts as one: in "a//../b" the ".." cancels the emptiness between the
    // slashes, so "a" survives.
    const std::pair<String, String> cases[] = {{"/a/b/c/./../../g", "/a/g"},
                                               {"mid/content=5/../6", "mid/6"},
                                               {"/a/.", "/a/"},
                                               {"././a", "a"},
                                               {"/a/..", "/"},
                                               {"a/..", ""},
                                               {"a//../b", "a/b"},
                                               {"/.a/..b/.../c./", "/.a/..b/.../c./"},
                                               {"../../a", "../../a"},
                                               {"/../a", "/../a"},
                                               {"../a/../b", "../b"},
                                               {"/a/../../b/../..", "/../.."}};
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(removeDotSegments(path), expected) << path.toStdString();
    EXPECT_TRUE(removeDotSegments(nullString).isNull());
    // Null is the answer to null input; a path that shrinks to nothing must stay non-null.
    EXPECT_FALSE(removeDotSegments(".").isNull());
}

} // namespace
} // namespace tavo
