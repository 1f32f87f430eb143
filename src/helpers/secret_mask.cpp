#include "helpers/secret_mask.h"

#include <QRegularExpression>

namespace ekyc {

namespace {

constexpr auto kMask = "***";

// The keys whose values are secrets: the access token, OTP codes and sessions, the answer to
// the card's security question and the authorisation header. %1 in a pattern stands for them.
QRegularExpression keyPattern(const QString& pattern) {
    return QRegularExpression(
        pattern.arg(QStringLiteral("jwt|otp|sessionToConfirmed|answerQuestion|Authorization")),
        QRegularExpression::CaseInsensitiveOption);
}

// "key": "value" (or a bare number), also when the JSON sits escaped inside a JSON string
// ("data" of the final result): the backslashes before the key's quotes are repeated around the
// value, so the value ends at the first quote with the same escaping.
const QRegularExpression& quotedValue() {
    static const QRegularExpression pattern =
        keyPattern(QStringLiteral(R"re(((\\*)"(?:%1)\2"\s*:\s*\2")(?:[^"\\]|\\.)*?(\2"))re"));
    return pattern;
}

const QRegularExpression& numberValue() {
    static const QRegularExpression pattern =
        keyPattern(QStringLiteral(R"re(((\\*)"(?:%1)\2"\s*:\s*)-?\d+(?:\.\d+)?)re"));
    return pattern;
}

const QRegularExpression& bearer() {
    static const QRegularExpression pattern(QStringLiteral(R"re((Bearer\s+)[^\s",;}\\]+)re"));
    return pattern;
}

// The contract page's address carries the token in its query.
const QRegularExpression& tokenQuery() {
    static const QRegularExpression pattern(QStringLiteral(R"re(([?&](?:token|jwt)=)[^&#\s"]+)re"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

QString maskSecrets(const QString& line) {
    QString masked = line;
    masked.replace(quotedValue(), QStringLiteral("\\1%1\\3").arg(QLatin1String(kMask)));
    masked.replace(numberValue(), QStringLiteral("\\1%1").arg(QLatin1String(kMask)));
    masked.replace(bearer(), QStringLiteral("\\1%1").arg(QLatin1String(kMask)));
    masked.replace(tokenQuery(), QStringLiteral("\\1%1").arg(QLatin1String(kMask)));
    return masked;
}

} // namespace ekyc
