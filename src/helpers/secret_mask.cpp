#include "helpers/secret_mask.h"

#include <QStringView>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace ekyc {

namespace {

// One hand-written pass over the line, so the cost is linear in its length whatever the
// service sends: a backtracking pattern gives up on long values and would leave them as they
// came. Where a secret's value has no end on the line, the rest of the line is hidden.

const QString kMask = QStringLiteral("***");

// The keys whose values are secrets: the access token, OTP codes and sessions (the pending
// OTP's and the one the card front and the final confirmation hand back), the answer to the
// card's security question and the authorisation header.
constexpr std::array<QStringView, 6> kSecretKeys{
    u"jwt", u"otp", u"sessionToConfirmed", u"sessionId", u"answerQuestion", u"Authorization"};
// Query parameters that carry the token (the contract page's address).
constexpr std::array<QStringView, 2> kSecretParameters{u"token", u"jwt"};

bool startsWithAt(QStringView text, qsizetype at, QStringView prefix,
                  Qt::CaseSensitivity cs = Qt::CaseInsensitive) {
    return at + prefix.size() <= text.size() &&
           text.mid(at, prefix.size()).compare(prefix, cs) == 0;
}

// `count` backslashes and a quote at `at`.
bool quoteAt(QStringView text, qsizetype at, qsizetype count) {
    if (at + count >= text.size())
        return false;
    for (qsizetype k = 0; k < count; ++k) {
        if (text[at + k] != u'\\')
            return false;
    }
    return text[at + count] == u'"';
}

qsizetype skipBlanks(QStringView text, qsizetype at) {
    while (at < text.size() && text[at].isSpace())
        ++at;
    return at;
}

// The end of a JSON string value that sits inside `escapes` backslashes of escaping (0 for
// plain JSON, 1 for JSON inside a JSON string, 3 one level deeper): the index of the quote that
// closes it, or -1. At that level the closing quote follows a run of backslashes whose length
// is `escapes` modulo 2 * (escapes + 1); any other run escapes the quote. Only `limit`
// characters are looked at.
qsizetype stringEnd(QStringView text, qsizetype from, qsizetype escapes,
                    qsizetype limit = std::numeric_limits<qsizetype>::max()) {
    const qsizetype period = 2 * (escapes + 1);
    const qsizetype last = limit < text.size() - from ? from + limit : text.size();
    qsizetype run = 0;
    for (qsizetype at = from; at < last; ++at) {
        const QChar c = text[at];
        if (c == u'"' && run >= escapes && run % period == escapes)
            return at;
        run = c == u'\\' ? run + 1 : 0;
    }
    return -1;
}

// One level of JSON string escapes undone, by the parser that reads the service's answers;
// nothing when the text is not a valid JSON string body.
std::optional<QString> unescapeOnce(const QString& text) {
    const nlohmann::json value =
        nlohmann::json::parse('"' + text.toStdString() + '"', nullptr, false);
    if (!value.is_string())
        return std::nullopt;
    return QString::fromStdString(value.get<std::string>());
}

// A key as the JSON parser reads it: the service may write any of its letters as an escape
// ("\u006awt" is "jwt"), and a key inside a JSON string is escaped once more per level.
std::optional<QString> unescapedKey(QStringView raw, qsizetype escapes) {
    if (!raw.contains(u'\\'))
        return raw.toString();
    std::optional<QString> key = raw.toString();
    for (;;) {
        key = unescapeOnce(*key);
        if (!key || escapes == 0)
            return key;
        escapes = (escapes - 1) / 2;
    }
}

bool isSecretKey(const QString& key) {
    return std::any_of(kSecretKeys.begin(), kSecretKeys.end(), [&](QStringView secret) {
        return key.compare(secret, Qt::CaseInsensitive) == 0;
    });
}

// How far the quote that closes a secret key can lie: each of its characters written as a
// six-character escape, whose backslash is escaped once more per level, then the backslashes
// before the quote.
qsizetype longestWrittenKey(qsizetype escapes) {
    qsizetype longest = 0;
    for (QStringView key : kSecretKeys)
        longest = std::max(longest, key.size());
    return longest * (escapes + 6) + escapes + 1;
}

struct Masker {
    QStringView line;
    QString out;
    qsizetype copied = 0; // line[0, copied) is in `out`
    bool rest = false;    // the rest of the line is hidden

