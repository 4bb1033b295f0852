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

// What one text from the scan field comes to.
enum class ScanKind {
    Dropped, // empty, or nothing left once "Enter" was removed
    Invalid, // not a number
    Code,    // a code to look up
};

struct Scan {
    ScanKind kind = ScanKind::Dropped;
    // The text with "Enter" removed; empty when the text itself was empty.
    QString code;
};

// The scanner's rule, for every screen that takes scans: "Enter" removed,
// then dropped when nothing is left, refused when it is not a number.
Scan read(const QString &text);

} // namespace ScanText
