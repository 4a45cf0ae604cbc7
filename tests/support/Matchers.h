#pragma once

#include <ostream>

#include <gmock/gmock.h>

#include "core/error/Errors.h"
#include "core/text/String.h"

namespace tavo {

inline void PrintTo(const String& text, std::ostream* out) {
    *out << (text.isNull() ? "(null)" : testing::PrintToString(text.toStdString()));
}

inline void PrintTo(const IString::Position& position, std::ostream* out) {
    *out << '{' << position.charIndex << ',' << position.byteOffset << '}';
}

inline void PrintTo(const CException& error, std::ostream* out) {
    *out << error.getName().toStdString() << ": " << error.getDescription().toStdString();
}

// EXPECT_THAT([&] { open(); }, throwsError<CFileError>(HasSubstr("a.txt"))): the description is matched as UTF-8.
template <class Error>
auto throwsError(const testing::Matcher<std::string>& description = testing::_) {
    const auto text = [](const Error& error) { return error.getDescription().toStdString(); };
    return testing::Throws<Error>(testing::ResultOf(text, description));
}

} // namespace tavo
