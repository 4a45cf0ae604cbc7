#pragma once

#include <cstdint>
#include <typeinfo>

#include "core/error/CException.h"

// The errors that need no URI; the others are in data/uri/URIErrors.h. A null text selects the default.
namespace tavo {

class CError : public CException {
public:
    explicit CError(const String& description = nullString, const String& name = nullString);
};

class COutOfmemoryException : public CException {
public:
    explicit COutOfmemoryException(const String& description = nullString, int64_t requestedSize = 0);
};

class CParseError : public CError {
public:
    explicit CParseError(const String& description = nullString);
};

class CNoSuchObjectError : public CError {
public:
    explicit CNoSuchObjectError(const String& description = nullString);
};

class CReadOnlyError : public CError {
public:
    explicit CReadOnlyError(const String& objectDescription);
};

class CInvalidVolumeIDError : public CError {
public:
    explicit CInvalidVolumeIDError(const String& volumeID);
};

// Keeps a reference to its object. A local, a member or an object still being constructed would not outlive the
// error: name its type instead. "%OBJECTDESC%" in the description becomes a text that names the object or the type.
class CObjectError : public CError {
public:
    explicit CObjectError(const IBase* object, const std::type_info* type = nullptr,
                          const String& description = nullString);

protected:
    // Takes the description as it stands.
    CObjectError(const String& description, const String& name, const IBase* object);

private:
    PC<IBase> object_;
};

class CCastError : public CObjectError {
public:
    CCastError(const IBase* object, const std::type_info* targetType);
};

class CInvalidArgError : public CObjectError {
public:
    explicit CInvalidArgError(const String& argument = {}, const String& method = {}, const IBase* object = nullptr,
                              const std::type_info* type = nullptr);
};

class CMethodNotImplementedError : public CObjectError {
public:
    explicit CMethodNotImplementedError(const String& method = {}, const IBase* object = nullptr,
                                        const std::type_info* type = nullptr);
};

class CInvalidObjectStateError : public CObjectError {
public:
    explicit CInvalidObjectStateError(const String& detail, const IBase* object = nullptr,
                                      const std::type_info* type = nullptr);
};

class CEndOfEnumError : public CInvalidObjectStateError {
public:
    explicit CEndOfEnumError(const IBase* object = nullptr, const std::type_info* type = nullptr);
};

} // namespace tavo
