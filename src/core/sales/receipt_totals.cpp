#include "core/sales/receipt_totals.h"

#include "core/catalogue/number_text.h"

namespace {

template <typename Line>
Result<InvoiceTotals> totalsOf(const QList<Line> &lines)
{
    if (lines.isEmpty())
        return Result<InvoiceTotals>::failure(QStringLiteral("The sale has no lines."));

    InvoiceTotals t;
    t.taxInclusive = lines.first().taxInclusive == QLatin1String("true");
    t.vatRate = lines.first().taxRate;
    for (const Line &line : lines) {
        const double p = line.price;
        const double q = line.itemQty;
        const double r = line.discountRate;
        const double rate = line.taxRate;
        const double d = p * r / 100;
        const double n = p - d;
        t.net += n * q;
        t.count += q;
        t.discount += d * q;
        if (t.taxInclusive) {
            t.total = t.net;
            t.vat += n * rate / (100 + rate) * q;
        } else {
            t.total += (n + n * rate / 100) * q;
            t.vat += n * rate / 100 * q;
        }
    }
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
