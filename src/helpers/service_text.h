#pragma once

#include <QString>

namespace ekyc {

// A text of the service's (a rejection's message, a phone number it holds) as a toast, dialog
// or page shows it. The service decides its length: laying out a megabyte of text stops the
// page for seconds. What is shown is its start, at most `maxCharacters` characters and
// `maxLines` lines, followed by "…" when anything was left out.
constexpr qsizetype kMaxShownCharacters = 300;
constexpr qsizetype kMaxShownLines = 6;

QString shownServiceText(const QString& text, qsizetype maxCharacters = kMaxShownCharacters,
                         qsizetype maxLines = kMaxShownLines);

} // namespace ekyc
