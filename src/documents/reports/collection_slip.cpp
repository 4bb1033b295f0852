#include "documents/reports/collection_slip.h"

#include "core/sales_records/sales_report.h"
#include "documents/reports/report_texts.h"

#include <QFile>

#include <algorithm>

using namespace Layout;
namespace Texts = ReportTexts;
using SalesReport::CollectionTotals;

namespace {

constexpr double base = 10;
constexpr double logoMaxWidth = 200;

TextStyle style(double size, Qt::Alignment align, bool bold = false, Padding padding = {})
{
    TextStyle s;
    s.size = size;
    s.bold = bold;
    s.align = align;
    s.padding = padding;
    return s;
}

// Cells keep 4 points at the sides and draw 2 points into the rule above and below.
const Padding cellPadding{4, -2, 4, -2};

// Never enlarged (one pixel is one point); a file that is no picture is left out.
BlockPtr logoBlock(const QString &path)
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
    if (size.width() > logoMaxWidth)
        size = QSizeF(logoMaxWidth, size.height() * logoMaxWidth / size.width());
    return image(picture, size);
}

BlockPtr title(const QString &arabic, const QString &english)
{
    return column({text(arabic, style(16, Qt::AlignHCenter, true, {4, 0, 4, 0})),
                   text(english, style(12, Qt::AlignHCenter, true, {4, 0, 4, 0}))});
}

// English at the left edge, Arabic at the right; the English wraps rather
// than lose the end of its date on a narrow roll.
BlockPtr edgeTexts(const QString &english, const QString &arabic, double width)
{
    const BlockPtr right = text(arabic, style(base, Qt::AlignRight));
    const double rightWidth = std::min(width / 2, right->naturalWidth() + 2);
    return fixedRow({text(english, style(base, Qt::AlignLeft)), right}, {width - rightWidth, rightWidth});
}

BlockPtr dateRows(const QList<SalesModel> &lines, const ReportContext &c)
{
    const double width = rollContentWidth(CollectionSlip::margins(c));
    return column(
        {edgeTexts(Texts::printDateEnglish + SalesReport::slipDate(c.printedAt), Texts::printDateArabic, width),
         edgeTexts(Texts::slipStartEnglish + SalesReport::slipDate(SalesReport::startDate(lines)), Texts::startArabic,
                   width),
         edgeTexts(Texts::slipEndEnglish + SalesReport::slipDate(SalesReport::endDate(lines)), Texts::endArabic,
                   width)});
}

struct Row {
    qint64 cents;
    QString english;
    QString arabic;
};

BlockPtr amountTable(const QList<Row> &rows)
{
    QList<QList<Cell>> cells;
    for (const Row &r : rows)
        cells << QList<Cell>{Cell{text(SalesReport::money(r.cents), style(12, Qt::AlignRight, false, cellPadding))},
                             Cell{text(r.english, style(base, Qt::AlignLeft, false, cellPadding))},
                             Cell{text(r.arabic, style(base, Qt::AlignRight, false, cellPadding))}};
    TableStyle borders;
    borders.borders = true;
    return table({0.4, 0.3, 0.3}, cells, borders);
}

BlockPtr totalTable(qint64 total)
{
    const BlockPtr labels =
        column({text(Texts::totalCollectionArabic, style(base, Qt::AlignRight, false, cellPadding)), dottedRule(1),
                text(Texts::totalCollectionEnglish, style(base, Qt::AlignRight, false, cellPadding))});
    TableStyle borders;
    borders.borders = true;
    return table(
        {0.4, 0.6},
        {{Cell{text(SalesReport::money(total), style(16, Qt::AlignHCenter, true, {2, 0, 2, 0}))}, Cell{labels}}},
        borders);
}

// The rows and tables one slip or one user's section shows.
QList<BlockPtr> summary(const QList<SalesModel> &lines, const ReportContext &c)
{
    const CollectionTotals t = SalesReport::collectionTotals(lines);
    return {dateRows(lines, c),
            gap(5),
            amountTable({{t.cash, Texts::cashEnglish, Texts::cashArabic},
                         {t.credit, Texts::creditEnglish, Texts::creditArabic},
                         {t.account, Texts::accountEnglish, Texts::slipAccountArabic},
                         {t.card, Texts::cardEnglish, Texts::cardArabic}}),
            gap(5),
            amountTable({{t.discount, Texts::discountEnglish, Texts::slipDiscountArabic},
                         {t.taxable, Texts::taxableEnglish, Texts::taxableArabic},
                         {t.tax, Texts::taxEnglish, Texts::taxArabic}}),
            gap(5),
            totalTable(t.total)};
}

BlockPtr footer(const ReportContext &c)
{
    return text(c.footerText2, style(9, Qt::AlignHCenter));
}

Result<BlockPtr> slipBody(const QList<SalesModel> &lines, const ReportContext &c)
{
    if (lines.isEmpty())
        return Result<BlockPtr>::failure(QStringLiteral("The slip has no sales."));
    QList<BlockPtr> body;
    if (BlockPtr logo = logoBlock(c.headerLogoPath))
        body << logo;
    body << title(Texts::slipTitleArabic, Texts::slipTitleEnglish) << dottedRule(1);
    body << summary(lines, c);
    body << footer(c);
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
             << text(QStringLiteral("** ") + section.name.toUpper() + QStringLiteral(" **"),
                     style(12, Qt::AlignHCenter, true));
        body << summary(section.lines, c);
        grand += SalesReport::collectionTotals(section.lines).total;
    }
    body << gap(5) << dottedRule(1)
         << text(Texts::grandTotal + c.currency + QLatin1Char(' ') + SalesReport::money(grand),
                 style(12, Qt::AlignHCenter, true))
         << dottedRule(1) << footer(c);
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
    return RollMargins{1 + c.marginLeft, 2 + c.marginTop, 8 + c.marginRight, 20 + c.marginBottom};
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
