/*
 * Holds an exception's description as a String and lends it out as the char pointer that what()
 * must return. Text that is already in the code page is lent directly; other text is converted on
 * demand, and the cache keeps the result for later calls.
 */
#include "core/error/CException.h"

#include "core/thread/ThreadLocalStorage.h"

namespace tavo {
namespace {

const char* bytesOf(const String& text) {
    return text.isEmpty() ? "" : static_cast<const char*>(text->getData());
}

} // namespace

struct CException::ConversionCache::Text : CObject {
    explicit Text(const String& text) : value(String::toCP(text)) {}

    // For callers that use the pointer after their catch block has ended.
    void keepForThread() noexcept {
        try {
            IThreadLocalStorage* storage = getThreadLocalStorage();
            const IBase* kept = storage->getObject();
            // Takes the thread's slot only when it is empty or holds an earlier Text, which is
            // then replaced. Any other object there stays.
            if (!kept || dynamic_cast<const Text*>(kept))
                storage->setObject(this);
        } catch (...) {
            // The exception's own reference still keeps the text.
        }
    }

    const String value;
};

// Drops the old conversion instead of copying the other one, so that what() cannot return the text
// of the former description. The next call converts anew.
CException::ConversionCache& CException::ConversionCache::operator=(const ConversionCache& other) noexcept {
    if (this != &other)
        reset();
    return *this;
}

CException::ConversionCache::~ConversionCache() {
    reset();
}

const char* CException::ConversionCache::convert(const String& text) {
    Text* converted = text_.load();
    if (!converted) {
        P<Text> made = createObject<Text>(text);
        // Threads may convert at the same time. The winner's detach leaves its reference to the
        // cache; for a loser the exchange loads the winner's pointer into `converted`, and its own
        // Text is released.
        if (text_.compare_exchange_strong(converted, made.get()))
            converted = made.detach();
    }
    converted->keepForThread();
    return bytesOf(converted->value);
}

void CException::ConversionCache::reset() noexcept {
    // Adopting takes over the reference that detach left in the cache, and the end of the scope
    // releases it.
    const P<Text> released = P<Text>::adopt(text_.exchange(nullptr));
}

CException::CException(const String& description, const String& name) : name_(name), description_(description) {}

const char* CException::what() const noexcept {
    try {
        // The caller gets no length, so text without a terminating null has to go through the
        // conversion.
        if (description_->hasEncodingId(ICharEncoding::kCodePage) && description_->isNullTerminated())
            return bytesOf(description_);
        return converted_.convert(description_);
    } catch (...) {
        return "The description of the error could not be converted.";
    }
}

String CException::getName() const {
    return name_;
}

String CException::getDescription() const {
    return description_;
}

P<CException> CException::clone() const {
    return createObject<CException>(description_, name_);
}

} // namespace tavo
