#pragma once

#include "core/error/Errors.h"
#include "data/uri/IURI.h"

// The errors that carry a URI. Each keeps a clone of it, and its description shows the URI's path, or the URI's text
// where it has no path form.
namespace tavo {

// The check takes a base class named in a constructor's initialiser list for an exception left unthrown.
// NOLINTBEGIN(bugprone-throw-keyword-missing)

class CURIError : public CError {
public:
    // "%URI%" in the description becomes the path, or "<uri unknown>".
    explicit CURIError(const String& description = nullString, const IURI* uri = nullptr);

    // Null when the error was made without one.
    virtual P<IURI> getURI() const;

protected:
    // Takes the description as it stands.
    CURIError(const String& description, const String& name, const IURI* uri);

private:
    P<IURI> uri_;
};

class CFileError : public CURIError {
public:
    explicit CFileError(const String& description = nullString, const IURI* uri = nullptr);

protected:
    CFileError(const String& description, const String& name, const IURI* uri) : CURIError(description, name, uri) {}
};

class CFileNotFoundError : public CFileError {
public:
    CFileNotFoundError();
    explicit CFileNotFoundError(const IURI* uri);
    // The detail follows the standard sentence.
    CFileNotFoundError(const String& detail, const IURI* uri);
    // The description replaces it.
    explicit CFileNotFoundError(const String& description);
};

class CFileAccessDeniedError : public CFileError {
public:
    explicit CFileAccessDeniedError(const IURI* uri);
};

// Shows the URI's text, never its path.
class CURITypeNotSupportedError : public CURIError {
public:
    explicit CURITypeNotSupportedError(const IURI* uri = nullptr);
};

// A URI text that does not have the form its scheme asks for. Shows the URI's text, never its path.
class CURIFormatError : public CURIError {
public:
    explicit CURIFormatError(const IURI* uri = nullptr);
};

// NOLINTEND(bugprone-throw-keyword-missing)

} // namespace tavo
