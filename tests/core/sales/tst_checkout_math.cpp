/*
 * Checks the checkout dialog's arithmetic as plain functions over a CheckoutFields value and the
 * basket's BasketTotals, where S is the basket's total before tax and G its total with each line's
 * tax. The cases cover money and rate text, the undiscounted starting total T0, discounts typed as
 * a rate or as an amount in both tax modes, the paid and balance fields, the decision CHECKOUT
 * returns and how stampLine writes it onto basket lines. Each dialog case starts from
 * openedDialog, which runs checkoutTapped and then dialogOpened. It then feeds entries through
 * rateChanged, amountChanged, balanceAmount and the tap handlers in the order a cashier makes
 * them, reading the fields back after each step.
 */
#include "core/sales/checkout_math.h"

#include <QTest>

#include <cmath>

using namespace CheckoutMath;

namespace {

// Builds the basket totals in their field order: S (prices times quantities), G (the same with
// each line's tax added) and whether prices include tax.
BasketTotals totals(double s, double g, bool inclusive)
{
    return BasketTotals{s, g, inclusive};
}

// The dialog as the cashier finds it after CHECKOUT and the payment method.
CheckoutFields openedDialog(const BasketTotals &t)
{
    // checkoutTapped alone leaves paid at 0.00; it is after dialogOpened that paid carries the
    // total and both discount fields read 0.00, as the first dialog case checks.
    CheckoutFields f = checkoutTapped(t);
    dialogOpened(f);
    return f;
}

// The barcode is built from price and tax rate, so each line of a case gets its own, such as
// 100/15 and 50/0 in the mixed-rate basket; cost defaults to 0 for cases that never read profit.
CartListModel line(double price, double qty, double taxRate, double cost = 0.0)
{
    CartListModel l;
    l.barcode = QString::number(price) + QLatin1Char('/') + QString::number(taxRate);
    l.price = price;
    l.itemQty = qty;
    l.taxRate = taxRate;
    l.cost = cost;
    return l;
}

} // namespace

