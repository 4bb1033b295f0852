#pragma once

#include "core/l10n/local_text.h"
#include "core/models/sales_models.h"
#include "core/sales/sale_money.h"

#include <QString>
#include <QStringList>

#include <optional>

// The arithmetic of the checkout: the payment methods, the checkout dialog's
// fields as the cashier edits them (tax mode, discount as a rate or as an
// amount, paid amount, change or due), and the values stamped on each line of
// a completed sale. No widgets and no store here; the dialogs call these and
// show what they give back.
//
// The discount is decided once, in cents, as the amount field shows it: a
// rate typed by the cashier gives that amount first, and the rate stamped on
// the lines is the one that gives it back. The total is what the stamped
// lines come to (SaleMoney), so the dialog, the stored sale and every
// document agree to the cent. The tax of a discount follows the basket's own
// tax, so a basket of mixed tax rates agrees as well.
namespace CheckoutMath {

// The methods the payment dialogs offer, index 0 to 3; the same in both languages.
QStringList paymentMethods();
// What new basket lines carry until a method has been chosen.
inline constexpr const char *initialPaymentMethod = "Cash";

// Money as shown: 2 decimals, halves away from zero, C locale.
QString moneyText(double value);
// A discount rate as shown in its field: 4 decimals.
QString rateText(double value);

// The basket the checkout works from.
struct BasketTotals {
    // S: price x quantity over the lines.
    double s = 0.0;
    // G: (price + tax) x quantity over the lines.
    double g = 0.0;
    // AppData::taxInclusivePrice.
    bool taxInclusive = false;
    // The lines as the sale will stamp them, in basket order. A basket known
    // only by its sums counts as one line of price S carrying tax G - S.
    QList<CartListModel> lines = {};

    // T0, the undiscounted total: S when prices include tax, else G.
    double undiscountedTotal() const { return taxInclusive ? s : g; }
    BasketTotals withTaxInclusive(bool inclusive) const
    {
        BasketTotals t = *this;
        t.taxInclusive = inclusive;
        return t;
    }

    // The sale's figures once `discountRate` is stamped on every line.
    SaleMoney::Figures figuresAt(double discountRate) const;

    // The basket of AppData: its lines, with S and G summed from them.
    static BasketTotals current();
};

// The tax the basket carries on a discount of `amount` before tax:
// amount x (G - S) / S, and 0 when S is 0.
double taxOfDiscount(const BasketTotals &totals, double amount);
// The rate of a discount amount: amount / S x 100, and 0 when S is 0.
double amountRate(double s, double amount);

// What a discount of `amount` cents comes to once stamped: its rate, and the
// sale's figures at that rate.
struct Discount {
    qint64 amount = 0; // cents, before tax when prices exclude it
    double rate = 0.0; // the rate stamped on the lines
    SaleMoney::Figures figures;
    // The discount including tax (AppData::globalDiscountAmount). With prices
    // that exclude tax it is what comes off the undiscounted total, to the cent.
    double withTax = 0.0;
};
Discount discountOf(const BasketTotals &totals, qint64 amount);

// The checkout dialog's four fields and what they carry. The dialog keeps
// nothing else: every step below takes this and gives it back changed.
struct CheckoutFields {
    QString discountRateText;
    QString discountAmountText;
    QString paidText;
    QString totalText = QStringLiteral("0.00");
    // The rate stamped on the sale's lines, in percent.
    double discountRate = 0.0;
    // The sale's discount including tax (AppData::globalDiscountAmount).
    double discountAmount = 0.0;
    // Paid minus total.
    double balance = 0.0;
    // The balance line: "Change: ...", "Due: ..." or a request for the paid amount.
    LocalText balanceText;
    // The red line under the discount fields; empty while the discount is accepted.
    LocalText discountMessage;

    // The balance line is green while the balance is 0 or more, red otherwise.
    bool balanceIsGreen() const { return balance >= 0.0; }
};

// The CHECKOUT tap of the point-of-sale bar: the total is T0, the paid field
// "0.00", no balance, no discount.
CheckoutFields checkoutTapped(const BasketTotals &totals);

// The checkout dialog opens: both discount fields "0.00", paid := total.
void dialogOpened(CheckoutFields &fields);

// A tick on either tax-mode box, with the totals already in the chosen mode:
// total and paid := its T0, both discount fields "0.00", no balance line.
// The stamped rate and the discount are left for CHECKOUT to set.
void taxModeChosen(CheckoutFields &fields, const BasketTotals &totals);

// The cashier typed in the rate field (or the amount field), which now holds
// `text`. A discount that would make the total negative is refused: the
// fields stay as they were (the field takes back its former text) and
// discountMessage says why; false then.
bool rateChanged(CheckoutFields &fields, const BasketTotals &totals, const QString &text);
bool amountChanged(CheckoutFields &fields, const BasketTotals &totals, const QString &text);

// A tap on either discount field: both emptied, no balance line, total and
// paid back to T0; until something is typed the sale has no discount.
void discountReset(CheckoutFields &fields, const BasketTotals &totals);
// A tap on the paid field: emptied, no balance line.
void paidCleared(CheckoutFields &fields);
// A tap on the read-only total field: paid := total, balance 0, no balance line.
void totalCopiedToPaid(CheckoutFields &fields);

// The paid field is left (or CHECKOUT pressed): an empty field becomes
// "0.00" and the balance stays; otherwise the paid field is written with 2
// decimals and the balance line shows "Change: " or "Due: ".
void balanceAmount(CheckoutFields &fields);

// What a checkout hands to the completion of the sale.
struct CheckoutDecision {
    // The rate stamped on every line, in percent.
    double discountRate = 0.0;
    // The discount including tax.
    double discountAmount = 0.0;
    // The bill amount stamped on every line: the total field's number.
    double billAmount = 0.0;
};

// CHECKOUT in the dialog. An empty paid field asks for it ("Please enter the
// amount paid") and gives nothing: the dialog stays. Otherwise the discount
// follows the amount field, the balance is worked out, and the sale goes on.
std::optional<CheckoutDecision> checkoutPressed(CheckoutFields &fields, const BasketTotals &totals);

// A smart checkout: no discount whatever a closed dialog left, the bill
// amount is T0 as the total field shows it.
CheckoutDecision smartCheckout(const BasketTotals &totals);

// ---- the stamp of a completed sale -------------------------------------------

// The customer written on the lines when one with a contact was chosen.
struct StampCustomer {
    QString name;
    QString contact;
    QString address;
    QString taxNo;
    bool thirdPartyInvoice = false;
};

struct SaleStamp {
    QString salesDate;
    // As stamped: already padded.
    QString invoiceNo;
    qint64 tokenNumber = 0;
    QString paymentMethod;
    double billAmount = 0.0;
    bool taxInclusive = false;
    double discountRate = 0.0;
    std::optional<StampCustomer> customer;
};

// The invoice number as the lines carry it: left-padded with "0" to 7
// characters; a text of 7 or more stays as it is.
QString paddedInvoiceNumber(const QString &invoiceNumber);

// The profit of one unit after the discount: price - d - cost, less the tax
// contained in price - d when prices include tax (d = price x rate / 100).
double lineProfit(double price, double cost, double taxRate, double discountRate, bool taxInclusive);

// Stamps the sale's values on one basket line; the product fields, the
// quantity, the sales id, the biller and the shift stay as they are.
void stampLine(CartListModel &line, const SaleStamp &stamp);

} // namespace CheckoutMath
