#pragma once

#include "core/text/Tokenizers.h"
#include "data/stream/ITextFileReader.h"
#include "data/stream/Streams.h"
#include "data/stream/TextDecoding.h"

namespace tavo {

// Reads and decodes a whole input when it is made, and holds the input open for as long as it lives. `encoding`
// applies when there is no byte-order mark. Errors in opening and reading pass through.
class CTextFileReader : public CObject, public virtual ITextFileReader {
public:
    // Others may go on reading and writing the file.
    CTextFileReader(const IURI* uri, TextEncoding encoding);
    // Reads from the stream's position on.
    CTextFileReader(IInStream* inStream, TextEncoding encoding);

    bool hasMoreLines() const override { return lines_->hasMoreElements(); }
    void reset() override;
    String readLine() override;
    String readAll() override;
    int getLineCount() const override;
    String getText() const override { return text_; }

private:
    String text_;
    P<IInStream> inStream_;
    P<CStringLineTokenizerEnum> lines_;
};

} // namespace tavo
