#pragma once

#include "core/text/String.h"
#include "data/collections/IBucket.h"

namespace tavo {

// Buckets by name: each operation is that of IBucket on the partition of the name given first. Names compare without
// regard to case. The null name stands for all partitions at once, in the order of the partitions' names; the empty
// name is a partition like any other. A partition exists from its first add to its clear. It takes no lock.
class IPartitionedBucket : public virtual IBase {
public:
    // The partition is made when it is missing. The null name throws CInvalidArgError.
    virtual void add(const String& partition, IBase* element) = 0;
    virtual void addAll(const String& partition, IEnum* elements) = 0;
    // Across all partitions, the first occurrence in each; true when any had one.
    virtual bool remove(const String& partition, const IBase* element) = 0;
    // Across all partitions, the elements are read once and removed from each.
    virtual void removeAll(const String& partition, IEnum* elements) = 0;
    // Drops the partition itself, or all of them.
    virtual void clear(const String& partition) = 0;
    virtual int getCount(const String& partition) const = 0;
    virtual bool contains(const String& partition, const IBase* element) const = 0;
    // That of a missing partition is empty.
    virtual P<IEnum> getEnum(const String& partition) const = 0;
    virtual P<IConstEnum> getConstEnum(const String& partition) const = 0;
    virtual bool isEmpty(const String& partition) const = 0;
    // The same as clear().
    virtual void removeAllElements(const String& partition) = 0;
    virtual void compact(const String& partition) = 0;
};

} // namespace tavo
