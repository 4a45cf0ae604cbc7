#pragma once

#include <cstdint>
#include <forward_list>
#include <utility>
#include <vector>

#include "core/text/String.h"

namespace tavo {

// Maps strings, compared exactly, to values. It takes no lock.
//
// Callers see the order of forEach() as the order of a value list's names. That order follows from the bucket counts
// and from where a node joins its chain, which is why this is no std::unordered_map.
template <class Value>
class TSimpleHashTable {
public:
    // Null when the key is absent.
    Value* find(const String& key) {
        if (buckets_.empty())
            return nullptr;
        const uint32_t hash = hashOf(key);
        for (Node& node : chainOf(hash)) {
            if (node.matches(hash, key))
                return &node.value;
        }
        return nullptr;
    }

    // Adds or replaces; true when the key is new.
    bool set(const String& key, Value value) {
        if (Value* existing = find(key)) {
            std::swap(*existing, value);
            return false;
        }
        if (count_ + 1 >= buckets_.size() * kLoadPercent / 100)
            grow();
        const uint32_t hash = hashOf(key);
        chainOf(hash).push_front({hash, key, std::move(value)});
        ++count_;
        return true;
    }

    // Here and in clear(), values are destroyed last, because their destructors may use the table.
    bool remove(const String& key) {
        if (buckets_.empty())
            return false;
        const uint32_t hash = hashOf(key);
        Chain& chain = chainOf(hash);
        for (auto before = chain.before_begin(), node = chain.begin(); node != chain.end(); before = node++) {
            if (node->matches(hash, key)) {
                Chain removed;
                removed.splice_after(removed.before_begin(), chain, before);
                --count_;
                return true;
            }
        }
        return false;
    }

    void clear() {
        const std::vector<Chain> removed = std::exchange(buckets_, {});
        count_ = 0;
    }

    // Calls `visit(const Value&)`, which must not change the table.
    template <class Visit>
    void forEach(Visit visit) const {
        for (const Chain& chain : buckets_) {
            for (const Node& node : chain)
                visit(node.value);
        }
    }

private:
    static constexpr size_t kFirstBucketCount = 10;
    static constexpr size_t kGrowthFactor = 2;
    static constexpr uint64_t kLoadPercent = 80;

    struct Node {
        bool matches(uint32_t otherHash, const String& otherKey) const { return hash == otherHash && key == otherKey; }

        uint32_t hash;
        String key;
        Value value;
    };
    using Chain = std::forward_list<Node>;

    static uint32_t hashOf(const String& key) { return static_cast<uint32_t>(key->hashCode()); }
    Chain& chainOf(uint32_t hash) { return buckets_[hash % buckets_.size()]; }

    void grow() {
        const size_t bucketCount = buckets_.empty() ? kFirstBucketCount : buckets_.size() * kGrowthFactor;
        for (Chain& old : std::exchange(buckets_, std::vector<Chain>(bucketCount))) {
            while (!old.empty()) {
                Chain& chain = chainOf(old.front().hash);
                chain.splice_after(chain.before_begin(), old, old.before_begin());
            }
        }
    }

    std::vector<Chain> buckets_;
    size_t count_ = 0;
};

} // namespace tavo
