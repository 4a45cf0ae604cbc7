/*
 * Keeps a tree of variants in memory and moves it between a JSON file or stream and the callers.
 * Setters and getters work on one map, while reading and writing handle the text as a whole
 * through the parser and the printer. A sub store is another store object on a nested map of the
 * same tree, without a URI, so it changes the shared data but leaves the file to the store that
 * has one. The mode matters to reload, flush and the replacing of values by sub stores; the
 * setters do not look at it.
 */
#include "data/store/CJsonValueStore.h"

#include <climits>
#include <string>

#include "core/error/Errors.h"
#include "core/error/IStringLocalizer.h"
#include "core/object/Cast.h"
#include "data/collections/Enumerations.h"
#include "data/store/CJsonParser.h"
#include "data/store/CJsonPrinter.h"
#include "data/store/StoreFile.h"
#include "data/stream/CTextFileReader.h"
#include "data/uri/IPathes.h"

namespace tavo {
namespace {

[[noreturn]] void throwNotImplemented() {
    throw CException("Not implemented", nullString);
}

// Lets a getter give its value and its success in one statement; a caller that does not care
// passes null for the flag.
template <class T>
T report(bool* found, bool isFound, T value) {
    if (found)
        *found = isFound;
    return value;
}

// An object, or a new empty one for anything else.
P<CVariantMap> asRoot(const P<IVariant>& parsed) {
    // A null pointer ends up here too: reload() passes one for a missing file and gets an empty
    // store.
    if (CVariantMap* map = cast<CVariantMap>(parsed.get()))
        return map;
    return createObject<CVariantMap>();
}

std::string printJson(const CVariantMap* root, bool pretty) {
    return createObject<CJsonPrinter>(pretty)->print(root).toStdString();
}

// The length is handed to the stream as an int, so a longer text has to be refused before the
// cast. flush() makes the same test before it touches the file.
void requireWritable(const std::string& bytes) {
    if (bytes.size() > INT_MAX)
        throw CError("The settings are too large to be written.");
}

void writeText(IOutStream* out, const std::string& bytes) {
    requireWritable(bytes);
    out->write(bytes.data(), static_cast<int>(bytes.size()));
    out->flush();
}

// Builds the string anew from its wide characters, so that assignMap() does not pass the source's
// own key object to the target.
String copyOf(const String& text) {
    return String::fromWide(text.toWide());
}

// Copies member by member and calls itself for nested maps. Members that the target has and the
// source lacks stay, at each level, so the result is a merge. A kind that matches no branch is
// skipped.
void assignMap(const CVariantMap& source, IValueStore* target) {
    const P<IArray> keys = source.getKeys();
    for (int index = 0; index < keys->getCount(); ++index) {
        const String key = dynamic_cast<IString*>(keys->getAt(index));
        const String name = copyOf(key);
        // The raw pointer outlives the temporary it comes from, so the map has to keep the value.
        // It does, because assignTo() passes a snapshot that nobody else changes.
        IVariant* value = source.get(key).get();
        if (const auto* number = cast<CVariantInt64>(value))
            target->setInt64(name, number->getValue());
        else if (const auto* number = cast<CVariantUInt64>(value))
            target->setInt64(name, static_cast<int64_t>(number->getValue()));
        else if (const auto* number = cast<CVariantInt32>(value))
            target->setInt(name, number->getValue());
        else if (const auto* text = cast<CVariantString>(value))
            target->setString(name, text->getValue());
        else if (const auto* number = cast<CVariantDouble>(value))
            target->setDouble(name, number->getValue());
        else if (const auto* boolean = cast<CVariantBoolean>(value))
            target->setBool(name, boolean->getValue());
        else if (const auto* map = cast<CVariantMap>(value)) {
            // Asks with the write bit, so that a target like this class may replace a plain value
            // of the same name by a sub store.
            const P<IValueStore> child = target->getSubStore(name, StoreMode::kReadWrite);
            if (!child)
                throw CError("The target of the copy has no sub store \"" + name + "\", nor can it make one.");
            assignMap(*map, child.get());
        }
    }
}

} // namespace

// The empty root comes first, because reload() returns at once in write-only mode and the store
// must have a map even then. The URI is cloned, so the store does not depend on the caller's
// object.
CJsonValueStore::CJsonValueStore(const IURI* uri, int mode) : mode_(mode), root_(createObject<CVariantMap>()) {
    if (!uri)
        throw CInvalidArgError("uri", "CJsonValueStore::CJsonValueStore", nullptr, &typeid(CJsonValueStore));
    uri_ = uri->clone();
    // Named with its class, since a virtual call from a constructor would not reach an override in
    // a derived class anyway. It needs mode_ and uri_ to be set.
    CJsonValueStore::reload();
}

// Shares the given map instead of copying it, which is how a change in a sub store shows up in its
// parent. With uri_ left null, flush() and reload() do nothing here.
CJsonValueStore::CJsonValueStore(CVariantMap* root, int depth) : depth_(depth), root_(root) {
    if (!root)
        throw CInvalidArgError("root", "CJsonValueStore::CJsonValueStore", nullptr, &typeid(CJsonValueStore));
}

template <class T>
T* CJsonValueStore::find(const String& name) const {
    // Gives a bare pointer into the tree, valid while the member stays there; callers use it at
    // once or wrap it in a new store.
    return cast<T>(root_->get(name).get());
}

void CJsonValueStore::load(IInStream* in) {
    if (!in)
        throw CInvalidArgError("in", "CJsonValueStore::load", this);
    const String text = createObject<CTextFileReader>(in, TextEncoding::UTF8)->getText();
    // The parse comes before both assignments, so a text that fails leaves the old tree and the
    // tie to the file in place.
    root_ = asRoot(createObject<CJsonParser>()->parseText(text));
    uri_ = nullptr;
}

void CJsonValueStore::store(IOutStream* out) {
    if (!out)
        throw CInvalidArgError("out", "CJsonValueStore::store", this);
    // Needs neither a URI nor a mode, so a sub store can be written this way as well, with its own
    // map as the root of the text.
    writeText(out, printJson(root_.get(), pretty_));
}

void CJsonValueStore::setString(const String& name, const String& value) {
    root_->set(name, createObject<CVariantString>(value).get());
}

// Widened to 64 bits, because getInt() looks for that kind alone; a 32-bit variant would not be
// found.
void CJsonValueStore::setInt(const String& name, int value) {
    root_->setInt64(name, value);
}

void CJsonValueStore::setInt64(const String& name, int64_t value) {
    root_->setInt64(name, value);
}

void CJsonValueStore::setBool(const String& name, bool value) {
    root_->set(name, createObject<CVariantBoolean>(value).get());
}

void CJsonValueStore::setDouble(const String& name, double value) {
    root_->setDouble(name, value);
}

void CJsonValueStore::setBinaryBlock(const String&, const IMemoryBlock*) {
    throwNotImplemented();
}

void CJsonValueStore::setBinary(const String&, const void*, int) {
    throwNotImplemented();
}

String CJsonValueStore::getString(const String& name, const String& defaultValue, bool* found) {
    const auto* text = find<CVariantString>(name);
    return report(found, text != nullptr, text ? text->getValue() : defaultValue);
}

// The value is read as 64 bits and checked before it is narrowed: 3000000000 is above INT_MAX,
// 2147483647, so the caller gets the default and a false flag, not a wrapped number.
int CJsonValueStore::getInt(const String& name, int defaultValue, bool* found) {
    const auto* number = find<CVariantInt64>(name);
    const bool fits = number && number->getValue() >= INT_MIN && number->getValue() <= INT_MAX;
    return report(found, fits, fits ? static_cast<int>(number->getValue()) : defaultValue);
}

int64_t CJsonValueStore::getInt64(const String& name, int64_t defaultValue, bool* found) {
    const auto* number = find<CVariantInt64>(name);
    return report(found, number != nullptr, number ? number->getValue() : defaultValue);
}

bool CJsonValueStore::getBool(const String& name, bool defaultValue, bool* found) {
    if (const auto* boolean = find<CVariantBoolean>(name))
        return report(found, true, boolean->getValue());
    // Text counts as found even when it is not a boolean word: "yes" gives false with the flag
    // set, and the default is not used.
    if (const auto* text = find<CVariantString>(name))
        return report(found, true, text->getValue() == String("true"));
    return report(found, false, defaultValue);
}

double CJsonValueStore::getDouble(const String& name, double defaultValue, bool* found) {
    // A whole double comes back from the file as an integer.
    if (const auto* number = find<CVariantDouble>(name))
        return report(found, true, number->getValue());
    if (const auto* number = find<CVariantInt64>(name))
        return report(found, true, static_cast<double>(number->getValue()));
    return report(found, false, defaultValue);
}

P<IMemoryBlock> CJsonValueStore::getBinary(const String&, IMemoryBlock*, bool*) {
    throwNotImplemented();
}

// The order of the tests matters. An existing sub store is returned whatever the mode or depth,
// then a value of another kind is protected without the write bit, and the depth is tested before
// anything is set, so a refusal leaves the old value in place.
P<IValueStore> CJsonValueStore::getSubStore(const String& name, int mode) {
    if (CVariantMap* child = find<CVariantMap>(name))
        return createObject<CJsonValueStore>(child, depth_ + 1);
    if (root_->has(name) && !(mode & StoreMode::kWrite))
        return nullptr;
    // The child would stand at depth_ + 1, so a store one level above the limit can still make
    // one, and a store at the limit cannot.
    if (depth_ >= CJsonParser::kMaxDepth)
        throw CError(localize("tavo.CJsonValueStore.TooDeep", "JSON value stores nest no deeper than 512 levels."));
    const auto child = createObject<CVariantMap>();
    // The tree and the new store hold the same map, so later writes to the sub store need no
    // copying back.
    root_->set(name, child.get());
    return createObject<CJsonValueStore>(child.get(), depth_ + 1);
}

bool CJsonValueStore::hasValue(const String& name) {
    return root_->has(name);
}

bool CJsonValueStore::hasSubStore(const String& name) {
    return find<CVariantMap>(name) != nullptr;
}

P<IConstEnum> CJsonValueStore::getValueNames() {
    return root_->getKeys()->getConstEnum();
}

// Filters the full list of names, so sub stores come in the same order as in getValueNames().
P<IConstEnum> CJsonValueStore::getSubStoreNames() {
    const P<IArray> names = createEmptyArray();
    for (const P<IConstEnum> keys = getValueNames(); keys->hasMoreElements();) {
        const String key = nextString(keys);
        if (hasSubStore(key))
            names->add(key.get());
    }
    return names->getConstEnum();
}

void CJsonValueStore::removeValue(const String& name) {
    root_->remove(name);
}

// A sub store handed out earlier keeps its map and goes on working, but what is written to it no
// longer reaches this tree or its file.
void CJsonValueStore::removeSubStore(const String& name) {
    root_->remove(name);
}

void CJsonValueStore::flush() {
    if (mode_ == StoreMode::kRead || !uri_)
        return;
    // Printing and the size test both come before the file is opened, so an exception from either
    // leaves the file untouched.
    const std::string bytes = printJson(root_.get(), pretty_);
    requireWritable(bytes);
    writeStoreFile(uri_.get(), bytes);
}

void CJsonValueStore::reload() {
    if (mode_ == StoreMode::kWrite || !uri_)
        return;
    // The path service answers as the system object would, without making that object and its windows here.
    const bool exists = getPathes()->fileExists(uri_.get());
    // Assigned after the parse has succeeded. Sub stores from before hold on to maps of the old
    // tree, so they must be fetched again to see the new one.
    root_ = asRoot(exists ? createObject<CJsonParser>()->parseURI(uri_.get()) : nullptr);
}

void CJsonValueStore::assignTo(IValueStore* target) {
    if (!target)
        throw CInvalidArgError("target", "CJsonValueStore::assignTo", this);
    // From a copy, so that a target inside this very tree does not feed the copy for ever.
    const P<IVariant> snapshot = root_->clone();
    // The clone of a map is a map, so the cast result is used without a test. There is no
    // rollback: if the target throws midway, it keeps the members copied so far.
    assignMap(*cast<CVariantMap>(snapshot.get()), target);
}

P<IValueStore> CJsonValueStoreFactory::createValueStore(const IURI* uri, int mode) {
    // Null means that the URI belongs to another factory; it is an answer and not an error.
    if (!uri || !uri->isScheme("file") || !uri->isExtension(".json"))
        return nullptr;
    return createObject<CJsonValueStore>(uri, mode);
}

} // namespace tavo
