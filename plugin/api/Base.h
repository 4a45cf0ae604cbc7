#pragma once

#include "core/object/P.h"
#include "core/text/String.h"
#include "data/memory/IMemoryManager.h"
#include "data/uri/IURI.h"

// The media framework is written in terms of the base library.
namespace zel2 {
using namespace tavo;
}
