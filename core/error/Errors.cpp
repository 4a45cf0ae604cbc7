#include "core/error/Errors.h"

#include "core/error/IStringLocalizer.h"
#include "core/object/Cast.h"

namespace tavo {
namespace {

constexpr const char* kUnspecified = "Unspecified error";
constexpr const char* kObjectError = "Object error";

String unlessNull(const String& text, const String& fallback) {
    return text.isNull() ? fallback : text;
}

String unlessEmpty(const String& text, const String& fallback) {
    return text.isEmpty() ? fallback : text;
}

String describeObject(const IBase* object, const std::type_info* type, const String& fallback = {}) {
    if (object)
        return "object: " + object->toString();
    return type ? "object class: " + getTypeName(*type) : fallback;
}

String describeCast(const IBase* object, const std::type_info* targetType) {
    const auto nameOf = [](const std::type_info* type) { return type ? getTypeName(*type) : String("null"); };
    return String("Error casting a '") + nameOf(object ? &typeid(*object) : nullptr) + "' object to '" +
           nameOf(targetType) + "'.";
}

} // namespace

// The check takes a base class named in a constructor's initialiser list for an exception left unthrown.
// NOLINTBEGIN(bugprone-throw-keyword-missing)

CError::CError(const String& description, const String& name)
    : CException(unlessNull(description, kUnspecified), unlessNull(name, "Error")) {}

COutOfmemoryException::COutOfmemoryException(const String& description, int64_t)
    : CException(unlessNull(description, kUnspecified), "OutOfMemory") {}

CParseError::CParseError(const String& description) : CError(description, "Parse error") {}

CNoSuchObjectError::CNoSuchObjectError(const String& description)
    : CError(description.isNull() ? localize("tavo.CNoSuchObjectError.desc", "No such object.") : description) {}

CReadOnlyError::CReadOnlyError(const String& objectDescription)
    : CError(localize("tavo.readOnlyErrorObjectDesc", "The object (%DESC%) is read-only and cannot be changed.")
                 .replace("%DESC%", objectDescription)) {}

CInvalidVolumeIDError::CInvalidVolumeIDError(const String& volumeID)
    : CError("Invalid volume id: " + volumeID, "Invalid Volume ID Error") {}

CObjectError::CObjectError(const IBase* object, const std::type_info* type, const String& description)
    : CObjectError(unlessNull(description, "%OBJECTDESC%")
                       .replace("%OBJECTDESC%", describeObject(object, type, "unknown object")),
                   kObjectError, object) {}

CObjectError::CObjectError(const String& description, const String& name, const IBase* object)
    : CError(description, name), object_(object) {}

CCastError::CCastError(const IBase* object, const std::type_info* targetType)
    : CObjectError(describeCast(object, targetType), "Cast error", object) {}

CInvalidArgError::CInvalidArgError(const String& argument, const String& method, const IBase* object,
                                   const std::type_info* type)
    : CObjectError(String("An invalid argument was passed to method '") + unlessEmpty(method, "unspecified method") +
                       "' of '" + describeObject(object, type) + "': " + unlessEmpty(argument, "unspecified argument"),
                   kObjectError, object) {}

CMethodNotImplementedError::CMethodNotImplementedError(const String& method, const IBase* object,
                                                       const std::type_info* type)
    : CObjectError(String("Method not implemented (") + describeObject(object, type) +
                       "): " + unlessEmpty(method, "unspecified method") + ".",
                   kObjectError, object) {}

CInvalidObjectStateError::CInvalidObjectStateError(const String& detail, const IBase* object,
                                                   const std::type_info* type)
    : CObjectError(String("The object is in an invalid state (") + describeObject(object, type) + "): " + detail + ".",
                   kObjectError, object) {}

CEndOfEnumError::CEndOfEnumError(const IBase* object, const std::type_info* type)
    : CInvalidObjectStateError(localize("tavo.CEndOfEnumError.desc", "end of enumeration already reached"), object,
                               type) {}

// NOLINTEND(bugprone-throw-keyword-missing)

} // namespace tavo
