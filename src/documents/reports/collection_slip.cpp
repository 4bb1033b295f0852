#include "documents/reports/collection_slip.h"

#include "core/sales_records/sales_report.h"
#include "core/settings/printer_selection.h"
#include "documents/reports/report_texts.h"

#include <QFile>

#include <algorithm>

using namespace Layout;
namespace Texts = ReportTexts;
using SalesReport::CollectionTotals;

namespace {

constexpr double slipBase = 10;
constexpr double slipLogoMaxWidth = 200;

TextStyle slipStyle(double size, Qt::Alignment align, bool bold = false, Padding padding = {})
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    s.padding = padding;
    return s;
}

// Cells keep 4 points at the sides and draw 2 points into the rule above and below.
const Padding slipCellPadding{4, -2, 4, -2};

// Never enlarged (one pixel is one point); a file that is no picture is left out.
BlockPtr slipLogo(const QString &path)
{
    if (path.isEmpty())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const QImage picture = QImage::fromData(file.readAll());
    if (picture.isNull())
        return nullptr;
    QSizeF size = picture.size();
    if (size.width() > slipLogoMaxWidth)
        size = QSizeF(slipLogoMaxWidth, size.height() * slipLogoMaxWidth / size.width());
    return image(picture, size);
}

BlockPtr title(const QString &arabic, const QString &english)
{
    TextStyle arabicTitle = slipStyle(16, Qt::AlignHCenter, true, {4, 0, 4, 0});
    arabicTitle.wrap = Wrap::BetweenWords;
    TextStyle englishTitle = slipStyle(12, Qt::AlignHCenter, true, {4, 0, 4, 0});
    englishTitle.wrap = Wrap::BetweenWords;
    return column({text(arabic, arabicTitle), text(english, englishTitle)});
}

// The English label and its date at the left edge, the Arabic label at the
// right, at least a space apart. On a roll too narrow for both the Arabic
// label wraps between its words first; then the date starts a line of its
// own, whole.
BlockPtr edgeTexts(const QString &english, const QString &date, const QString &arabic, double width)
{
    TextStyle label = slipStyle(slipBase, Qt::AlignRight);
    label.wrap = Wrap::BetweenWords;
    const BlockPtr left = labelledValue(english, date, slipStyle(slipBase, Qt::AlignLeft));
    const BlockPtr right = text(arabic, label);
    // Shared out without the gap: each text fills its own share to the last
    // half point, and the date would touch the label.
    const double between = std::min(wordGap(slipBase), width / 4);
    const QList<double> widths = columnWidths({{Cell{left}, Cell{right}}}, width - between, ColumnFit{1, {}});
    // The Arabic label keeps the room beyond the English line.
    return fixedRow({left, gap(0), right}, {width - between - widths[1], between, widths[1]});
}

double slipWidth(const ReportContext &c)
{
    return rollContentWidth(CollectionSlip::margins(c));
}

BlockPtr dateRows(const QList<SalesModel> &lines, const ReportContext &c)
{
    const double width = slipWidth(c);
    return column(
        {edgeTexts(Texts::printDateEnglish, SalesReport::slipDate(c.printedAt), Texts::printDateArabic, width),
         edgeTexts(Texts::slipStartEnglish, SalesReport::slipDate(SalesReport::startDate(lines)), Texts::startArabic,
                   width),
         edgeTexts(Texts::slipEndEnglish, SalesReport::slipDate(SalesReport::endDate(lines)), Texts::endArabic,
                   width)});
}

struct Row {
    qint64 cents;
    QString english;
    QString arabic;
};

TextStyle labelStyle(Qt::Alignment align)
{
    TextStyle s = slipStyle(slipBase, align, false, slipCellPadding);
    s.wrap = Wrap::BetweenWords;
    return s;
}

// The figure never broken; the labels wrap between words only where the
// figures leave them no room.
QList<QList<Cell>> amountRows(const QList<Row> &rows)
{
    TextStyle figure = slipStyle(12, Qt::AlignRight, false, slipCellPadding);
    figure.wrap = Wrap::Never;
    QList<QList<Cell>> cells;
    for (const Row &r : rows)
        cells << QList<Cell>{Cell{text(SalesReport::money(r.cents), figure)},
                             Cell{text(r.english, labelStyle(Qt::AlignLeft))},
                             Cell{text(r.arabic, labelStyle(Qt::AlignRight))}};
    return cells;
}

BlockPtr amountTable(const QList<QList<Cell>> &rows, const QList<double> &fractions)
{
    TableStyle borders;
    borders.borders = true;
    return table(fractions, rows, borders);
}

// The total beneath the amount tables, its figure over their figures' column
// where it fits there.
BlockPtr slipTotalTable(qint64 total, double figureFraction, double width)
{
    const BlockPtr labels = column({text(Texts::totalCollectionArabic, labelStyle(Qt::AlignRight)), dottedRule(1),
                                    text(Texts::totalCollectionEnglish, labelStyle(Qt::AlignRight))});
    TextStyle figure = slipStyle(16, Qt::AlignHCenter, true, {2, 0, 2, 0});
    figure.wrap = Wrap::Never;
    const QList<QList<Cell>> rows{{Cell{text(SalesReport::money(total), figure)}, Cell{labels}}};
    TableStyle borders;
    borders.borders = true;
    return table(columnFractions(rows, width, ColumnFit{-1, {figureFraction * width, (1 - figureFraction) * width}}),
                 rows, borders);
}

