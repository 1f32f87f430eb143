#include "apis/models/json_fields.h"

namespace ekyc {

namespace {

// Answers nest a handful of levels; anything far deeper is hostile, and copying or printing it
// would recurse once per level.
constexpr int kMaxNesting = 256;

bool nestsTooDeeply(QByteArrayView body) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : body) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxNesting)
                return true;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return false;
}

const char* describe(const Json& value) {
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "an object";
    case Json::value_t::array:
        return "a list";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
        return "an integer";
    case Json::value_t::number_float:
        return "a real number";
    case Json::value_t::binary:
    case Json::value_t::discarded:
        break;
    }
    return "an unknown value";
}

// What the parser found wrong and where, without the input it quotes: its message ends with
// the last token it read, and that token may be a secret (a token holding a raw control
// character stops the parser inside it).
std::string parseFailure(const Json::exception& error) {
    const auto* parse = dynamic_cast<const Json::parse_error*>(&error);
    if (!parse)
        return "answer is not JSON (error " + std::to_string(error.id) + ")";
    std::string kind = parse->what();
    // "[json.exception.parse_error.101] parse error at line 1, column 9: syntax error while
    // parsing value - invalid string: …; last read: '…'; expected …"
    if (const auto at = kind.find(": syntax error"); at != std::string::npos)
        kind.erase(0, at + 2);
    if (const auto quoted = kind.find("; last read:"); quoted != std::string::npos)
        kind.erase(quoted);
    return "answer is not JSON at byte " + std::to_string(parse->byte) + ": " + kind;
}

} // namespace

DecodeError::DecodeError(const std::string& reason)
    : DecodeError(std::string(), reason) {}

DecodeError::DecodeError(std::string key, const std::string& reason)
    : std::runtime_error(key.empty() ? reason : "\"" + key + "\": " + reason)
    , m_key(std::move(key))
    , m_reason(reason) {}

DecodeError DecodeError::within(std::string_view outer) const {
    std::string key(outer);
    if (!m_key.empty()) {
        if (m_key.front() != '[')
            key += '.';
        key += m_key;
    }
    return DecodeError(std::move(key), m_reason);
}

Json parseJsonObject(QByteArrayView body) {
    if (nestsTooDeeply(body))
        throw DecodeError("answer nests deeper than " + std::to_string(kMaxNesting) + " levels");
    Json value;
    try {
        // The parser also rejects bytes that are not UTF-8.
        value = Json::parse(body.begin(), body.end());
    } catch (const Json::exception& error) {
        throw DecodeError(parseFailure(error));
    }
    if (!value.is_object())
        throw DecodeError(std::string("answer is ") + describe(value) + ", not an object");
    return value;
}

QString toCompactText(const Json& value) {
    return QString::fromStdString(value.dump(-1, ' ', false, Json::error_handler_t::replace));
}

namespace fields {

void failType(const Json& value, const char* expected) {
    throw DecodeError(std::string("expected ") + expected + ", found " + describe(value));
}

void requireObject(const Json& value) {
    if (!value.is_object())
        failType(value, "an object");
}

} // namespace fields
} // namespace ekyc
