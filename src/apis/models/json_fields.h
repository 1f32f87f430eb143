#pragma once

// The decoding and encoding rules shared by every request and response model of the onboarding
// service. A model lists its keys once, in a table of `fields::Field`s (key, member, whether the
// key is required), and the generic `decodeInto` / `encodeObject` below walk that table:
//
// - a value keeps the JSON type it arrives in: a text field takes only a string, an integer field
//   only an integer literal, a real field only a number written with a fraction or an exponent,
//   a boolean only true or false, an object field only an object, a list field only an array;
// - an absent key and a null value are alike: the member keeps its default member initializer,
//   which is therefore always the model's value for absence, or decoding fails for a required key;
// - keys are decoded in table order and the first failure stops decoding;
// - encoding writes the keys in table order.
//
// Every failure is a `DecodeError` naming the key path ("data.vip7[2].vatAmount").

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <concepts>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace ekyc {

using Json = nlohmann::ordered_json;

// A service answer, or a part of it, that does not fit its model.
class DecodeError : public std::runtime_error {
public:
    explicit DecodeError(const std::string& reason);
    DecodeError(std::string key, const std::string& reason);

    // Where the fault lies, as a key path from the decoded object; empty for the body as a whole.
    const std::string& key() const noexcept { return m_key; }
    const std::string& reason() const noexcept { return m_reason; }

    // The same fault seen from the enclosing object: `outer` is a key or a list index ("[3]").
    DecodeError within(std::string_view outer) const;

private:
    std::string m_key;
    std::string m_reason;
};

// An answer body as the service sent it: UTF-8 bytes holding one JSON object. Anything else
// (bytes that are not UTF-8, text that is not JSON, JSON that is not an object) is a DecodeError.
Json parseJsonObject(QByteArrayView body);

// Parses an answer body and builds `Model` from it.
template <class Model> Model decodeAnswer(QByteArrayView body) {
    return Model::fromJson(parseJsonObject(body));
}

// Compact JSON text (no blanks), as sent in request bodies; non-ASCII characters unescaped.
QString toCompactText(const Json& value);

namespace fields {

enum class Absence {
    Default,  // absent or null: the member keeps its default member initializer
    Required, // absent or null: decoding fails
};

template <class Owner, class T> struct Field {
    const char* key;
    T Owner::*member;
    Absence absence = Absence::Default;
};

template <class Owner, class T>
constexpr Field<Owner, T> field(const char* key, T Owner::*member,
                                Absence absence = Absence::Default) {
    return {key, member, absence};
}

template <class Owner, class T>
constexpr Field<Owner, T> required(const char* key, T Owner::*member) {
    return {key, member, Absence::Required};
}

// The key table of a model, specialised in the model's source file:
//     template <> struct fields::FieldsOf<Model> { static constexpr std::tuple value{...}; };
template <class T> struct FieldsOf;

template <class T> struct IsQList : std::false_type {};
template <class E> struct IsQList<QList<E>> : std::true_type {};

[[noreturn]] void failType(const Json& value, const char* expected);
void requireObject(const Json& value);

// A present, non-null value as the member type T; any other JSON type is a DecodeError.
template <class T> T read(const Json& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, QString>) {
        if (!value.is_string())
            failType(value, "a text");
        return QString::fromStdString(value.get_ref<const std::string&>());
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::optional<bool>>) {
        if (!value.is_boolean())
            failType(value, "a boolean");
        return value.get<bool>();
    } else if constexpr (std::is_same_v<T, qint64>) {
        // Non-negative literals parse as unsigned; beyond the signed range they are no integer
        // this side can hold.
        if (value.is_number_unsigned() && value.get<quint64>() <= quint64(INT64_MAX))
            return qint64(value.get<quint64>());
        if (!value.is_number_integer() || value.is_number_unsigned())
            failType(value, "an integer");
        return value.get<qint64>();
    } else if constexpr (std::is_same_v<T, double>) {
        if (!value.is_number_float())
            failType(value, "a real number");
        return value.get<double>();
    } else if constexpr (IsQList<T>::value) {
        if (!value.is_array())
            failType(value, "a list");
        T list;
        list.reserve(qsizetype(value.size()));
        for (std::size_t i = 0; i < value.size(); ++i) {
            try {
                list.append(read<typename T::value_type>(value[i]));
            } catch (const DecodeError& error) {
                throw error.within("[" + std::to_string(i) + "]");
            }
        }
        return list;
    } else {
        requireObject(value);
        return T::fromJson(value);
    }
}

template <class Model, class Owner, class T>
void decodeField(const Json& object, Model& model, const Field<Owner, T>& field) {
    const auto it = object.find(field.key);
    if (it == object.end() || it->is_null()) {
        if (field.absence == Absence::Required)
            throw DecodeError(field.key, "required key is absent or null");
        return;
    }
    try {
        model.*field.member = read<T>(*it);
    } catch (const DecodeError& error) {
        throw error.within(field.key);
    }
}

// Decodes the keys of `table` from `object` into `model`, in table order, stopping at the first
// failure; the keys decoded before it keep their values in `model`.
template <class Model, class Table>
void decodeInto(const Json& object, Model& model, const Table& table) {
    requireObject(object);
    std::apply([&](const auto&... field) { (decodeField(object, model, field), ...); }, table);
}

template <class Model> Model decodeObject(const Json& object) {
    Model model{};
    decodeInto(object, model, FieldsOf<Model>::value);
    return model;
}

template <class T> Json write(const T& value);

template <class Model, class Table> Json encodeObject(const Model& model, const Table& table) {
    Json object = Json::object();
    std::apply(
        [&](const auto&... field) { ((object[field.key] = write(model.*field.member)), ...); },
        table);
    return object;
}

template <class Model> Json encodeObject(const Model& model) {
    return encodeObject(model, FieldsOf<Model>::value);
}

template <class T> Json write(const T& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, QString>) {
        return value.toStdString();
    } else if constexpr (std::is_same_v<T, std::optional<bool>>) {
        return value ? Json(*value) : Json(nullptr);
    } else if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, qint64> ||
                         std::is_same_v<T, double>) {
        return Json(value);
    } else if constexpr (IsQList<T>::value) {
        Json array = Json::array();
        for (const auto& element : value)
            array.push_back(write(element));
        return array;
    } else if constexpr (requires {
                             { value.toJson() } -> std::same_as<Json>;
                         }) {
        return value.toJson();
    } else {
        return encodeObject(value);
    }
}

} // namespace fields
} // namespace ekyc
