// What a kitchen order ticket holds: grouping by category, totals, the
// quantity text, the job names and the kitchen printer lookup.
#include "core/printing/kitchen_ticket_rules.h"

#include <QTest>

#include <optional>

// Registered so that std::optional<QString> can be used as a QTest column in the job name rows.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// Every line gets the same header values, a 15 % tax rate and tax-inclusive pricing stored as the
// text "true"; tests then override single fields to show which line a ticket reads them from.
ReceiptPrintModel line(const QString &item, const QString &category, double price, double qty)
{
    ReceiptPrintModel l;
    l.item = item;
    l.category = category;
    l.price = price;
    l.itemQty = qty;
    l.taxRate = 15;
    l.taxInclusive = QStringLiteral("true");
    l.invoiceNo = QStringLiteral("0000042");
    l.salesDate = QStringLiteral("2024-05-01 13:45:10");
    l.paymentMethod = QStringLiteral("CASH");
    l.salesTokenNumber = 7;
    return l;
}

// Returns item names in ticket order, so comparisons also check that lines are grouped without
// reordering.
QStringList items(const KitchenTicket &ticket)
{
    QStringList out;
    for (const ReceiptPrintModel &l : ticket.lines)
        out << l.item;
    return out;
}

} // namespace

class TestKitchenTicketRules : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // First row: 10 less 10 % is 9, times 2 is 18, plus 15 % gives 20.7. When the price is
    // tax-inclusive, the tax is already inside, so the total stays 18. Third row: 4 × 0.25 = 1.
    void lineTotal_data()
    {
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("discountRate");
        QTest::addColumn<double>("taxRate");
        QTest::addColumn<double>("qty");
        QTest::addColumn<bool>("inclusive");
        QTest::addColumn<double>("expected");
        QTest::newRow("exclusive adds the tax of the discounted price") << 10.0 << 10.0 << 15.0 << 2.0 << false << 20.7;
        QTest::newRow("inclusive is the discounted amount") << 10.0 << 10.0 << 15.0 << 2.0 << true << 18.0;
        QTest::newRow("fractional quantity") << 4.0 << 0.0 << 0.0 << 0.25 << false << 1.0;
    }

    void lineTotal()
    {
        QFETCH(double, price);
        QFETCH(double, discountRate);
        QFETCH(double, taxRate);
        QFETCH(double, qty);
        QFETCH(bool, inclusive);
        QFETCH(double, expected);
        ReceiptPrintModel l = line(QStringLiteral("x"), QString(), price, qty);
        l.discountRate = discountRate;
        l.taxRate = taxRate;
        // Compared within a small tolerance because the result comes from floating-point
        // multiplication.
        QVERIFY(qAbs(KitchenTicketRules::lineTotal(l, inclusive) - expected) < 1e-9);
    }

    // The plain ticket lists every line; the first line decides the mode for all.
    void plainTicketTakesTheFirstLine()
    {
        QList<ReceiptPrintModel> lines{line(QStringLiteral("Tea"), QStringLiteral("Drinks"), 10, 2),
                                       line(QStringLiteral("Rice"), QStringLiteral("Food"), 20, 1)};
        // Only the first line is marked tax-exclusive, yet the total treats both lines that way,
        // since the first line decides the mode.
        lines[0].taxInclusive = QStringLiteral("false");
        // The second line's invoice number differs, and the ticket still reports the first line's
        // number.
        lines[1].invoiceNo = QStringLiteral("9999999");
        const Result<KitchenTicket> ticket = KitchenTicketRules::plainTicket(lines);
        QVERIFY(ticket.ok());
        QVERIFY(!ticket->category.has_value());
        QCOMPARE(ticket->invoiceNo, QStringLiteral("0000042"));
        QCOMPARE(items(*ticket), (QStringList{QStringLiteral("Tea"), QStringLiteral("Rice")}));
        // Both lines tax-exclusive at 15 %: (20 + 20) x 1.15.
        QVERIFY(qAbs(ticket->total - 46.0) < 1e-9);

        // An empty line list is an error for the plain ticket, unlike the category tickets, which
        // simply return an empty list.
        QVERIFY(!KitchenTicketRules::plainTicket({}).ok());
    }

    void categoriesInFirstOccurrenceOrder()
    {
        QList<ReceiptPrintModel> lines{line(QStringLiteral("Tea"), QStringLiteral("Drinks"), 10, 1),
                                       line(QStringLiteral("Rice"), QStringLiteral("Food"), 20, 1),
                                       line(QStringLiteral("Juice"), QStringLiteral("Drinks"), 5, 2),
                                       line(QStringLiteral("Soup"), QStringLiteral("food"), 8, 1),
                                       line(QStringLiteral("Bread"), QString(), 1, 3),
                                       line(QStringLiteral("Salt"), QString(), 0.5, 1)};
        // Each line is totalled in its own mode.
        lines[2].taxInclusive = QStringLiteral("false");
        // Salt is the last line of the empty-category group, so its payment method is the one that
        // appears on that ticket's header.
        lines[5].paymentMethod = QStringLiteral("CARD");

        const QList<KitchenTicket> tickets = KitchenTicketRules::categoryTickets(lines);
        // Four groups result: "Drinks", "Food", "food" and the empty category, each placed where
        // its first line appeared.
        QCOMPARE(tickets.size(), 4);
        QCOMPARE(*tickets[0].category, QStringLiteral("Drinks"));
        QCOMPARE(items(tickets[0]), (QStringList{QStringLiteral("Tea"), QStringLiteral("Juice")}));
        // Tea is 10 × 1 with tax already inside; Juice is 5 × 2 = 10, and being exclusive adds 15
        // %, giving 11.5.
        QVERIFY(qAbs(tickets[0].total - (10 + 11.5)) < 1e-9);
        QCOMPARE(*tickets[1].category, QStringLiteral("Food"));
        QCOMPARE(items(tickets[1]), QStringList{QStringLiteral("Rice")});
        QVERIFY(qAbs(tickets[1].total - 20) < 1e-9);
        // Letter case makes another category; "" is one of its own.
        QCOMPARE(*tickets[2].category, QStringLiteral("food"));
        QCOMPARE(*tickets[3].category, QString());
        QCOMPARE(items(tickets[3]), (QStringList{QStringLiteral("Bread"), QStringLiteral("Salt")}));
        // The header values are the group's last line's.
        QCOMPARE(tickets[3].paymentMethod, QStringLiteral("CARD"));

        QVERIFY(KitchenTicketRules::categoryTickets({}).isEmpty());
    }

    // Quantities are shown with at most three decimals, rounded, and without trailing zeros.
    void quantityText_data()
    {
        QTest::addColumn<double>("qty");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << 2.0 << QStringLiteral("2");
        QTest::newRow("one decimal") << 0.4 << QStringLiteral("0.4");
        QTest::newRow("two decimals") << 2.65 << QStringLiteral("2.65");
        QTest::newRow("three decimals") << 1.255 << QStringLiteral("1.255");
        QTest::newRow("fourth decimal rounds up") << 1.2345 << QStringLiteral("1.235");
        QTest::newRow("rounds to whole") << 2.9996 << QStringLiteral("3");
        QTest::newRow("ten keeps its zero") << 10.0 << QStringLiteral("10");
        // -0.0001 rounds to zero and prints without a minus sign.
        QTest::newRow("tiny negative is zero") << -0.0001 << QStringLiteral("0");
        QTest::newRow("negative") << -1.5 << QStringLiteral("-1.5");
    }

    void quantityText()
    {
        QFETCH(double, qty);
        QFETCH(QString, expected);
        QCOMPARE(KitchenTicketRules::quantityText(qty), expected);
        // The item form is the same text followed by two spaces, "x" and a space.
        QCOMPARE(KitchenTicketRules::itemQuantityText(qty), expected + QStringLiteral("  x "));
    }

    void rowTexts()
    {
        // The currency, a space, and the amount rounded to two decimals: 20.705 prints as 20.71.
        // An empty currency still leaves the space in front.
        QCOMPARE(KitchenTicketRules::totalText(QStringLiteral("SAR"), 20.705), QStringLiteral("SAR 20.71"));
        QCOMPARE(KitchenTicketRules::totalText(QString(), 4), QStringLiteral(" 4.00"));
    }

    // A plain ticket names its job after the invoice number, and a category ticket after the
    // category, in both cases between a fixed prefix and ".pdf".
    void jobNames_data()
    {
        QTest::addColumn<std::optional<QString>>("category");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << std::optional<QString>() << QStringLiteral("Tindrel_Kot_0000042.pdf");
        QTest::newRow("category") << std::optional<QString>(QStringLiteral("Drinks"))
                                  << QStringLiteral("Tindrel_Kot_Drinks.pdf");
        QTest::newRow("empty category") << std::optional<QString>(QString()) << QStringLiteral("Tindrel_Kot_.pdf");
        // Path separators, dots, the colon, the newline and the star are all dropped, which leaves
        // "HotCold".
        QTest::newRow("separators and dots")
            << std::optional<QString>(QStringLiteral("../Hot/Cold:\n*")) << QStringLiteral("Tindrel_Kot_HotCold.pdf");
        // The trailing dot is removed, so the name ends in a single ".pdf" extension.
        QTest::newRow("trailing dot keeps the extension")
            << std::optional<QString>(QStringLiteral("Misc.")) << QStringLiteral("Tindrel_Kot_Misc.pdf");
    }

    void jobNames()
    {
        QFETCH(std::optional<QString>, category);
        QFETCH(QString, expected);
        KitchenTicket ticket;
        ticket.invoiceNo = QStringLiteral("0000042");
        ticket.category = category;
        QCOMPARE(KitchenTicketRules::jobName(ticket), expected);
    }

    void copiesAndSetUp()
    {
        // Asking for zero copies still prints one.
        QCOMPARE(KitchenTicketRules::copiesToPrint(0), 1);
        QCOMPARE(KitchenTicketRules::copiesToPrint(3), 3);
        // A zero first argument or an empty printer name means kitchen tickets are not set up.
        QVERIFY(KitchenTicketRules::ticketsSetUp(1, QStringLiteral("Kitchen")));
        QVERIFY(!KitchenTicketRules::ticketsSetUp(0, QStringLiteral("Kitchen")));
        QVERIFY(!KitchenTicketRules::ticketsSetUp(2, QString()));
    }

    // The kitchen printer is picked by index: a matching stored name does not save an index of -1
    // or one past the end of the list.
    void kitchenPrinterIsChecked()
    {
        GlobalPrinters &printers = globalPrinters();
        printers.resetToDefaults();
        PrinterInfo kitchen;
        kitchen.name = QStringLiteral("Kitchen");
        printers.kotPrinterList = {kitchen};
        printers.kotPrinterName = QStringLiteral("Kitchen");

        printers.kotPrinterIndex = 0;
        QCOMPARE(KitchenTicketRules::kitchenPrinter(printers).value().name, QStringLiteral("Kitchen"));
        printers.kotPrinterIndex = -1;
        QVERIFY(!KitchenTicketRules::kitchenPrinter(printers).ok());
        printers.kotPrinterIndex = 1;
        QVERIFY(!KitchenTicketRules::kitchenPrinter(printers).ok());
        // Resetting the global printers again keeps this test's list from leaking into other
        // tests.
        printers.resetToDefaults();
    }
};

QTEST_GUILESS_MAIN(TestKitchenTicketRules)
#include "tst_kitchen_ticket_rules.moc"
