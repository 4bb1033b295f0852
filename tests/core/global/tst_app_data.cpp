/*
 * Unit tests for the shared application data object, the shared printer state, the currency lookup
 * by dialling code, the input validation patterns and printer lookup by name. Two tests change the
 * single appData() and globalPrinters() instances and then reset them, so later tests start from
 * the defaults again. Each data-driven test has a _data function that builds named rows and a body
 * that fetches one row per run.
 */
#include "core/global/global_currency.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// Both the startup test and the reset test use this one list of expected defaults, so they check
// exactly the same values across the business, session, sale, catalogue, lists and purchase areas.
void verifyAppDataDefaults(const AppData &d)
{
    QCOMPARE(d.business.footerText1, QStringLiteral("WE VALUE YOUR BUSINESS, AGAIN!"));
    QCOMPARE(d.business.footerText2, QStringLiteral("Powered by Kestrune - www.kestrune.com"));
    QCOMPARE(d.business.receiptPrintCopies, qint64(1));
    QCOMPARE(d.business.kotPrintCopies, qint64(0));
    QCOMPARE(d.business.tokenNumber, qint64(0));
    QVERIFY(d.business.smartCheckout);
    QVERIFY(d.business.autoPrint);
    QVERIFY(!d.business.taxInclusivePrice);
    QVERIFY(!d.business.categorisedKotPrinting);
    QVERIFY(!d.session.firstRun);
    QCOMPARE(d.session.currentUserRole, QStringLiteral("Admin"));
    QCOMPARE(d.session.currentUserPassword, QString());
    QCOMPARE(d.sale.paymentMethodIndex, -1);
    QCOMPARE(d.business.countryCode, QString());
    QCOMPARE(d.business.currency, QString());
    QCOMPARE(d.business.invoiceNumber, QString());
    QCOMPARE(d.business.marginLeft, 0.0);
    QCOMPARE(d.sale.globalSalesAmountWithTax, 0.0);
    QVERIFY(d.sale.cartList.isEmpty());
    QVERIFY(d.sale.heldSales.isEmpty());
    QVERIFY(d.catalogue.products.isEmpty());
    QVERIFY(d.lists.sales.isEmpty());
    QVERIFY(d.purchase.purchaseCartList.isEmpty());
    QCOMPARE(d.sale.customerFieldController.text(), QString());
    QCOMPARE(d.purchase.supplierFieldController.text(), QString());
}

// What a field filtered by the pattern keeps: the whole text or nothing.
bool wholeTextMatches(const QString &pattern, const QString &text)
{
    // An invalid pattern counts as rejecting every text.
    const QRegularExpression re(pattern);
    if (!re.isValid())
        return false;
    const QRegularExpressionMatch m = re.match(text);
    // A plain hasMatch would accept a partial match. Requiring the match to start at 0 and span
    // the whole text works like anchoring: a match of "12" inside "123" has length 2, not 3, so it
    // fails. Empty text passes only if the pattern can match an empty string.
    return m.hasMatch() && m.capturedStart() == 0 && m.capturedLength() == text.size();
}

// Only the name and availability are set; every other field keeps the PrinterInfo default.
PrinterInfo printer(const QString &name)
{
    PrinterInfo p;
    p.name = name;
    p.isAvailable = true;
    return p;
}

} // namespace

// Qt Test runs private slots in declaration order, so startsWithDefaults sees appData() before any
// other test changes it.
class TestAppData : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void startsWithDefaults();
    void resetRestoresDefaults();
    void printerStateDefaults();
    void currencyByDiallingCode_data();
    void currencyByDiallingCode();
    void inputPatterns_data();
    void inputPatterns();
    void printersMatchByNameIgnoringCase();
};

void TestAppData::startsWithDefaults()
{
    verifyAppDataDefaults(appData());
    QVERIFY(appData().bottomBarKey.isNull());
    // Two calls give the same address, so appData() hands back one shared instance.
    QCOMPARE(&appData(), &appData());
}

