#pragma once

#include <QString>

// The currency code of a country dialling code, by exact comparison; "" for a
// code the application does not know.
QString globalCurrencyCodeEnglish(const QString &code);
