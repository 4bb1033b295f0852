/*
 * Maps a country dialling code to its currency code by scanning a fixed table and comparing the
 * whole text exactly.
 */
#include "core/global/global_currency.h"

QString globalCurrencyCodeEnglish(const QString &code)
{
    struct Entry {
        const char *code;
        const char *currency;
    };
    static constexpr Entry table[] = {
        {"91", "Rs"}, {"971", "AED"}, {"966", "SAR"}, {"974", "QAR"}, {"968", "OMR"}, {"965", "KWD"}, {"973", "BHD"},
    };
    for (const Entry &entry : table) {
        // Only the bare digits match, so "+971" or " 971" finds nothing and gives "".
        if (code == QLatin1String(entry.code))
            return QString::fromLatin1(entry.currency);
    }
    return QString();
}
