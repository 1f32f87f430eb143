#include "helpers/console.h"

#include "helpers/secret_mask.h"

#include <cstdio>

namespace ekyc {

namespace {
std::function<void(const QString&)>& sink() {
    static std::function<void(const QString&)> current;
    return current;
}
} // namespace

void Console::print(const QString& line) {
    // Masked whole first, so that a secret that spans the cut is still found and hidden.
    QString masked = maskSecrets(line);
    if (masked.size() > Console::kMaxLineCharacters) {
        qsizetype keep = Console::kMaxLineCharacters;
        if (masked[keep - 1].isHighSurrogate())
            --keep;
        const qsizetype left = masked.size() - keep;
        masked.truncate(keep);
        masked += QStringLiteral(" (cut: %1 more characters)").arg(left);
    }
    if (sink()) {
        sink()(masked);
        return;
    }
    const QByteArray bytes = masked.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

void Console::setSink(std::function<void(const QString&)> newSink) {
    sink() = std::move(newSink);
}

void Console::resetSink() {
    sink() = nullptr;
}

} // namespace ekyc
