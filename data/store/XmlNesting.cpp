#include "data/store/XmlNesting.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "core/text/CharEncodings.h"

namespace tavo {
namespace {

// Where TinyXML's parsing functions return a null pointer: the parse has failed, and nothing more is read.
constexpr size_t kFailed = std::string_view::npos;

// The lengths that TinyXML gives to a UTF-8 character by its first byte; it skips that many bytes, whatever they are.
constexpr int utf8Length(uint8_t lead) {
    if (lead >= 0xc2 && lead <= 0xdf)
        return 2;
    if (lead >= 0xe0 && lead <= 0xef)
        return 3;
    if (lead >= 0xf0 && lead <= 0xf4)
        return 4;
    return 1;
}

// The C locale's classes, and TinyXML's view of every byte from 127 on as a letter.
bool isWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

bool isAlpha(char c) {
    const auto byte = static_cast<uint8_t>(c);
    return byte >= 127 || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z');
}

bool isAlphaNum(char c) {
    return isAlpha(c) || (c >= '0' && c <= '9');
}

char toLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

enum class Node { None, Declaration, Comment, CData, Unknown, Element };

// Each member mirrors the TinyXML function of the same name, as it parses UTF-8, and takes and gives a position where
// TinyXML has a pointer.
class Walk {
public:
    Walk(std::string_view text, int limit) : text_(text), limit_(limit) {}

    XmlNesting run();

private:
    char at(size_t p) const { return p < text_.size() ? text_[p] : '\0'; }
    bool live(size_t p) const { return p != kFailed && at(p) != '\0'; }

    size_t skipWhiteSpace(size_t p) const;
    bool stringEqual(size_t p, std::string_view tag, bool ignoreCase) const;
    size_t readName(size_t p, std::string_view* name) const;
    size_t getEntity(size_t p, std::string* value) const;
    size_t getChar(size_t p, std::string* value) const;
    size_t readText(size_t p, std::string* value, bool trimWhiteSpace, std::string_view endTag) const;
    Node identify(size_t p) const;

    size_t parseAttribute(size_t p, std::string_view* name, std::string* value) const;
    size_t parseText(size_t p) const;
    size_t parseCData(size_t p) const;
    size_t parseComment(size_t p) const;
    size_t parseUnknown(size_t p) const;
    size_t parseDeclaration(size_t p) const;
    size_t parseLeaf(Node node, size_t p) const;
    // The one that recurses in TinyXML.
    size_t parseElement(size_t p);
    // The three parts of an element that parseElement reads in turn.
    size_t parseStartTag(size_t p, std::string_view* name, bool* hasContent);
    size_t parseContent(size_t p, bool* child) const;
    size_t parseEndTag(size_t p, std::string_view name) const;

    bool enter(size_t p, int depth);
    int lineOf(size_t p) const;

