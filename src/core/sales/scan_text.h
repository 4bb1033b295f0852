#pragma once

#include <QString>

// The texts a keyboard-wedge scanner types into the scan field.
namespace ScanText {

// `text` without any occurrence of the word "Enter" (these letters, this case).
QString stripEnter(const QString &text);

// Whether `text`, white space at both ends ignored, is a decimal number: an
// optional sign, digits with an optional point and further digits (or a point
// and digits), then an optional exponent. With `namedValues`, "NaN" and
// "Infinity" (with an optional sign) pass too, as they do for scanned codes.
bool isNumeric(const QString &text, bool namedValues = true);

} // namespace ScanText