// The rows and tables one slip or one user's section shows.
QList<BlockPtr> summary(const QList<SalesModel> &lines, const ReportContext &c)
{
    const CollectionTotals t = SalesReport::collectionTotals(lines);
    const QList<QList<Cell>> payments = amountRows({{t.cash, Texts::cashEnglish, Texts::cashArabic},
                                                    {t.credit, Texts::creditEnglish, Texts::creditArabic},
                                                    {t.account, Texts::accountEnglish, Texts::slipAccountArabic},
                                                    {t.card, Texts::cardEnglish, Texts::cardArabic}});
    const QList<QList<Cell>> sums = amountRows({{t.discount, Texts::discountEnglish, Texts::slipDiscountArabic},
                                                {t.taxable, Texts::taxableEnglish, Texts::taxableArabic},
                                                {t.tax, Texts::taxEnglish, Texts::taxArabic}});
    // Both tables share their columns: four tenths, three and three where the cells fit so.
    const double width = slipWidth(c);
    const QList<double> fractions =
        columnFractions(payments + sums, width, ColumnFit{-1, {0.4 * width, 0.3 * width, 0.3 * width}});
    return {dateRows(lines, c),
            gap(5),
            amountTable(payments, fractions),
            gap(5),
            amountTable(sums, fractions),
            gap(5),
            slipTotalTable(t.total, fractions.first(), width)};
}

BlockPtr slipFooter(const ReportContext &c)
{
    return text(c.footerText2, slipStyle(9, Qt::AlignHCenter));
}

Result<BlockPtr> slipBody(const QList<SalesModel> &lines, const ReportContext &c)
{
    if (lines.isEmpty())
        return Result<BlockPtr>::failure(QStringLiteral("The slip has no sales."));
    QList<BlockPtr> body;
    if (BlockPtr logo = slipLogo(c.headerLogoPath))
        body << logo;
    body << title(Texts::slipTitleArabic, Texts::slipTitleEnglish) << dottedRule(1);
    body << summary(lines, c);
    body << slipFooter(c);
    return column(body);
}

Result<BlockPtr> userSlipBody(const QList<SalesModel> &lines, const ReportContext &c)
{
    if (lines.isEmpty())
        return Result<BlockPtr>::failure(QStringLiteral("The slip has no sales."));
    QList<BlockPtr> body{title(Texts::userSlipTitleArabic, Texts::userSlipTitleEnglish), dottedRule(1)};
    qint64 grand = 0;
    for (const SalesReport::Section &section : SalesReport::userSections(lines, c.users)) {
        body << gap(5)
             << text(QStringLiteral("** ") + oneLine(section.name).toUpper() + QStringLiteral(" **"),
                     slipStyle(12, Qt::AlignHCenter, true));
        body << summary(section.lines, c);
        grand += SalesReport::collectionTotals(section.lines).total;
    }
    body << gap(5) << dottedRule(1)
         << text(Texts::grandTotal + c.currency + QLatin1Char(' ') + SalesReport::money(grand),
                 slipStyle(12, Qt::AlignHCenter, true))
         << dottedRule(1) << slipFooter(c);
    return column(body);
}

Result<QByteArray> pdfOf(const Result<BlockPtr> &body, const ReportContext &c, const QString &title)
{
    if (!body)
        return Result<QByteArray>::failure(body.error());
    return rollPagePdf(*body, CollectionSlip::margins(c), title);
}

Result<QImage> imageOf(const Result<BlockPtr> &body, const ReportContext &c, int dpi)
{
    if (!body)
        return Result<QImage>::failure(body.error());
    return rollPageImage(*body, CollectionSlip::margins(c), dpi);
}

} // namespace

namespace CollectionSlip {

RollMargins margins(const ReportContext &c)
{
    using PrinterSelection::heldMargin;
    return RollMargins{1 + heldMargin(c.marginLeft), 2 + heldMargin(c.marginTop), 8 + heldMargin(c.marginRight),
                       20 + heldMargin(c.marginBottom)};
}

Result<QByteArray> buildPdf(const QList<SalesModel> &lines, const ReportContext &context)
{
    return pdfOf(slipBody(lines, context), context, Texts::slipTitleEnglish);
}

Result<QByteArray> buildUserPdf(const QList<SalesModel> &lines, const ReportContext &context)
{
    return pdfOf(userSlipBody(lines, context), context, Texts::userSlipTitleEnglish);
}

Result<QImage> renderImage(const QList<SalesModel> &lines, const ReportContext &context, int dpi)
{
    return imageOf(slipBody(lines, context), context, dpi);
}

Result<QImage> renderUserImage(const QList<SalesModel> &lines, const ReportContext &context, int dpi)
{
    return imageOf(userSlipBody(lines, context), context, dpi);
}

} // namespace CollectionSlip
