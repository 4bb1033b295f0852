/*
 * Formats doubles as fixed-decimal C-locale text and reads texts back as doubles. fixedText starts
 * from the shortest decimal text that reads back as the value and rounds that text digit by digit.
 * Rounding therefore follows the decimal digits, not the binary value. roundedTo reuses fixedText,
 * so a stored figure equals the text that shows it.
 */
#include "core/catalogue/number_text.h"

#include <charconv>
#include <cmath>
#include <string>

QString fixedText(double value, int decimals)
{
    // Negative decimals become 0, and NaN or infinity become 0.0, so only plain numbers reach the
    // conversion.
    if (decimals < 0)
        decimals = 0;
    if (!std::isfinite(value))
        value = 0.0;

    // The shortest decimal text that reads back as `value`; 1e308 needs 309 digits.
    char buffer[512];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    // If the conversion fails, "0" is formatted instead.
    std::string text = error == std::errc() ? std::string(buffer, end) : std::string("0");

    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.erase(0, 1);
    const auto dot = text.find('.');
    std::string whole = dot == std::string::npos ? text : text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);

    if (fraction.size() <= size_t(decimals)) {
        fraction.append(size_t(decimals) - fraction.size(), '0');
    } else {
        // Only the first dropped digit decides: 1.2349 to 2 decimals looks at the 4 and gives
        // 1.23.
        const bool up = fraction[size_t(decimals)] >= '5';
        fraction.resize(size_t(decimals));
        // The carry runs through the whole and fraction digits together. Example: 9.995 to 2
        // decimals turns "999" into "000", a leading 1 is added, and the result is 10.00.
        if (up) {
            std::string digits = whole + fraction;
            auto i = digits.size();
            while (i > 0) {
                --i;
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
                if (i == 0)
                    digits.insert(digits.begin(), '1');
            }
            whole = digits.substr(0, digits.size() - size_t(decimals));
            fraction = digits.substr(digits.size() - size_t(decimals));
        }
    }

    std::string out = whole;
    if (decimals > 0)
        out += '.' + fraction;
    // The sign is kept only when a non-zero digit remains: -0.001 to 2 decimals gives 0.00, and
    // -0.006 gives -0.01.
    if (negative && out.find_first_not_of("0.") != std::string::npos)
        out.insert(out.begin(), '-');
    return QString::fromLatin1(out.data(), qsizetype(out.size()));
}

std::optional<double> readNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Infinities and NaN are refused, so callers never receive them as numbers.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double roundedTo(double value, int decimals)
{
    // Example: 1.005 with 2 decimals becomes "1.01", which reads back as 1.01.
    return fixedText(value, decimals).toDouble();
}
