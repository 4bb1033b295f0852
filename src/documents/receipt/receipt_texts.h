#pragma once

#include <QString>

// The fixed texts of the 80 mm receipt. The receipt is printed in both
// languages whatever the interface shows, so they are not translated.
namespace ReceiptTexts {

inline const QString titleArabic = QStringLiteral("فاتورة ضريبية مبسطة");
inline const QString titleEnglish = QStringLiteral("SIMPLIFIED TAX INVOICE");

// The seller and the customer.
inline const QString vatNumberEnglish = QStringLiteral("VAT: ");
inline const QString vatNumberArabic = QStringLiteral("رقم ضريبة: ");
// The customer's VAT number keeps two spaces after its Arabic label.
inline const QString customerVatNumberArabic = QStringLiteral("رقم ضريبة:  ");
inline const QString crNumberEnglish = QStringLiteral("CR No: ");
inline const QString crNumberArabic = QStringLiteral("رقم. س. تي: ");
inline const QString billToEnglish = QStringLiteral("BILL TO: ");
inline const QString billToArabic = QStringLiteral("إلى من:  ");

// The sale's details, one row each.
inline const QString dateEnglish = QStringLiteral(" Date: ");
inline const QString dateArabic = QStringLiteral(" تاريخ: ");
inline const QString billerEnglish = QStringLiteral(" Biller: ");
inline const QString billerArabic = QStringLiteral(" شخص بيل: ");
inline const QString invoiceNumberEnglish = QStringLiteral(" Invoice No: ");
inline const QString invoiceNumberArabic = QStringLiteral(" رقم الفاتورة: ");
inline const QString paymentMethodEnglish = QStringLiteral(" Payment Method: ");
inline const QString paymentMethodArabic = QStringLiteral(" طريقة الدفع: ");

// The item columns' headings.
inline const QString amountArabic = QStringLiteral("مقدار");
inline const QString quantityArabic = QStringLiteral("كمية");
inline const QString priceArabic = QStringLiteral("السعر");
inline const QString itemArabic = QStringLiteral("منتج");
inline const QString amountEnglish = QStringLiteral("AMT");
inline const QString quantityEnglish = QStringLiteral("QTY");
inline const QString priceEnglish = QStringLiteral("PRICE");
inline const QString itemEnglish = QStringLiteral("ITEM");

// The totals.
inline const QString countEnglish = QStringLiteral("COUNT");
inline const QString countArabic = QStringLiteral("عدد العناصر");
inline const QString subtotalEnglish = QStringLiteral("SUBTOTAL");
inline const QString subtotalArabic = QStringLiteral("م. الفرعي");
inline const QString discountEnglish = QStringLiteral("DISCOUNT");
inline const QString discountArabic = QStringLiteral("خصم");
inline const QString netEnglish = QStringLiteral("NET");
inline const QString netArabic = QStringLiteral("بعد الخصم");
inline const QString vatArabic = QStringLiteral("قيمة الضريبة");
inline const QString totalEnglish = QStringLiteral("TOTAL INCL. VAT");
// Followed by the currency.
inline const QString totalArabic = QStringLiteral("الإجمالي ش. الضريبة ");

// Followed by the sale's token number.
inline const QString token = QStringLiteral("TOKEN# ");

} // namespace ReceiptTexts