    std::string_view text_;
    int limit_;
    XmlNesting result_;
    bool stopped_ = false;
    // Those of the start tag being read, kept from one tag to the next for their storage.
    std::vector<std::string_view> attributes_;
};

size_t Walk::skipWhiteSpace(size_t p) const {
    if (!live(p))
        return kFailed;
    // Byte-order marks and the two non-characters after them, wherever they stand.
    while (at(p) != '\0') {
        const bool mark = at(p) == '\xef' && ((at(p + 1) == '\xbb' && at(p + 2) == '\xbf') ||
                                              (at(p + 1) == '\xbf' && (at(p + 2) == '\xbe' || at(p + 2) == '\xbf')));
        if (mark)
            p += 3;
        else if (isWhite(at(p)))
            ++p;
        else
            break;
    }
    return p;
}

bool Walk::stringEqual(size_t p, std::string_view tag, bool ignoreCase) const {
    if (!live(p))
        return false;
    for (const char expected : tag) {
        const char c = at(p++);
        if (c == '\0' || (ignoreCase ? toLower(c) != toLower(expected) : c != expected))
            return false;
    }
    return true;
}

size_t Walk::readName(size_t p, std::string_view* name) const {
    if (!live(p) || !(isAlpha(at(p)) || at(p) == '_'))
        return kFailed;
    const size_t start = p;
    while (at(p) != '\0' && (isAlphaNum(at(p)) || at(p) == '_' || at(p) == '-' || at(p) == '.' || at(p) == ':'))
        ++p;
    *name = text_.substr(start, p - start);
    return p;
}

size_t Walk::getEntity(size_t p, std::string* value) const {
    if (at(p + 1) == '#' && at(p + 2) != '\0') {
        const bool hex = at(p + 2) == 'x';
        if (hex && at(p + 3) == '\0')
            return kFailed;
        // The first ";" ends it, and the digits are read backwards from there to the last "x" or "#": what stands
        // before that is skipped unread.
        size_t end = p + (hex ? 3 : 2);
        while (at(end) != '\0' && at(end) != ';')
            ++end;
        if (at(end) == '\0')
            return kFailed;
        const char mark = hex ? 'x' : '#';
        uint32_t code = 0;
        uint32_t factor = 1;
        for (size_t q = end - 1; at(q) != mark; --q) {
            const int digit =
                hex ? hexDigitValue(static_cast<uint8_t>(at(q))) : (at(q) >= '0' && at(q) <= '9' ? at(q) - '0' : -1);
            if (digit < 0)
                return kFailed;
            code += factor * static_cast<uint32_t>(digit);
            factor *= hex ? 16 : 10;
        }
        if (value) {
            // Only whether a character is ASCII matters to the walk.
            if (code < 0x80)
                *value += static_cast<char>(code);
            else if (code < 0x200000)
                *value += '\x80';
        }
        return end + 1;
    }
    static constexpr std::pair<std::string_view, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    for (const auto& [name, character] : kEntities) {
        if (stringEqual(p, name, false)) {
            if (value)
                *value += character;
            return p + name.size();
        }
    }
    // An unknown one loses its "&".
    return p + 1;
}

size_t Walk::getChar(size_t p, std::string* value) const {
    const int length = utf8Length(static_cast<uint8_t>(at(p)));
    if (length == 1) {
        if (at(p) == '&')
            return getEntity(p, value);
        if (value)
            *value += at(p);
        return p + 1;
    }
    if (value)
        *value += '\x80';
    return p + length;
}

size_t Walk::readText(size_t p, std::string* value, bool trimWhiteSpace, std::string_view endTag) const {
    if (value)
        value->clear();
    if (!trimWhiteSpace) {
        while (live(p) && !stringEqual(p, endTag, false))
            p = getChar(p, value);
    } else {
        p = skipWhiteSpace(p);
        while (live(p) && !stringEqual(p, endTag, false))
            p = isWhite(at(p)) ? p + 1 : getChar(p, value);
    }
    if (live(p))
        p += endTag.size();
    return live(p) ? p : kFailed;
}

Node Walk::identify(size_t p) const {
    p = skipWhiteSpace(p);
    if (!live(p) || at(p) != '<')
        return Node::None;
    if (stringEqual(p, "<?xml", true))
        return Node::Declaration;
    if (stringEqual(p, "<!--", false))
        return Node::Comment;
    if (stringEqual(p, "<![CDATA[", false))
        return Node::CData;
    if (stringEqual(p, "<!", false))
        return Node::Unknown;
    if (isAlpha(at(p + 1)) || at(p + 1) == '_')
        return Node::Element;
    return Node::Unknown;
}

size_t Walk::parseAttribute(size_t p, std::string_view* name, std::string* value) const {
    p = skipWhiteSpace(p);
    if (!live(p))
        return kFailed;
    p = readName(p, name);
    if (!live(p))
        return kFailed;
    p = skipWhiteSpace(p);
    if (!live(p) || at(p) != '=')
        return kFailed;
    p = skipWhiteSpace(p + 1);
    if (!live(p))
        return kFailed;
    if (at(p) == '\'' || at(p) == '"') {
        const char quote[] = {at(p), '\0'};
        return readText(p + 1, value, false, quote);
    }
    value->clear();
    while (live(p) && !isWhite(at(p)) && at(p) != '/' && at(p) != '>') {
        if (at(p) == '\'' || at(p) == '"')
            return kFailed;
        *value += at(p++);
    }
    return p;
}

size_t Walk::parseText(size_t p) const {
    p = readText(p, nullptr, true, "<");
    return live(p) ? p - 1 : kFailed;
}

size_t Walk::parseCData(size_t p) const {
    constexpr std::string_view kEnd = "]]>";
    p += std::string_view("<![CDATA[").size();
    while (live(p) && !stringEqual(p, kEnd, false))
        ++p;
    return readText(p, nullptr, false, kEnd);
}

size_t Walk::parseComment(size_t p) const {
    constexpr std::string_view kEnd = "-->";
    p = skipWhiteSpace(p);
    if (!stringEqual(p, "<!--", false))
        return kFailed;
    p += 4;
    while (live(p) && !stringEqual(p, kEnd, false))
        ++p;
    return live(p) ? p + kEnd.size() : p;
}

size_t Walk::parseUnknown(size_t p) const {
    p = skipWhiteSpace(p);
    if (!live(p) || at(p) != '<')
        return kFailed;
    ++p;
    while (live(p) && at(p) != '>')
        ++p;
    return at(p) == '>' ? p + 1 : p;
}

size_t Walk::parseDeclaration(size_t p) const {
    p = skipWhiteSpace(p);
    if (!live(p) || !stringEqual(p, "<?xml", true))
        return kFailed;
    p += 5;
    while (live(p)) {
        if (at(p) == '>')
            return p + 1;
        p = skipWhiteSpace(p);
        std::string_view name;
        std::string value;
        if (stringEqual(p, "version", true) || stringEqual(p, "standalone", true) || stringEqual(p, "encoding", true)) {
            p = parseAttribute(p, &name, &value);
        } else {
            while (live(p) && at(p) != '>' && !isWhite(at(p)))
                ++p;
        }
    }
    return kFailed;
}

size_t Walk::parseLeaf(Node node, size_t p) const {
    switch (node) {
    case Node::Declaration:
        return parseDeclaration(p);
    case Node::Comment:
        return parseComment(p);
    case Node::CData:
        return parseCData(p);
    default:
        return parseUnknown(p);
    }
}

// Whether the walk goes on.
bool Walk::enter(size_t p, int depth) {
    result_.depth = std::max(result_.depth, depth);
    if (depth <= limit_)
        return true;
    result_.line = lineOf(p);
    stopped_ = true;
    return false;
}

int Walk::lineOf(size_t p) const {
    int line = 1;
    for (size_t i = 0; i < p && i < text_.size(); ++i) {
        if (text_[i] == '\n' || (text_[i] == '\r' && at(i + 1) != '\n'))
            ++line;
    }
    return line;
}

size_t Walk::parseElement(size_t p) {
    // The names of the elements whose content is being read, innermost last.
    std::vector<std::string_view> open;
    for (;;) {
        p = skipWhiteSpace(p);
        if (!enter(p, static_cast<int>(open.size()) + 1) || !live(p) || at(p) != '<')
            return kFailed;
        std::string_view name;
        bool hasContent = false;
        p = parseStartTag(p, &name, &hasContent);
        if (p == kFailed)
            return kFailed;
        if (hasContent)
            open.push_back(name);
        else if (open.empty())
            return p;
        p = skipWhiteSpace(p);

        // Up to a child element, whose start tag the next round reads, or through the end tags of the open elements.
        for (bool child = false; !child;) {
            p = parseContent(p, &child);
            if (!live(p))
                return kFailed;
            if (child)
                break;
            p = parseEndTag(p, open.back());
            if (p == kFailed)
                return kFailed;
            open.pop_back();
            if (open.empty())
                return p;
            p = skipWhiteSpace(p);
        }
    }
}

// The start tag at p, up to its ">", which `hasContent` reports, or its "/>".
size_t Walk::parseStartTag(size_t p, std::string_view* name, bool* hasContent) {
    *hasContent = false;
    p = readName(skipWhiteSpace(p + 1), name);
    if (!live(p))
        return kFailed;
    attributes_.clear();
    for (;;) {
        p = skipWhiteSpace(p);
        if (!live(p))
            return kFailed;
        if (at(p) == '/')
            return at(p + 1) == '>' ? p + 2 : kFailed;
        if (at(p) == '>') {
            *hasContent = true;
            return p + 1;
        }
        std::string_view attribute;
        std::string value;
        p = parseAttribute(p, &attribute, &value);
        if (!live(p) || std::ranges::find(attributes_, attribute) != attributes_.end())
            return kFailed;
        attributes_.push_back(attribute);
    }
}

// The content of an element, up to an end tag or the start of a child element, which `child` reports.
size_t Walk::parseContent(size_t p, bool* child) const {
    *child = false;
    while (live(p)) {
        if (at(p) != '<') {
            p = parseText(p);
        } else if (stringEqual(p, "</", false)) {
            return p;
        } else {
            const Node node = identify(p);
            if (node == Node::None)
                return kFailed;
            if (node == Node::Element) {
                *child = true;
                return p;
            }
            p = parseLeaf(node, p);
        }
        p = skipWhiteSpace(p);
    }
    return p;
}

size_t Walk::parseEndTag(size_t p, std::string_view name) const {
    if (!stringEqual(p, "</", false) || !stringEqual(p + 2, name, false))
        return kFailed;
    p = skipWhiteSpace(p + 2 + name.size());
    return live(p) && at(p) == '>' ? p + 1 : kFailed;
}

XmlNesting Walk::run() {
    for (size_t p = skipWhiteSpace(0); live(p); p = skipWhiteSpace(p)) {
        const Node node = identify(p);
        if (node == Node::None)
            break;
        p = node == Node::Element ? parseElement(p) : parseLeaf(node, p);
        if (stopped_)
            break;
    }
    return result_;
}

} // namespace

XmlNesting measureXmlNesting(std::string_view text, int limit) {
    return Walk(text, limit).run();
}

bool isXmlName(std::string_view name) {
    // In a UTF-8 file TinyXML skips byte-order marks and the two non-characters after them before a name.
    static constexpr std::string_view kSkipped[] = {"\xef\xbb\xbf", "\xef\xbf\xbe", "\xef\xbf\xbf"};
    if (name.empty() || !(isAlpha(name[0]) || name[0] == '_') ||
        std::ranges::any_of(kSkipped, [&](std::string_view mark) { return name.starts_with(mark); }))
        return false;
    return std::ranges::all_of(name,
                               [](char c) { return isAlphaNum(c) || c == '_' || c == '-' || c == '.' || c == ':'; });
}

} // namespace tavo
