// A discounted sale through the screens as the application wires them: the
// checkout dialog, the stored sale, the printed receipt and its QR code all
// carry one total, read back as a reader and a scanner read them.
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/sale_checkout.h"
#include "ui/shell/my_navigator.h"

#include "support/pdf_text.h"
#include "support/ui_fixtures.h"

#include <QAbstractButton>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>

#include <memory>

namespace {

// Builds a catalogue entry with 20 in stock, a 15 % tax rate and a cost of half the price, so the
// two products differ only in barcode, name and price.
ProductsModel product(const QString &barcode, const QString &item, double price)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = item;
    p.itemQty = 20;
    p.cost = price / 2;
    p.price = price;
    p.taxRate = 15;
    return p;
}

// Reads a string from the preference store and gives an empty string when the key has no value, so
// callers can test for a write with isEmpty().
QString stored(const char *key)
{
    return SharedPreferencesHelper::getString(QString::fromLatin1(key)).value().value_or(QString());
}

// The five values of a tax QR payload, by tag.
QStringList qrValues(const QByteArray &payload)
{
    // The payload is a run of tag, length, value triples: a tag byte, then a length byte, then
    // that many bytes of text. For example, tag 1 with length 3 and "ABC" takes five bytes, so the
    // next triple starts five bytes on. The guard needs at least the tag and length bytes left,
    // and a value cut short at the end is taken as far as it goes.
    const QByteArray raw = QByteArray::fromBase64(payload);
    QStringList values;
    for (qsizetype at = 0; at + 2 <= raw.size(); at += 2 + quint8(raw.at(at + 1)))
        values << QString::fromUtf8(raw.mid(at + 2, quint8(raw.at(at + 1))));
    return values;
}

} // namespace

