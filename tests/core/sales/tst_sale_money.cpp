// The money of one sale, from the checkout dialog to every place that shows
// it: generated baskets checked out through the dialog's arithmetic, stored,
// and read back the way the receipt, the QR code, the A4 invoice, the kitchen
// ticket and the sold-items list read them.
#include "core/catalogue/number_text.h"
#include "core/global/global_values.h"
#include "core/models/sales_models.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "core/sales/checkout_math.h"
#include "core/sales/complete_sale.h"
#include "core/sales/receipt_totals.h"
#include "core/sales/sale_money.h"
#include "core/sales/tax_qr.h"
#include "core/sales_records/sold_items.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace CheckoutMath;

namespace {

const QDateTime saleTime(QDate(2026, 12, 14), QTime(10, 15, 0));

// A basket as the cashier rings it up, and the discount typed at checkout.
struct Basket {
    struct Line {
        double price = 0.0;
        double qty = 0.0;
        double taxRate = 0.0;
    };
    enum class Discount {
        None,
        Rate,
        Amount
    };

    QList<Line> lines;
    bool taxInclusive = true;
    Discount discount = Discount::None;
    QString entry; // what is typed into the rate or the amount field

    QString describe() const
    {
        QStringList out;
        out << (taxInclusive ? QStringLiteral("tax-inclusive") : QStringLiteral("tax-exclusive"));
        for (const Line &l : lines)
            out << QStringLiteral("%1 x %2 at %3 %").arg(fixed(l.price, 2), fixed(l.qty, 3), fixed(l.taxRate, 0));
        switch (discount) {
        case Discount::None:
            out << QStringLiteral("no discount");
            break;
        case Discount::Rate:
            out << QStringLiteral("rate typed: ") + entry;
            break;
        case Discount::Amount:
            out << QStringLiteral("amount typed: ") + entry;
            break;
        }
        return out.join(QStringLiteral("; "));
    }

