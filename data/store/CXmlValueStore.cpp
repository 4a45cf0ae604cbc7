/*
 * Stores values as attributes and sub stores as child elements of a TinyXML document. The root
 * store owns the document and the URI; a sub store is a view that points at one element and is
 * listed in the root's views_, so that it can be cut off before its element is deleted. Changes
 * check their input, alter the document, mark the root as modified and flush at once, and that
 * rewrites the whole file. Names are escaped into XML names on the way in and unescaped when they
 * are listed.
 */
#include "data/store/CXmlValueStore.h"

#include <tinyxml.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/text/CharEncodings.h"
#include "core/text/Placeholders.h"
#include "data/collections/CArray.h"
#include "data/memory/ByteText.h"
#include "data/memory/IMemoryBlock.h"
#include "data/store/StoreFile.h"
#include "data/store/XmlNesting.h"
#include "data/stream/IStreamManager.h"
#include "data/uri/IPathes.h"
#include "data/values/Scalars.h"

namespace tavo {
namespace {

constexpr char kByteOrderMark[] = "\xef\xbb\xbf";
// The element that reload() makes when there is no file to read; a root element read from a file
// keeps its own name.
constexpr char kRootName[] = "valuestore";
// TinyXML may read three bytes beyond the zero that ends its text.
constexpr int kZeroPadding = 4;

String readText(const std::string& bytes) {
    return String::fromUTF8(bytes);
}

// CInt's, CInt64's or CDouble's parse, where empty text stands for 0.
template <class Scalar>
auto parseNumber(const std::string& text) -> decltype(Scalar::parse(String())) {
    return text.empty() ? 0 : Scalar::parse(readText(text));
}

// How the C runtime writes NaN and the infinities, which CDouble::parse does not read. Stored files hold these texts,
// with the sign of the value; a signalling NaN comes back quiet.
std::optional<double> parseNonFinite(std::string_view text) {
    static constexpr std::pair<std::string_view, double> kTexts[] = {
        {"1.#INF", std::numeric_limits<double>::infinity()},
        {"1.#QNAN", std::numeric_limits<double>::quiet_NaN()},
        {"1.#SNAN", std::numeric_limits<double>::quiet_NaN()},
        {"1.#IND", std::numeric_limits<double>::quiet_NaN()},
    };
    // Takes off one sign and compares the rest in full: "-1.#INF" matches "1.#INF" and gives minus
    // infinity. Text that matches nothing goes on to the ordinary parse.
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);
    for (const auto& [written, value] : kTexts) {
        if (text == written)
            return std::copysign(value, negative ? -1.0 : 1.0);
    }
    return std::nullopt;
}

double parseDouble(const std::string& text) {
    const std::optional<double> nonFinite = parseNonFinite(text);
    return nonFinite ? *nonFinite : parseNumber<CDouble>(text);
}

// The characters that an XML 1.0 document can hold, as such or as references.
bool isXmlChar(CodePoint c) {
    // Leaves out the surrogates, U+FFFE, U+FFFF and the control characters below U+0020 other than
    // tab, line feed and carriage return. U+000B is refused, U+1F600 passes.
    return c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Whether each unit of the text is a character that `accept` takes. A UTF-16 or UTF-8 string may hold units that are
// no character, such as half a surrogate pair, which its UTF-8 form leaves out without a word.
bool holdsOnly(const String& text, bool (*accept)(CodePoint)) {
    // Decodes in the string's own encoding, because a conversion first would drop the very units
    // this looks for. The decoder returns the offset of the next character, or a negative number
    // for a bad unit. Empty text passes.
    const P<ICharEncoding> encoding = text->getEncoding();
    const void* data = text->getData();
    const int byteLength = text->getByteLength();
    for (int offset = 0; offset < byteLength;) {
        CodePoint c = 0;
        offset = encoding->decodeCharStrict(&c, data, byteLength, offset);
        if (offset < 0 || !accept(c))
            return false;
    }
    return true;
}

// Of a name to look up; none for one with units that are no characters, which no file holds: its UTF-8 form would
// find the name without them.
std::optional<std::string> keyToFind(const String& name) {
    if (!holdsOnly(name, [](CodePoint) { return true; }))
        return std::nullopt;
    return CXmlValueStore::escapeKey(name).toStdString();
}

// Returned and not thrown, so that the throw stands at the caller. A line of 0 means unknown and
// is shown as a question mark, like a file without a name.
CParseError parseError(const IURI* file, int line) {
    const String name = file && file->hasFileName() ? file->getFileName() : String("?");
    return CParseError(fillPlaceholders(
        localize("tavo.gui.CGUIBuilder.XMLParseError", "XML Parse Error in file '%FILE%', line %LINE%."),
        {{L"%FILE%", name}, {L"%LINE%", line > 0 ? CInt::toString(line) : String("?")}}));
}

// The line of the first byte that is no part of a UTF-8 character, or 0. TinyXML reads no further than a zero.
int findNonUTF8(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    const int length = static_cast<int>(text.size());
    for (int offset = 0; offset < length;) {
        CodePoint unused = 0;
        const int end = utf8DecodeCharStrict(&unused, text.data(), length, offset);
        if (end < 0)
            return 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
        offset = end;
    }
    return 0;
}

// Reads the whole file into memory and checks it in steps, from the cheapest to the parse itself.
// The document is handed over only when all of them pass, so a caller can keep its old one until
// then.
std::unique_ptr<TiXmlDocument> loadDocument(const IURI* uri) {
    const P<IInStream> in = openInputStream(uri, ShareMode::Read);
    const P<IURI> file = in->getURI();
    const int64_t size = in->getSize();
    // The size has to fit an int together with the padding, since readFully() and the UTF-8 check
    // count in int.
    if (size < 0 || size > INT_MAX - kZeroPadding)
        throw parseError(file.get(), 0);
    // Filled with zeros, so the text is ended by a zero without a further step.
    std::vector<char> buffer(static_cast<size_t>(size) + kZeroPadding, '\0');
    in->readFully(buffer.data(), static_cast<int>(size));
    in->close();

    // The file is written as UTF-8 whatever its declaration says, so it is read as UTF-8 too: bytes of another
    // encoding, and what TinyXML's legacy mode makes of references, would break the next write.
    const std::string_view text(buffer.data(), static_cast<size_t>(size));
    if (const int line = findNonUTF8(text); line > 0)
        throw parseError(file.get(), line);
    // TinyXML parses nested elements by recursion, so the depth is measured on the raw text before
    // a deep file can use up the stack.
    if (const XmlNesting nesting = measureXmlNesting(text, CXmlValueStore::kMaxDepth); nesting.line > 0)
        throw parseError(file.get(), nesting.line);
    auto document = std::make_unique<TiXmlDocument>(file ? file->toASCIIString().toStdString() : "");
    // The setting is global to TinyXML, so it is made again right before the parse that depends on
    // it.
    TiXmlBase::SetCondenseWhiteSpace(true);
    document->Parse(buffer.data(), nullptr, TIXML_ENCODING_UTF8);
    if (document->Error())
        throw parseError(file.get(), document->ErrorRow());
    // What TinyXML takes for markup it does not know: the start of a truncated file, or another kind of file, which
    // must not pass for an empty store that the next change writes over it.
    if (!document->FirstChildElement())
        throw parseError(file.get(), 0);
    return document;
}

// Visits the root element alone, so what stands beside it in the document, such as a declaration
// or a comment, is not written back. The byte-order mark in front tells readers that the text is
// UTF-8.
std::string print(const TiXmlElement& root) {
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    root.Accept(&printer);
    return kByteOrderMark + printer.Str();
}

// A node counts as inside itself, and a null node is inside nothing, so views that are already cut
// off pass through without harm.
bool isInside(const TiXmlNode* node, const TiXmlNode* ancestor) {
    for (; node; node = node->Parent()) {
        if (node == ancestor)
            return true;
    }
    return false;
}

} // namespace

// The empty document is needed before reload(), which keeps it when the file does not exist and
// puts a root element into it.
CXmlValueStore::CXmlValueStore(const CURI& uri, int) : document_(std::make_unique<TiXmlDocument>()), uri_(uri) {
    TiXmlBase::SetCondenseWhiteSpace(true);
    CXmlValueStore::reload();
}

CXmlValueStore::CXmlValueStore(CXmlValueStore* parent, TiXmlElement* element) : element_(element), parent_(parent) {
    // root() climbs through parent_, which the initializer list has set by now. The list holds
    // bare pointers, so the destructor has to take this one out.
    root().views_.push_back(this);
}

CXmlValueStore::~CXmlValueStore() {
    // Without this, detachViews() would later write to a destroyed object. The parent must still
    // exist here, as root() goes through it.
    if (parent_)
        std::erase(root().views_, this);
}

// An XML name can neither begin with a digit or a hyphen nor hold a space. So "1 a" becomes
// "__L__1__32__a", and "-x" becomes "__L__-x". The first character of an empty name is not asked
// for.
String CXmlValueStore::escapeKey(const String& name) {
    const CodePoint first = name.isEmpty() ? 0 : name->getCharAtIndex(0);
    const bool guarded = first == '-' || (first >= '0' && first <= '9');
    return (guarded ? name.prepend("__L__") : name).replace(" ", "__32__");
}

// Serves the lists of names: "__L__1__32__a" is shown as "1 a". Lookups do not use it; they escape
// the wanted name and compare that.
String CXmlValueStore::unescapeKey(const String& key) {
    return key.replace("__L__", "").replace("__32__", " ");
}

CXmlValueStore& CXmlValueStore::root() {
    return parent_ ? parent_->root() : *this;
}

// The way to the element for the methods that read or change it. A view whose element is gone
// throws here, where element_ itself would be a null pointer.
TiXmlElement& CXmlValueStore::element() const {
    if (!element_)
        throw CInvalidObjectStateError("its element was removed, or the file read anew", this);
    return *element_;
}

std::string CXmlValueStore::keyToWrite(const String& name, const char* method) const {
    std::string key = escapeKey(name).toStdString();
    // The name is tested in its original form too, because its UTF-8 form has already lost any
    // unit that is no character and could look valid. The method name goes into the error, so the
    // caller sees which setter refused.
    if (!holdsOnly(name, isXmlChar) || !isXmlName(key))
        throw CInvalidArgError("name", method, this);
    return key;
}

// A name that cannot be a key runs through the loop to the end and counts as missing. The result
// points into the attribute, so it is to be read before the document changes.
const std::string* CXmlValueStore::findValue(const String& name, bool* found) const {
    const std::optional<std::string> key = keyToFind(name);
    const TiXmlAttribute* attribute = element().FirstAttribute();
    while (attribute && (!key || attribute->NameTStr() != *key))
        attribute = attribute->Next();
    if (found)
        *found = attribute != nullptr;
    return attribute ? &attribute->ValueStr() : nullptr;
}

// Gives the first child of that name when a file holds several. Attributes are not looked at, so a
// value and a sub store can share a name.
TiXmlElement* CXmlValueStore::findChild(const String& name) const {
    const std::optional<std::string> key = keyToFind(name);
    for (TiXmlElement* child = element().FirstChildElement(); key && child; child = child->NextSiblingElement()) {
        if (child->ValueStr() == *key)
            return child;
    }
    return nullptr;
}

// Set on the root, since flush() climbs there and tests that flag.
void CXmlValueStore::markModified() {
    root().modified_ = true;
}

// Null cuts off all views, otherwise those on the removed element or below it. It must run while
// the nodes still exist, because isInside() walks their parents.
void CXmlValueStore::detachViews(const TiXmlElement* removed) {
    for (CXmlValueStore* view : root().views_) {
        if (!removed || isInside(view->element_, removed))
            view->element_ = nullptr;
    }
}

void CXmlValueStore::load(IInStream*) {
    throw CMethodNotImplementedError("CXmlValueStore::load", this);
}

void CXmlValueStore::store(IOutStream*) {
    throw CMethodNotImplementedError("CXmlValueStore::store", this);
}

void CXmlValueStore::assignTo(IValueStore*) {
    throw CMethodNotImplementedError("CXmlValueStore::assignTo", this);
}

// The element, the key and the text are all checked before SetAttribute(), so a refused value
// leaves the document as it was. If the flush throws, the change stays in memory with the flag
// set, and a later flush tries again.
void CXmlValueStore::write(const String& name, const String& text, const char* method) {
    TiXmlElement& target = element();
    const std::string key = keyToWrite(name, method);
    if (!holdsOnly(text, isXmlChar))
        throw CInvalidArgError("value", method, this);
    target.SetAttribute(key, text.toStdString());
    markModified();
    flush();
}

void CXmlValueStore::setString(const String& name, const String& value) {
    write(name, value, "setString");
}

void CXmlValueStore::setInt(const String& name, int value) {
    write(name, CInt::toString(value), "setInt");
}

void CXmlValueStore::setInt64(const String& name, int64_t value) {
    write(name, CInt64::toString(value), "setInt64");
}

void CXmlValueStore::setBool(const String& name, bool value) {
    write(name, value ? "true" : "false", "setBool");
}

void CXmlValueStore::setDouble(const String& name, double value) {
    write(name, CDouble::toString(value), "setDouble");
}

void CXmlValueStore::setBinaryBlock(const String&, const IMemoryBlock*) {
    throw CMethodNotImplementedError({}, this);
}

void CXmlValueStore::setBinary(const String& name, const void* data, int byteCount) {
    if (!data && byteCount > 0)
        throw CInvalidArgError("data", "setBinary", this);
    // Base64 brings arbitrary bytes into characters that an attribute can hold: the bytes 1, 2, 3
    // become "AQID".
    write(name, encodeBase64(static_cast<const uint8_t*>(data), byteCount), "setBinary");
}

// Attributes carry no kind, so a number can be read as text: after setInt() with 42 this gives
// "42".
String CXmlValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    return text ? readText(*text) : defaultValue;
}

