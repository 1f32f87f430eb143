#pragma once

#include <QString>

namespace ekyc {

// The blank between an amount's digit groups: a line never breaks there, so an amount is
// never read as two ("120 000" over "000 VND").
constexpr QChar kAmountBlank = QChar(0x00A0);

// Amounts as the customer reads them: the pattern "#,##0" of the en_US locale with its
// separators shown as blanks ("1 500 000").
QString groupAmount(double value);
// An amount the en_US locale grouped, its "," and "." shown as blanks.
QString blankSeparators(QString grouped);

// A fee: "0" reads "Miễn phí"; a number is grouped and followed by a blank and the currency;
// a text that is not a number is shown as sent, followed by a blank and the currency.
QString formatAmount(const QString& amount, const QString& currency);

// A list price: always grouped, "0" included ("0 VND").
QString formatListPrice(const QString& amount, const QString& currency);

} // namespace ekyc