    // Copies the line up to `keep`, puts the mask in place of [keep, resume) and goes on there.
    void mask(qsizetype keep, qsizetype resume) {
        out += line.mid(copied, keep - copied);
        out += kMask;
        copied = resume;
    }

    // A quoted secret key whose opening quote is at `quote`, after `escapes` backslashes. Returns
    // where scanning goes on.
    qsizetype secretKey(qsizetype quote, qsizetype escapes) {
        const qsizetype keyStart = quote + 1;
        const qsizetype closing = stringEnd(line, keyStart, escapes, longestWrittenKey(escapes));
        if (closing < 0)
            return quote + 1;
        const qsizetype afterKey = closing - escapes;
        const std::optional<QString> key =
            unescapedKey(line.mid(keyStart, afterKey - keyStart), escapes);
        if (!key || !isSecretKey(*key))
            return quote + 1;
        qsizetype at = skipBlanks(line, afterKey + escapes + 1);
        if (at >= line.size() || line[at] != u':')
            return quote + 1;
        at = skipBlanks(line, at + 1);
        if (quoteAt(line, at, escapes)) {
            const qsizetype start = at + escapes + 1;
            const qsizetype end = stringEnd(line, start, escapes);
            if (end < 0) {
                mask(start, line.size());
                rest = true;
                return line.size();
            }
            mask(start, end - escapes);
            return end + 1;
        }
        qsizetype end = at;
        while (end < line.size() &&
               (line[end].isDigit() || line[end] == u'-' || line[end] == u'+' ||
                line[end] == u'.' || line[end] == u'e' || line[end] == u'E'))
            ++end;
        if (end > at && (line[at].isDigit() || line[at] == u'-'))
            mask(at, end);
        return end > at ? end : at;
    }

    // A run of characters up to one of `stops` (or a blank) starting at `from`, masked.
    qsizetype maskRun(qsizetype from, QStringView stops) {
        qsizetype end = from;
        while (end < line.size() && !line[end].isSpace() && !stops.contains(line[end]))
            ++end;
        if (end > from)
            mask(from, end);
        return end;
    }

    // "Bearer " and the token.
    qsizetype bearer(qsizetype at) {
        constexpr QStringView word = u"Bearer";
        if (!startsWithAt(line, at, word, Qt::CaseSensitive))
            return -1;
        const qsizetype token = skipBlanks(line, at + word.size());
        if (token == at + word.size())
            return -1;
        return maskRun(token, u"\",;}\\");
    }

    // "?token=…" or "&jwt=…".
    qsizetype parameter(qsizetype at) {
        for (QStringView name : kSecretParameters) {
            if (startsWithAt(line, at + 1, name) && startsWithAt(line, at + 1 + name.size(), u"="))
                return maskRun(at + 2 + name.size(), u"&#\"");
        }
        return -1;
    }

    QString run() {
        out.reserve(line.size());
        qsizetype backslashes = 0;
        qsizetype at = 0;
        while (at < line.size()) {
            const QChar c = line[at];
            qsizetype next = -1;
            if (c == u'"')
                next = secretKey(at, backslashes);
            else if (c == u'B')
                next = bearer(at);
            else if (c == u'?' || c == u'&')
                next = parameter(at);
            if (rest)
                return out;
            if (next > at) {
                backslashes = 0;
                at = next;
                continue;
            }
            backslashes = c == u'\\' ? backslashes + 1 : 0;
            ++at;
        }
        out += line.mid(copied);
        return out;
    }
};

} // namespace

QString maskSecrets(const QString& line) {
    return Masker{line, {}}.run();
}

} // namespace ekyc