void TestAppData::resetRestoresDefaults()
{
    // Each area gets a value that differs from its default, so a reset that skips any of them is
    // caught.
    AppData &d = appData();
    QObject homeBar;
    d.bottomBarKey = &homeBar;
    d.business.footerText1 = QStringLiteral("THANK YOU");
    d.business.receiptPrintCopies = 3;
    d.business.smartCheckout = false;
    d.session.currentUserRole = QStringLiteral("User");
    d.sale.paymentMethodIndex = 2;
    d.business.tokenNumber = 9;
    d.sale.cartList.append(CartListModel());
    d.catalogue.products.append(std::make_shared<ProductsModel>());
    d.lists.sales.append(SalesModel());
    d.sale.customerFieldController.setText(QStringLiteral("Nou"));
    // The address is kept to show that the reset clears the controller in place rather than
    // replacing it.
    TextController *const customerField = &d.sale.customerFieldController;
    // The spy is made after setText, so it counts only the emission caused by the reset.
    QSignalSpy cleared(customerField, &TextController::textChanged);
    QList<std::shared_ptr<QSignalSpy>> told;
    // There is one spy per area. Each is held by shared_ptr because QSignalSpy is a QObject and
    // cannot be copied into the list.
    for (AppDataArea *area : d.areas())
        told.append(std::make_shared<QSignalSpy>(area, &AppDataArea::changed));

    d.resetToDefaults();

    verifyAppDataDefaults(d);
    // Every screen hears of the reset, whatever area it shows.
    QCOMPARE(told.size(), 6);
    for (const auto &spy : told)
        QCOMPARE(spy->count(), 1);
    // Screens that hold the controller keep a live object and hear the change.
    QCOMPARE(&d.sale.customerFieldController, customerField);
    QCOMPARE(cleared.count(), 1);
    // first() is the argument list of the first emission, and its first argument is the new text,
    // which must be empty.
    QCOMPARE(cleared.first().first().toString(), QString());
    // The tab bar handle belongs to the home screen, not to the data.
    QCOMPARE(d.bottomBarKey.data(), &homeBar);
    // homeBar is a local that dies when this function returns, so the handle is cleared to leave
    // no pointer to it in the shared data.
    d.bottomBarKey = nullptr;
}

void TestAppData::printerStateDefaults()
{
    GlobalPrinters &p = globalPrinters();
    QCOMPARE(p.receiptPrinterIndex, -1);
    QCOMPARE(p.kotPrinterIndex, -1);
    QCOMPARE(p.kotPrinterName, QString());
    QCOMPARE(p.receiptPrinterName, QString());
    QVERIFY(!p.is80mmPrinter);
    QVERIFY(p.printerList.isEmpty());

    // The list, the receipt index and the width flag are changed so the reset has state to undo.
    p.printerList = {printer(QStringLiteral("Kitchen"))};
    p.receiptPrinterIndex = 0;
    p.is80mmPrinter = true;
    p.resetToDefaults();
    QCOMPARE(p.receiptPrinterIndex, -1);
    QVERIFY(!p.is80mmPrinter);
    QVERIFY(p.printerList.isEmpty());
}

void TestAppData::currencyByDiallingCode_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("currency");
    QTest::newRow("India") << "91"
                           << "Rs";
    QTest::newRow("Emirates") << "971"
                              << "AED";
    QTest::newRow("Saudi Arabia") << "966"
                                  << "SAR";
    QTest::newRow("Qatar") << "974"
                           << "QAR";
    QTest::newRow("Oman") << "968"
                          << "OMR";
    QTest::newRow("Kuwait") << "965"
                            << "KWD";
    QTest::newRow("Bahrain") << "973"
                             << "BHD";
    // The last rows show the code is compared exactly as given. A leading blank, zero or plus is
    // not stripped, and empty or unlisted codes give an empty string.
    QTest::newRow("with a blank") << " 966"
                                  << "";
    QTest::newRow("with a leading zero") << "0966"
                                         << "";
    QTest::newRow("with a plus") << "+966"
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("unknown") << "44"
                             << "";
}

void TestAppData::currencyByDiallingCode()
{
    QFETCH(QString, code);
    QFETCH(QString, currency);
    QCOMPARE(globalCurrencyCodeEnglish(code), currency);
}

