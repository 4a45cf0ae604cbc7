/*
 * Moves a cursor through a wide copy of the text, cutting one piece for each call.
 */
#include "core/text/Tokenizers.h"

#include <algorithm>

namespace tavo {

CTokenizerBase::CTokenizerBase(const String& text) : text_(text.toWide()) {
    // Without a zero character `find` returns npos, which `min` turns into the full size.
    text_.resize(std::min(text_.find(L'\0'), text_.size()));
}

String CTokenizerBase::takeUntil(std::wstring_view separators) {
    const std::wstring_view rest = std::wstring_view(text_).substr(cursor_);
    const std::wstring_view piece = rest.substr(0, rest.find_first_of(separators));
    // The extra 1 passes the separator, and the last piece may have none: "a/b" moves the cursor
    // to 2, then 3.
    cursor_ += std::min(piece.size() + 1, rest.size());
    return piece.empty() ? String(nullString) : String::fromWide(piece);
}

void CTokenizerBase::skipAll(std::wstring_view separators) {
    cursor_ = std::min(text_.find_first_not_of(separators, cursor_), text_.size());
}

String CStringTokenizerEnum::nextElement() {
    return takeUntil({&separator_, 1});
}

String CStringLineTokenizerEnum::nextElement() {
    constexpr std::wstring_view kLineEnds = L"\r\n";
    const String line = takeUntil(kLineEnds);
    skipAll(kLineEnds);
    return line;
}

} // namespace tavo
