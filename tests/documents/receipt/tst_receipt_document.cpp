/*
 * Exercises the receipt builder end to end: each test builds a receipt from fixture item lines and
 * a shop context, writes the PDF into one shared temporary directory, and inspects it with
 * external tools as a reader or scanner would. Text is read back through pdftotext, page facts
 * through pdfinfo, and the QR symbol is rasterised with pdftoppm and decoded with zbarimg, then
 * compared with the payload the library computes. initTestCase runs first and skips the whole case
 * when a tool is absent, since most later tests depend on those tools; screenshots are produced
 * only on request.
 */
#include "core/sales/tax_qr.h"
#include "documents/receipt/receipt_document.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Builds one tax-inclusive item line; every line it makes carries the same invoice number, date,
// biller, payment method and token, so a multi-line fixture reads as one sale.
ReceiptPrintModel line(const QString &item, double price, double qty, double taxRate)
{
    ReceiptPrintModel l;
    l.item = item;
    l.price = price;
    l.itemQty = qty;
    l.taxRate = taxRate;
    l.taxInclusive = QStringLiteral("true");
    l.invoiceNo = QStringLiteral("0000042");
    l.salesDate = QStringLiteral("2024-01-02 03:04:05");
    l.billerName = QStringLiteral("Mona");
    l.paymentMethod = QStringLiteral("CASH");
    l.salesTokenNumber = 7;
    return l;
}

// Three lines giving known totals: count 2+3+1 = 6, subtotal 230+30+23 = 283, a 10% discount on
// the first line of 23, net 260. The tests change customer, biller and token on lines[0] only, so
// the build is expected to take those header fields from the first line.
QList<ReceiptPrintModel> fixtureLines()
{
    QList<ReceiptPrintModel> lines{line(QStringLiteral("Green Tea"), 115, 2, 15),
                                   line(QStringLiteral("Date Cake"), 10, 3, 0),
                                   line(QStringLiteral("قهوة عربية"), 23, 1, 15)};
    lines[0].discountRate = 10;
    lines[0].customerName = QStringLiteral("Layla Stores");
    lines[0].contact = QStringLiteral("0500000001");
    return lines;
}

// tokenNumber 1 switches token printing on; the "tokens off" row of optionalRows sets it to 0 to
// switch it off.
ReceiptContext fixtureContext()
{
    ReceiptContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessType = QStringLiteral("Grocery");
    c.businessAddress = QStringLiteral("12  Quay  Street");
    c.contactNumber = QStringLiteral("0111222333");
    c.businessEmail = QStringLiteral("shop@example.com");
    c.businessWebsite = QStringLiteral("example.com");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.businessCrNumber = QStringLiteral("1010101010");
    c.countryCode = QStringLiteral("966");
    c.currency = QStringLiteral("SAR");
    c.footerText1 = QStringLiteral("THANK YOU");
    c.footerText2 = QStringLiteral("SEE YOU SOON");
    c.tokenNumber = 1;
    c.page = ReceiptPageSettings::forPrint(0, 0, 0, 0);
    return c;
}

using PdfText::containsArabic;
using PdfText::readable;
using PdfText::run;
using PdfText::Tool;

} // namespace

// Each slot is one QTest case; writePdf and pdfText are shared helpers, and m_dir holds every file
// a test writes, removed when the object is destroyed.
class TestReceiptDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void pageAsAReaderSeesIt();
    void qrDecodesToPayload();
    void optionalRows_data();
    void optionalRows();
    void thirdPartySeller();
    void theQrSellerIsTheNameOnOneLine_data();
    void theQrSellerIsTheNameOnOneLine();
    void failures();
    void narrowPrintableWidthKeepsCellsOnPage();
    void screenshots();

private:
    QString writePdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &c, const QString &name);
    QString pdfText(const QString &path);
    // Reused file names such as qr.pdf are overwritten on each pass, so a test only ever reads the
    // file it just wrote.
    QTemporaryDir m_dir;
};

void TestReceiptDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A QSKIP inside initTestCase skips every test in the class rather than letting each one fail
    // on a missing executable.
    for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm", "zbarimg"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils and zbar-tools are needed (scripts/install-deps.sh)");
    }
}

// Returns an empty path if the build fails or the write is short, which callers check with QVERIFY
// before reading the file.
QString TestReceiptDocument::writePdf(const QList<ReceiptPrintModel> &lines, const ReceiptContext &c,
                                      const QString &name)
{
    const Result<QByteArray> pdf = buildReceiptPdf(lines, c);
    if (!pdf.ok())
        return QString();
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return QString();
    return path;
}

QString TestReceiptDocument::pdfText(const QString &path)
{
    // -layout keeps columns side by side, so an item row reads as one line such as "230.00 2.000
    // 115.00 1"; "-" sends the text to standard output instead of a file.
    const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                     QStringLiteral("UTF-8"), path, QStringLiteral("-")});
    return t.ok ? readable(QString::fromUtf8(t.out)) : QString();
}

void TestReceiptDocument::pageAsAReaderSeesIt()
{
    const QString path = writePdf(fixtureLines(), fixtureContext(), QStringLiteral("receipt.pdf"));
    QVERIFY(!path.isEmpty());

    const Tool info = run(QStringLiteral("pdfinfo"), {path});
    QVERIFY(info.ok);
    const QString infoText = QString::fromUtf8(info.out);
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))), qPrintable(infoText));
    // 226.77 points is 80 mm (80 × 72 / 25.4), so the width is fixed while the height may be any
    // value, growing with content.
    QVERIFY2(infoText.contains(QRegularExpression(QStringLiteral("Page size:\\s+226\\.77 x \\d+(\\.\\d+)? pts"))),
             qPrintable(infoText));

    const QString text = pdfText(path);
    QVERIFY(!text.isEmpty());
    const QStringList expected{
        // seller block; the doubled spaces of the address are made single
        QStringLiteral("Harbour Grocer"), QStringLiteral("Grocery"), QStringLiteral("12 Quay Street"),
        QStringLiteral("0111222333"), QStringLiteral("shop@example.com"), QStringLiteral("VAT: "),
        QStringLiteral("300000000000003"), QStringLiteral("CR No: "), QStringLiteral("1010101010"),
        // bill-to
        QStringLiteral("BILL TO: "), QStringLiteral("Layla Stores"), QStringLiteral("0500000001"),
        // title and details
        QStringLiteral("SIMPLIFIED TAX INVOICE"), QStringLiteral("Date: 2024-01-02 03:04:05"),
        QStringLiteral("Biller: Mona"), QStringLiteral("Invoice No: 0000042"), QStringLiteral("Payment Method: CASH"),
        QStringLiteral("AMT"), QStringLiteral("QTY"), QStringLiteral("PRICE"), QStringLiteral("ITEM"),
        // item rows: amount, quantity, price, number
        QStringLiteral("Green Tea"), QStringLiteral("230.00 2.000 115.00 1"), QStringLiteral("Date Cake"),
        QStringLiteral("30.00 3.000 10.00 2"), QStringLiteral("23.00 1.000 23.00 3"),
        // totals: count 6, subtotal 283, discount 23, net 260, vat 27 + 3
        QStringLiteral("6.00"), QStringLiteral("COUNT"), QStringLiteral("283.00"), QStringLiteral("SUBTOTAL"),
        QStringLiteral("23.00"), QStringLiteral("DISCOUNT"), QStringLiteral("260.00"), QStringLiteral("NET"),
        QStringLiteral("30.00"), QStringLiteral("VAT (15)"), QStringLiteral("TOTAL INCL. VAT"),
        QStringLiteral("TOKEN# 7"), QStringLiteral("THANK YOU"), QStringLiteral("SEE YOU SOON")};
    for (const QString &e : expected)
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing from:\n") + text));

    // Arabic is checked through containsArabic rather than contains, because the text pdftotext
    // extracts for right-to-left runs is not compared as plain substrings here.
    for (const QString &arabic :
         {QStringLiteral("فاتورة ضريبية مبسطة"), QStringLiteral("رقم الفاتورة"), QStringLiteral("عدد العناصر"),
          QStringLiteral("قيمة الضريبة"), QStringLiteral("قهوة عربية"), QStringLiteral("منتج")})
        QVERIFY2(containsArabic(text, arabic), qPrintable(arabic + QStringLiteral(" missing from:\n") + text));

    // Reading order: seller, title, items, totals, token.
    const qsizetype seller = text.indexOf(QStringLiteral("Harbour Grocer"));
    // indexOf returns −1 for a missing label, but every label here was already required by the
    // loop above, so the comparisons test order only.
    const qsizetype title = text.indexOf(QStringLiteral("SIMPLIFIED TAX INVOICE"));
    const qsizetype firstItem = text.indexOf(QStringLiteral("Green Tea"));
    const qsizetype totals = text.indexOf(QStringLiteral("SUBTOTAL"));
    const qsizetype token = text.indexOf(QStringLiteral("TOKEN# 7"));
    QVERIFY(seller < title && title < firstItem && firstItem < totals && totals < token);
}

