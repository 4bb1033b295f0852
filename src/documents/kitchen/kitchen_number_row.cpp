/*
 * Picks the kitchen ticket's number row: the invoice number while the token setting is below 1,
 * otherwise the sale's token number.
 */
#include "documents/kitchen/kitchen_number_row.h"

#include "documents/kitchen/kitchen_ticket_texts.h"

KitchenNumberRow KitchenNumberRow::of(qint64 tokenNumberSetting, const KitchenTicket &ticket)
{
    if (tokenNumberSetting < 1)
        return {KitchenTicketTexts::ticketNoEnglish + ticket.invoiceNo, KitchenTicketTexts::ticketNoArabic};
    return {KitchenTicketTexts::tokenNoEnglish + QString::number(ticket.salesTokenNumber),
            KitchenTicketTexts::tokenNoArabic};
}
