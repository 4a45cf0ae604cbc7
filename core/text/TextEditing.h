#pragma once

#include <optional>

#include "core/text/CTextWriter.h"
#include "core/text/TextSearch.h"

// Making new text. An edited text keeps its encoding, or becomes UTF-8 when that cannot hold what is put in.
namespace tavo {

OwnedText copyText(const CTextView& text);
OwnedText transcodeText(const CTextView& text, ICharEncoding* encoding);

// Replaces `count` characters from `start`, or as many as there are.
OwnedText spliceText(const CTextView& text, IString::Position start, int count, const CTextView& insertion);

// These two return nothing when nothing matches or changes.
std::optional<OwnedText> replaceMatches(const CTextView& text, const Matcher& matcher, const CTextView& replacement);
std::optional<OwnedText> mapCharacters(const CTextView& text, CodePoint (*map)(CodePoint));

} // namespace tavo
