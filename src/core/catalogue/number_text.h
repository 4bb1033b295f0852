#pragma once

#include <QString>

#include <optional>

// Numbers as the forms and tables show them: C locale, Latin digits, "." as
// the decimal point, in every language.

// `value` with exactly `decimals` decimals, halves rounded away from zero as
// the number reads in decimal (1.005 gives "1.01", not the "1.00" its binary
// value would give). Minus zero is written without its sign.
QString fixedText(double value, int decimals);

// `text` read as a real number; nothing when it is empty or not a number.
std::optional<double> readNumber(const QString &text);

// `value` written with `decimals` decimals and read back, so that it holds
// exactly what that text shows.
double roundedTo(double value, int decimals);
