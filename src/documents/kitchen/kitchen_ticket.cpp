/*
 * Builds the 80 mm kitchen order ticket as one column of blocks and hands it to the roll page,
 * either as PDF bytes or as an image. bodyFor first checks that text can be laid out and that the
 * ticket has lines. ticketBody then stacks the bilingual title, an optional category line, the
 * date, number and payment rows, one row per item and the total, with black rules between them.
 * Both outputs take their margins from ticketMarginsOf, so the body is laid out at the width it is
 * painted at.
 */
#include "documents/kitchen/kitchen_ticket.h"

#include "core/global/global_values.h"
#include "core/settings/printer_selection.h"
#include "documents/kitchen/kitchen_number_row.h"
#include "documents/kitchen/kitchen_ticket_texts.h"
#include "documents/layout/inline_row.h"
#include "documents/layout/layout_kit.h"
#include "documents/layout/roll_page.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRectF>

#include <algorithm>

using namespace Layout;

namespace {

constexpr double baseSize = 9;
constexpr double itemSize = 10;

// A solid black line across the width, centred in a thin band.
class BlackRule final : public Block {
public:
    BlackRule(double thickness, double band) : m_thickness(thickness), m_band(band) {}
    double height(double) const override { return m_band; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        QPen pen(Qt::black, m_thickness);
        // Flat caps keep the line within the box: the default square cap would reach past each end
        // by half the pen's thickness.
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        const double y = box.top() + box.height() / 2;
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }

private:
    double m_thickness;
    double m_band;
};

BlockPtr rule()
{
    // A half-point line in a one-point band adds only one point to the ticket's height.
    return std::make_shared<BlackRule>(0.5, 1);
}

// A fixedHeight of -1 leaves the height to the text, and a maxLines of 0 sets no line limit.
TextStyle ticketStyle(double size, bool bold, Qt::Alignment align, double fixedHeight = -1, int maxLines = 0)
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    s.fixedHeight = fixedHeight;
    s.maxLines = maxLines;
    return s;
}

// The width a one-line text takes, with a little room so it never wraps.
double oneLineWidth(const QString &content, double size, bool bold)
{
    return QFontMetricsF(pageFont(size, bold), measureDevice()).horizontalAdvance(content) + 2;
}

// The quantity pushed to the left edge, the item to the right edge; a long
// item wraps in the room the quantity leaves. An item with a word wider than
// that room goes under the quantity, at the whole width.
BlockPtr ticketItemRow(const ReceiptPrintModel &line, double contentWidth)
{
    const QString quantity = KitchenTicketRules::itemQuantityText(line.itemQty);
    // The quantity's column is capped at half the row, so the item always keeps at least half. For
    // example, on a 200-wide row, a quantity measuring 120 gets 100 and is painted with condensed
    // letters, because it never wraps.
    const double quantityWidth = std::min(oneLineWidth(quantity, itemSize, true), contentWidth / 2);
    TextStyle quantityStyle = ticketStyle(itemSize, true, Qt::AlignLeft);
    quantityStyle.wrap = Wrap::Never;
    const BlockPtr quantityText = text(quantity, quantityStyle);
    const BlockPtr item = text(line.item, ticketStyle(itemSize, true, Qt::AlignRight));
    // The item's minimumWidth is its widest word plus padding. When even that cannot fit beside
    // the quantity, the item is moved under the quantity rather than squeezed.
    if (item->minimumWidth() > contentWidth - quantityWidth)
        return column({fixedRow({quantityText}, {quantityWidth}), item});
    return fixedRow({quantityText, item}, {quantityWidth, contentWidth - quantityWidth});
}

// The figure and its labels spread over the width with equal space between
// them, the figure first and whole. Where they do not fit on one line, the
// figure goes on a line of its own and its labels under it; nothing is nearer
// than a word's gap, so they never run together.
BlockPtr spreadRow(const QStringList &parts, double size, bool bold, double contentWidth)
{
    const double between = wordGap(size, bold);
    const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    QList<InlineRow::Part> row;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        // The first part aligns left, the second is centred and any later part aligns right;
        // Spread mode shares the free space between them.
        TextStyle s = ticketStyle(size, bold, aligns[std::min<qsizetype>(i, 2)]);
        s.wrap = i == 0 ? Wrap::Never : Wrap::BetweenWords;
        if (i > 0)
            row << InlineRow::Part{nullptr, between};
        row << InlineRow::Part{text(parts[i], s)};
    }
    auto whole = std::make_shared<InlineRow>(row, InlineRow::Mode::Spread);
    if (whole->naturalWidth() <= contentWidth || row.size() < 3)
        return whole;
    // The figure's entry is row[0]; row[1] is the gap after it, so row.mid(2) keeps both labels
    // and the gap between them. For example, [figure, gap, TOTAL, gap, Arabic] gives the lines
    // [figure] and [TOTAL, gap, Arabic].
    return column({std::make_shared<InlineRow>(row.mid(0, 1), InlineRow::Mode::Spread),
                   std::make_shared<InlineRow>(row.mid(2), InlineRow::Mode::Spread)});
}

