#include "data/uri/URIErrors.h"

#include "core/error/IStringLocalizer.h"
#include "data/uri/IPathes.h"

namespace tavo {
namespace {

constexpr const char* kFileNotFoundError = "FileNotFoundError";

String showURI(const IURI* uri) {
    if (!uri)
        return "<uri unknown>";
    try {
        return pathFromURI(uri, true);
    } catch (const CError&) {
        // The complaint about the path must not take the place of the error that is being built.
        return uri->toString();
    }
}

String fillInURI(const String& description, const IURI* uri) {
    return description.isNull() ? description : description.replace("%URI%", showURI(uri));
}

String describeNotFound(const IURI* uri) {
    return localize("tavo.CFileNotFoundError.Desc", "The file '%FILE%' was not found.").replace("%FILE%", showURI(uri));
}

String describeNotSupported(const IURI* uri) {
    if (!uri)
        return localize("tavo.CURITypeNotSupportedError.GeneralDesc", "This type URI is not supported.");
    return localize("tavo.CURITypeNotSupportedError.Desc", "This type of URI ('%URI%') is not supported.")
        .replace("%URI%", uri->toString());
}

String describeBadFormat(const IURI* uri) {
    if (!uri)
        return localize("tavo.CURIFormatError.GeneralDesc", "The URI has an invalid format.");
    return localize("tavo.CURIFormatError.Desc", "The URI ('%URI%') has an invalid format.")
        .replace("%URI%", uri->toString());
}

} // namespace

// The check takes a base class named in a constructor's initialiser list for an exception left unthrown.
// NOLINTBEGIN(bugprone-throw-keyword-missing)

CURIError::CURIError(const String& description, const IURI* uri)
    : CURIError(fillInURI(description, uri), nullString, uri) {}

CURIError::CURIError(const String& description, const String& name, const IURI* uri)
    : CError(description, name), uri_(uri ? uri->clone() : nullptr) {}

P<IURI> CURIError::getURI() const {
    return uri_;
}

CFileError::CFileError(const String& description, const IURI* uri)
    : CURIError(fillInURI(description, uri), "FileError", uri) {}

CFileNotFoundError::CFileNotFoundError()
    : CFileError(localize("tavo.CFileNotFoundError.GeneralDesc", "The file was not found."), kFileNotFoundError,
                 nullptr) {}

CFileNotFoundError::CFileNotFoundError(const IURI* uri) : CFileError(describeNotFound(uri), kFileNotFoundError, uri) {}

CFileNotFoundError::CFileNotFoundError(const String& detail, const IURI* uri)
    : CFileError(describeNotFound(uri) + " " + detail, kFileNotFoundError, uri) {}

CFileNotFoundError::CFileNotFoundError(const String& description)
    : CFileError(fillInURI(description, nullptr), kFileNotFoundError, nullptr) {}

CFileAccessDeniedError::CFileAccessDeniedError(const IURI* uri)
    : CFileError(localize("tavo.CFileAccessDeniedError.Desc", "The access of the file '%FILE%' was denied.")
                     .replace("%FILE%", showURI(uri)),
                 "FileAccessDeniedError", uri) {}

CURITypeNotSupportedError::CURITypeNotSupportedError(const IURI* uri)
    : CURIError(describeNotSupported(uri), nullString, uri) {}

CURIFormatError::CURIFormatError(const IURI* uri) : CURIError(describeBadFormat(uri), nullString, uri) {}

// NOLINTEND(bugprone-throw-keyword-missing)

} // namespace tavo
