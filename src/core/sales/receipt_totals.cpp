/*
 * Works out a sale's printed totals from its lines through SaleMoney and formats amounts,
 * quantities and the tax label as receipt text. Both fromLines overloads share one template, so
 * receipt lines and stored sales lines give the same figures to the cent.
 */
#include "core/sales/receipt_totals.h"

#include "core/catalogue/number_text.h"
#include "core/sales/sale_money.h"

namespace {

template <typename Line>
Result<InvoiceTotals> totalsOf(const QList<Line> &lines)
{
    // Checked here because saleFigures would return all zeros for no lines, and there would be no
    // first line to read the mode and rate from.
    if (lines.isEmpty())
        return Result<InvoiceTotals>::failure(QStringLiteral("The sale has no lines."));

    const SaleMoney::Figures f = SaleMoney::saleFigures(lines);
    InvoiceTotals t;
    // Only the first line's tax mode and rate are read; saleFigures also applies the first line's
    // mode to every line.
    t.taxInclusive = SaleMoney::isTaxInclusive(lines.first().taxInclusive);
    t.vatRate = lines.first().taxRate;
    // The figures come back as whole cents and are turned back into amounts, so 808 gives 8.08.
    t.net = SaleMoney::fromCents(f.net);
    t.total = SaleMoney::fromCents(f.total);
    t.count = f.count;
    t.discount = SaleMoney::fromCents(f.discount);
    t.vat = SaleMoney::fromCents(f.vat);
    return t;
}

} // namespace

Result<InvoiceTotals> InvoiceTotals::fromLines(const QList<ReceiptPrintModel> &lines)
{
    return totalsOf(lines);
}

Result<InvoiceTotals> InvoiceTotals::fromLines(const QList<SalesModel> &lines)
{
    return totalsOf(lines);
}

namespace ReceiptText {

QString money(double value)
{
    return fixedText(value, 2);
}

QString quantity(double value)
{
    return fixedText(value, 3);
}

QString vatLabel(double rate)
{
    return QStringLiteral("VAT (") + fixedText(rate, 0) + QLatin1Char(')');
}

} // namespace ReceiptText
