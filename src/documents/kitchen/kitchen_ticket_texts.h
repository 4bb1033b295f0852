#pragma once

#include <QString>

// The fixed texts of the kitchen order ticket. The ticket is printed in both
// languages whatever the interface shows, so they are not translated.
namespace KitchenTicketTexts {

inline const QString titleArabic = QStringLiteral("تذكرة طلب المطبخ");
inline const QString titleEnglish = QStringLiteral("KITCHEN ORDER TICKET");
// Around the category's name on a per-category ticket.
inline const QString categoryOpen = QStringLiteral("** ");
inline const QString categoryClose = QStringLiteral(" **");
inline const QString dateEnglish = QStringLiteral(" Date: ");
inline const QString dateArabic = QStringLiteral(" تاريخ: ");
// The number row: the invoice number while tokens are off, the token number otherwise.
inline const QString ticketNoEnglish = QStringLiteral(" Ticket No: ");
inline const QString ticketNoArabic = QStringLiteral(" تذكرة رقم: ");
inline const QString tokenNoEnglish = QStringLiteral(" Token No: ");
inline const QString tokenNoArabic = QStringLiteral(" رقم الرمز: ");
inline const QString paymentMethodEnglish = QStringLiteral(" Payment Method: ");
inline const QString paymentMethodArabic = QStringLiteral(" طريقة الدفع: ");
inline const QString totalEnglish = QStringLiteral("TOTAL");
inline const QString totalArabic = QStringLiteral("المجموع");

} // namespace KitchenTicketTexts
