#pragma once

#include <memory>
#include <string>
#include <vector>

#include "data/store/IValueStore.h"
#include "data/uri/CURI.h"

class TiXmlDocument;
class TiXmlElement;

namespace tavo {

// A value store in an XML file, which it writes again after every change. The root element's attributes are the values
// and its child elements the sub stores, to any depth. The file is UTF-8 with a byte-order mark; numbers are decimal
// text, a bool "true" or "false", binary data Base64. NaN and the infinities are written as the C runtime writes them
// (1.#QNAN, -1.#IND, 1.#INF, -1.#INF) and read back as those values.
//
// A name is written with "__L__" before a leading "-" or digit and "__32__" for each space, and read back without them.
// Setting a value or creating a sub store whose name the file could not hold, or setting a text that XML 1.0 cannot
// hold (characters below U+0020 other than tab, LF and CR; U+FFFE, U+FFFF; surrogates on their own), throws
// CInvalidArgError first; files that hold such a text already are still read. A stored number that does not parse
// throws CParseError from its getter. Sub stores nest no deeper than kMaxDepth, counting the root as 1 (CError). A sub
// store keeps its root alive; once its element has been removed, or the root has read its file anew, it throws
// CInvalidObjectStateError.
class CXmlValueStore : public CObject, public virtual IValueStore {
public:
    // Reads the file when it exists. Throws CParseError for a file that does not parse, or nests deeper than
    // kMaxDepth, and the stream manager's errors. Every store reads and writes, whatever its mode.
    CXmlValueStore(const CURI& uri, int mode);
    ~CXmlValueStore() override;

    static constexpr int kMaxDepth = 512;

    static String escapeKey(const String& name);
    static String unescapeKey(const String& key);

    void load(IInStream* in) override;
    void store(IOutStream* out) override;

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinaryBlock(const String& name, const IMemoryBlock* value) override;
    void setBinary(const String& name, const void* data, int byteCount) override;

    String getString(const String& name, const String& defaultValue, bool* found) override;
    int getInt(const String& name, int defaultValue, bool* found) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found) override;
    bool getBool(const String& name, bool defaultValue, bool* found) override;
    double getDouble(const String& name, double defaultValue, bool* found) override;
    P<IMemoryBlock> getBinary(const String& name, IMemoryBlock* defaultValue, bool* found) override;

    P<IValueStore> getSubStore(const String& name, int mode) override;
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    void removeValue(const String& name) override;
    void removeSubStore(const String& name) override;

    // Writes the whole file, from the first change on; a plain file on the disk is replaced in one step, so that a
    // failure on the way leaves it as it was.
    void flush() override;
    // Keeps the store as it is when the file is missing, and when it does not parse, which throws CParseError as the
    // constructor does. A sub store reads nothing.
    void reload() override;
    void assignTo(IValueStore* target) override;

private:
    CXmlValueStore(CXmlValueStore* parent, TiXmlElement* element);

    CXmlValueStore& root();
    TiXmlElement& element() const;
    // Of a name that is to be written; throws for one that the file could not hold.
    std::string keyToWrite(const String& name, const char* method) const;
    // Null when absent; `found`, unless it is null, is told which.
    const std::string* findValue(const String& name, bool* found = nullptr) const;
    TiXmlElement* findChild(const String& name) const;
    void write(const String& name, const String& text, const char* method);
    void markModified();
    // Cuts the sub stores on `removed`, or on any element when it is null, off their elements.
    void detachViews(const TiXmlElement* removed);

    std::unique_ptr<TiXmlDocument> document_; // in the root only
    TiXmlElement* element_ = nullptr;
    const P<CXmlValueStore> parent_;
    CURI uri_;
    bool modified_ = false;
    // In the root: its sub stores that are alive.
    std::vector<CXmlValueStore*> views_;
};

// Serves "file" URIs whose path ends in ".xml", in any case.
class CXmlValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI* uri, int mode) override;
};

} // namespace tavo