void TestAppData::inputPatterns_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");

    // Money rows allow up to nine whole digits and two decimals. A trailing point is kept while
    // typing. A leading zero may only be followed by a point. A sign, a comma or a missing whole
    // part is rejected, and empty text is kept so the field can be cleared.
    const QString money = AppData::amountPattern;
    QTest::newRow("money: empty") << money << "" << true;
    QTest::newRow("money: two decimals") << money << "12.34" << true;
    QTest::newRow("money: third decimal") << money << "12.345" << false;
    QTest::newRow("money: point just typed") << money << "12." << true;
    QTest::newRow("money: nine whole digits") << money << "123456789.99" << true;
    QTest::newRow("money: ten whole digits") << money << "1234567890" << false;
    QTest::newRow("money: digit after leading zero") << money << "05" << false;
    QTest::newRow("money: zero point five") << money << "0.5" << true;
    QTest::newRow("money: no whole part") << money << ".5" << false;
    QTest::newRow("money: negative") << money << "-1" << false;
    QTest::newRow("money: comma") << money << "1,5" << false;

    // This pattern differs from money by allowing four decimals instead of two.
    const QString money4 = AppData::amountPattern4;
    QTest::newRow("discount: four decimals") << money4 << "0.1234" << true;
    QTest::newRow("discount: five decimals") << money4 << "0.12345" << false;

    // Rate rows allow at most five whole digits and two decimals.
    const QString rate = AppData::shortAmountPattern;
    QTest::newRow("rate: five whole digits") << rate << "12345.25" << true;
    QTest::newRow("rate: six whole digits") << rate << "123456" << false;
    QTest::newRow("rate: three decimals") << rate << "15.255" << false;

    // Quantity rows allow five whole digits and three decimals, with the same leading-zero rule as
    // money.
    const QString qty = AppData::quantityPattern;
    QTest::newRow("quantity: three decimals") << qty << "0.125" << true;
    QTest::newRow("quantity: five and three") << qty << "12345.125" << true;
    QTest::newRow("quantity: six whole digits") << qty << "123456" << false;
    QTest::newRow("quantity: four decimals") << qty << "1.1234" << false;
    QTest::newRow("quantity: digit after leading zero") << qty << "05" << false;
    QTest::newRow("quantity: zero point five") << qty << "0.5" << true;

    // Unlike the amount patterns, this one rejects empty text.
    const QString twoDigits = AppData::twoDigitPattern;
    QTest::newRow("two digits: one") << twoDigits << "7" << true;
    QTest::newRow("two digits: two") << twoDigits << "42" << true;
    QTest::newRow("two digits: three") << twoDigits << "123" << false;
    QTest::newRow("two digits: empty") << twoDigits << "" << false;
    QTest::newRow("two digits: letter") << twoDigits << "4a" << false;

    // The pattern is tested on single characters, keeping only ASCII letters, digits and
    // underscore.
    const QString userChar = AppData::usernameCharPattern;
    QTest::newRow("username: letter") << userChar << "a" << true;
    QTest::newRow("username: capital") << userChar << "Z" << true;
    QTest::newRow("username: digit") << userChar << "5" << true;
    QTest::newRow("username: underscore") << userChar << "_" << true;
    QTest::newRow("username: hyphen") << userChar << "-" << false;
    QTest::newRow("username: blank") << userChar << " " << false;
    QTest::newRow("username: accented") << userChar << QStringLiteral("\u00e9") << false;
}

void TestAppData::inputPatterns()
{
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QFETCH(bool, kept);
    QCOMPARE(wholeTextMatches(pattern, text), kept);
}

void TestAppData::printersMatchByNameIgnoringCase()
{
    // The last two names differ only in case, which tests which index wins when both match.
    const QList<PrinterInfo> printers = {
        printer(QStringLiteral("Office A4")),
        printer(QStringLiteral("POS-80 Receipt")),
        printer(QStringLiteral("pos-80 receipt")),
    };
    // Both index 1 and index 2 match ignoring case, and the result is 1, so the lookup returns the
    // first match.
    QCOMPARE(findPrinterByName(printers, QStringLiteral("POS-80 RECEIPT")), 1);
    QCOMPARE(findPrinterByName(printers, QStringLiteral("office a4")), 0);
    // Neither a prefix nor a name with a leading blank matches, so the whole name must be equal,
    // with no trimming.
    QCOMPARE(findPrinterByName(printers, QStringLiteral("Office")), -1);
    QCOMPARE(findPrinterByName(printers, QStringLiteral(" Office A4")), -1);
    // An empty name or an empty list gives -1, the same value as no match.
    QCOMPARE(findPrinterByName(printers, QString()), -1);
    QCOMPARE(findPrinterByName({}, QStringLiteral("Office A4")), -1);
}

// This makes a QCoreApplication with no GUI, which is enough for the QObject signals and spies
// used here.
QTEST_GUILESS_MAIN(TestAppData)
#include "tst_app_data.moc"
