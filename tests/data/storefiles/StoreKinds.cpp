/*
 * Supplies the file tests with the two kinds of store and with a content that can be computed
 * again from an index. What fillStore writes, expectFilled therefore checks without a saved copy,
 * even in a store opened anew.
 */
#include "tests/data/storefiles/StoreKinds.h"

#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "core/error/Errors.h"
#include "core/text/String.h"
#include "data/store/CJsonValueStore.h"
#include "data/store/CXmlValueStore.h"

namespace tavo {
namespace {

// With 120 characters each, this makes 12,000 characters of text, more than the 8,192 bytes after
// which one of the disk faults strikes.
constexpr int kValues = 100;

// Each instance is a plain function, as the pointer in StoreKind requires.
template <class Factory>
P<IValueStore> openStore(const P<IURI>& uri) {
    return createObject<Factory>()->createValueStore(uri.get(), StoreMode::kReadWrite);
}

String nameOf(int index) {
    return String::fromUTF8("value " + std::to_string(index));
}

// Index 1 and index 27 both give 120 times "b"; their names still differ.
String textOf(int index) {
    return String::fromUTF8(std::string(120, static_cast<char>('a' + index % 26)));
}

} // namespace

const StoreKind kStoreKinds[2] = {
    {"settings.json", openStore<CJsonValueStoreFactory>},
    {"settings.xml", openStore<CXmlValueStoreFactory>},
};

void fillStore(IValueStore& store) {
    for (int index = 0; index < kValues; ++index)
        store.setString(nameOf(index), textOf(index));
    store.flush();
}

void expectFilled(IValueStore& store) {
    int wrong = 0;
    // Counted, so that a lost file gives one failure and not a hundred. A missing value reads as
    // "", which no text equals.
    for (int index = 0; index < kValues; ++index)
        wrong += store.getString(nameOf(index), "") == textOf(index) ? 0 : 1;
    EXPECT_EQ(wrong, 0) << "values lost or changed";
}

void expectFileFilled(const StoreKind& kind, const P<IURI>& uri, const char* absent) {
    // An exception becomes a test failure here, so the caller's remaining checks still run.
    try {
        const auto store = kind.open(uri);
        expectFilled(*store);
        EXPECT_FALSE(store->hasValue(absent));
    } catch (const CException& error) {
        ADD_FAILURE() << "the file does not open: " << error.getDescription().toStdString();
    }
}

std::vector<std::string> listFolder(const ScratchFolder& folder, std::string_view name) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path(name)))
        names.push_back(String::fromWide(entry.path().filename().native()).toStdString());
    // A directory iterator promises no order.
    std::ranges::sort(names);
    return names;
}

} // namespace tavo
