#pragma once

#include "core/text/String.h"

namespace tavo {

// A text, served line by line to one thread. Any run of CR and LF ends one line, so blank lines are dropped, but for
// one at the very start, which is the null string.
class ITextFileReader : public virtual IBase {
public:
    virtual bool hasMoreLines() const = 0;
    // Goes back to the first line.
    virtual void reset() = 0;
    // Throws CException after the last line.
    virtual String readLine() = 0;
    // The remaining lines, joined with "\n".
    virtual String readAll() = 0;
    // These two are about the whole text, wherever the reader stands.
    virtual int getLineCount() const = 0;
    virtual String getText() const = 0;
};

} // namespace tavo