class TestDiscountedSale : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    // A fresh data folder for each test, opened in init() and closed in cleanup().
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;
    // Kept only so the test can reach the scan field and the checkout button of the screen handed
    // to the navigator.
    CartScreen *m_screen = nullptr;

    void scan(const QString &code)
    {
        // Types the code and then presses Return, as a scanner does into the focused scan field.
        QTest::keyClicks(m_screen->scanField(), code);
        QTest::keyClick(m_screen->scanField(), Qt::Key_Return);
    }

    void click(QWidget *root, const char *name)
    {
        // A missing button fails the test here rather than crashing on a null pointer.
        auto *button = UiFixtures::child<QAbstractButton>(root, name);
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A QSKIP in initTestCase skips every test in the class, because the receipt can only be
        // read back through these external tools.
        for (const char *tool : {"pdftotext", "pdftoppm", "zbarimg"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils and zbar-tools are needed (scripts/install-deps.sh)");
        }
        UiFixtures::resetSeams();
        // Print jobs go to the fake service, which keeps each job's PDF bytes in jobs instead of
        // printing. The pointer is to a member, and cleanupTestCase resets the seams before that
        // member is destroyed.
        Seams::current().print.printing = &m_printing;
    }

    void cleanupTestCase() { UiFixtures::resetSeams(); }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        // Assigning into the same object clears the jobs of the previous test, and the seam set in
        // initTestCase still points at it.
        m_printing = FakePrintingService();
        m_printing.printers = {FakePrintingService::printer(QStringLiteral("Receipt80"))};

        // TEA at 1.00 and CAKE at 3.75. The same catalogue is written to the store and to the
        // in-memory data, so the two agree when the sale is stored.
        const QList<ProductsModel> catalogue = {product(QStringLiteral("111"), QStringLiteral("TEA"), 1.00),
                                                product(QStringLiteral("222"), QStringLiteral("CAKE"), 3.75)};
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(catalogue)).ok());
        // The invoice counter is set in the store and in the business data alike.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("41")).ok());
        AppData &data = appData();
        data.catalogue.products = toProductRefs(catalogue);
        data.catalogue.filteredProducts = data.catalogue.products;
        data.catalogue.drawerProducts = data.catalogue.products;
        data.business.invoiceNumber = QStringLiteral("41");
        data.business.businessName = QStringLiteral("Harbour Grocer");
        data.business.businessTaxNumber = QStringLiteral("300000000000003");
        data.business.countryCode = QStringLiteral("966");
        data.business.currency = QStringLiteral("SAR");
        data.business.taxInclusivePrice = true;
        // With smart checkout off, the payment dialog needs its continue button and leads on to
        // the checkout dialog, where the discount is typed.
        data.business.smartCheckout = false;
        // Auto-print with one copy is why exactly one print job is awaited after checkout.
        data.business.autoPrint = true;
        data.business.receiptPrintCopies = 1;
        GlobalPrinters &printers = globalPrinters();
        printers.printerList = m_printing.printers;
        printers.receiptPrinterName = QStringLiteral("Receipt80");
        printers.receiptPrinterIndex = 0;
        printers.is80mmPrinter = true;

        QVERIFY(UiFixtures::showMainWindow(m_window, QSize(1280, 800)));
        m_screen = new CartScreen;
        // The screen's CHECKOUT is wired the way the application wires it before the screen is
        // shown.
        connectCheckout(m_screen);
        MyNavigator::replaceAll(m_screen);
        MyNavigator::finishAnimations();
    }

    void cleanup()
    {
        // Toasts and modal dialogs are closed before the window goes, and the shared data and
        // printer settings are reset, so the next test starts from init() alone.
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        m_data.close();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
    }

    // One item at 1.00 and two at 3.75, tax 15 % included, and a discount
    // rate of 5: 0.425 off shows as 0.43, and 8.50 - 0.43 is the 8.07 that
    // the dialog, the stored sale, the receipt and its QR code all say.
    void aDiscountRateOfFiveOnEightFiftyIsEightOhSevenEverywhere()
    {
        scan(QStringLiteral("111"));
        scan(QStringLiteral("222"));
        scan(QStringLiteral("222"));
        // This polls, because the cart may count the scans after the key events have returned. The
        // three units are one TEA and two CAKE.
        QTRY_COMPARE(appData().sale.globalSalesQuantity, 3.0);

        QTest::mouseClick(m_screen->checkoutButton(), Qt::LeftButton);
        QTRY_VERIFY(UiFixtures::modal<PaymentMethodDialog>());
        QWidget *payment = QApplication::activeModalWidget();
        // The first payment chip. In the other checkout test this chip is stored as CASH.
        click(payment, "paymentChip0");
        click(payment, "paymentContinueButton");
        QTRY_VERIFY(UiFixtures::modal<CheckoutDialog>());
        QWidget *checkout = QApplication::activeModalWidget();
        auto *rate = UiFixtures::child<QLineEdit>(checkout, "discountRateField");
        auto *amount = UiFixtures::child<QLineEdit>(checkout, "discountAmountField");
        auto *total = UiFixtures::child<QLineEdit>(checkout, "totalField");
        auto *paid = UiFixtures::child<QLineEdit>(checkout, "paidField");
        QCOMPARE(total->text(), QStringLiteral("8.50"));
        // The click gives the rate field focus before the rate is typed.
        QTest::mouseClick(rate, Qt::LeftButton);
        QTest::keyClicks(rate, QStringLiteral("5"));
        // The amount, total and paid fields are compared at once, without polling, so they must
        // update while the rate is typed.
        QCOMPARE(amount->text(), QStringLiteral("0.43"));
        QCOMPARE(total->text(), QStringLiteral("8.07"));
        QCOMPARE(paid->text(), QStringLiteral("8.07"));
        click(checkout, "checkoutSaleButton");

        // The stored sale: the bill amount, and a rate that gives the 0.43 back.
        QTRY_VERIFY(!stored("sales").isEmpty());
        const QList<SalesModel> sales = SalesModel::listFromText(stored("sales")).value();
        // The two scans of CAKE share one line, so the three units give two sale lines.
        QCOMPARE(sales.size(), 2);
        double discount = 0.0;
        for (const SalesModel &line : sales) {
            QCOMPARE(line.billAmount, 8.07);
            // If both lines keep a rate of 5, the sum is 1.00 × 5 / 100 × 1 + 3.75 × 5 / 100 × 2 =
            // 0.05 + 0.375 = 0.425, which formats as 0.43.
            discount += line.price * line.discountRate / 100 * line.itemQty;
        }
        QCOMPARE(QString::number(discount, 'f', 2), QStringLiteral("0.43"));

        // The receipt, printed at once, as a reader sees it.
        QTRY_COMPARE_WITH_TIMEOUT(m_printing.jobs.size(), 1, 5000);
        const QString pdfPath = m_data.filePath(QStringLiteral("receipt.pdf"));
        QFile pdf(pdfPath);
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        // write() returns the number of bytes written, so equality means the whole PDF is on disk
        // for the tools to read.
        QCOMPARE(pdf.write(m_printing.jobs.first().pdf), m_printing.jobs.first().pdf.size());
        pdf.close();
        const PdfText::Tool text =
            PdfText::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                       QStringLiteral("UTF-8"), pdfPath, QStringLiteral("-")});
        QVERIFY(text.ok);
        const QString page = PdfText::readable(QString::fromUtf8(text.out));
        // The VAT row is 8.07 × 15 / 115 ≈ 1.0526, which shows as 1.05.
        for (const char *row : {"8.50 SUBTOTAL", "0.43 DISCOUNT", "8.07 NET", "1.05 VAT (15)"})
            QVERIFY2(page.contains(QLatin1String(row)),
                     qPrintable(QLatin1String(row) + QStringLiteral(" in:\n") + page));
        const qsizetype totalLabel = page.indexOf(QStringLiteral("TOTAL INCL. VAT"));
        QVERIFY(totalLabel > 0);
        // Goes back from the label to the start of its line, or to 0 if no newline comes before
        // it, and takes 60 characters of that row, where the amount must appear.
        const QString totalRow = page.mid(page.lastIndexOf(QLatin1Char('\n'), totalLabel) + 1, 60);
        QVERIFY2(totalRow.contains(QStringLiteral("8.07")), qPrintable(page));
        // 8.08 is what 8.50 − 0.425 = 8.075 rounds to, so it must appear nowhere on the page.
        QVERIFY2(!page.contains(QStringLiteral("8.08")), qPrintable(page));

        // Its QR code, as a scanner reads it: the total with VAT and the VAT.
        const QString picture = m_data.filePath(QStringLiteral("receipt"));
        // pdftoppm renders the page at 200 dpi, and -singlefile writes one image named picture
        // plus ".png".
        QVERIFY(PdfText::run(QStringLiteral("pdftoppm"),
                             {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                              QStringLiteral("-singlefile"), pdfPath, picture})
                    .ok);
        // With -q and --raw, zbarimg prints only the decoded data, with a trailing newline that
        // trimmed() removes.
        const PdfText::Tool scanned =
            PdfText::run(QStringLiteral("zbarimg"),
                         {QStringLiteral("-q"), QStringLiteral("--raw"), picture + QStringLiteral(".png")});
        QVERIFY(scanned.ok);
        const QStringList qr = qrValues(scanned.out.trimmed());
        // The first value is the business name and the last two are the total with VAT and the
        // VAT, matching the receipt rows above.
        QCOMPARE(qr.size(), 5);
        QCOMPARE(qr.at(0), QStringLiteral("Harbour Grocer"));
        QCOMPARE(qr.at(3), QStringLiteral("8.07"));
        QCOMPARE(qr.at(4), QStringLiteral("1.05"));
    }
};

QTEST_MAIN(TestDiscountedSale)
#include "tst_discounted_sale.moc"
