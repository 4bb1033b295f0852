#include "core/sales/sale_money.h"

#include <cmath>
#include <limits>

namespace SaleMoney {

qint64 cents(double amount)
{
    if (!std::isfinite(amount))
        return 0;
    const double hundredths = std::abs(amount) * 100.0;
    if (hundredths >= double(std::numeric_limits<qint64>::max()))
        return 0;
    const double whole = std::floor(hundredths);
    // Prices have 2 decimals and quantities 3, so a true half is exact in
    // decimal; what separates a sum from it is the rounding of its additions,
    // far below this.
    const double dust = 1e-13 * hundredths + 1e-9;
    const qint64 c = qint64(whole) + (hundredths - whole >= 0.5 - dust ? 1 : 0);
    return amount < 0 ? -c : c;
}

double fromCents(qint64 cents)
{
    return double(cents) / 100.0;
}

QString centsText(qint64 cents)
{
    const qint64 magnitude = cents < 0 ? -cents : cents;
    QString text = QString::number(magnitude / 100) + QLatin1Char('.')
                   + QString::number(magnitude % 100).rightJustified(2, QLatin1Char('0'));
    return cents < 0 ? QLatin1Char('-') + text : text;
}

bool isTaxInclusive(const QString &taxInclusive)
{
    return taxInclusive == QLatin1String("true");
}

LineFigures lineFigures(double price, double quantity, double discountRate, double taxRate, bool taxInclusive)
{
    LineFigures f;
    f.unitDiscount = price * discountRate / 100.0;
    f.unitNet = price - f.unitDiscount;
    f.amount = price * quantity;
    f.discount = f.unitDiscount * quantity;
    if (taxInclusive) {
        f.tax = f.unitNet * taxRate / (100.0 + taxRate) * quantity;
        f.bill = f.unitNet * quantity;
    } else {
        f.tax = f.unitNet * taxRate / 100.0 * quantity;
        f.bill = (f.unitNet + f.unitNet * taxRate / 100.0) * quantity;
    }
    return f;
}

void Sums::add(const LineFigures &line, double quantity)
{
    m_amount += line.amount;
    m_discount += line.discount;
    m_tax += line.tax;
    m_bill += line.bill;
    m_quantity += quantity;
}

Figures Sums::figures(bool taxInclusive) const
{
    Figures f;
    f.subtotal = cents(m_amount);
    f.discount = cents(m_discount);
    f.net = f.subtotal - f.discount;
    f.vat = cents(m_tax);
    // A discount is a whole number of cents off the price: with prices that
    // include tax, the customer pays exactly what is left.
    f.total = taxInclusive ? f.net : cents(m_bill);
    f.count = m_quantity;
    return f;
}

double rateOfDiscount(qint64 discount, double amount)
{
    if (amount == 0.0)
        return 0.0;
    return fromCents(discount) / amount * 100.0;
}

} // namespace SaleMoney
