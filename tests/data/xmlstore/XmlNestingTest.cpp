/*
 * Holds measureXmlNesting and isXmlName to what TinyXML really does, with the parser itself as the
 * reference. For nesting, random markup is parsed into a tree whose depth must equal the measured
 * one, and fixed texts then check the limit and the line reported for it. For names, each
 * candidate is written into a document and must be accepted exactly when TinyXML reads it back
 * unchanged. The measure therefore has to follow the parser's quirks, not the XML standard.
 */
#include <tinyxml.h>

#include <climits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "data/store/XmlNesting.h"
#include "tests/support/Matchers.h"

namespace tavo {
namespace {

// What TinyXML builds, which it keeps up to the point where it fails.
int depthOfTree(const std::string& text) {
    // TinyXML steps over a UTF-8 sequence by the length its lead byte announces. A final 0xF0
    // makes it step four bytes, past a single terminator; with four more zeros it lands on the
    // last of them and stops inside the buffer.
    const std::string buffer = text + std::string(4, '\0');
    // This setting is global to TinyXML, so it is fixed here and not inherited from whatever ran
    // before.
    TiXmlBase::SetCondenseWhiteSpace(true);
    TiXmlDocument document;
    document.Parse(buffer.c_str(), nullptr, TIXML_ENCODING_UTF8);
    int deepest = 0;
    // An explicit stack in place of recursion, with the document itself at depth 0.
    std::vector<std::pair<const TiXmlNode*, int>> pending{{&document, 0}};
    while (!pending.empty()) {
        // Copied, not bound by reference, because pop_back() destroys the entry.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        for (const TiXmlNode* child = node->FirstChild(); child; child = child->NextSibling()) {
            // Elements alone add a level. In "<a>text<b/></a>" the text stays at 1 like its parent
            // and "b" reaches 2, so the result is 2.
            const int childDepth = depth + (child->ToElement() ? 1 : 0);
            deepest = std::max(deepest, childDepth);
            pending.emplace_back(child, childDepth);
        }
    }
    return deepest;
}

// One opening tag to a line, so the element at depth n stands on line n and the expected line can
// be read off the depth.
std::string nested(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += "<a>\n";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text;
}

TEST(XmlNesting, MeasuresAsTinyXmlParsesRandomTexts) {
    // Pieces of markup, with the places where TinyXML reads more or less than it seems to: quotes, references that
    // skip to the next ";", UTF-8 lead bytes that swallow what follows, and declarations that name an encoding.
    const std::vector<std::string> pieces = {"<a>",
                                             "</a>",
                                             "<b>",
                                             "</b>",
                                             "<a/>",
                                             "<a x='1'>",
                                             "<a x=\"/>\">",
                                             "<a x=y>",
                                             "<a x=y/>",
                                             "<a x='1' x='2'>",
                                             "</a >",
                                             "</ab>",
                                             "<_c>",
                                             "</_c>",
                                             "<\xc3\xa9>",
                                             "</\xc3\xa9>",
                                             " ",
                                             "\n",
                                             "\r\n",
                                             "\t",
                                             "text",
                                             "&#x41;",
                                             "&#x",
                                             "&#",
                                             "&#65;",
                                             "&amp;",
                                             "&",
                                             ";",
                                             "x",
                                             "#",
                                             "<!-- ",
                                             " -->",
                                             "<![CDATA[",
                                             "]]>",
                                             "<!DOCTYPE a>",
                                             "<?xml version='1.0'?>",
                                             "<?xml encoding='latin1'?>",
                                             "<?xml encoding=\"UTF-8\"?>",
                                             "<?xml foo=\"",
                                             "<?xml encoding='&#85;tf8'?>",
                                             "<?pi ?>",
                                             "\xf0",
                                             "\xe0",
                                             "\xc2",
                                             "\x80",
                                             "\xef\xbb\xbf",
                                             "\xef\xbf\xbe",
                                             "'",
                                             "\"",
                                             "=",
                                             "/",
                                             ">",
                                             "<",
                                             "< a>",
                                             "<1>",
                                             "<a",
                                             "\x7f",
                                             "<\x7f>",
                                             std::string(1, '\0')};

    // A fixed seed repeats the same texts on every run with the same standard library, so a
    // mismatch can be reproduced.
    std::mt19937 random(20240611);
    int mismatches = 0;
    // Gives up after five mismatches, as one wrong rule would otherwise flood the output.
    for (int round = 0; round < 30000 && mismatches < 5; ++round) {
        // Every third text starts with a byte order mark, which TinyXML also looks at when it
        // settles the encoding.
        std::string text = round % 3 == 0 ? "\xef\xbb\xbf" : "";
        const int count = std::uniform_int_distribution(1, 40)(random);
        for (int i = 0; i < count; ++i)
            text += pieces[std::uniform_int_distribution<size_t>(0, pieces.size() - 1)(random)];
        const int expected = depthOfTree(text);
        // With INT_MAX as the limit the walk is never cut off, so the depth is that of the whole
        // text and the line must stay 0.
        const XmlNesting measured = measureXmlNesting(text, INT_MAX);
        if (measured.depth != expected) {
            ++mismatches;
            ADD_FAILURE() << testing::PrintToString(text) << ": TinyXML " << expected << ", measured "
                          << measured.depth;
        }
        EXPECT_EQ(measured.line, 0);
    }
}

TEST(XmlNesting, StopsAtTheFirstElementBeyondTheLimit) {
    EXPECT_EQ(measureXmlNesting(nested(512), 512).line, 0);
    EXPECT_EQ(measureXmlNesting(nested(512), 512).depth, 512);
    const XmlNesting deep = measureXmlNesting(nested(513), 512);
    // The walk stops at the offending element, so the depth is the limit plus one however much
    // deeper the text goes.
    EXPECT_EQ(deep.depth, 513);
    EXPECT_EQ(deep.line, 513);
    // Far beyond what TinyXML's recursion survives, and hidden from a walk that skipped what TinyXML reads.
    std::string hidden = "\xef\xbb\xbf";
    // The byte 0xF0 claims four bytes and swallows "</a" with itself, leaving a bare ">" as text.
    // No element is ever closed, so the 100000 repetitions nest inside each other although the
    // text looks flat.
    for (int i = 0; i < 100000; ++i)
        hidden += "<a>\xf0</a>";
    EXPECT_EQ(measureXmlNesting(hidden, 512).depth, 513);
    std::string references;
    // The reference runs on to the next ";" and takes the closing tag with it. TinyXML reads the
    // digits backwards from the ";" to an "x", so the "x" just before it makes the reference
    // acceptable, with no digits at all.
    for (int i = 0; i < 100000; ++i)
        references += "<a>&#x</a>x;";
    EXPECT_EQ(measureXmlNesting(references, 512).depth, 513);
}

TEST(XmlNesting, NamesAreThoseThatTinyXmlReadsBackWhole) {
    const char* const names[] = {"a",
                                 "_",
                                 "\xc3\xb1",
                                 "a:b.c-d",
                                 "",
                                 "a/b",
                                 "a\"b",
                                 "-a",
                                 "1a",
                                 ".a",
                                 "a b",
                                 "\xef\xbb\xbf" // NOLINT(bugprone-suspicious-missing-comma): split to end the escape
                                 "a",
                                 "\xef\xbf\xbe"
                                 "a",
                                 "a\xef\xbb\xbf",
                                 "\x7f",
                                 "a>b",
                                 "a=b",
                                 "\xe4\xb8\xad"};
    for (const std::string name : names) {
        // Uses the name for an element and for an attribute, since both must survive.
        const std::string text = "\xef\xbb\xbf<r><" + name + " " + name + "=\"v\" /></r>";
        TiXmlDocument document;
        document.Parse(text.c_str(), nullptr, TIXML_ENCODING_UTF8);
        // After an error there may be no root element, so it is not touched then and the name
        // counts as not read back.
        const TiXmlElement* child = document.Error() ? nullptr : document.RootElement()->FirstChildElement();
        // Comparing the whole name matters: "a>b" ends the tag after "a", so a parser that merely
        // found some element there would prove nothing.
        const bool readBack = child && child->ValueStr() == name && child->FirstAttribute() &&
                              child->FirstAttribute()->NameTStr() == name;
        EXPECT_EQ(isXmlName(name), readBack) << testing::PrintToString(name);
    }
}

} // namespace
} // namespace tavo
