#pragma once

#include "core/printing/kitchen_ticket_rules.h"
#include "core/utilities/result.h"

#include <QByteArray>
#include <QImage>
#include <QString>

// What a kitchen ticket reads besides its own lines: the settings of the
// moment. Margins are the stored extra millimetres (0 to 20 each).
struct KitchenTicketContext {
    double marginLeft = 0;
    double marginRight = 0;
    double marginTop = 0;
    double marginBottom = 0;
    qint64 tokenNumber = 0; // below 1: the ticket shows the invoice number
    QString currency;
    QString footerText2;

    // The current AppData values.
    static KitchenTicketContext fromAppData();

    // The page margins in millimetres: 5 left, right and bottom and 2 at the
    // top, each plus the stored margin as the settings take it (0 to 20).
    double pageMarginLeft() const;
    double pageMarginRight() const;
    double pageMarginTop() const;
    double pageMarginBottom() const;
};

// The PDF bytes of one kitchen order ticket: one page of the 80 mm roll, as
// high as its content. Fails without lines and without a GUI application.
Result<QByteArray> buildKitchenTicketPdf(const KitchenTicket &ticket, const KitchenTicketContext &context);

// The same page painted into an image at `dpi` (previews and screenshots).
Result<QImage> renderKitchenTicketImage(const KitchenTicket &ticket, const KitchenTicketContext &context, int dpi);