    static QString fixed(double value, int decimals) { return QString::number(value, 'f', decimals); }
};

// 1 to 30 lines; prices with 2 decimals, quantities with up to 3; tax rates
// 0, 5 or 15 on every line, or mixed; either tax mode; no discount, a rate
// with up to 4 decimals, or an amount with 2.
Basket generate(QRandomGenerator &rng)
{
    Basket b;
    const int lineCount = 1 + int(rng.bounded(30));
    const int rates[] = {0, 5, 15};
    const int taxScheme = int(rng.bounded(4)); // 0 to 2: one rate for all; 3: mixed
    for (int i = 0; i < lineCount; ++i) {
        Basket::Line l;
        // Mostly shop prices, now and then a large one.
        const quint32 priceCents = rng.bounded(10) == 0 ? 1 + rng.bounded(9999999u) : 1 + rng.bounded(99999u);
        l.price = double(priceCents) / 100.0;
        switch (rng.bounded(3)) {
        case 0:
            l.qty = double(1 + rng.bounded(5));
            break;
        case 1:
            l.qty = double(1 + rng.bounded(20000u)) / 1000.0;
            break;
        default:
            l.qty = double(1 + rng.bounded(200u)) / 10.0;
            break;
        }
        l.taxRate = rates[taxScheme == 3 ? rng.bounded(3) : taxScheme];
        b.lines.append(l);
    }
    b.taxInclusive = rng.bounded(2) == 0;

    switch (rng.bounded(3)) {
    case 0:
        break;
    case 1: {
        b.discount = Basket::Discount::Rate;
        const int decimals = int(rng.bounded(5));
        const quint32 whole = rng.bounded(100u);
        QString text = QString::number(whole);
        if (decimals > 0) {
            text += QLatin1Char('.');
            for (int i = 0; i < decimals; ++i)
                text += QChar(u'0' + int(rng.bounded(10)));
        }
        b.entry = text;
        break;
    }
    default: {
        b.discount = Basket::Discount::Amount;
        double s = 0.0;
        for (const Basket::Line &l : std::as_const(b.lines))
            s += l.price * l.qty;
        const qint64 most = qMax<qint64>(0, SaleMoney::cents(s));
        const qint64 amount = qint64(rng.bounded(quint64(most) + 1));
        b.entry =
            amount % 100 == 0 && rng.bounded(2) == 0 ? QString::number(amount / 100) : SaleMoney::centsText(amount);
        break;
    }
    }
    return b;
}

// The basket in AppData as the sales screen leaves it for the checkout.
void ringUp(const Basket &b)
{
    AppData &app = appData();
    app.sale.salesId = QStringLiteral("1234567890");
    app.sale.cartList.clear();
    app.sale.globalSalesAmount = 0.0;
    app.sale.globalSalesAmountWithTax = 0.0;
    app.sale.globalSalesQuantity = 0.0;
    app.sale.globalDiscountAmount = 0.0;
    app.sale.salesDateTime.clear();
    app.business.taxInclusivePrice = b.taxInclusive;
    for (int i = 0; i < b.lines.size(); ++i) {
        const Basket::Line &l = b.lines.at(i);
        CartListModel line;
        line.billerName = QStringLiteral("Cashier");
        line.salesId = app.sale.salesId;
        line.invoiceNo = app.business.invoiceNumber;
        line.paymentMethod = QStringLiteral("CASH");
        line.barcode = QString::number(628100000 + i);
        line.item = QStringLiteral("Item %1").arg(i + 1);
        line.itemQty = l.qty;
        line.price = l.price;
        line.cost = l.price / 2;
        line.taxRate = l.taxRate;
        app.sale.cartList.append(line);
        app.sale.globalSalesAmount += l.price * l.qty;
        app.sale.globalSalesAmountWithTax += (l.price + l.price * l.taxRate / 100) * l.qty;
        app.sale.globalSalesQuantity += l.qty;
    }
}

// What the cashier sees and what the sale becomes.
struct Checkout {
    QString undiscountedTotal; // the total field when the dialog opens
    QString amountShown;       // the amount field once the discount is typed
    QString totalShown;        // the total field when CHECKOUT is pressed
    CheckoutDecision decision;
};

// The dialog as the cashier works it: a tap on the field, then one key at a time.
Checkout checkOut(const Basket &b)
{
    const BasketTotals totals = BasketTotals::current();
    CheckoutFields fields = checkoutTapped(totals);
    dialogOpened(fields);
    Checkout c;
    c.undiscountedTotal = fields.totalText;
    if (b.discount != Basket::Discount::None) {
        discountReset(fields, totals);
        for (qsizetype n = 1; n <= b.entry.size(); ++n) {
            if (b.discount == Basket::Discount::Rate)
                rateChanged(fields, totals, b.entry.left(n));
            else
                amountChanged(fields, totals, b.entry.left(n));
        }
    }
    c.amountShown = fields.discountAmountText.isEmpty() ? QStringLiteral("0.00") : fields.discountAmountText;
    c.totalShown = fields.totalText;
    c.decision = checkoutPressed(fields, totals).value();
    if (fields.totalText != c.totalShown)
        c.totalShown += QStringLiteral(" (then ") + fields.totalText + QLatin1Char(')');
    return c;
}

qint64 centsOf(const QString &text)
{
    return SaleMoney::cents(readNumber(text).value_or(0.0));
}

// Tag 4 and tag 5 of a QR payload: the total with VAT and the VAT.
QPair<QString, QString> qrTotals(const QByteArray &payload)
{
    const QByteArray raw = QByteArray::fromBase64(payload);
    QString values[6];
    for (qsizetype at = 0; at + 2 <= raw.size();) {
        const int tag = quint8(raw.at(at));
        const int length = quint8(raw.at(at + 1));
        if (tag >= 1 && tag <= 5)
            values[tag] = QString::fromUtf8(raw.mid(at + 2, length));
        at += 2 + length;
    }
    return {values[4], values[5]};
}

QString stored(const char *key)
{
    return SharedPreferencesHelper::getString(QString::fromLatin1(key)).value().value_or(QString());
}

} // namespace

