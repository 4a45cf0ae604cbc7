#include <vector>

#include "core/text/Tokenizers.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;
using Pieces = std::vector<std::string>;

template <class Tokenizer>
Pieces piecesOf(Tokenizer tokenizer) {
    Pieces pieces;
    while (tokenizer.hasMoreElements()) {
        const String piece = tokenizer.nextElement();
        pieces.push_back(piece.isNull() ? "null" : piece.toStdString());
    }
    EXPECT_TRUE(tokenizer.nextElement().isNull());
    EXPECT_FALSE(tokenizer.hasMoreElements());
    return pieces;
}

TEST(Tokenizers, EachSeparatorEndsOnePiece) {
    const std::pair<std::string_view, Pieces> cases[] = {
        {"", {}},
        {"/", {"null"}},
        {"a/😀b", {"a", "😀b"}},
        {"/a//b/", {"null", "a", "null", "b"}},
        {"a/b\0c/d"sv, {"a", "b"}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(piecesOf(CStringTokenizerEnum(String::fromUTF8(text), L'/')), pieces) << text;
}

TEST(Tokenizers, AnyRunOfLineEndsEndsOneLine) {
    const std::pair<std::string_view, Pieces> cases[] = {
        {"", {}},
        {"\r", {"null"}},
        {"a\r\n\r\nb\rc\n d", {"a", "b", "c", " d"}},
        {"\n\na\n\r", {"null", "a"}},
        {"a\n\0b"sv, {"a"}},
    };
    for (const auto& [text, pieces] : cases)
        EXPECT_EQ(piecesOf(CStringLineTokenizerEnum(String::fromUTF8(text))), pieces) << text;
}

} // namespace
} // namespace tavo