void TestReceiptDocument::qrDecodesToPayload()
{
    const QList<ReceiptPrintModel> lines = fixtureLines();
    ReceiptContext c = fixtureContext();
    // The expected payload uses the fixture's net 260.00 and VAT 30.00 as the total and tax
    // fields, formatted to two decimals.
    const Result<QByteArray> payload = receiptQrPayload(lines, c);
    QVERIFY(payload.ok());
    QCOMPARE(*payload, taxQrPayload(c.businessName, c.businessTaxNumber, QStringLiteral("2024-01-02 03:04:05"),
                                    QStringLiteral("260.00"), QStringLiteral("30.00")));

    // Only the exact string "966" yields a scannable symbol; a trailing space or leading zeros
    // count as a different code and no QR is drawn.
    for (const QString &code :
         {QStringLiteral("966"), QStringLiteral("971"), QStringLiteral("966 "), QStringLiteral("00966")}) {
        c.countryCode = code;
        const QString path = writePdf(lines, c, QStringLiteral("qr.pdf"));
        QVERIFY(!path.isEmpty());
        const QString prefix = m_dir.filePath(QStringLiteral("qr"));
        // Renders page 1 only, at 200 dpi, and -singlefile writes prefix.png without a page-number
        // suffix, which is the name zbarimg is given next.
        QVERIFY(run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                                 QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                 QStringLiteral("1"), QStringLiteral("-singlefile"), path, prefix})
                    .ok);
        // --raw prints just the decoded data without the symbology prefix, and trimmed() drops the
        // trailing newline before the byte comparison.
        const Tool scan = run(QStringLiteral("zbarimg"),
                              {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")});
        if (code == QLatin1String("966")) {
            QVERIFY(scan.ok);
            QCOMPARE(scan.out.trimmed(), *payload);
        } else {
            // With no symbol found, zbarimg's output is empty, so the scan result is not checked
            // for success here.
            QVERIFY2(scan.out.trimmed().isEmpty(), qPrintable(code)); // zbarimg finds no symbol
        }
    }
}

