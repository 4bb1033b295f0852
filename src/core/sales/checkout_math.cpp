#include "core/sales/checkout_math.h"

#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"

#include <algorithm>
#include <cmath>

namespace CheckoutMath {

namespace {

LocalText discountTooLarge()
{
    return {"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "The discount cannot be more than the total")};
}

// A discount beyond the total is refused; the sums' floating-point dust
// (0.1 + 0.2 kept by increments) is not a discount beyond it.
bool isNegative(double total, const BasketTotals &totals)
{
    return total < -1e-9 * std::max(1.0, std::abs(totals.undiscountedTotal()));
}

void setTotalAndPaid(CheckoutFields &fields, double total)
{
    fields.totalText = moneyText(total);
    fields.paidText = fields.totalText;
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

BasketTotals BasketTotals::current()
{
    const AppData &app = appData();
    return {app.sale.globalSalesAmount, app.sale.globalSalesAmountWithTax, app.business.taxInclusivePrice};
}

double taxOfDiscount(const BasketTotals &totals, double amount)
{
    if (totals.s == 0.0)
        return 0.0;
    return amount * (totals.g - totals.s) / totals.s;
}

double amountRate(double s, double amount)
{
    if (s == 0.0)
        return 0.0;
    return amount / s * 100.0;
}

CheckoutFields checkoutTapped(const BasketTotals &totals)
{
    CheckoutFields fields;
    fields.totalText = moneyText(totals.undiscountedTotal());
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
    setTotalAndPaid(fields, totals.undiscountedTotal());
    fields.discountRateText = QStringLiteral("0.00");
    fields.discountAmountText = QStringLiteral("0.00");
    fields.balanceText = {};
    fields.discountMessage = {};
}

bool rateChanged(CheckoutFields &fields, const BasketTotals &totals, const QString &text)
{
    if (text.isEmpty()) {
        fields.discountRateText = text;
        fields.discountAmountText = QStringLiteral("0.00");
        fields.discountRate = 0.0;
        setTotalAndPaid(fields, totals.undiscountedTotal());
        fields.discountMessage = {};
        return true;
    }

    const double r = readNumber(text).value_or(0.0);
    if (totals.taxInclusive) {
        const double discount = totals.s * (r / 100.0);
        const double total = totals.s - discount;
        if (isNegative(total, totals)) {
            fields.discountMessage = discountTooLarge();
            return false;
        }
        fields.discountRate = r;
        fields.discountAmount = discount;
        fields.discountAmountText = moneyText(discount);
        setTotalAndPaid(fields, total);
    } else {
        const double discountWithTax = totals.g * (r / 100.0);
        // The discount before tax: the basket's own tax on it comes off.
        const double beforeTax = discountWithTax - (totals.g - totals.s) * (r / 100.0);
        const double total = totals.g - totals.g * r / 100.0;
        if (isNegative(total, totals)) {
            fields.discountMessage = discountTooLarge();
            return false;
        }
        fields.discountAmount = discountWithTax;
        fields.discountAmountText = moneyText(beforeTax);
        setTotalAndPaid(fields, total);
    }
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
        setTotalAndPaid(fields, totals.undiscountedTotal());
        fields.discountMessage = {};
        return true;
    }

    const double a = readNumber(text).value_or(0.0);
    const double total = totals.taxInclusive ? totals.s - a : totals.g - (a + taxOfDiscount(totals, a));
    if (isNegative(total, totals)) {
        fields.discountMessage = discountTooLarge();
        return false;
    }
    fields.discountRate = amountRate(totals.s, a);
    fields.discountRateText = rateText(fields.discountRate);
    fields.discountAmountText = text;
    setTotalAndPaid(fields, total);
    fields.discountMessage = {};
    return true;
}

void discountReset(CheckoutFields &fields, const BasketTotals &totals)
{
    fields.discountRateText.clear();
    fields.discountAmountText.clear();
    fields.balanceText = {};
    fields.discountMessage = {};
    setTotalAndPaid(fields, totals.undiscountedTotal());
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
    if (fields.paidText.trimmed().isEmpty()) {
        fields.balanceText = {"CheckoutMath", QT_TRANSLATE_NOOP("CheckoutMath", "Please enter the amount paid")};
        return std::nullopt;
    }
    // Whatever was typed in the rate field, the sale's discount follows the amount.
    const double a = readNumber(fields.discountAmountText).value_or(0.0);
    fields.discountAmount = a + taxOfDiscount(totals, a);
    fields.discountRate = amountRate(totals.s, a);
    balanceAmount(fields);

    CheckoutDecision decision;
    decision.discountRate = fields.discountRate;
    decision.discountAmount = fields.discountAmount;
    decision.billAmount = readNumber(fields.totalText).value_or(0.0);
    return decision;
}

CheckoutDecision smartCheckout(const BasketTotals &totals)
{
    CheckoutDecision decision;
    decision.billAmount = readNumber(moneyText(totals.undiscountedTotal())).value_or(0.0);
    return decision;
}

QString paddedInvoiceNumber(const QString &invoiceNumber)
{
    return invoiceNumber.rightJustified(7, QLatin1Char('0'));
}

double lineProfit(double price, double cost, double taxRate, double discountRate, bool taxInclusive)
{
    const double net = price - price * discountRate / 100.0;
    double profit = net - cost;
    // A price that contains the tax owes that tax out of the profit.
    if (taxInclusive && 100.0 + taxRate != 0.0)
        profit -= net * taxRate / (100.0 + taxRate);
    return profit;
}

void stampLine(CartListModel &line, const SaleStamp &stamp)
{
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
    line.taxInclusive = stamp.taxInclusive ? QStringLiteral("true") : QStringLiteral("false");
    line.discountRate = stamp.discountRate;
    line.profit = lineProfit(line.price, line.cost, line.taxRate, stamp.discountRate, stamp.taxInclusive);
}

} // namespace CheckoutMath
