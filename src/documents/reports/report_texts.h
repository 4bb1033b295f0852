/*
 * Holds the fixed Arabic and English labels of the collection slips and the turned-page sales
 * reports. Both documents take them from here by name, so a text that both share, such as the
 * start and end labels or the payment names, changes in both at once. Some meanings have two
 * entries, one for the slips and one for the reports, and each document picks its own by name.
 */
#pragma once

#include <QString>

// The fixed texts of the collection slips and the A4 sales reports. They are
// printed in both languages whatever the interface shows, so they are not
// translated.
namespace ReportTexts {

// The collection slips.
inline const QString slipTitleArabic = QStringLiteral("إيصال التحصيل");
// The titles of the overall slip and the per-user slip; the English ones also name the slip PDFs.
inline const QString slipTitleEnglish = QStringLiteral("COLLECTION SLIP");
inline const QString userSlipTitleArabic = QStringLiteral("جمع المستخدمين");
inline const QString userSlipTitleEnglish = QStringLiteral("USER-BASED COLLECTION");
inline const QString printDateEnglish = QStringLiteral("Print Date: ");
inline const QString printDateArabic = QStringLiteral("تاريخ الطباعة:");
// The trailing runs of spaces belong to the label, so they stay in the text that labelledValue
// sets before the date.
inline const QString slipStartEnglish = QStringLiteral("Sales Start:    ");
inline const QString slipEndEnglish = QStringLiteral("Sales End:     ");
// Used by the slips' date rows and also by the reports' period row.
inline const QString startArabic = QStringLiteral("من:");
inline const QString endArabic = QStringLiteral("نهاية:");

// The payment names label the slip's amount rows; the English ones and most Arabic ones also head
// the report's collections table.
inline const QString cashEnglish = QStringLiteral("CASH");
inline const QString cashArabic = QStringLiteral("نقداً");
inline const QString creditEnglish = QStringLiteral("CREDIT");
inline const QString creditArabic = QStringLiteral("ائتمان");
inline const QString accountEnglish = QStringLiteral("ACCOUNT");
// Only the slips use this one; the report's collections table takes accountArabic.
inline const QString slipAccountArabic = QStringLiteral("حساب");
inline const QString cardEnglish = QStringLiteral("CARD");
inline const QString cardArabic = QStringLiteral("بطاقة");
inline const QString discountEnglish = QStringLiteral("DISCOUNT");
// Only the slips use this one; the report's tables take discountArabic.
inline const QString slipDiscountArabic = QStringLiteral("خصم");
inline const QString taxableEnglish = QStringLiteral("TAXABLE");
inline const QString taxableArabic = QStringLiteral("خاضع للضريبة");
inline const QString taxEnglish = QStringLiteral("TAX");
inline const QString taxArabic = QStringLiteral("ضريبة");
inline const QString totalCollectionEnglish = QStringLiteral("TOTAL COLLECTION");
inline const QString totalCollectionArabic = QStringLiteral("مجموعة كاملة");
// Followed by the currency, a space and the summed sections, on both the per-user slip and the
// per-user report.
inline const QString grandTotal = QStringLiteral("GRAND TOTAL: ");

// The A4 sales reports.
inline const QString reportTitleEnglish = QStringLiteral("SALES REPORT");
inline const QString userReportTitleEnglish = QStringLiteral("SALES REPORT (USER BASED)");
inline const QString reportTitleArabic = QStringLiteral("تقرير المبيعات");
inline const QString reportStartEnglish = QStringLiteral("Start:    ");
inline const QString reportEndEnglish = QStringLiteral("End:    ");
// Together with billerArabic these lead the period row of each user's section.
inline const QString billerEnglish = QStringLiteral("Biller Name: ");
inline const QString billerArabic = QStringLiteral("شخص الفواتير:");

// The item table's ten headings, matched by position to its columns: serial, payment method, date,
// items, price, quantity, discount, VAT, amount and profit.
inline const QString serialArabic = QStringLiteral("س.ل");
inline const QString serialEnglish = QStringLiteral("SL#");
inline const QString methodArabic = QStringLiteral("دفع");
inline const QString methodEnglish = QStringLiteral("MOP");
inline const QString dateArabic = QStringLiteral("تاريخ");
inline const QString dateEnglish = QStringLiteral("DATE");
inline const QString itemsArabic = QStringLiteral("منتجات");
inline const QString itemsEnglish = QStringLiteral("ITEMS");
inline const QString priceArabic = QStringLiteral("السعر");
inline const QString priceEnglish = QStringLiteral("PRICE");
inline const QString quantityArabic = QStringLiteral("الكمية");
inline const QString quantityEnglish = QStringLiteral("QTY");
inline const QString discountArabic = QStringLiteral("خصم");
// Heads the English discount column of both the item table and the totals table.
inline const QString discountShort = QStringLiteral("DISC");
inline const QString vatArabic = QStringLiteral("ضريبة");
inline const QString vatEnglish = QStringLiteral("VAT");
inline const QString amountArabic = QStringLiteral("مقدار");
inline const QString amountEnglish = QStringLiteral("AMT");
// Shown in the totals table over the total amount.
inline const QString netAmountEnglish = QStringLiteral("NET AMT");
inline const QString profitArabic = QStringLiteral("ربح");
inline const QString profitEnglish = QStringLiteral("PROFIT");
inline const QString netProfitArabic = QStringLiteral("صافي الربح");
inline const QString netProfitEnglish = QStringLiteral("NET PROFIT");
inline const QString totalArabic = QStringLiteral("مجموع");
// Labels the totals table's figure row and heads the last column of the collections table.
inline const QString totalEnglish = QStringLiteral("TOTAL");
inline const QString collectionsArabic = QStringLiteral("المجموعات");
inline const QString collectionsEnglish = QStringLiteral("COLLECTIONS");
inline const QString accountArabic = QStringLiteral("الحساب");
inline const QString sumArabic = QStringLiteral("المجموع");

// Put before the trimmed contact values in the closing row; empty values print no line.
inline const QString contactNumber = QStringLiteral("Contact No: ");
inline const QString email = QStringLiteral("Email: ");
inline const QString website = QStringLiteral("Website: ");
inline const QString taxNumber = QStringLiteral("TRN: ");
// Followed by the business name on the signature side of the closing row.
inline const QString signedFor = QStringLiteral("For ");
inline const QString signatoryArabic = QStringLiteral("المفوض بالتوقيع");
inline const QString signatoryEnglish = QStringLiteral("Authorised Signatory");
// Put together as the footer's page number out of the page count.
inline const QString page = QStringLiteral("Page ");
inline const QString pageOf = QStringLiteral(" of ");

} // namespace ReportTexts