// Each private slot is one QtTest case; a slot ending in _data adds the rows that its namesake
// reads back with QFETCH, once per row.
class TestCheckoutMath : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Rows pair a double with the text moneyText must give for it: two decimals, with a half cent
    // rounded away from zero even where the binary double lies just below the half.
    void moneyIsShownWithTwoDecimalsHalvesAwayFromZero_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 5.0 << "5.00";
        QTest::newRow("cut") << 3.456 << "3.46";
        QTest::newRow("decimal half up") << 2.675 << "2.68"; // 2.67499999... in binary
        // 1.005 is held as a double slightly below 1.005, yet must still show as 1.01.
        QTest::newRow("one cent half") << 1.005 << "1.01";
        // Negative halves also round away from zero: -7.125 becomes -7.13, not -7.12.
        QTest::newRow("negative half") << -7.125 << "-7.13";
        // A half in the third decimal carries through every digit: 123456789.995 becomes
        // 123456790.00.
        QTest::newRow("big") << 123456789.995 << "123456790.00";
        // A small negative value that rounds to zero shows as 0.00, with no minus sign.
        QTest::newRow("minus zero") << -0.001 << "0.00";
    }
    void moneyIsShownWithTwoDecimalsHalvesAwayFromZero()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(moneyText(value), text);
    }

    // checkoutTapped alone leaves paid at 0.00 and the balance line empty; the opened dialog
    // copies the total into paid, shows 0.00 in both discount fields and keeps the stored discount
    // rate at 0.
    void checkoutTapAndOpeningStartFromTheUndiscountedTotal()
    {
        // T0 is S with prices that include tax, G otherwise.
        CheckoutFields f = checkoutTapped(totals(200, 230, true));
        QCOMPARE(f.totalText, QStringLiteral("200.00"));
        QCOMPARE(f.paidText, QStringLiteral("0.00"));
        QVERIFY(f.balanceText.isEmpty());
        f = openedDialog(totals(200, 230, false));
        QCOMPARE(f.totalText, QStringLiteral("230.00"));
        QCOMPARE(f.paidText, QStringLiteral("230.00"));
        QCOMPARE(f.discountRateText, QStringLiteral("0.00"));
        QCOMPARE(f.discountAmountText, QStringLiteral("0.00"));
        QCOMPARE(f.discountRate, 0.0);
    }

    // Each row types a rate into an opened dialog and lists the amount and total the fields must
    // then show, the discount with tax that discountAmount keeps, and the rate kept in
    // discountRate. The discount is the rate's share of S in both modes; in exclusive mode it is
    // then grossed up by G/S before it leaves the total. Example: exclusive, 10 % of S = 200 is
    // 20.00; times 230/200 it is 23, and 230 - 23 gives 207.00.
    void rateChange_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("g");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("total");
        QTest::addColumn<double>("discountWithTax");
        QTest::addColumn<double>("stampedRate");

        // Inclusive: 10 % of 200 takes 20.00 off S, leaving 180.00, and the rate is stamped at
        // once.
        QTest::newRow("inclusive, rate 10 on 200") << 200.0 << 230.0 << true << "10"
                                                   << "20.00"
                                                   << "180.00" << 20.0 << 10.0;
        // The rate field leaves the stamped rate to CHECKOUT in this mode.
        QTest::newRow("exclusive, 15 % everywhere, rate 10") << 200.0 << 230.0 << false << "10"
                                                             << "20.00"
                                                             << "207.00" << 23.0 << 0.0;
        // 100 at 15 % and 100 at 0 %: the discount's tax is the basket's own, 15 of 200.
        QTest::newRow("exclusive, mixed rates, rate 10") << 200.0 << 215.0 << false << "10"
                                                         << "20.00"
                                                         << "193.50" << 21.5 << 0.0;
        // The amount as shown is the discount: 0.025 shows as 0.03, and 2.50 - 0.03 is 2.47.
        QTest::newRow("inclusive, decimal halves") << 2.5 << 2.875 << true << "1"
                                                   << "0.03"
                                                   << "2.47" << 0.03 << 1.0;
        // 12.3456 % of 99.99 is 12.3443..., shown and kept as 12.34, which leaves 87.65; the
        // stamped rate keeps all four decimals.
        QTest::newRow("inclusive, four decimals") << 99.99 << 114.9885 << true << "12.3456"
                                                  << "12.34"
                                                  << "87.65" << 12.34 << 12.3456;
        // A rate of 100 discounts the whole of S; with tax the discount is all of G, 230, and the
        // total reaches 0.00.
        QTest::newRow("the whole total") << 200.0 << 230.0 << false << "100"
                                         << "200.00"
                                         << "0.00" << 230.0 << 0.0;
        // An emptied rate field is accepted and stays empty, the amount falls back to 0.00 and the
        // total to T0.
        QTest::newRow("emptied") << 200.0 << 230.0 << false << ""
                                 << "0.00"
                                 << "230.00" << 0.0 << 0.0;
    }
    void rateChange()
    {
        QFETCH(double, s);
        QFETCH(double, g);
        QFETCH(bool, inclusive);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(QString, total);
        QFETCH(double, discountWithTax);
        QFETCH(double, stampedRate);

        const BasketTotals t = totals(s, g, inclusive);
        CheckoutFields f = openedDialog(t);
        // Paid is set to a value of its own first, so the case sees the rate entry replace it
        // rather than find it already matching.
        f.paidText = QStringLiteral("999.00");
        // rateChanged returns true when it accepts the entry, and the accepted text stays in the
        // rate field as typed.
        QVERIFY(rateChanged(f, t, rate));
        QCOMPARE(f.discountRateText, rate);
        QCOMPARE(f.discountAmountText, amount);
        QCOMPARE(f.totalText, total);
        // The paid field follows the new total in both modes.
        QCOMPARE(f.paidText, total);
        // discountAmount is only compared for a typed rate; for the emptied row the case makes no
        // claim on it.
        if (!rate.isEmpty())
            QVERIFY(qAbs(f.discountAmount - discountWithTax) < 1e-9);
        QCOMPARE(f.discountRate, stampedRate);
        QVERIFY(f.discountMessage.isEmpty());
    }

    // A typed amount is taken as a share of S in both modes: the rate shown is amount / S × 100
    // with four decimals, and in exclusive mode the total loses the amount grossed up by G/S.
    // Example: 10 on S = 300 gives 3.3333 %, and 345 - 10 × 345/300 = 333.50.
    void amountChange_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("g");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("total");

        // Inclusive: 25 of 200 is 12.5 %, and the total is 200 - 25 = 175.00.
        QTest::newRow("inclusive, 25 on 200") << 200.0 << 230.0 << true << "25"
                                              << "12.5000"
                                              << "175.00";
        // Exclusive, one rate: 20 of 200 is 10 %, and 20 grossed up by 230/200 is 23, so 230 - 23
        // = 207.00.
        QTest::newRow("exclusive, 15 % everywhere") << 200.0 << 230.0 << false << "20"
                                                    << "10.0000"
                                                    << "207.00";
        // With the first line's 15 % for all the total would be 192.00.
        QTest::newRow("exclusive, mixed rates") << 200.0 << 215.0 << false << "20"
                                                << "10.0000"
                                                << "193.50";
        QTest::newRow("exclusive, rate with 4 decimals") << 300.0 << 345.0 << false << "10"
                                                         << "3.3333"
                                                         << "333.50";
        // On a basket of zero prices an amount of 0 is accepted and shows a rate of 0.0000.
        QTest::newRow("prices all 0") << 0.0 << 0.0 << true << "0"
                                      << "0.0000"
                                      << "0.00";
        // Emptying the amount shows 0.00 in the rate field, though the stored rate formats as
        // 0.0000, and brings T0 back into the total.
        QTest::newRow("emptied") << 200.0 << 230.0 << true << ""
                                 << "0.00"
                                 << "200.00";
    }
    void amountChange()
    {
        QFETCH(double, s);
        QFETCH(double, g);
        QFETCH(bool, inclusive);
        QFETCH(QString, amount);
        QFETCH(QString, rate);
        QFETCH(QString, total);

        const BasketTotals t = totals(s, g, inclusive);
        CheckoutFields f = openedDialog(t);
        QVERIFY(amountChanged(f, t, amount));
        QCOMPARE(f.discountAmountText, amount);
        QCOMPARE(f.discountRateText, rate);
        QCOMPARE(f.totalText, total);
        QCOMPARE(f.paidText, total);
        // rateText formats the stored rate with four decimals, so the stored rate matches the
        // shown one in both modes, and is 0 once the amount is emptied; unlike a rate entry, an
        // amount entry stamps the rate in exclusive mode too.
        QCOMPARE(rateText(f.discountRate), amount.isEmpty() ? QStringLiteral("0.0000") : rate);
    }

    // Each row is one entry past the limit: a rate above 100, or an amount above S, which in
    // exclusive mode is 200 even though the total shown there is 230.
    void discountBeyondTheTotalIsRefused_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<bool>("byRate");
        QTest::addColumn<QString>("text");
        QTest::newRow("inclusive rate") << true << true << "100.0001";
        QTest::newRow("exclusive rate") << false << true << "150";
        QTest::newRow("inclusive amount") << true << false << "200.01";
        QTest::newRow("exclusive amount") << false << false << "200.01";
    }
    void discountBeyondTheTotalIsRefused()
    {
        QFETCH(bool, inclusive);
        QFETCH(bool, byRate);
        QFETCH(QString, text);
        const BasketTotals t = totals(200, 230, inclusive);
        CheckoutFields f = openedDialog(t);
        // A first accepted entry of 5 gives the fields a state that the refused entry must leave
        // as it is.
        QVERIFY(byRate ? rateChanged(f, t, QStringLiteral("5")) : amountChanged(f, t, QStringLiteral("5")));
        const CheckoutFields before = f;

        // The refused entry returns false and leaves a message in both languages, while every
        // field and the stored rate keep their values from before.
        QVERIFY(!(byRate ? rateChanged(f, t, text) : amountChanged(f, t, text)));
        QVERIFY(!f.discountMessage.english().isEmpty());
        QVERIFY(!f.discountMessage.arabic().isEmpty());
        QCOMPARE(f.discountRateText, before.discountRateText);
        QCOMPARE(f.discountAmountText, before.discountAmountText);
        QCOMPARE(f.totalText, before.totalText);
        QCOMPARE(f.paidText, before.paidText);
        QCOMPARE(f.discountRate, before.discountRate);

        // The next accepted entry takes the message away.
        QVERIFY(byRate ? rateChanged(f, t, QStringLiteral("1")) : amountChanged(f, t, QStringLiteral("1")));
        QVERIFY(f.discountMessage.isEmpty());

        // Nothing is left to discount in a basket of zero prices.
        const BasketTotals zero = totals(0, 0, inclusive);
        CheckoutFields z = openedDialog(zero);
        // On a zero basket even an amount of 5 is above S, so it is refused.
        QVERIFY(!amountChanged(z, zero, QStringLiteral("5")));
    }

    // With a total of 87.50, each row gives what is typed into paid, the paid text after it is
    // reformatted to two decimals, the balance line and whether it is shown green. Paid minus
    // total at zero or above is change and green; below zero it is due, as 87.49 giving Due: 0.01.
    void balanceLine_data()
    {
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("paidAfter");
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("green");
        QTest::newRow("change") << "100"
                                << "100.00"
                                << "Change: 12.50" << true;
        QTest::newRow("due") << "80"
                             << "80.00"
                             << "Due: 7.50" << false;
        QTest::newRow("exact") << "87.5"
                               << "87.50"
                               << "Change: 0.00" << true;
        QTest::newRow("nothing paid") << "0"
                                      << "0.00"
                                      << "Due: 87.50" << false;
        QTest::newRow("one cent short") << "87.49"
                                        << "87.49"
                                        << "Due: 0.01" << false;
    }
    void balanceLine()
    {
        QFETCH(QString, paid);
        QFETCH(QString, paidAfter);
        QFETCH(QString, line);
        QFETCH(bool, green);
        // Inclusive mode, so the total is S = 87.5 and G plays no part in the balance.
        CheckoutFields f = openedDialog(totals(87.5, 100.625, true));
        QCOMPARE(f.totalText, QStringLiteral("87.50"));
        f.paidText = paid;
        balanceAmount(f);
        QCOMPARE(f.paidText, paidAfter);
        QCOMPARE(f.balanceText.english(), line);
        QCOMPARE(f.balanceText.arabic(), line); // no Arabic form
        QCOMPARE(f.balanceIsGreen(), green);
    }

    // paidCleared empties paid and the balance line; a later balanceAmount on the empty field
    // reads it as 0, writes 0.00 back and sets balance to -7.5, yet keeps the line empty, so
    // leaving the field does not bring the Due line back.
    void leavingAnEmptyPaidFieldKeepsTheBalance()
    {
        CheckoutFields f = openedDialog(totals(87.5, 87.5, true));
        f.paidText = QStringLiteral("80");
        balanceAmount(f);
        paidCleared(f);
        QVERIFY(f.paidText.isEmpty());
        QVERIFY(f.balanceText.isEmpty());
        balanceAmount(f);
        QCOMPARE(f.paidText, QStringLiteral("0.00"));
        QCOMPARE(f.balance, -7.5);
        QVERIFY(f.balanceText.isEmpty());
    }

    void tapsOnTheFields()
    {
        const BasketTotals t = totals(200, 230, false);
        CheckoutFields f = openedDialog(t);
        // Rate 10 in exclusive mode gives a total of 207.00, which the paid entry of 300 then
        // exceeds.
        QVERIFY(rateChanged(f, t, QStringLiteral("10")));
        f.paidText = QStringLiteral("300");
        balanceAmount(f);

        // A tap on a discount field: both emptied, T0 back in total and paid.
        discountReset(f, t);
        QVERIFY(f.discountRateText.isEmpty());
        QVERIFY(f.discountAmountText.isEmpty());
        QCOMPARE(f.totalText, QStringLiteral("230.00"));
        QCOMPARE(f.paidText, QStringLiteral("230.00"));
        QVERIFY(f.balanceText.isEmpty());

        // A tap on the total copies it to paid and settles the balance.
        f.paidText = QStringLiteral("10");
        balanceAmount(f);
        QVERIFY(!f.balanceIsGreen());
        // totalCopiedToPaid sets balance to exactly 0 and empties the line rather than showing
        // Change: 0.00.
        totalCopiedToPaid(f);
        QCOMPARE(f.paidText, QStringLiteral("230.00"));
        QCOMPARE(f.balance, 0.0);
        QVERIFY(f.balanceText.isEmpty());

        // Switching the mode: T0 of the new mode, discounts back to "0.00".
        QVERIFY(amountChanged(f, t, QStringLiteral("20")));
        // withTaxInclusive gives the same totals in the other mode, so T0 becomes S = 200 and both
        // discount fields go back to 0.00, not to empty as after a tap.
        taxModeChosen(f, t.withTaxInclusive(true));
        QCOMPARE(f.totalText, QStringLiteral("200.00"));
        QCOMPARE(f.paidText, QStringLiteral("200.00"));
        QCOMPARE(f.discountRateText, QStringLiteral("0.00"));
        QCOMPARE(f.discountAmountText, QStringLiteral("0.00"));
    }

    void checkoutWithoutPaidAmountAsksForIt()
    {
        const BasketTotals t = totals(87.5, 87.5, true);
        CheckoutFields f = openedDialog(t);
        // With paid emptied, checkoutPressed gives no decision and writes a request for the paid
        // amount in both languages, leaving paid empty.
        paidCleared(f);
        QVERIFY(!checkoutPressed(f, t).has_value());
        QCOMPARE(f.balanceText.english(), QStringLiteral("Please enter the amount paid"));
        QCOMPARE(f.balanceText.arabic(), QStringLiteral("الرجاء إدخال المبلغ المدفوع"));
        QVERIFY(f.paidText.isEmpty());

        // Any paid amount, even 0, lets the sale through whatever the balance.
        f.paidText = QStringLiteral("0");
        // The decision bills the undiscounted total, and the balance line is refreshed to the
        // amount still due.
        const auto decision = checkoutPressed(f, t);
        QVERIFY(decision.has_value());
        QCOMPARE(decision->billAmount, 87.5);
        QCOMPARE(f.balanceText.english(), QStringLiteral("Due: 87.50"));
    }

    // checkoutPressed takes the discount from the amount field whatever was typed: the stamped
    // rate is amount / S, and the discount with tax is that amount times G/S in both modes. So an
    // inclusive 25 off 200 stamps 12.5 % and a discount of 28.75 while the bill stays 175; an
    // exclusive rate of 10 on mixed rates gives amount 20, discount 21.5 and bill 193.5.
    void checkoutTakesTheDiscountFromTheAmountField_data()
    {
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("g");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<QString>("rate");   // typed first, "" for none
        QTest::addColumn<QString>("amount"); // typed after, "" for none, "-" emptied by a tap
        QTest::addColumn<double>("discountWithTax");
        QTest::addColumn<double>("stampedRate");
        QTest::addColumn<double>("bill");

        // The rate field stamped nothing in exclusive mode; CHECKOUT stamps 10 % from the amount
        // 20 of S = 200.
        QTest::newRow("exclusive, rate 10 on 15 %") << 200.0 << 230.0 << false << "10"
                                                    << "" << 23.0 << 10.0 << 207.0;
        QTest::newRow("exclusive, mixed, rate 10") << 200.0 << 215.0 << false << "10"
                                                   << "" << 21.5 << 10.0 << 193.5;
        QTest::newRow("inclusive, amount 25") << 200.0 << 230.0 << true << ""
                                              << "25" << 28.75 << 12.5 << 175.0;
        QTest::newRow("inclusive, rate 10") << 200.0 << 230.0 << true << "10"
                                            << "" << 23.0 << 10.0 << 180.0;
        // A tap on a discount field empties both, so CHECKOUT finds no amount and bills T0 with no
        // discount.
        QTest::newRow("no discount after a tap") << 200.0 << 230.0 << false << "10"
                                                 << "-" << 0.0 << 0.0 << 230.0;
    }
    void checkoutTakesTheDiscountFromTheAmountField()
    {
        QFETCH(double, s);
        QFETCH(double, g);
        QFETCH(bool, inclusive);
        QFETCH(QString, rate);
        QFETCH(QString, amount);
        QFETCH(double, discountWithTax);
        QFETCH(double, stampedRate);
        QFETCH(double, bill);

        const BasketTotals t = totals(s, g, inclusive);
        CheckoutFields f = openedDialog(t);
        if (!rate.isEmpty())
            QVERIFY(rateChanged(f, t, rate));
        if (amount == QLatin1String("-"))
            discountReset(f, t);
        else if (!amount.isEmpty())
            QVERIFY(amountChanged(f, t, amount));
        const auto decision = checkoutPressed(f, t);
        QVERIFY(decision.has_value());
        QVERIFY(qAbs(decision->discountAmount - discountWithTax) < 1e-9);
        QVERIFY(qAbs(decision->discountRate - stampedRate) < 1e-9);
        QCOMPARE(decision->billAmount, bill);
        // Paid followed the total through every entry, so the balance line is exact change.
        QCOMPARE(f.balanceText.english(), QStringLiteral("Change: 0.00"));
    }

    // With mixed tax rates the bill amount is what the stamped lines add up to.
    void mixedRatesAgreeWithTheStampedLines_data()
    {
        // Each mode runs with two rates and two amounts; 33.33 of 200 gives a rate that is not a
        // round number.
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<bool>("byRate");
        QTest::addColumn<QString>("entry");
        for (bool inclusive : {true, false}) {
            const char *mode = inclusive ? "inclusive" : "exclusive";
            QTest::addRow("%s, rate 10", mode) << inclusive << true << "10";
            QTest::addRow("%s, rate 12.5", mode) << inclusive << true << "12.5";
            QTest::addRow("%s, amount 20", mode) << inclusive << false << "20";
            QTest::addRow("%s, amount 33.33", mode) << inclusive << false << "33.33";
        }
    }
    void mixedRatesAgreeWithTheStampedLines()
    {
        QFETCH(bool, inclusive);
        QFETCH(bool, byRate);
        QFETCH(QString, entry);

        // 100 at 15 % first, then 2 x 50 at 0 %: S = 200, G = 215.
        QList<CartListModel> lines = {line(100, 1, 15, 60), line(50, 2, 0, 30)};
        // S and G come from the lines, price times quantity without and with each line's own tax.
        BasketTotals t{0, 0, inclusive};
        for (const CartListModel &l : lines) {
            t.s += l.price * l.itemQty;
            t.g += (l.price + l.price * l.taxRate / 100) * l.itemQty;
        }
        CheckoutFields f = openedDialog(t);
        QVERIFY(byRate ? rateChanged(f, t, entry) : amountChanged(f, t, entry));
        const auto decision = checkoutPressed(f, t);
        QVERIFY(decision.has_value());

        // The stamp carries only what the line arithmetic reads: the bill, the rate and the mode.
        SaleStamp stamp;
        stamp.billAmount = decision->billAmount;
        stamp.discountRate = decision->discountRate;
        stamp.taxInclusive = inclusive;
        double fromLines = 0.0;
        double discountFromLines = 0.0;
        for (CartListModel &l : lines) {
            // After stampLine each line carries the decision's bill and rate; net is then what the
            // line brings in after that rate.
            stampLine(l, stamp);
            QCOMPARE(l.billAmount, decision->billAmount);
            const double net = l.price * (1 - l.discountRate / 100) * l.itemQty;
            const double gross = l.price * l.itemQty;
            // In inclusive mode the net price already holds tax; in exclusive mode each line adds
            // its own rate, 15 % on the first line and none on the second.
            fromLines += inclusive ? net : net * (1 + l.taxRate / 100);
            discountFromLines += inclusive ? gross - net : (gross - net) * (1 + l.taxRate / 100);
        }
        // The bill is shown with 2 decimals; the lines add up to it.
        QCOMPARE(moneyText(fromLines), moneyText(decision->billAmount));
        // The lines' sum may differ from the unrounded bill by at most half a cent, plus a little
        // float slack.
        QVERIFY(std::abs(fromLines - decision->billAmount) < 0.005 + 1e-9);
        // And the discount with tax is the lines' discount with their own tax.
        if (!inclusive)
            QVERIFY(std::abs(discountFromLines - decision->discountAmount) < 0.005);
    }

    // smartCheckout skips the dialog: no discount, and a bill of T0 rounded to cents, 230.456
    // becoming 230.46 with tax excluded and S = 200 with it included.
    void smartCheckoutHasNoDiscountAndBillsTheShownTotal()
    {
        CheckoutDecision d = smartCheckout(totals(200, 230.456, false));
        QCOMPARE(d.discountRate, 0.0);
        QCOMPARE(d.discountAmount, 0.0);
        QCOMPARE(d.billAmount, 230.46);
        d = smartCheckout(totals(200, 230.456, true));
        QCOMPARE(d.billAmount, 200.0);
    }

    // lineProfit takes price, cost, tax rate, discount rate and mode, and in inclusive mode takes
    // the tax out of the discounted price before subtracting the cost. Example: 115 less 10 % is
    // 103.5, divided by 1.15 is 90, and 90 - 80 leaves 10; exclusive mode keeps 103.5 and leaves
    // 23.5.
    void profitPerUnit_data()
    {
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("profit");
        // A line priced 115, cost 80, tax 15 %.
        QTest::newRow("inclusive, no discount") << true << 0.0 << 20.0;
        QTest::newRow("exclusive, no discount") << false << 0.0 << 35.0;
        QTest::newRow("inclusive, 10 %") << true << 10.0 << 10.0;
        QTest::newRow("exclusive, 10 %") << false << 10.0 << 23.5;
    }
    void profitPerUnit()
    {
        QFETCH(bool, inclusive);
        QFETCH(double, rate);
        QFETCH(double, profit);
        QVERIFY(qAbs(lineProfit(115, 80, 15, rate, inclusive) - profit) < 1e-9);
    }

    // Stored invoice numbers are left-padded with zeros to seven digits; a longer number is kept
    // whole, never cut.
    void invoiceNumberIsPaddedToSeven_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("stamped");
        QTest::newRow("41") << "41"
                            << "0000041";
        QTest::newRow("12") << "12"
                            << "0000012";
        QTest::newRow("seven") << "1234567"
                               << "1234567";
        QTest::newRow("eight stays") << "12345678"
                                     << "12345678";
    }
    void invoiceNumberIsPaddedToSeven()
    {
        QFETCH(QString, stored);
        QFETCH(QString, stamped);
        QCOMPARE(paddedInvoiceNumber(stored), stamped);
    }

    // stampLine writes the sale's shared values onto a basket line but leaves its quantity and
    // sales id alone, and only a chosen customer replaces the customer fields.
    void stampWritesTheCustomerOnlyWhenOneWasChosen()
    {
        CartListModel l = line(115, 2, 15, 80);
        l.customerName = QStringLiteral("kept");
        l.salesId = QStringLiteral("1234567890");
        SaleStamp stamp;
        stamp.salesDate = QStringLiteral("2026-12-14 10:15:00");
        stamp.invoiceNo = QStringLiteral("0000041");
        stamp.tokenNumber = 5;
        stamp.paymentMethod = QStringLiteral("CARD");
        stamp.billAmount = 230;
        stamp.taxInclusive = true;

        CartListModel noCustomer = l;
        stampLine(noCustomer, stamp);
        QCOMPARE(noCustomer.customerName, QStringLiteral("kept"));
        QCOMPARE(noCustomer.salesDate, stamp.salesDate);
        QCOMPARE(noCustomer.invoiceNo, QStringLiteral("0000041"));
        QCOMPARE(noCustomer.salesTokenNumber, qint64(5));
        QCOMPARE(noCustomer.paymentMethod, QStringLiteral("CARD"));
        // The mode is stored on the line as the text true or false.
        QCOMPARE(noCustomer.taxInclusive, QStringLiteral("true"));
        // Profit is per unit: 115 with 15 % included is 100 before tax, less the cost of 80,
        // whatever the quantity of 2.
        QCOMPARE(noCustomer.profit, 20.0);
        QCOMPARE(noCustomer.salesId, l.salesId);
        QCOMPARE(noCustomer.itemQty, 2.0);

        // The last member is the flag read back as thirdPartyInvoice below.
        stamp.customer = StampCustomer{QStringLiteral("Sara"), QStringLiteral("0501"), QStringLiteral("Riyadh"),
                                       QStringLiteral("300"), true};
        stamp.taxInclusive = false;
        CartListModel withCustomer = l;
        stampLine(withCustomer, stamp);
        QCOMPARE(withCustomer.customerName, QStringLiteral("Sara"));
        QCOMPARE(withCustomer.contact, QStringLiteral("0501"));
        QCOMPARE(withCustomer.customerAddress, QStringLiteral("Riyadh"));
        QCOMPARE(withCustomer.customerTaxNo, QStringLiteral("300"));
        QVERIFY(withCustomer.thirdPartyInvoice);
        QCOMPARE(withCustomer.taxInclusive, QStringLiteral("false"));
        // The same line in exclusive mode keeps the whole price as income: 115 - 80 = 35.
        QCOMPARE(withCustomer.profit, 35.0);
    }
};

// Runs the cases with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestCheckoutMath)

#include "tst_checkout_math.moc"
