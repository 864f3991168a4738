#pragma once

#include <QString>

namespace standin {

// Whether `text` can be stored as it was given: it holds no control character
// (C0, DEL, C1) and nothing that stands in for bytes that were not UTF-8 (the
// replacement character U+FFFD, an unpaired surrogate). Such text would be
// stored altered or would break the lines, folders and messages that show it.
bool isCleanText(const QString& text);

// Throws AdminError naming `label` when `text` is not clean. The value itself is
// not repeated in the message: it is what cannot be shown.
void requireCleanText(const QString& text, const QString& label);

} // namespace standin
