#pragma once

#include <string>
#include <vector>

#include "data/store/IValueStore.h"
#include "tests/support/ScratchFolder.h"

// The stores that keep their settings in files, and a content that is longer than a write buffer.
namespace tavo {

struct StoreKind {
    const char* file;
    P<IValueStore> (*open)(const P<IURI>& uri);
};

extern const StoreKind kStoreKinds[2];

void fillStore(IValueStore& store);
// Every value of fillStore, found.
void expectFilled(IValueStore& store);
// The same of a store opened anew on the file, which holds nothing named `absent` besides.
void expectFileFilled(const StoreKind& kind, const P<IURI>& uri, const char* absent);

// The names in the folder, in order.
std::vector<std::string> listFolder(const ScratchFolder& folder, std::string_view name = {});

} // namespace tavo