// Each row names a change applied by optionalRows, strings that must appear after it, and strings
// that must not.
void TestReceiptDocument::optionalRows_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("no customer") << "noCustomer" << QStringList{QStringLiteral("SIMPLIFIED TAX INVOICE")}
                                 << QStringList{QStringLiteral("BILL TO")};
    QTest::newRow("no business VAT or CR number") << "noNumbers" << QStringList{QStringLiteral("Harbour Grocer")}
                                                  << QStringList{QStringLiteral("VAT: "), QStringLiteral("CR No")};
    QTest::newRow("no biller") << "noBiller" << QStringList{QStringLiteral("Invoice No: 0000042")}
                               << QStringList{QStringLiteral("Biller")};
    QTest::newRow("no discount, no tax") << "plain"
                                         << QStringList{QStringLiteral("COUNT"), QStringLiteral("SUBTOTAL"),
                                                        QStringLiteral("NET")}
                                         << QStringList{QStringLiteral("DISCOUNT"), QStringLiteral("VAT (")};
    QTest::newRow("tokens off") << "tokensOff" << QStringList{QStringLiteral("THANK YOU")}
                                << QStringList{QStringLiteral("TOKEN#")};
    QTest::newRow("tokens on, sale without token")
        << "tokenZero" << QStringList{QStringLiteral("TOKEN# 0")} << QStringList{};
    // The trailing newlines anchor the row number at a line end, so " 1\n" does not match inside "
    // 10\n", and the absent " 11\n" shows no extra row was numbered.
    QTest::newRow("ten lines numbered in order") << "tenLines"
                                                 << QStringList{QStringLiteral("Item 1\n"), QStringLiteral(" 1\n"),
                                                                QStringLiteral("Item 10"), QStringLiteral(" 10\n")}
                                                 << QStringList{QStringLiteral(" 11\n")};
}

// Unknown change names fall through with the fixture untouched.
void TestReceiptDocument::optionalRows()
{
    QFETCH(QString, change);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    QList<ReceiptPrintModel> lines = fixtureLines();
    ReceiptContext c = fixtureContext();
    if (change == QLatin1String("noCustomer")) {
        lines[0].customerName.clear();
        lines[0].contact.clear();
    } else if (change == QLatin1String("noNumbers")) {
        c.businessTaxNumber.clear();
        c.businessCrNumber.clear();
    } else if (change == QLatin1String("noBiller")) {
        lines[0].billerName.clear();
    } else if (change == QLatin1String("plain")) {
        for (ReceiptPrintModel &l : lines) {
            l.discountRate = 0;
            l.taxRate = 0;
        }
    } else if (change == QLatin1String("tokensOff")) {
        c.tokenNumber = 0;
    } else if (change == QLatin1String("tokenZero")) {
        // The context still has tokens on, so a sale whose own token is 0 must print "TOKEN# 0"
        // rather than drop the row.
        lines[0].salesTokenNumber = 0;
    } else if (change == QLatin1String("tenLines")) {
        lines.clear();
        for (int i = 1; i <= 10; ++i)
            lines.append(line(QStringLiteral("Item %1").arg(i), i, 1, 0));
    }
    const QString path = writePdf(lines, c, QStringLiteral("optional.pdf"));
    QVERIFY(!path.isEmpty());
    const QString text = pdfText(path);
    for (const QString &p : present)
        QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing from:\n") + text));
    for (const QString &a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" found in:\n") + text));
    if (change == QLatin1String("tenLines"))
        QVERIFY(text.indexOf(QStringLiteral("Item 2\n")) < text.indexOf(QStringLiteral("Item 10")));
}

