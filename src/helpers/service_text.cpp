#include "helpers/service_text.h"

#include <QTextBoundaryFinder>

namespace ekyc {

namespace {
// How far back a cut looks for the end of a word.
constexpr qsizetype kWordSearch = 20;
} // namespace

QString shownServiceText(const QString& text, qsizetype maxCharacters, qsizetype maxLines) {
    qsizetype end = qMin(text.size(), maxCharacters);
    qsizetype lines = 1;
    for (qsizetype at = 0; at < end; ++at) {
        // The breaks a text is laid out at: "\n" (which ends "\r\n" too) and the line
        // separator. A carriage return, a paragraph separator and the other controls are drawn
        // within the line.
        const bool breaks = text[at] == u'\n' || text[at] == QChar::LineSeparator;
        if (breaks && ++lines > maxLines) {
            end = at;
            break;
        }
    }
    if (end == text.size())
        return text;
    // Never between the parts of one character (a letter and its tone mark, a surrogate pair).
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(),
                                  qMin(text.size(), end + 16));
    graphemes.setPosition(end);
    if (!graphemes.isAtBoundary())
        end = qMax<qsizetype>(0, graphemes.toPreviousBoundary());
    // At the end of a word when one ends close by.
    const qsizetype blank = text.lastIndexOf(u' ', end);
    if (blank > 0 && end - blank < kWordSearch && text[end] != u' ')
        end = blank;
    return text.left(end).trimmed() + u'…';
}

} // namespace ekyc
