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
        throw DecodeError(std::string("answer is not JSON: ") + error.what());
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
