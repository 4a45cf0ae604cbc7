#pragma once

#include <string_view>

// What TinyXML makes of a UTF-8 text, judged before it parses it.
//
// TinyXML parses nested elements by recursion, and a file of deep nesting would exhaust the stack. This walks the same
// grammar, byte for byte, without recursion, so that such a file can be refused before TinyXML sees it.
namespace tavo {

struct XmlNesting {
    // Of the deepest element, a top-level one counting 1. The walk stops at the first element beyond the limit.
    int depth = 0;
    // From 1, the line on which that element begins; 0 when none went beyond the limit.
    int line = 0;
};

// `text` is what TinyXML is to parse as UTF-8, with white space condensed; bytes beyond it count as zeros. TinyXML
// itself may step up to three bytes beyond the end, so its buffer must end with four zero bytes.
XmlNesting measureXmlNesting(std::string_view text, int limit);

// Whether TinyXML reads these UTF-8 bytes back whole as the name of an element or an attribute.
bool isXmlName(std::string_view name);

} // namespace tavo
