#pragma once

#include <QString>

// The fixed texts of the A4 tax invoice. The invoice is printed in both
// languages whatever the interface shows, so they are not translated.
namespace A4InvoiceTexts {

inline const QString titleEnglish = QStringLiteral("TAX INVOICE");
inline const QString titleArabic = QStringLiteral("الفاتورة الضريبة");

// The business block.
inline const QString vatNumber = QStringLiteral("VAT: ");
inline const QString crNumber = QStringLiteral("CR No: ");

// The number row, under the title and heading every page.
inline const QString invoiceNumberEnglish = QStringLiteral("Invoice#:    ");
inline const QString invoiceNumberArabic = QStringLiteral("رقم الفاتورة:");
inline const QString dateEnglish = QStringLiteral("Date:    ");
inline const QString dateArabic = QStringLiteral("تاريخ:");

// The column headings of the item and totals tables.
inline const QString serialArabic = QStringLiteral("س.ل");
inline const QString serialEnglish = QStringLiteral("SL#");
inline const QString itemsArabic = QStringLiteral("منتجات");
inline const QString itemsEnglish = QStringLiteral("ITEMS");
inline const QString priceArabic = QStringLiteral("السعر");
inline const QString priceEnglish = QStringLiteral("PRICE");
inline const QString quantityArabic = QStringLiteral("الكمية");
inline const QString quantityEnglish = QStringLiteral("QTY");
inline const QString discountArabic = QStringLiteral("خصم");
inline const QString discountEnglish = QStringLiteral("DISC");
inline const QString vatRateArabic = QStringLiteral("ضريبة٪");
inline const QString vatRateEnglish = QStringLiteral("VAT%");
inline const QString vatArabic = QStringLiteral("ضريبة");
inline const QString vatEnglish = QStringLiteral("VAT");
inline const QString amountArabic = QStringLiteral("مقدار");
inline const QString amountEnglish = QStringLiteral("AMT");
inline const QString netAmountEnglish = QStringLiteral("NET AMT");
inline const QString totalArabic = QStringLiteral("مجموع");
inline const QString totalEnglish = QStringLiteral("TOTAL");

// The closing row.
inline const QString paymentMethod = QStringLiteral("Payment Method: ");
// Followed by the seller's name; also the signature's outline entry.
inline const QString signedFor = QStringLiteral("For ");
inline const QString signatoryArabic = QStringLiteral("المفوض بالتوقيع");
inline const QString signatoryEnglish = QStringLiteral("Authorised Signatory");

// The footer's "Page x of y".
inline const QString page = QStringLiteral("Page ");
inline const QString pageOf = QStringLiteral(" of ");

} // namespace A4InvoiceTexts