int CXmlValueStore::getInt(const String& name, int defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    return text ? parseNumber<CInt>(*text) : defaultValue;
}

int64_t CXmlValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    return text ? parseNumber<CInt64>(*text) : defaultValue;
}

// The comparison is exact: an attribute with other text, even "1", gives false and not the
// default.
bool CXmlValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    return text ? *text == "true" : defaultValue;
}

double CXmlValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    return text ? parseDouble(*text) : defaultValue;
}

P<IMemoryBlock> CXmlValueStore::getBinary(const String& name, IMemoryBlock* defaultValue, bool* found) {
    const std::string* text = findValue(name, found);
    if (!text || text->empty())
        return P<IMemoryBlock>(defaultValue);
    // The decoder takes its length as an int, so longer text is refused before the cast.
    if (text->size() > INT_MAX)
        throw CParseError();
    return decodeBase64(text->data(), static_cast<int>(text->size()));
}

// An existing child is returned whatever the mode. A missing one is made only with the write bit,
// and is flushed at once, so even an empty sub store reaches the file.
P<IValueStore> CXmlValueStore::getSubStore(const String& name, int mode) {
    TiXmlElement* child = findChild(name);
    if (!child) {
        if (!(mode & StoreMode::kWrite))
            return nullptr;
        // A file that nests deeper would not be read back.
        int depth = 1;
        // Climbs while the parent is an element and stops below the document. The root element
        // counts as 1, its children as 2, and an element at kMaxDepth gets no new child.
        for (const TiXmlNode* node = &element(); node->Parent() && node->Parent()->ToElement(); node = node->Parent())
            ++depth;
        if (depth >= kMaxDepth)
            throw CError(localize("tavo.CXmlValueStore.TooDeep", "XML value stores nest no deeper than 512 levels."));
        // The document owns the new element once it is linked; the view below merely points to it.
        // A name that cannot be written throws before the link is made.
        child = element().LinkEndChild(new TiXmlElement(keyToWrite(name, "getSubStore")))->ToElement();
        markModified();
        flush();
    }
    return P<IValueStore>::adopt(new CXmlValueStore(this, child));
}

