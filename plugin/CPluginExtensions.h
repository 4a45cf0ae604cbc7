#pragma once

#include <vector>

#include "core/object/CObject.h"
#include "plugin/api/IPluginExtensions.h"

namespace zel2::common {

// Keeps each extension once, in lower case, in the order of first addition. Built by one thread, and then only read.
class CPluginExtensions : public CObject, public virtual IPluginExtensions {
public:
    // False when the list already has it.
    bool add(const String& extension);
    void addAll(const IPluginExtensions* other);

    int getExtensionCount() const override { return static_cast<int>(extensions_.size()); }
    String getExtension(int index) const override;

    void serialize(IDataOutStream* out) const override;
    // Appends what the stream holds as it stands, capitals and repetitions included.
    bool deserialize(IDataInStream* in) override;

private:
    std::vector<String> extensions_;
};

} // namespace zel2::common
