#include <string>
#include <string_view>
#include <vector>

#include "core/text/CTextWriter.h"
#include "core/text/CharEncodings.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

using namespace std::string_view_literals;

struct Written {
    std::string bytes;
    int length = 0;
    bool complete = true;

    bool operator==(const Written&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Written& written) {
    return out << testing::PrintToString(written.bytes) << " of " << written.length
               << (written.complete ? "" : ", incomplete");
}

// What a writer with `capacity` bytes of room makes of the text, written at once or one character at a time.
Written writeText(ICharEncoding* target, const CTextView& text, int capacity, bool byCharacter) {
    std::vector<char> buffer(capacity + 1); // never null, which would make a writer that only measures
    CTextWriter writer(target, buffer.data(), capacity);
    if (byCharacter)
        text.forEach([&](CodePoint character) { writer.write(character); });
    else
        writer.write(text);
    return {std::string(buffer.data(), writer.getByteLength()), writer.getLength(), writer.isComplete()};
}

TEST(TextWriter, WidensTextInBytesAsItWritesEachOfItsCharacters) {
    // Runs of ASCII around characters of every size, invalid and cut-off units, and a zero.
    const std::string_view texts[] = {
        ""sv,
        "plain ascii only"sv,
        "ab\xC3\xA9"
        "cd\xE2\x82\xAC"
        "e\xF0\x9F\x98\x80"
        "f"sv,
        "\xC3\xA9\xC3\xA9"sv,
        "a\xFF"
        "b\x80\x80"
        "c\xE2\x82"sv,
        "x\xED\xA0\x80y\xC0\xAFz"sv,
        "zero\0inside"sv,
    };
    ICharEncoding* const sources[] = {getUTF8CharEncoding().get(), getLatin1CharEncoding().get(),
                                      getCPCharEncoding().get()};
    ICharEncoding* const targets[] = {getUTF16CharEncoding().get(), getUTF32CharEncoding().get()};
    for (ICharEncoding* source : sources) {
        for (ICharEncoding* target : targets) {
            for (const std::string_view bytes : texts) {
                const CTextView text(bytes.data(), static_cast<int>(bytes.size()), kWholeText, source);
                CTextWriter measure(target);
                measure.write(text);
                const int size = measure.getByteLength();
                // Room for all, for all but the last unit, and for none: what does not fit is left out.
                for (const int capacity : {size, std::max(size - 2, 0), 0}) {
                    EXPECT_EQ(writeText(target, text, capacity, false), writeText(target, text, capacity, true))
                        << testing::PrintToString(bytes) << " from " << source->getId() << " to " << target->getId()
                        << " in " << capacity;
                }
            }
        }
    }
}

} // namespace
} // namespace tavo