bool CXmlValueStore::hasValue(const String& name) {
    return findValue(name) != nullptr;
}

bool CXmlValueStore::hasSubStore(const String& name) {
    return findChild(name) != nullptr;
}

// Lists attributes in document order and leaves out sub stores, which have a list of their own.
P<IConstEnum> CXmlValueStore::getValueNames() {
    const auto names = createObject<CArray>();
    for (const TiXmlAttribute* attribute = element().FirstAttribute(); attribute; attribute = attribute->Next())
        names->add(unescapeKey(readText(attribute->NameTStr())).get());
    return names->getEnum();
}

P<IConstEnum> CXmlValueStore::getSubStoreNames() {
    const auto names = createObject<CArray>();
    for (const TiXmlElement* child = element().FirstChildElement(); child; child = child->NextSiblingElement())
        names->add(unescapeKey(readText(child->ValueStr())).get());
    return names->getEnum();
}

void CXmlValueStore::removeValue(const String& name) {
    // The lookup guards the removal: escaping drops units that are no characters, so a bad name
    // could otherwise remove the value whose name is the rest of it.
    if (findValue(name))
        element().RemoveAttribute(escapeKey(name).toStdString());
    markModified();
    flush();
}

void CXmlValueStore::removeSubStore(const String& name) {
    TiXmlElement* child = findChild(name);
    if (!child)
        return;
    // Has to come before RemoveChild(), which deletes the element with everything below it and
    // would leave the views with dangling pointers.
    detachViews(child);
    element().RemoveChild(child);
    markModified();
    flush();
}

