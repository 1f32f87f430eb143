#include "helpers/console.h"

#include "helpers/secret_mask.h"

#include <algorithm>
#include <cstdio>

namespace ekyc {

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> current;
    return current;
}

// A line shows what it holds on one line of its own: a service text with a line break in it
// would print a line of the service's making, and a terminal escape would drive the terminal.
// Such characters print as JSON writes them.
QString withControlsEscaped(const QString& line) {
    const auto needsEscape = [](QChar c) {
        return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    };
    if (std::none_of(line.begin(), line.end(), needsEscape))
        return line;
    QString escaped;
    escaped.reserve(line.size() + 16);
    for (const QChar c : line) {
        if (!needsEscape(c)) {
            escaped.append(c);
            continue;
        }
        switch (c.unicode()) {
        case u'\n':
            escaped.append(QLatin1String("\\n"));
            break;
        case u'\r':
            escaped.append(QLatin1String("\\r"));
            break;
        case u'\t':
            escaped.append(QLatin1String("\\t"));
            break;
        default:
            escaped.append(QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')));
        }
    }
    return escaped;
}

// Writes one entry, cut to its bound.
void write(QString text) {
    if (text.size() > Console::kMaxLineCharacters) {
        qsizetype keep = Console::kMaxLineCharacters;
        if (text[keep - 1].isHighSurrogate())
            --keep;
        const qsizetype left = text.size() - keep;
        text.truncate(keep);
        text += QStringLiteral(" (cut: %1 more characters)").arg(left);
    }
    if (sink()) {
        sink()(text);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

} // namespace

void Console::print(const QString& line) {
    // Masked whole first, so that a secret that spans the cut is still found and hidden.
    write(withControlsEscaped(maskSecrets(line)));
}

void Console::printLines(const QStringList& lines) {
    QStringList shown;
    shown.reserve(lines.size());
    for (const QString& line : lines)
        shown.append(withControlsEscaped(maskSecrets(line)));
    write(shown.join(QLatin1Char('\n')));
}

void Console::setSink(std::function<void(const QString&)> newSink) {
    sink() = std::move(newSink);
}

void Console::resetSink() {
    sink() = nullptr;
}

} // namespace ekyc
