#pragma once

#include <QString>

// The fixed texts of the inventory list. The list is printed in both
// languages whatever the interface shows, so they are not translated.
namespace InventoryListTexts {

inline const QString titleEnglish = QStringLiteral("INVENTORY LIST");
inline const QString titleArabic = QStringLiteral("قائمة الجرد");

inline const QString vatNumber = QStringLiteral("VAT: ");
inline const QString dateEnglish = QStringLiteral("Date:    ");
inline const QString dateArabic = QStringLiteral("تاريخ:");

// The column headings of the product and totals tables.
inline const QString serialArabic = QStringLiteral("س.ل");
inline const QString serialEnglish = QStringLiteral("SL#");
inline const QString itemsArabic = QStringLiteral("منتجات");
inline const QString itemsEnglish = QStringLiteral("ITEMS");
inline const QString expiryDateArabic = QStringLiteral("تاريخ الانتهاء");
inline const QString expiryDateEnglish = QStringLiteral("EXPIRY DATE");
inline const QString stockArabic = QStringLiteral("مخزون");
inline const QString stockEnglish = QStringLiteral("STOCK");
inline const QString priceArabic = QStringLiteral("السعر");
inline const QString priceEnglish = QStringLiteral("PRICE");
inline const QString costArabic = QStringLiteral("كلفة");
inline const QString costEnglish = QStringLiteral("COST");
inline const QString vatRateArabic = QStringLiteral("ضريبة٪");
inline const QString vatRateEnglish = QStringLiteral("VAT%");
inline const QString profitArabic = QStringLiteral("الربحية");
inline const QString profitEnglish = QStringLiteral("PROFIT");
inline const QString totalArabic = QStringLiteral("مجموع");
inline const QString totalEnglish = QStringLiteral("TOTAL");

// Followed by the business name; also the signature's outline entry.
inline const QString signedFor = QStringLiteral("For ");
inline const QString signatoryArabic = QStringLiteral("المفوض بالتوقيع");
inline const QString signatoryEnglish = QStringLiteral("Authorised Signatory");

// The footer's page number: the page, then the number of pages.
inline const QString pageOfPages = QStringLiteral("Page %1 of %2");

} // namespace InventoryListTexts
