#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The money of one sale, worked out in one place. The checkout dialog, the
// bill amount stamped on the lines, the receipt, the A4 invoice, the QR code,
// the kitchen ticket and the sold-items list all take their figures from
// here, so a sale reads the same to the cent wherever it is shown.
//
// A line's own figures stay unrounded. A sale's figures are decided in whole
// cents, each from the sum over its lines, rounded once: the subtotal, the
// discount, the tax and, when prices exclude tax, the total. The net is the
// subtotal less the discount, and when prices include tax it is also the
// total: 0.43 off 8.50 leaves 8.07, whatever rate gave the 0.43.
namespace SaleMoney {

// An amount in whole cents: 2 decimals, halves away from zero as the amount
// reads in decimal. The binary dust of a sum is no half of its own: 8.075,
// added up as 8.0749999999999993, gives 808.
qint64 cents(double amount);
// 808 gives 8.08 (the nearest double).
double fromCents(qint64 cents);
// 808 gives "8.08": C locale, no sign on zero.
QString centsText(qint64 cents);

// A stored line is tax-inclusive only when its text is exactly "true".
bool isTaxInclusive(const QString &taxInclusive);

// What one line is worth, unrounded.
struct LineFigures {
    double unitDiscount = 0.0; // price x rate / 100
    double unitNet = 0.0;      // price less its discount
    double amount = 0.0;       // price x quantity, before discount
    double discount = 0.0;     // the discount of the whole line
    double tax = 0.0;          // the tax in (or on) the discounted line
    double bill = 0.0;         // what the line costs: discounted, its tax added when prices exclude it
};

LineFigures lineFigures(double price, double quantity, double discountRate, double taxRate, bool taxInclusive);

// A sale's figures, in cents (count excepted).
struct Figures {
    qint64 subtotal = 0; // price x quantity over the lines
    qint64 discount = 0;
    qint64 net = 0; // subtotal - discount; tax included only when prices include it
    qint64 vat = 0;
    qint64 total = 0; // to pay, tax included
    double count = 0.0;

    bool operator==(const Figures &) const = default;
};

// The line figures of one sale added up in line order, and the sale's
// figures decided from them.
class Sums {
public:
    void add(const LineFigures &line, double quantity);
    Figures figures(bool taxInclusive) const;
    double amount() const { return m_amount; }

private:
    double m_amount = 0.0;
    double m_discount = 0.0;
    double m_tax = 0.0;
    double m_bill = 0.0;
    double m_quantity = 0.0;
};

// The figures of stamped lines, each with its own discount rate; the tax mode
// is the first line's, for every line. No lines, no money.
template <typename Line>
Figures saleFigures(const QList<Line> &lines)
{
    if (lines.isEmpty())
        return {};
    const bool inclusive = isTaxInclusive(lines.first().taxInclusive);
    Sums sums;
    for (const Line &l : lines)
        sums.add(lineFigures(l.price, l.itemQty, l.discountRate, l.taxRate, inclusive), l.itemQty);
    return sums.figures(inclusive);
}

// The figures the lines will have once `discountRate` is stamped on each of
// them in the given tax mode: what the checkout shows before it stamps.
template <typename Line>
Figures saleFiguresAt(const QList<Line> &lines, double discountRate, bool taxInclusive)
{
    Sums sums;
    for (const Line &l : lines)
        sums.add(lineFigures(l.price, l.itemQty, discountRate, l.taxRate, taxInclusive), l.itemQty);
    return sums.figures(taxInclusive);
}

// The rate that gives back `discount` on `amount` (price x quantity over the
// lines): discount / amount x 100, and 0 when amount is 0.
double rateOfDiscount(qint64 discount, double amount);

} // namespace SaleMoney