class TestSaleMoney : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_data;

    // Every sale is one safe store write; thousands of them go to a folder in
    // memory where the system has one.
    void openStore()
    {
        const QFileInfo memory(QStringLiteral("/dev/shm"));
        m_data = memory.isDir() && memory.isWritable()
                     ? std::make_unique<QTemporaryDir>(memory.filePath() + QStringLiteral("/tindrel-sale-money-XXXXXX"))
                     : std::make_unique<QTemporaryDir>();
        QVERIFY(m_data->isValid());
        AppPaths::setDataFolderOverride(m_data->path());
        SharedPreferencesHelper::discardLoaded();
        CompleteSale::forgetVerifiedHistory();
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("1")).ok());
        appData().business.invoiceNumber = QStringLiteral("1");
    }

    // Checks out `b`, stores it and reads it back everywhere; "" when every
    // figure agrees, otherwise what did not.
    QString sellAndCompare(const Basket &b)
    {
        ringUp(b);
        const Checkout c = checkOut(b);
        QStringList wrong;
        const auto expect = [&wrong](const QString &what, const QString &got, const QString &want) {
            if (got != want)
                wrong << QStringLiteral("%1 is %2, not %3").arg(what, got, want);
        };

        // The total is the undiscounted total less the discount as decided.
        const qint64 discountOff =
            b.taxInclusive ? centsOf(c.amountShown) : SaleMoney::cents(c.decision.discountAmount);
        expect(QStringLiteral("the undiscounted total less the discount"),
               SaleMoney::centsText(centsOf(c.undiscountedTotal) - discountOff), c.totalShown);

        const CompleteSale::Outcome outcome =
            CompleteSale::completeSale({QStringLiteral("CASH"), c.decision}, [] { return saleTime; });
        if (!outcome.ok())
            return QStringLiteral("the sale was not stored: ") + outcome.detail;
        const QString invoiceNo = outcome.invoiceNo;

        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        for (qsizetype i = sales.size() - b.lines.size(); i < sales.size(); ++i)
            expect(QStringLiteral("the stored bill amount"), ReceiptText::money(sales.at(i).billAmount), c.totalShown);

        // The receipt and its kitchen ticket, from "last_print".
        const QList<ReceiptPrintModel> lastPrint = ReceiptPrintModel::listFromText(stored("last_print")).value();
        const InvoiceTotals receipt = InvoiceTotals::fromLines(lastPrint).value();
        expect(QStringLiteral("the receipt's total"), ReceiptText::money(receipt.total), c.totalShown);
        expect(QStringLiteral("the receipt's discount"), ReceiptText::money(receipt.discount),
               SaleMoney::centsText(centsOf(c.amountShown)));
        expect(QStringLiteral("the kitchen ticket's total"),
               ReceiptText::money(KitchenTicketRules::plainTicket(lastPrint)->total), c.totalShown);

        // The sold-items list with that invoice opened, and the A4 invoice of its lines.
        SoldItems list(false, [] { return saleTime; });
        if (!list.loadFromText(stored("sales")).ok())
            return QStringLiteral("the sold-items list did not load");
        list.selectPeriod(list.chipIndex(SoldItems::Period::All), QString());
        int row = 0;
        while (row < list.shownCount() && list.shownLine(row).invoiceNo != invoiceNo)
            ++row;
        list.openInvoice(row);
        expect(QStringLiteral("the sold-items list's bill"),
               SoldItems::totalText(list.totals(), SoldItems::TotalColumn::TotalBill), c.totalShown);
        expect(QStringLiteral("the sold-items list's tax"),
               SoldItems::totalText(list.totals(), SoldItems::TotalColumn::Tax), ReceiptText::money(receipt.vat));

        const InvoiceTotals a4 = InvoiceTotals::fromLines(list.shownRecords()).value();
        expect(QStringLiteral("the A4 invoice's total"), ReceiptText::money(a4.total), c.totalShown);
        expect(QStringLiteral("the A4 invoice's VAT"), ReceiptText::money(a4.vat), ReceiptText::money(receipt.vat));
        // The QR code of the invoice the list reprints, built as its documents build it.
        const QList<SalesModel> shown = list.shownRecords();
        const auto [qrTotal, qrVat] =
            qrTotals(taxQrPayload(QStringLiteral("Shop"), QStringLiteral("300000000000003"), shown.first().salesDate,
                                  ReceiptText::money(a4.total), ReceiptText::money(a4.vat)));
        expect(QStringLiteral("the QR code's total"), qrTotal, c.totalShown);
        expect(QStringLiteral("the QR code's VAT"), qrVat, ReceiptText::money(receipt.vat));

        if (wrong.isEmpty())
            return QString();
        return QStringLiteral("dialog: opened at %1, amount %2, total %3, stamped rate %4\n  ")
                   .arg(c.undiscountedTotal, c.amountShown, c.totalShown,
                        QString::number(c.decision.discountRate, 'g', 17))
               + wrong.join(QStringLiteral("\n  "));
    }

