/*
 * Turns an amount sent as text into what the customer reads. readNumber accepts only finite
 * numbers; groupAmount rounds to a whole number, groups the digits with en_US and blanks the
 * separators. The two public formatters join the result to the currency with a plain space. Only
 * formatAmount turns the exact text "0" into the free label.
 */
#include "components/amount_format.h"

#include <QLocale>

#include <cmath>
#include <optional>

namespace ekyc {

namespace {

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    // Surrounding whitespace is trimmed first, so " 1500 " still reads as 1500.
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString groupedWithCurrency(const QString& amount, const QString& currency) {
    const std::optional<double> value = readNumber(amount);
    // Text that is not a number is kept as sent: "1500000.4" gives "1 500 000 VND", while "abc"
    // gives "abc VND".
    return (value ? groupAmount(*value) : amount) + QLatin1Char(' ') + currency;
}

} // namespace

QString groupAmount(double value) {
    // One shared locale: the separators it writes are replaced, so only its grouping matters.
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    // The value is rounded before formatting with 0 decimals, so 1499.6 becomes 1500, then
    // "1,500", then "1 500".
    return blankSeparators(locale.toString(std::round(value), 'f', 0));
}

QString blankSeparators(QString grouped) {
    grouped.replace(QLatin1Char(','), kAmountBlank);
    grouped.replace(QLatin1Char('.'), kAmountBlank);
    return grouped;
}

QString formatAmount(const QString& amount, const QString& currency) {
    // Only the exact text "0" matches; "0.0" or " 0" go on to be grouped as "0".
    if (amount == QLatin1String("0"))
        return QStringLiteral("Miễn phí");
    return groupedWithCurrency(amount, currency);
}

QString formatListPrice(const QString& amount, const QString& currency) {
    return groupedWithCurrency(amount, currency);
}

} // namespace ekyc