void CXmlValueStore::flush() {
    // A sub store has no file of its own, so its flush climbs to the root and writes the whole
    // tree.
    if (parent_) {
        parent_->flush();
        return;
    }
    // A store that was merely read has no flag set, so its file is not rewritten.
    if (!modified_ || uri_.isEmpty())
        return;
    // Printed whole first, so that a failure on the way leaves the file as it was.
    const std::string text = print(element());
    if (text.size() > INT_MAX)
        throw COutOfmemoryException({}, static_cast<int64_t>(text.size()));
    writeStoreFile(&uri_, text);
}

void CXmlValueStore::reload() {
    if (uri_.isEmpty())
        return;
    if (getPathes()->fileExists(&uri_)) {
        // Loaded into a local first, so a file that does not parse leaves the old document and its
        // views working. The views are then cut off before the assignment deletes the elements
        // they point to. Without a file the present document stays, and so do its views.
        std::unique_ptr<TiXmlDocument> loaded = loadDocument(&uri_);
        detachViews(nullptr);
        document_ = std::move(loaded);
    }
    // Needed for a store whose file does not exist yet: the setters need an element to put
    // attributes on.
    if (!document_->FirstChildElement())
        document_->LinkEndChild(new TiXmlElement(kRootName));
    element_ = document_->FirstChildElement();
}

P<IValueStore> CXmlValueStoreFactory::createValueStore(const IURI* uri, int mode) {
    // Null leaves the URI to another factory; the test for null comes first because the others
    // call methods on it.
    if (!uri || !uri->isScheme("file") || !uri->isExtension(".xml"))
        return nullptr;
    return createObject<CXmlValueStore>(CURI(uri), mode);
}

} // namespace tavo
