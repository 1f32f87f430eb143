#pragma once

#include <QString>

namespace ekyc {

// A text of the service's (a rejection's message, a phone number it holds) as a toast, dialog
// or page shows it. The service decides its length: laying out a megabyte of text stops the
// page for seconds. What is shown is its start, at most `maxCharacters` characters and
// `maxLines` lines, followed by "…" when anything was left out.
//
// In a box of its own height (the card page's message under its camera window):
constexpr qsizetype kMaxShownCharacters = 300;
constexpr qsizetype kMaxShownLines = 6;
// In a dialog whose content scrolls: the whole of any message a service writes, the hotline at
// the end of a long one included; only an absurd text is cut.
constexpr qsizetype kMaxScrolledCharacters = 4000;
constexpr qsizetype kMaxScrolledLines = 80;

QString shownServiceText(const QString& text, qsizetype maxCharacters = kMaxShownCharacters,
                         qsizetype maxLines = kMaxShownLines);

} // namespace ekyc
