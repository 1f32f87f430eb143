#pragma once

#include <QString>

namespace ekyc {

// Amounts as the customer reads them: the pattern "#,##0" of the en_US locale with its
// separators shown as blanks ("1 500 000").
QString groupAmount(double value);

// A fee: "0" reads "Miễn phí"; a number is grouped and followed by a blank and the currency;
// a text that is not a number is shown as sent, followed by a blank and the currency.
QString formatAmount(const QString& amount, const QString& currency);

// A list price: always grouped, "0" included ("0 VND").
QString formatListPrice(const QString& amount, const QString& currency);

} // namespace ekyc
