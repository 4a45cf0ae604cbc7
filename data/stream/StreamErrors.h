#pragma once

#include "data/uri/URIErrors.h"

// What streams throw. These texts are never localised.
namespace tavo {

// The check takes a base class named in a constructor's initialiser list for an exception left unthrown.
// NOLINTBEGIN(bugprone-throw-keyword-missing)

// The base to catch; only its subclasses are thrown. The description stands as given: the URI's own text may hold
// "%URI%".
class CStreamError : public CURIError {
public:
    explicit CStreamError(const String& description, const IURI* uri = nullptr)
        : CURIError(description, nullString, uri) {}
};

class CStreamClosedError : public CStreamError {
public:
    CStreamClosedError() : CStreamError("The stream has been closed.") {}
};

class CEndOfStreamError : public CStreamError {
public:
    explicit CEndOfStreamError(const IURI* uri = nullptr)
        : CStreamError(uri ? "Unexpected end of data stream (uri: '" + uri->toString() + "')."
                           : String("Unexpected end of data stream."),
                       uri) {}
};

// NOLINTEND(bugprone-throw-keyword-missing)

} // namespace tavo
