/*
 * Works out the checkout dialog's fields and the values a completed sale writes on each basket
 * line. BasketTotals::current takes the basket from AppData and sums S and G again from its lines;
 * figuresAt turns a discount rate into the sale's figures through SaleMoney, and discountOf turns
 * a discount in cents into its stamped rate and those figures. The dialog handlers change a
 * CheckoutFields in place, keeping the discount message, the total and the paid text in step.
 * checkoutPressed settles the discount and gives the CheckoutDecision whose values stampLine, with
 * lineProfit, writes on the lines.
 */
#include "core/sales/checkout_math.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"

#include <algorithm>
#include <cmath>

namespace CheckoutMath {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction under the "CheckoutMath" context; the
// LocalText carries it untranslated.
LocalText discountTooLarge()
{
    return {"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "The discount cannot be more than the total")};
}

// A discount beyond the total is refused; the sums' floating-point dust
// (0.1 + 0.2 added up) is not a discount beyond it.
bool isNegative(double total, const BasketTotals &totals)
{
    // For T0 = 100 the limit is -1e-7, so a sum off by -3e-17 passes while -0.01 is refused; below
    // a T0 of 1 the limit stays at -1e-9.
    return total < -1e-9 * std::max(1.0, std::abs(totals.undiscountedTotal()));
}

// More off than the lines are worth, or a total below zero.
bool isBeyondTheTotal(const Discount &discount)
{
    // Either check alone refuses: the amount above the figures' subtotal, or the total at the
    // stamped rate below zero.
    return discount.amount > discount.figures.subtotal || discount.figures.total < 0;
}

void setTotalAndPaid(CheckoutFields &fields, qint64 total)
{
    fields.totalText = SaleMoney::centsText(total);
    // Paid follows the total, so the balance reads 0 until the cashier changes paid.
    fields.paidText = fields.totalText;
}

qint64 undiscountedTotal(const BasketTotals &totals)
{
    // Taken from the figures at rate 0 rather than from undiscountedTotal(), so it is in cents and
    // comes out as the lines add up.
    return totals.figuresAt(0.0).total;
}

} // namespace

QStringList paymentMethods()
{
    return {QStringLiteral("CASH"), QStringLiteral("CREDIT"), QStringLiteral("ACCOUNT"), QStringLiteral("CARD")};
}

QString moneyText(double value)
{
    return fixedText(value, 2);
}

QString rateText(double value)
{
    return fixedText(value, 4);
}

SaleMoney::Figures BasketTotals::figuresAt(double discountRate) const
{
    if (!lines.isEmpty())
        return SaleMoney::saleFiguresAt(lines, discountRate, taxInclusive);
    // With no lines the basket is one line of price S whose tax rate makes it come to G: S = 20, G
    // = 23 gives a rate of 15; S = 0 gives 0, which avoids dividing by zero.
    CartListModel whole;
    whole.price = s;
    whole.itemQty = 1.0;
    whole.taxRate = s == 0.0 ? 0.0 : (g - s) / s * 100.0;
    return SaleMoney::saleFiguresAt(QList<CartListModel>{whole}, discountRate, taxInclusive);
}

BasketTotals BasketTotals::current()
{
    const AppData &app = appData();
    // Starts from AppData's running sums; an empty basket keeps them and figuresAt uses the
    // one-line form.
    BasketTotals totals{app.sale.globalSalesAmount, app.sale.globalSalesAmountWithTax, app.business.taxInclusivePrice};
    if (app.sale.cartList.isEmpty())
        return totals;
    // The sums the stamped lines will give, added the way the documents add them.
    totals.lines = app.sale.cartList;
    // The running sums are replaced by sums of each line's figures at no discount, f.amount into S
    // and f.bill into G.
    totals.s = 0.0;
    totals.g = 0.0;
    for (const CartListModel &line : std::as_const(totals.lines)) {
        const SaleMoney::LineFigures f = SaleMoney::lineFigures(line.price, line.itemQty, 0.0, line.taxRate, false);
        totals.s += f.amount;
        totals.g += f.bill;
    }
    return totals;
}

double taxOfDiscount(const BasketTotals &totals, double amount)
{
    // S = 0 gives no tax rather than a division by zero.
    if (totals.s == 0.0)
        return 0.0;
    // S = 100, G = 115 and an amount of 10 give 10 x 15 / 100 = 1.5.
    return amount * (totals.g - totals.s) / totals.s;
}

double amountRate(double s, double amount)
{
    if (s == 0.0)
        return 0.0;
    // amountRate(200, 15) gives 7.5.
    return amount / s * 100.0;
}

Discount discountOf(const BasketTotals &totals, qint64 amount)
{
    Discount d;
    d.amount = amount;
    d.rate = SaleMoney::rateOfDiscount(amount, totals.s);
    // The figures are taken at the rate, not at the amount, so the total is what the stamped lines
    // will come to.
    d.figures = totals.figuresAt(d.rate);
    if (totals.taxInclusive) {
        const double a = SaleMoney::fromCents(amount);
        // The tax is rounded to cents before it is added: S = 100, G = 115 and 1000 cents give 150
        // cents of tax, so withTax is 11.50.
        d.withTax = SaleMoney::fromCents(amount + SaleMoney::cents(taxOfDiscount(totals, a)));
    } else {
        // What comes off the undiscounted total, so that the two make the total to the cent.
        d.withTax = SaleMoney::fromCents(undiscountedTotal(totals) - d.figures.total);
    }
    return d;
}

CheckoutFields checkoutTapped(const BasketTotals &totals)
{
    CheckoutFields fields;
    fields.totalText = SaleMoney::centsText(undiscountedTotal(totals));
    // Paid starts at "0.00" here; dialogOpened later copies the total into it.
    fields.paidText = QStringLiteral("0.00");
    return fields;
}

void dialogOpened(CheckoutFields &fields)
{
    fields.discountRateText = QStringLiteral("0.00");
    fields.discountAmountText = QStringLiteral("0.00");
    fields.paidText = fields.totalText;
    fields.discountMessage = {};
}

void taxModeChosen(CheckoutFields &fields, const BasketTotals &totals)
{
    // The totals passed in are already in the chosen tax mode, so T0 is that mode's.
    setTotalAndPaid(fields, undiscountedTotal(totals));
    fields.discountRateText = QStringLiteral("0.00");
    fields.discountAmountText = QStringLiteral("0.00");
    fields.balanceText = {};
    fields.discountMessage = {};
}

bool rateChanged(CheckoutFields &fields, const BasketTotals &totals, const QString &text)
{
    // An emptied field means no discount; it stays empty so that the cashier can go on typing.
    if (text.isEmpty()) {
        fields.discountRateText = text;
        fields.discountAmountText = QStringLiteral("0.00");
        fields.discountRate = 0.0;
        setTotalAndPaid(fields, undiscountedTotal(totals));
        fields.discountMessage = {};
        return true;
    }

    // Unreadable text counts as a rate of 0.
    const double r = readNumber(text).value_or(0.0);
    // The amount as the field will show it decides the sale; the rate stamped
    // at CHECKOUT is the one that gives it back.
    const Discount discount = discountOf(totals, totals.figuresAt(r).discount);
    // The typed rate is tested directly, so a rate above 100 is refused whatever the rounding
    // gives.
    if (isNegative(totals.undiscountedTotal() * (1.0 - r / 100.0), totals) || isBeyondTheTotal(discount)) {
        fields.discountMessage = discountTooLarge();
        return false;
    }
    // With prices that include tax the typed rate is kept; otherwise only the amount with tax is
    // set here, and the stamped rate waits for checkoutPressed.
    if (totals.taxInclusive) {
        fields.discountRate = r;
        fields.discountAmount = SaleMoney::fromCents(discount.amount);
    } else {
        fields.discountAmount = discount.withTax;
    }
    // The amount field shows the discount in cents as figuresAt worked it out, before tax when
    // prices exclude it.
    fields.discountAmountText = SaleMoney::centsText(discount.amount);
    setTotalAndPaid(fields, discount.figures.total);
    fields.discountRateText = text;
    fields.discountMessage = {};
    return true;
}

bool amountChanged(CheckoutFields &fields, const BasketTotals &totals, const QString &text)
{
    if (text.isEmpty()) {
        fields.discountAmountText = text;
        fields.discountRateText = QStringLiteral("0.00");
        fields.discountRate = 0.0;
        setTotalAndPaid(fields, undiscountedTotal(totals));
        fields.discountMessage = {};
        return true;
    }

    // The typed amount is rounded to cents; unreadable text counts as 0.
    const Discount discount = discountOf(totals, SaleMoney::cents(readNumber(text).value_or(0.0)));
    if (isBeyondTheTotal(discount)) {
        fields.discountMessage = discountTooLarge();
        return false;
    }
    fields.discountRate = discount.rate;
    // The rate field shows, with 4 decimals, the rate that gives the amount back; the amount field
    // keeps the cashier's text.
    fields.discountRateText = rateText(fields.discountRate);
    fields.discountAmountText = text;
    setTotalAndPaid(fields, discount.figures.total);
    fields.discountMessage = {};
    return true;
}

void discountReset(CheckoutFields &fields, const BasketTotals &totals)
{
    // Both discount fields are emptied rather than set to "0.00".
    fields.discountRateText.clear();
    fields.discountAmountText.clear();
    fields.balanceText = {};
    fields.discountMessage = {};
    setTotalAndPaid(fields, undiscountedTotal(totals));
}

void paidCleared(CheckoutFields &fields)
{
    fields.paidText.clear();
    fields.balanceText = {};
}

void totalCopiedToPaid(CheckoutFields &fields)
{
    fields.paidText = fields.totalText;
    fields.balance = 0.0;
    fields.balanceText = {};
}

void balanceAmount(CheckoutFields &fields)
{
    // An empty paid field becomes "0.00" with the balance and its line left as they were.
    if (fields.paidText.trimmed().isEmpty()) {
        fields.paidText = QStringLiteral("0.00");
        return;
    }
    const double paid = readNumber(fields.paidText).value_or(0.0);
    const double total = readNumber(fields.totalText).value_or(0.0);
    fields.paidText = moneyText(paid);
    // Both figures are shown with 2 decimals; so is their difference.
    fields.balance = roundedTo(paid - total, 2);
    if (fields.balance >= 0.0)
        fields.balanceText =
            LocalText{"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "Change: %1")}.with(moneyText(fields.balance));
    else
        fields.balanceText =
            LocalText{"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "Due: %1")}.with(moneyText(-fields.balance));
}

std::optional<CheckoutDecision> checkoutPressed(CheckoutFields &fields, const BasketTotals &totals)
{
    // The refusal comes before any field but the balance line is touched.
    if (fields.paidText.trimmed().isEmpty()) {
        fields.balanceText = {"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "Please enter the amount paid")};
        return std::nullopt;
    }
    // Whatever was typed in the rate field, the sale's discount follows the amount.
    const Discount discount = discountOf(totals, SaleMoney::cents(readNumber(fields.discountAmountText).value_or(0.0)));
    fields.discountAmount = discount.withTax;
    fields.discountRate = discount.rate;
    // The total field is written from the settled figures before balanceAmount, which reads it
    // back.
    fields.totalText = SaleMoney::centsText(discount.figures.total);
    balanceAmount(fields);

    CheckoutDecision decision;
    decision.discountRate = fields.discountRate;
    decision.discountAmount = fields.discountAmount;
    // The same figures give the bill amount, so it matches the total field to the cent.
    decision.billAmount = SaleMoney::fromCents(discount.figures.total);
    return decision;
}

CheckoutDecision smartCheckout(const BasketTotals &totals)
{
    CheckoutDecision decision;
    // The rate and the discount stay at their defaults of 0.
    decision.billAmount = SaleMoney::fromCents(undiscountedTotal(totals));
    return decision;
}

QString paddedInvoiceNumber(const QString &invoiceNumber)
{
    // "42" becomes "0000042"; "12345678" stays as it is.
    return invoiceNumber.rightJustified(7, QLatin1Char('0'));
}

double lineProfit(double price, double cost, double taxRate, double discountRate, bool taxInclusive)
{
    // Price 115, cost 80, tax 15, no discount, tax-inclusive: net 115, profit 35 less 115 x 15 /
    // 115 = 15, which gives 20. A tax rate of -100 skips the tax to avoid dividing by zero.
    const double net = price - price * discountRate / 100.0;
    double profit = net - cost;
    // A price that contains the tax owes that tax out of the profit.
    if (taxInclusive && 100.0 + taxRate != 0.0)
        profit -= net * taxRate / (100.0 + taxRate);
    return profit;
}

void stampLine(CartListModel &line, const SaleStamp &stamp)
{
    // Without a customer the line keeps the customer fields it already had.
    if (stamp.customer) {
        line.customerName = stamp.customer->name;
        line.contact = stamp.customer->contact;
        line.customerAddress = stamp.customer->address;
        line.customerTaxNo = stamp.customer->taxNo;
        line.thirdPartyInvoice = stamp.customer->thirdPartyInvoice;
    }
    line.salesDate = stamp.salesDate;
    line.invoiceNo = stamp.invoiceNo;
    line.salesTokenNumber = stamp.tokenNumber;
    line.paymentMethod = stamp.paymentMethod;
    line.billAmount = stamp.billAmount;
    // The flag is stored as the text "true" or "false".
    line.taxInclusive = stamp.taxInclusive ? QStringLiteral("true") : QStringLiteral("false");
    line.discountRate = stamp.discountRate;
    // The profit is per unit, at the sale's rate and tax mode rather than at anything the line
    // carried before.
    line.profit = lineProfit(line.price, line.cost, line.taxRate, stamp.discountRate, stamp.taxInclusive);
}

} // namespace CheckoutMath
