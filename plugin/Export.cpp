#include <type_traits>

#include "plugin/CPlugin.h"

using namespace zel2;

// C linkage only keeps the name plain: the host that calls it is C++ and takes the smart pointer by value.
// NOLINTNEXTLINE(clang-diagnostic-return-type-c-linkage)
extern "C" __declspec(dllexport) P<common::IZELPlugin> zel2_pluginCreate(common::IPluginHost* host) {
    return createObject<ffmpeg::CPlugin>(host);
}

static_assert(std::is_same_v<decltype(&zel2_pluginCreate), common::PluginEntryPoint>);