// With thirdPartyInvoice set on the first line, the customer's name, address and tax number
// replace the seller block and the bill-to block disappears, while the business CR number is still
// printed.
void TestReceiptDocument::thirdPartySeller()
{
    QList<ReceiptPrintModel> lines = fixtureLines();
    lines[0].thirdPartyInvoice = true;
    lines[0].customerAddress = QStringLiteral("5  Palm  Road");
    lines[0].customerTaxNo = QStringLiteral("399999999900003");
    const ReceiptContext c = fixtureContext();
    const QString text = pdfText(writePdf(lines, c, QStringLiteral("third.pdf")));
    for (const QString &e :
         {QStringLiteral("Layla Stores"), QStringLiteral("5 Palm Road"), QStringLiteral("399999999900003"),
          QStringLiteral("CR No: "), QStringLiteral("1010101010")})
        QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" missing from:\n") + text));
    for (const QString &a :
         {QStringLiteral("Harbour Grocer"), QStringLiteral("BILL TO"), QStringLiteral("300000000000003")})
        QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" found in:\n") + text));

    // The QR names the customer as the seller too.
    const Result<QByteArray> payload = receiptQrPayload(lines, c);
    QVERIFY(payload.ok());
    // The payload is base64; after decoding, it must begin with the customer's name and tax number
    // in place of the business's.
    const QByteArray raw = QByteArray::fromBase64(*payload);
    QVERIFY(raw.startsWith(QByteArray("\x01\x0cLayla Stores\x02\x0f"
                                      "399999999900003")));
}

void TestReceiptDocument::theQrSellerIsTheNameOnOneLine_data()
{
    QTest::addColumn<bool>("thirdParty");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("printed");
    // The stored names mix bare line feeds, carriage-return pairs, blank lines and spaces around
    // breaks; each case expects one space between words and none at either end.
    QTest::newRow("the business, breaks inside and at either end")
        << false << QStringLiteral("\nHarbour \n\n Grocer\r\n") << QStringLiteral("Harbour Grocer");
    QTest::newRow("a third party, a carriage return and a line feed")
        << true << QStringLiteral("Layla\r\n\r\nStores") << QStringLiteral("Layla Stores");
}

