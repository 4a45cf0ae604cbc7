#pragma once

#include "core/error/Errors.h"
#include "core/log/DebugOutput.h"
#include "plugin/api/Base.h"

namespace zel2::common {

// What the plug-in throws for its own failures. Those of streams and of the host's objects pass through as they are.
class CZELError : public CError {
public:
    // Also tells the debugger, in case the host swallows the exception. (The check takes the base's construction, here
    // and below, for an exception that is made and not thrown.)
    // NOLINTNEXTLINE(bugprone-throw-keyword-missing)
    explicit CZELError(const String& message) : CError(message, "CZELError") {
        debugOutput(message);
        debugOutput(L"\n");
    }
    CZELError(const String& message, const IURI* uri)
        // NOLINTNEXTLINE(bugprone-throw-keyword-missing)
        : CError(String::toUTF16(message) + " Uri: " + uri->toString(), "CZELError") {}

    P<CException> clone() const override { return createObject<CZELError>(*this); }
};

} // namespace zel2::common
