#pragma once

#include <QRegularExpression>
#include <QSize>
#include <QString>

// The phone screen named on the command line ("320x640", logical points) of the demo host and
// the page shots; empty when the text names no such size.
inline QSize screenSizeOf(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([1-9][0-9]{1,3})x([1-9][0-9]{1,3})$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return {};
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}
