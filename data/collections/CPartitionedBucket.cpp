/*
 * Keeps one array per name in a value list and routes each bucket operation to the arrays that the
 * name selects. Adding goes through getOrCreatePartition, the one place here that makes a
 * partition. The other operations rely on getPartition or selectPartitions, which yields no array
 * for a missing name, one for an existing name and all of them for the null name. A missing
 * partition thus acts as an empty one, and neither reading nor removing brings it into being.
 */
#include "data/collections/CPartitionedBucket.h"

#include <algorithm>

#include "data/collections/CMultiEnum.h"
#include "data/collections/Enumerations.h"

namespace tavo {

CPartitionedBucket::CPartitionedBucket() : partitions_(false) {}

P<IArray> CPartitionedBucket::getPartition(const String& name) const {
    // A null entry stays null through the cast, and the returned P takes its own reference before
    // the temporary from get() lets go.
    return dynamic_cast<IArray*>(partitions_.get(name).get());
}

P<IArray> CPartitionedBucket::getOrCreatePartition(const String& name) {
    P<IArray> partition = getPartition(name);
    if (!partition) {
        partition = createEmptyArray();
        partitions_.set(name, partition.get());
    }
    return partition;
}

void CPartitionedBucket::add(const String& partition, IBase* element) {
    requireName(partition, "add");
    getOrCreatePartition(partition)->add(element);
}

void CPartitionedBucket::addAll(const String& partition, IEnum* elements) {
    requireName(partition, "addAll");
    getOrCreatePartition(partition)->addAll(elements);
}

bool CPartitionedBucket::remove(const String& partition, const IBase* element) {
    bool removed = false;
    // There is no early exit: with x in the partitions a: [x, x] and b: [x], the null name leaves
    // a: [x] and b: [] and answers true.
    for (const P<IArray>& each : selectPartitions(partition))
        removed |= each->remove(element);
    return removed;
}

void CPartitionedBucket::removeAll(const String& partition, IEnum* elements) {
    if (!partition.isNull()) {
        // The array itself reads the enumeration; when the partition is missing, it is neither
        // read nor checked for null.
        if (const P<IArray> found = getPartition(partition))
            found->removeAll(elements);
        return;
    }
    // Every partition reads the elements anew, where the caller's enumeration could be read only once.
    if (!elements)
        throw CInvalidArgError("enumeration (null)", "removeAll", this);
    // The separate list also stays whole when the enumeration walks the very partitions that
    // shrink below.
    const P<IArray> removed = createEmptyArray();
    while (elements->hasMoreElements())
        removed->add(elements->nextElement().get());
    for (const P<IArray>& each : selectPartitions(partition))
        each->removeAll(removed->getEnum().get());
}

// An array that a caller still holds outlives this, but a later add under the same name makes a
// new array, apart from the old one.
void CPartitionedBucket::clear(const String& partition) {
    if (partition.isNull())
        partitions_.clear();
    else
        partitions_.remove(partition);
}

int CPartitionedBucket::getCount(const String& partition) const {
    int count = 0;
    for (const P<IArray>& each : selectPartitions(partition))
        count += each->getCount();
    return count;
}

bool CPartitionedBucket::contains(const String& partition, const IBase* element) const {
    return std::ranges::any_of(selectPartitions(partition),
                               [&](const P<IArray>& each) { return each->contains(element); });
}

P<IEnum> CPartitionedBucket::getEnum(const String& partition) const {
    if (!partition.isNull()) {
        const P<IArray> found = getPartition(partition);
        return found ? found->getEnum() : makeEmptyEnum();
    }
    // The partitions are chosen now: one that is made later does not join this enumeration.
    const P<CMultiEnum> all = createObject<CMultiEnum>();
    for (const P<IArray>& each : selectPartitions(partition))
        all->addEnum(each->getEnum().get());
    return all;
}

P<IConstEnum> CPartitionedBucket::getConstEnum(const String& partition) const {
    if (!partition.isNull()) {
        const P<IArray> found = getPartition(partition);
        return found ? found->getConstEnum() : makeEmptyEnum();
    }
    const P<CConstMultiEnum> all = createObject<CConstMultiEnum>();
    for (const P<IArray>& each : selectPartitions(partition))
        all->addEnum(each->getConstEnum().get());
    return all;
}

bool CPartitionedBucket::isEmpty(const String& partition) const {
    // True without any partition as well, since all_of holds for an empty list.
    return std::ranges::all_of(selectPartitions(partition), [](const P<IArray>& each) { return each->isEmpty(); });
}

void CPartitionedBucket::removeAllElements(const String& partition) {
    clear(partition);
}

void CPartitionedBucket::compact(const String& partition) {
    for (const P<IArray>& each : selectPartitions(partition))
        each->compact();
}

std::vector<P<IArray>> CPartitionedBucket::selectPartitions(const String& partition) const {
    std::vector<P<IArray>> selected;
    if (!partition.isNull()) {
        if (P<IArray> found = getPartition(partition))
            selected.push_back(std::move(found));
        return selected;
    }
    // The loop has no step of its own, because nextString moves the enumeration on.
    for (const P<IConstEnum> names = partitions_.getNames(); names->hasMoreElements();) {
        if (P<IArray> found = getPartition(nextString(names)))
            selected.push_back(std::move(found));
    }
    return selected;
}

void CPartitionedBucket::requireName(const String& partition, const char* method) const {
    if (partition.isNull())
        throw CInvalidArgError("partition (null: the name of all partitions)", method, this);
}

} // namespace tavo