private Q_SLOTS:
    void init()
    {
        appData().resetToDefaults();
        openStore();
    }

    void cleanup()
    {
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
        m_data.reset();
        appData().resetToDefaults();
    }

    void centsRoundHalvesAwayFromZeroAsTheAmountReadsInDecimal_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<qint64>("cents");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 8.5 << qint64(850) << "8.50";
        QTest::newRow("half a cent up") << 0.425 << qint64(43) << "0.43";
        QTest::newRow("binary 1.00499..") << 1.005 << qint64(101) << "1.01";
        QTest::newRow("binary 2.67499..") << 2.675 << qint64(268) << "2.68";
        // 8.50 - 0.425 added up lands a hair under 8.075.
        QTest::newRow("a sum's dust") << 8.5 - 0.425 << qint64(808) << "8.08";
        QTest::newRow("three tenths added up") << 0.1 + 0.2 << qint64(30) << "0.30";
        QTest::newRow("just under a half") << 0.004999 << qint64(0) << "0.00";
        QTest::newRow("negative half") << -0.125 << qint64(-13) << "-0.13";
        QTest::newRow("large") << 123456789.995 << qint64(12345679000) << "123456790.00";
        QTest::newRow("minus zero") << -0.001 << qint64(0) << "0.00";
    }
    void centsRoundHalvesAwayFromZeroAsTheAmountReadsInDecimal()
    {
        QFETCH(double, amount);
        QFETCH(qint64, cents);
        QFETCH(QString, text);
        QCOMPARE(SaleMoney::cents(amount), cents);
        QCOMPARE(SaleMoney::centsText(SaleMoney::cents(amount)), text);
        QCOMPARE(SaleMoney::fromCents(cents), cents / 100.0);
    }

    // One item at 1.00 and two at 3.75, tax 15 % included, a rate of 5: the
    // dialog shows 0.43 off, and 8.50 - 0.43 is what every figure says.
    void aRateOfFiveOnEightFiftyLeavesEightOhSeven()
    {
        Basket b;
        b.lines = {{1.00, 1, 15}, {3.75, 2, 15}};
        b.taxInclusive = true;
        b.discount = Basket::Discount::Rate;
        b.entry = QStringLiteral("5");
        ringUp(b);
        const Checkout c = checkOut(b);
        QCOMPARE(c.undiscountedTotal, QStringLiteral("8.50"));
        QCOMPARE(c.amountShown, QStringLiteral("0.43"));
        QCOMPARE(c.totalShown, QStringLiteral("8.07"));
        QCOMPARE(c.decision.billAmount, 8.07);
        // The stamped rate is the one that gives the 0.43 back.
        QVERIFY(qAbs(c.decision.discountRate - 0.43 / 8.5 * 100) < 1e-12);

        const QString error = sellAndCompare(b);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    // The figures of stamped lines, as every document reads them.
    void saleFiguresOfStampedLines_data()
    {
        QTest::addColumn<QList<ReceiptPrintModel>>("lines");
        QTest::addColumn<QStringList>("figures"); // subtotal, discount, net, vat, total

        const auto line = [](double price, double qty, double rate, double tax, bool inclusive) {
            ReceiptPrintModel l;
            l.price = price;
            l.itemQty = qty;
            l.discountRate = rate;
            l.taxRate = tax;
            l.taxInclusive = inclusive ? QStringLiteral("true") : QStringLiteral("false");
            return l;
        };
        const double rateOf43 = 0.43 / 8.5 * 100;
        QTest::newRow("0.43 off 8.50, tax included")
            << QList{line(1, 1, rateOf43, 15, true), line(3.75, 2, rateOf43, 15, true)}
            << QStringList{"8.50", "0.43", "8.07", "1.05", "8.07"};
        QTest::newRow("0.43 off 8.50, tax added")
            << QList{line(1, 1, rateOf43, 15, false), line(3.75, 2, rateOf43, 15, false)}
            << QStringList{"8.50", "0.43", "8.07", "1.21", "9.28"};
        // Quantities with 3 decimals: 16.15 x 0.5 is 8.075, a true half.
        QTest::newRow("a half of a cent in the subtotal")
            << QList{line(16.15, 0.5, 0, 0, true)} << QStringList{"8.08", "0.00", "8.08", "0.00", "8.08"};
        // Each line's tax at its own rate; the mode is the first line's.
        QTest::newRow("mixed rates, tax added") << QList{line(100, 1, 10, 15, false), line(50, 2, 10, 0, true)}
                                                << QStringList{"200.00", "20.00", "180.00", "13.50", "193.50"};
        QTest::newRow("no lines") << QList<ReceiptPrintModel>{} << QStringList{"0.00", "0.00", "0.00", "0.00", "0.00"};
    }
    void saleFiguresOfStampedLines()
    {
        QFETCH(QList<ReceiptPrintModel>, lines);
        QFETCH(QStringList, figures);
        const SaleMoney::Figures f = SaleMoney::saleFigures(lines);
        const QStringList got{SaleMoney::centsText(f.subtotal), SaleMoney::centsText(f.discount),
                              SaleMoney::centsText(f.net), SaleMoney::centsText(f.vat), SaleMoney::centsText(f.total)};
        QCOMPARE(got, figures);
    }

    // Thousands of baskets: whatever the cashier rings up and takes off, the
    // dialog's total is the stored bill amount, the receipt's, the QR code's,
    // the kitchen ticket's and the sold-items list's; the receipt, the A4
    // invoice and the QR code carry one VAT.
    void everyFigureOfASaleAgreesToTheCent()
    {
        QRandomGenerator rng(20261214);
        constexpr int baskets = 3000;
        // A fresh store now and then keeps the stored history short.
        constexpr int salesPerStore = 5;
        for (int n = 0; n < baskets; ++n) {
            if (n > 0 && n % salesPerStore == 0)
                openStore();
            const Basket b = generate(rng);
            const QString error = sellAndCompare(b);
            QVERIFY2(error.isEmpty(),
                     qPrintable(QStringLiteral("basket %1: %2\n  %3").arg(n).arg(b.describe(), error)));
        }
    }
};

QTEST_GUILESS_MAIN(TestSaleMoney)
#include "tst_sale_money.moc"
