/*
 * Turns a scanned string into a Scan: every literal "Enter" is removed, and what remains counts as
 * a code only if it reads as a decimal number, otherwise as invalid. Empty input keeps the Scan's
 * defaults.
 */
#include "core/basket/scan_text.h"

#include <QRegularExpression>

namespace ScanText {

QString stripEnter(const QString &text)
{
    QString out = text;
    out.remove(QStringLiteral("Enter"), Qt::CaseSensitive);
    return out;
}

bool isNumeric(const QString &text, bool namedValues)
{
    // Accepts forms such as "12", "-3.", ".5" and "1e9", after surrounding spaces are trimmed.
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    static const QRegularExpression named(QStringLiteral("^[+-]?(NaN|Infinity)$"));
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (number.match(trimmed).hasMatch())
        return true;
    return namedValues && named.match(trimmed).hasMatch();
}

Scan read(const QString &text)
{
    Scan scan;
    if (text.isEmpty())
        return scan;
    // Removes "Enter" wherever it appears, so "12Enter34" becomes "1234".
    scan.code = stripEnter(text);
    if (scan.code.isEmpty())
        return scan;
    scan.kind = isNumeric(scan.code) ? ScanKind::Code : ScanKind::Invalid;
    return scan;
}

} // namespace ScanText
