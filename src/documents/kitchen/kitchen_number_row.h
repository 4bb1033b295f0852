#pragma once

#include "core/printing/kitchen_ticket_rules.h"

#include <QString>

// The number row of a kitchen ticket: with tokens off (setting below 1)
// " Ticket No: " and the invoice number, otherwise " Token No: " and the
// sale's token number; the Arabic label at the other edge.
struct KitchenNumberRow {
    QString left;
    QString right;

    static KitchenNumberRow of(qint64 tokenNumberSetting, const KitchenTicket &ticket);
};
