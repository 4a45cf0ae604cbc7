#pragma once

#include "core/object/CObject.h"
#include "data/store/IValueStore.h"
#include "data/values/Variants.h"

namespace tavo {

// A value store in a JSON file, held in memory as one object: a value is a member, a sub store a member that is an
// object. Names are case-sensitive. Nothing reaches the file before flush(), which writes UTF-8 without a byte-order
// mark, and only in a mode with the write bit; mode 2 (write only) never reads the file, so its first flush replaces
// whatever the file held. Sub stores share their parent's tree and reach the file with the parent's flush.
//
// Getters convert nothing but an integer for getDouble(), and give the default for a member of another kind; `found`
// says whether the member's value was given. The binary values throw CException "Not implemented". A load or reload
// that fails leaves the store as it was. No lock: the store and its sub stores belong to one thread at a time.
class CJsonValueStore : public CObject, public virtual IValueStore {
public:
    // Reads the file at once, unless `mode` is 2; a missing file gives an empty store, one that does not parse throws.
    CJsonValueStore(const IURI* uri, int mode);
    // A store on `root`, with no file. `depth` is the level of `root` in its tree, where the file's root is 1.
    explicit CJsonValueStore(CVariantMap* root, int depth = 1);

    // Pretty output, with a member to a line, is the default.
    void setPretty(bool pretty) { pretty_ = pretty; }

    // Reads a whole JSON text, in UTF-8 unless it has a byte-order mark, and forgets the file: flush and reload then
    // do nothing. A text whose root is no object gives an empty store.
    void load(IInStream* in) override;
    void store(IOutStream* out) override;

    void setString(const String& name, const String& value) override;
    void setInt(const String& name, int value) override;
    void setInt64(const String& name, int64_t value) override;
    void setBool(const String& name, bool value) override;
    void setDouble(const String& name, double value) override;
    void setBinaryBlock(const String& name, const IMemoryBlock* value) override;
    void setBinary(const String& name, const void* data, int byteCount) override;

    String getString(const String& name, const String& defaultValue, bool* found = nullptr) override;
    // The default for a value that does not fit an int.
    int getInt(const String& name, int defaultValue, bool* found = nullptr) override;
    int64_t getInt64(const String& name, int64_t defaultValue, bool* found = nullptr) override;
    // A boolean, or a string: "true" is true, any other text false.
    bool getBool(const String& name, bool defaultValue, bool* found = nullptr) override;
    double getDouble(const String& name, double defaultValue, bool* found = nullptr) override;
    P<IMemoryBlock> getBinary(const String& name, IMemoryBlock* defaultValue, bool* found = nullptr) override;

    // Creates a missing sub store whatever the mode; replaces a value of another kind only with the write bit, and
    // else gives null. The sub store keeps the object alive, not this store. A new one deeper than the parser's
    // kMaxDepth, counting the root as 1, throws CError: the file would not be read back.
    P<IValueStore> getSubStore(const String& name, int mode) override;
    // Of any kind, sub stores included.
    bool hasValue(const String& name) override;
    bool hasSubStore(const String& name) override;
    // All members, sub stores included, in the order of their names' code points.
    P<IConstEnum> getValueNames() override;
    P<IConstEnum> getSubStoreNames() override;
    // These two remove the member whatever its kind; a missing one is no error.
    void removeValue(const String& name) override;
    void removeSubStore(const String& name) override;

    // Writes the file, unless the mode is 1 (read only) or there is none. The whole text is made first, and replaces
    // the file in one step where it is a plain file on the disk, so that a failure on the way leaves it as it was.
    void flush() override;
    // Reads the file again, unless the mode is 2 or there is none.
    void reload() override;
    // Copies numbers, strings, booleans and sub stores into the target, which is neither cleared nor flushed. Arrays
    // and nulls are passed over. Throws CError when the target gives no sub store for one of ours.
    void assignTo(IValueStore* target) override;

private:
    // The member of that name, when it is of kind T.
    template <class T>
    T* find(const String& name) const;

    bool pretty_ = true;
    int depth_ = 1;
    int mode_ = StoreMode::kRead;
    P<IURI> uri_;
    P<CVariantMap> root_;
};

// Serves "file" URIs that end in ".json", in any case.
class CJsonValueStoreFactory : public CObject, public virtual IValueStoreFactory {
public:
    P<IValueStore> createValueStore(const IURI* uri, int mode) override;
};

} // namespace tavo
