#include "helpers/service_text.h"

#include <QTextBoundaryFinder>

namespace ekyc {

namespace {
// How far back a cut looks for the end of a word.
constexpr qsizetype kWordSearch = 20;

// The breaks a text is laid out at: "\n" (which ends "\r\n" too) and the line separator. A
// carriage return, a paragraph separator and the other controls are drawn within the line.
bool breaksLine(QChar c) {
    return c == u'\n' || c == QChar::LineSeparator;
}
} // namespace

QString shownServiceText(const QString& text, qsizetype maxCharacters, qsizetype maxLines) {
    qsizetype end = qMin(text.size(), maxCharacters);
    qsizetype lines = 1;
    for (qsizetype at = 0; at < end; ++at) {
        if (breaksLine(text[at]) && ++lines > maxLines) {
            end = at;
            break;
        }
    }
    if (end == text.size())
        return text;
    // At the end of a word when one ends close by: at a blank or a line break.
    const auto endsWord = [&text](qsizetype at) {
        return text[at] == u' ' || breaksLine(text[at]);
    };
    if (!endsWord(end)) {
        for (qsizetype at = end - 1; at > 0 && end - at < kWordSearch; --at) {
            if (endsWord(at)) {
                end = at;
                break;
            }
        }
    }
    // Never between the parts of one character (a letter and its tone mark, a surrogate pair,
    // "\r\n").
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text.constData(),
                                  qMin(text.size(), end + 16));
    graphemes.setPosition(end);
    if (!graphemes.isAtBoundary())
        end = qMax<qsizetype>(0, graphemes.toPreviousBoundary());
    return text.left(end).trimmed() + u'…';
}

} // namespace ekyc
