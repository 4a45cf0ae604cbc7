#pragma once

#include <string>

#include "core/object/CObject.h"
#include "core/text/String.h"

// Split a text, up to its first zero character, into UTF-16 strings of their own. An empty piece is the null string,
// and so is every piece asked for after the last. A tokenizer may be a local, and belongs to one thread.
namespace tavo {

class CTokenizerBase : public CObject {
public:
    bool hasMoreElements() const { return cursor_ < text_.size(); }

protected:
    explicit CTokenizerBase(const String& text);

    // Leaves the cursor behind the separator that ends the piece.
    String takeUntil(std::wstring_view separators);
    void skipAll(std::wstring_view separators);

private:
    std::wstring text_;
    size_t cursor_ = 0;
};

// Each separator ends one piece: "/a//b/" gives null, "a", null, "b".
class CStringTokenizerEnum : public CTokenizerBase {
public:
    CStringTokenizerEnum(const String& text, wchar_t separator) : CTokenizerBase(text), separator_(separator) {}

    String nextElement();

private:
    wchar_t separator_;
};

// Any run of CR and LF ends one line, so only the first line can be empty.
class CStringLineTokenizerEnum : public CTokenizerBase {
public:
    explicit CStringLineTokenizerEnum(const String& text) : CTokenizerBase(text) {}

    String nextElement();
};

} // namespace tavo
