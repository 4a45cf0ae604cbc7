#pragma once

#include <vector>

#include "data/collections/IArray.h"
#include "data/collections/IPartitionedBucket.h"
#include "data/values/CValueList.h"

namespace tavo {

// The partitioned bucket: an array for each name.
class CPartitionedBucket : public CObject, public virtual IPartitionedBucket {
public:
    CPartitionedBucket();
    CPartitionedBucket(const CPartitionedBucket&) = delete;
    CPartitionedBucket& operator=(const CPartitionedBucket&) = delete;

    // Null when the partition is missing.
    P<IArray> getPartition(const String& name) const;
    P<IArray> getOrCreatePartition(const String& name);

    void add(const String& partition, IBase* element) override;
    void addAll(const String& partition, IEnum* elements) override;
    bool remove(const String& partition, const IBase* element) override;
    void removeAll(const String& partition, IEnum* elements) override;
    void clear(const String& partition) override;
    int getCount(const String& partition) const override;
    bool contains(const String& partition, const IBase* element) const override;
    P<IEnum> getEnum(const String& partition) const override;
    P<IConstEnum> getConstEnum(const String& partition) const override;
    bool isEmpty(const String& partition) const override;
    void removeAllElements(const String& partition) override;
    void compact(const String& partition) override;

private:
    // The partition of the name, if it exists, or all of them in the order of their names.
    std::vector<P<IArray>> selectPartitions(const String& partition) const;
    void requireName(const String& partition, const char* method) const;

    CValueList partitions_;
};

} // namespace tavo
