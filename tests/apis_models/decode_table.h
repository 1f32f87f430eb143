#pragma once

// Shared by the model tests: fixture loading and a type-strict "expected is contained in actual"
// comparison of JSON values.

#include "apis/models/json_fields.h"

#include <QFile>
#include <QString>
#include <QTest>

namespace ekyc::test {

// Inline JSON text, or "@name.json" for a file under tests/fixtures/models/.
inline QByteArray inputText(const QByteArray& input) {
    if (!input.startsWith('@'))
        return input;
    QFile file(QStringLiteral(EKYC_SOURCE_DIR "/tests/fixtures/models/") +
               QString::fromUtf8(input.mid(1)));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", input.constData());
    return file.readAll();
}

inline Json parseInput(const QByteArray& input) {
    return Json::parse(inputText(input).toStdString());
}

enum class Kind { Null, Bool, Integer, Real, Text, List, Object, Other };

inline Kind kindOf(const Json& value) {
    if (value.is_null())
        return Kind::Null;
    if (value.is_boolean())
        return Kind::Bool;
    if (value.is_number_integer())
        return Kind::Integer;
    if (value.is_number_float())
        return Kind::Real;
    if (value.is_string())
        return Kind::Text;
    if (value.is_array())
        return Kind::List;
    if (value.is_object())
        return Kind::Object;
    return Kind::Other;
}

// Every key of an expected object must be in the actual one with a value of the same JSON kind
// (an integer never equals a real) and the same contents; lists must match element by element.
// Returns the path of the first difference, or an empty text.
inline std::string firstDifference(const Json& expected, const Json& actual,
                                   const std::string& path = "$") {
    if (kindOf(expected) != kindOf(actual))
        return path + " (expected " + expected.dump() + ", got " + actual.dump() + ")";
    if (expected.is_object()) {
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key))
                return path + "." + key + " (absent)";
            if (auto diff = firstDifference(value, actual.at(key), path + "." + key); !diff.empty())
                return diff;
        }
        return {};
    }
    if (expected.is_array()) {
        if (expected.size() != actual.size())
            return path + " (expected " + std::to_string(expected.size()) + " elements, got " +
                   std::to_string(actual.size()) + ")";
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto at = path + "[" + std::to_string(i) + "]";
            if (auto diff = firstDifference(expected[i], actual[i], at); !diff.empty())
                return diff;
        }
        return {};
    }
    if (expected != actual)
        return path + " (expected " + expected.dump() + ", got " + actual.dump() + ")";
    return {};
}

// Runs one row of a decoding table. `expected` is either "fails at <key path>" or a JSON object
// (inline or "@fixture") that the decoded model, described as JSON, must contain.
template <class Describe>
void checkDecoding(Describe describe, const QByteArray& input, const QByteArray& expected) {
    static const QByteArray failsAt = "fails at ";
    const Json json = parseInput(input);
    if (expected.startsWith(failsAt)) {
        try {
            const Json decoded = describe(json);
            QFAIL(qPrintable("decoded, expected a failure: " +
                             QString::fromStdString(decoded.dump())));
        } catch (const DecodeError& error) {
            QCOMPARE(QString::fromStdString(error.key()),
                     QString::fromUtf8(expected.mid(failsAt.size())));
        }
        return;
    }
    Json decoded;
    try {
        decoded = describe(json);
    } catch (const DecodeError& error) {
        QFAIL(error.what());
    }
    const auto diff = firstDifference(parseInput(expected), decoded);
    if (!diff.empty())
        QFAIL(diff.c_str());
}

} // namespace ekyc::test