BlockPtr ticketBody(const KitchenTicket &ticket, const KitchenTicketContext &c, double contentWidth)
{
    TextStyle heading = ticketStyle(14, true, Qt::AlignHCenter);
    heading.padding = Padding{4, 0, 4, 0};
    TextStyle subheading = ticketStyle(10, true, Qt::AlignHCenter);
    subheading.padding = heading.padding;
    TextStyle categoryLine = ticketStyle(12, true, Qt::AlignHCenter);
    categoryLine.padding = heading.padding;

    QList<BlockPtr> body;
    body << text(KitchenTicketTexts::titleArabic, heading) << text(KitchenTicketTexts::titleEnglish, subheading);
    // A break at either end of a stored text prints as nothing, also between the stars.
    if (ticket.category)
        body << text(KitchenTicketTexts::categoryOpen + ticket.category->trimmed() + KitchenTicketTexts::categoryClose,
                     categoryLine);
    body << gap(5);

    // The token number setting is passed in, while the number printed comes from the ticket
    // itself.
    const KitchenNumberRow number = KitchenNumberRow::of(c.tokenNumber, ticket);
    body << edgeRow(KitchenTicketTexts::dateEnglish + ticket.salesDate, KitchenTicketTexts::dateArabic, baseSize, 15)
         << edgeRow(number.left, number.right, baseSize, 15)
         << edgeRow(KitchenTicketTexts::paymentMethodEnglish + ticket.paymentMethod,
                    KitchenTicketTexts::paymentMethodArabic, baseSize)
         << rule() << gap(5);

    for (const ReceiptPrintModel &line : ticket.lines)
        body << ticketItemRow(line, contentWidth);

    body << rule()
         << spreadRow({KitchenTicketRules::totalText(c.currency, ticket.total), KitchenTicketTexts::totalEnglish,
                       KitchenTicketTexts::totalArabic},
                      itemSize, true, contentWidth)
         << rule() << text(c.footerText2, ticketStyle(baseSize, false, Qt::AlignHCenter, ticket.category ? 10 : -1));
    return column(body);
}

RollMargins ticketMarginsOf(const KitchenTicketContext &c)
{
    return RollMargins{c.pageMarginLeft(), c.pageMarginTop(), c.pageMarginRight(), c.pageMarginBottom()};
}

Result<BlockPtr> bodyFor(const KitchenTicket &ticket, const KitchenTicketContext &c)
{
    if (!canLayOutText())
        return Result<BlockPtr>::failure(QStringLiteral("Documents need a GUI application."));
    if (ticket.lines.isEmpty())
        return Result<BlockPtr>::failure(QStringLiteral("The kitchen ticket has no lines."));
    // The content width comes from the same margins that the PDF and the image use, so the item
    // and total rows measure against the width they are painted in.
    return ticketBody(ticket, c, rollContentWidth(ticketMarginsOf(c)));
}

} // namespace

double KitchenTicketContext::pageMarginLeft() const
{
    return 5 + PrinterSelection::heldMargin(marginLeft);
}

double KitchenTicketContext::pageMarginRight() const
{
    return 5 + PrinterSelection::heldMargin(marginRight);
}

double KitchenTicketContext::pageMarginTop() const
{
    return 2 + PrinterSelection::heldMargin(marginTop);
}

double KitchenTicketContext::pageMarginBottom() const
{
    return 5 + PrinterSelection::heldMargin(marginBottom);
}

KitchenTicketContext KitchenTicketContext::fromAppData()
{
    const AppData &app = appData();
    // The context holds copies of the values read now, so a later change to the settings does not
    // alter it.
    KitchenTicketContext c;
    c.marginLeft = app.business.marginLeft;
    c.marginRight = app.business.marginRight;
    c.marginTop = app.business.marginTop;
    c.marginBottom = app.business.marginBottom;
    c.tokenNumber = app.business.tokenNumber;
    c.currency = app.business.currency;
    c.footerText2 = app.business.footerText2;
    return c;
}

Result<QByteArray> buildKitchenTicketPdf(const KitchenTicket &ticket, const KitchenTicketContext &context)
{
    const Result<BlockPtr> body = bodyFor(ticket, context);
    if (!body)
        return Result<QByteArray>::failure(body.error());
    return rollPagePdf(*body, ticketMarginsOf(context), KitchenTicketTexts::titleEnglish);
}

Result<QImage> renderKitchenTicketImage(const KitchenTicket &ticket, const KitchenTicketContext &context, int dpi)
{
    const Result<BlockPtr> body = bodyFor(ticket, context);
    if (!body)
        return Result<QImage>::failure(body.error());
    return rollPageImage(*body, ticketMarginsOf(context), dpi);
}
