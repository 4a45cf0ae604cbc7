#pragma once

#include <atomic>
#include <exception>

#include "core/object/CObject.h"
#include "core/text/String.h"

namespace tavo {

// The root of all errors. They are thrown by value, caught by reference, and may cross between modules.
class CException : public std::exception, public CObject {
public:
    explicit CException(const String& description, const String& name = nullString);

    // The description in the system code page. It stays valid while this exception lives, and a converted text also
    // until the thread's next what() that converts. Never throws.
    const char* what() const noexcept override;
    // The kind of error; never localised.
    virtual String getName() const;
    // The text for people.
    virtual String getDescription() const;
    // A plain CException with the same two texts, whatever the class of this one.
    virtual P<CException> clone() const;

private:
    // Converts on first use, on whichever thread comes first. A copy converts anew, so copying cannot throw.
    class ConversionCache {
    public:
        ConversionCache() = default;
        ConversionCache(const ConversionCache&) noexcept {}
        ConversionCache& operator=(const ConversionCache&) noexcept;
        ~ConversionCache();

        const char* convert(const String& text);

    private:
        struct Text;
        void reset() noexcept;

        std::atomic<Text*> text_ = nullptr;
    };

    String name_;
    String description_;
    mutable ConversionCache converted_;
};

} // namespace tavo