// The symbol a reader scans names the seller on one line, as the receipt's
// heading prints the business: a stored break is no part of the name.
void TestReceiptDocument::theQrSellerIsTheNameOnOneLine()
{
    QFETCH(bool, thirdParty);
    QFETCH(QString, stored);
    QFETCH(QString, printed);
    QList<ReceiptPrintModel> lines = fixtureLines();
    ReceiptContext c = fixtureContext();
    lines[0].thirdPartyInvoice = thirdParty;
    lines[0].customerTaxNo = QStringLiteral("399999999900003");
    (thirdParty ? lines[0].customerName : c.businessName) = stored;
    const QString path = writePdf(lines, c, QStringLiteral("seller.pdf"));
    QVERIFY(!path.isEmpty());
    const QString prefix = m_dir.filePath(QStringLiteral("seller"));
    QVERIFY(run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), path, prefix})
                .ok);
    const Tool scan = run(QStringLiteral("zbarimg"),
                          {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")});
    QVERIFY(scan.ok);
    // The seller tax number is chosen the same way as the name, so only the name's line breaks
    // differ from a direct taxQrPayload call.
    QCOMPARE(scan.out.trimmed(),
             taxQrPayload(printed, thirdParty ? lines[0].customerTaxNo : c.businessTaxNumber,
                          QStringLiteral("2024-01-02 03:04:05"), QStringLiteral("260.00"), QStringLiteral("30.00")));
}

void TestReceiptDocument::failures()
{
    // An empty list of lines fails both calls, so there is no receipt without items.
    QVERIFY(!buildReceiptPdf({}, fixtureContext()).ok());
    QVERIFY(!receiptQrPayload({}, fixtureContext()).ok());

    ReceiptContext c = fixtureContext();
    // A logo path that does not exist makes the whole build fail rather than print without a logo.
    c.headerLogoPath = m_dir.filePath(QStringLiteral("missing.png"));
    QVERIFY(!buildReceiptPdf(fixtureLines(), c).ok());

    const QString notPicture = m_dir.filePath(QStringLiteral("logo.png"));
    QFile file(notPicture);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A file with a picture extension but no image data also fails the build.
    file.write("not a picture");
    file.close();
    c.headerLogoPath = notPicture;
    QVERIFY(!buildReceiptPdf(fixtureLines(), c).ok());

    // A readable logo grows the page by its height (420 px wide: drawn 200 points wide, 57 high).
    QImage logo(420, 120, QImage::Format_RGB32);
    logo.fill(Qt::darkGreen);
    const QString logoPath = m_dir.filePath(QStringLiteral("good.png"));
    QVERIFY(logo.save(logoPath));
    const Result<QImage> without = renderReceiptImage(fixtureLines(), fixtureContext(), 72);
    c.headerLogoPath = logoPath;
    const Result<QImage> with = renderReceiptImage(fixtureLines(), c, 72);
    QVERIFY(without.ok() && with.ok());
    // 420 px drawn 200 points wide scales the 120 px height to 120 × 200 / 420 ≈ 57.1 points; at
    // 72 dpi a point is one pixel, so the heights differ by 57 give or take rounding.
    QVERIFY(qAbs((with->height() - without->height()) - 57) <= 1);
}

void TestReceiptDocument::narrowPrintableWidthKeepsCellsOnPage()
{
    // A 20 mm left margin leaves 52 mm for 63 mm of item cells: unshrunk, the
    // number cells would end 3 mm beyond the paper.
    ReceiptContext c = fixtureContext();
    c.page = ReceiptPageSettings::forPrint(19, 0, 0, 0);
    const QString path = writePdf(fixtureLines(), c, QStringLiteral("narrow.pdf"));
    QVERIFY(!path.isEmpty());
    // -bbox emits each word in a tag with its xMin, yMin, xMax and yMax in points, which the
    // pattern below reads.
    const Tool boxes = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    QVERIFY(boxes.ok);
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    int numbers = 0;
    double rightmost = 0;
    for (auto it = word.globalMatch(QString::fromUtf8(boxes.out)); it.hasNext();) {
        const auto m = it.next();
        // Tracks the right edge of every word, not only the item cells, so any text past the
        // margin fails the check.
        rightmost = std::max(rightmost, m.captured(2).toDouble());
        // The line numbers are counted as words "1", "2" and "3"; a word elsewhere on the page
        // with the same text would also be counted.
        if (m.captured(3) == QLatin1String("1") || m.captured(3) == QLatin1String("2")
            || m.captured(3) == QLatin1String("3"))
            ++numbers;
    }
    QCOMPARE(numbers, 3); // the line numbers are all there
    // Nothing beyond the right margin (8 mm from the edge), allowing a point for glyph sides.
    QVERIFY2(rightmost <= 80 * 72 / 25.4 - 8 * 72 / 25.4 + 1, qPrintable(QString::number(rightmost)));
}

void TestReceiptDocument::screenshots()
{
    // Without this variable the test is skipped, so normal runs write no images.
    const QString dir = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TINDREL_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    QList<ReceiptPrintModel> arabicLines = fixtureLines();
    arabicLines[0].item = QStringLiteral("شاي أخضر");
    arabicLines[1].item = QStringLiteral("كعكة التمر");
    arabicLines[0].customerName = QStringLiteral("متاجر ليلى");
    ReceiptContext arabic = fixtureContext();
    arabic.businessName = QStringLiteral("بقالة المرفأ");
    arabic.businessType = QStringLiteral("بقالة");
    arabic.businessAddress = QStringLiteral("١٢ شارع الميناء");
    // Both receipts render at 200 dpi; the Arabic one changes the item names, the customer and the
    // business heading so the right-to-left layout can be compared with the English one.
    const Result<QImage> en = renderReceiptImage(fixtureLines(), fixtureContext(), 200);
    const Result<QImage> ar = renderReceiptImage(arabicLines, arabic, 200);
    QVERIFY(en.ok() && ar.ok());
    QVERIFY(en->save(dir + QStringLiteral("/receipt-en.png")));
    QVERIFY(ar->save(dir + QStringLiteral("/receipt-ar.png")));
}

QTEST_MAIN(TestReceiptDocument)
#include "tst_receipt_document.moc"
