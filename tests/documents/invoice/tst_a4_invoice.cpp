/*
 * Tests the A4 tax invoice builder by making PDFs from fixed receipt lines and a fixed business
 * context, writing them to a temporary directory and reading them back with pdfinfo, pdftotext,
 * pdftoppm and zbarimg. The anonymous-namespace helpers make the fixture data, write stores the
 * bytes, pageText extracts one page's laid-out text and scannedQr renders the first page and
 * decodes its symbol. initTestCase must find all four tools or the whole case is skipped. The
 * checks cover page breaks and per-page headers and footers, line and total figures, the QR
 * payload for country code 966 only, optional header texts, third-party sales, empty input, job
 * names and optional screenshots.
 */
#include "core/sales/receipt_totals.h"
#include "core/sales/tax_qr.h"
#include "documents/invoice/a4_invoice.h"
#include "documents/layout/pdf_outline.h"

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

// Every line made here carries the same invoice number, date, card payment and customer, so any
// document built from them has one invoice header and one customer block. taxInclusive is passed
// as the text "false" or "true", not as a bool.
ReceiptPrintModel line(const QString &item, double price, double qty, double discountRate, double taxRate,
                       const QString &taxInclusive = QStringLiteral("false"))
{
    ReceiptPrintModel l;
    l.item = item;
    l.price = price;
    l.itemQty = qty;
    l.discountRate = discountRate;
    l.taxRate = taxRate;
    l.taxInclusive = taxInclusive;
    l.invoiceNo = QStringLiteral("0000042");
    l.salesDate = QStringLiteral("2024-03-05 14:20:11");
    l.paymentMethod = QStringLiteral("card");
    l.customerName = QStringLiteral("Layla Stores");
    l.customerAddress = QStringLiteral("7 Palm Road");
    l.customerTaxNo = QStringLiteral("311111111111113");
    return l;
}

// A discounted basket in tax-exclusive mode.
QList<ReceiptPrintModel> basket()
{
    // Expected figures traced in discountedBasketFigures: juice 10 x 2 = 20, 10 % off is 2.00, 15
    // % of the remaining 18 is 2.70, amount 20.70; rice 50 with 7.50 tax is 57.50; salt 4 x 0.5 =
    // 2.00 untaxed. Totals: 72.00 gross, quantity 3.5, discount 2.00, tax 10.20, net 80.20.
    return {line(QStringLiteral("Orange Juice"), 10, 2, 10, 15), line(QStringLiteral("Rice Bag"), 50, 1, 0, 15),
            line(QStringLiteral("Salt"), 4, 0.5, 0, 0)};
}

QList<ReceiptPrintModel> manyLines(int count)
{
    QList<ReceiptPrintModel> lines;
    for (int i = 1; i <= count; ++i)
        lines << line(QStringLiteral("Item %1").arg(i, 2, 10, QLatin1Char('0')), 5 + i, 1, 0, 15);
    return lines;
}

// Country code 966 makes the default document carry a QR symbol, and footerText2 is the text that
// every page's footer is checked for.
ReceiptContext business()
{
    ReceiptContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessType = QStringLiteral("Grocery");
    c.businessAddress = QStringLiteral("12 Quay Street");
    c.contactNumber = QStringLiteral("0111222333");
    c.businessEmail = QStringLiteral("shop@example.com");
    c.businessWebsite = QStringLiteral("example.com");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.businessCrNumber = QStringLiteral("1010101010");
    c.countryCode = QStringLiteral("966");
    c.footerText2 = QStringLiteral("Thank you for shopping");
    return c;
}

using PdfText::readable;
using PdfText::runTool;

// An Arabic word as found in extracted text: in reading order or reversed.
bool containsArabic(const QString &page, const QString &word)
{
    // pdftotext may emit right-to-left words in visual order, so the reversed spelling is accepted
    // as well. The reversal swaps UTF-16 code units, which suits plain words such as the ones
    // checked here.
    QString reversed = word;
    std::reverse(reversed.begin(), reversed.end());
    return page.contains(word) || page.contains(reversed);
}

} // namespace

class TestA4Invoice : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void linesFillPages_data();
    void linesFillPages();
    void discountedBasketFigures();
    void lineFigures_data();
    void lineFigures();
    void qrOnlyForSaudiCountryCode_data();
    void qrOnlyForSaudiCountryCode();
    void theQrSellerIsOnOneLine();
    void optionalTexts_data();
    void optionalTexts();
    void thirdPartyCustomerSells();
    void failuresAndNames();
    void screenshots();

private:
    // Returns an empty path when the file cannot be opened or is written short; the tools then
    // fail on that path and the caller's checks fail with them.
    QString write(const QByteArray &pdf, const QString &name);
    // What a reader scans off the first page of the PDF at `path`; empty for no symbol.
    QByteArray scannedQr(const QString &path);
    // Text of one page, numbered from 1, as pdftotext lays it out, passed through
    // PdfText::readable before the tests match against it.
    QString pageText(const QString &path, int page);
    // Holds every PDF and PNG the tests write. Files are opened write-only, which truncates, so
    // data rows that reuse a name overwrite the previous row's file.
    QTemporaryDir m_dir;
};

void TestA4Invoice::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A QSKIP in initTestCase skips every test of the class, including lineFigures, which calls no
    // tool.
    for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm", "zbarimg"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils and zbar-tools are needed (scripts/install-deps.sh)");
    }
}

QByteArray TestA4Invoice::scannedQr(const QString &path)
{
    // With -singlefile pdftoppm adds no page number to the prefix, so the image lands at
    // "<path>.page.png", the name zbarimg is given below. 200 dpi and the range 1 to 1 render only
    // the first page.
    const QString prefix = path + QStringLiteral(".page");
    bool ok = false;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("200"), QStringLiteral("-png"), QStringLiteral("-f"),
             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), path,
             prefix},
            &ok);
    // A non-empty text stands for the failure, so a failed render cannot pass the "no symbol"
    // check, which expects an empty result.
    if (!ok)
        return "pdftoppm failed";
    // --raw prints only the decoded data without the symbol type, -q drops the status lines and
    // trimmed removes the trailing newline; with no symbol found the output is empty.
    return runTool(QStringLiteral("zbarimg"),
                   {QStringLiteral("-q"), QStringLiteral("--raw"), prefix + QStringLiteral(".png")})
        .trimmed();
}

QString TestA4Invoice::write(const QByteArray &pdf, const QString &name)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return QString();
    return path;
}

QString TestA4Invoice::pageText(const QString &path, int page)
{
    const QString p = QString::number(page);
    // -layout keeps each table row on one text line, and "-" sends the text to standard output,
    // which runTool returns.
    return readable(QString::fromUtf8(runTool(
        QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                      QStringLiteral("-f"), p, QStringLiteral("-l"), p, path, QStringLiteral("-")})));
}

void TestA4Invoice::linesFillPages_data()
{
    QTest::addColumn<int>("lineCount");
    // Under 10 lines the document must fit on one page; 60 and 110 lines must break onto at least
    // two.
    QTest::newRow("a few lines") << 3;
    QTest::newRow("about sixty lines") << 60;
    QTest::newRow("long enough for three pages") << 110;
}

void TestA4Invoice::linesFillPages()
{
    QFETCH(int, lineCount);
    const QList<ReceiptPrintModel> lines = manyLines(lineCount);
    const Result<QByteArray> pdf = buildA4InvoicePdf(lines, business());
    QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
    const QString path = write(*pdf, QStringLiteral("pages.pdf"));

    // With an explicit page range pdfinfo prints a size line for each page in it, which the size
    // count below relies on; 99 covers every document made here.
    const QString info =
        QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                              QStringLiteral("-l"), QStringLiteral("99"), path}));
    const QRegularExpressionMatch pagesMatch = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    QVERIFY2(pagesMatch.hasMatch(), qPrintable(info));
    const int pages = pagesMatch.captured(1).toInt();
    if (lineCount < 10)
        QCOMPARE(pages, 1);
    else
        QVERIFY2(pages >= 2, qPrintable(info));
    // 595.28 x 841.89 points is A4 (210 x 297 mm at 72/25.4 points per mm); there must be exactly
    // one such line per page.
    QCOMPARE(info.count(QRegularExpression(QStringLiteral("size:\\s+595\\.28 x 841\\.89 pts"))), pages);

    int itemsSeen = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString text = pageText(path, p);
        // SkipEmptyParts makes rows.first() the first non-blank line, which is what the header
        // checks look at.
        const QStringList rows = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(!rows.isEmpty());
        // Every page: its footer, counted from 1.
        QVERIFY2(text.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Thank you for shopping")));
        QVERIFY(text.contains(QStringLiteral("12 Quay Street 0111222333 shop@example.com example.com")));
        if (p == 1) {
            QVERIFY2(rows.first().contains(QStringLiteral("Harbour Grocer")), qPrintable(text));
            // The number must appear exactly once on page 1, so no other block repeats it there.
            QCOMPARE(text.count(QStringLiteral("Invoice#: 0000042")), 1); // the title's number row only
            QVERIFY(text.contains(QStringLiteral("TAX INVOICE")));
            QVERIFY(text.contains(QStringLiteral("SL# ITEMS PRICE QTY DISC VAT% VAT AMT")));
        } else {
            // The header box first, then the table's Arabic heading row again;
            // the English row of names is printed once only.
            QVERIFY2(rows.first().contains(QStringLiteral("Invoice#: 0000042")), qPrintable(text));
            QVERIFY2(rows.first().contains(QStringLiteral("Date: 2024-03-05 14:20:11")), qPrintable(text));
            // On continuation pages the second non-blank line must be the table's Arabic heading.
            QVERIFY2(containsArabic(rows[1], QStringLiteral("منتجات")), qPrintable(text));
            QVERIFY(!text.contains(QStringLiteral("SL# ITEMS")));
            QVERIFY(!text.contains(QStringLiteral("TAX INVOICE")));
        }
        // Each item row stands whole on one page.
        itemsSeen += int(
            text.count(QRegularExpression(QStringLiteral("(?<!\\d)\\d+ Item \\d+ \\d+\\.00 1\\.000 0\\.00 15\\.00"))));
        // The signature block is checked only on the last page.
        if (p == pages) {
            QVERIFY(text.contains(QStringLiteral("For Harbour Grocer")));
            QVERIFY(text.contains(QStringLiteral("Authorised Signatory")));
        }
    }
    QCOMPARE(itemsSeen, lineCount);

    // The seller's "For" line is the document's bookmark, on the page it stands on.
    const Result<QList<PdfOutline::Entry>> outline = PdfOutline::read(*pdf);
    QVERIFY(outline.ok());
    QCOMPARE(outline->size(), 1);
    QCOMPARE(outline->first().title, QStringLiteral("For Harbour Grocer"));
    QCOMPARE(outline->first().level, 1); // the only entry stands at the top of the tree
    // pageIndex counts from 0, so the last of 3 pages is index 2.
    QCOMPARE(outline->first().pageIndex, pages - 1);
}

void TestA4Invoice::discountedBasketFigures()
{
    const Result<QByteArray> pdf = buildA4InvoicePdf(basket(), business());
    QVERIFY(pdf.ok());
    // The written path goes straight to pageText; an empty path makes the text empty and the row
    // checks below fail.
    const QString text = pageText(write(*pdf, QStringLiteral("basket.pdf")), 1);
    // SL#, ITEMS, PRICE, QTY, DISC, VAT%, VAT, AMT
    for (const QString &row :
         {QStringLiteral("1 Orange Juice 10.00 2.000 2.00 15.00 2.70 20.70"),
          QStringLiteral("2 Rice Bag 50.00 1.000 0.00 15.00 7.50 57.50"),
          QStringLiteral("3 Salt 4.00 0.500 0.00 0.00 0.00 2.00"),
          // ITEMS (lines), PRICE (subtotal), QTY, DISC, VAT, NET AMT
          QStringLiteral("TOTAL 3 72.00 3.50 2.00 10.20 80.20"), QStringLiteral("ITEMS PRICE QTY DISC VAT NET AMT"),
          QStringLiteral("Payment Method: CARD")})
        QVERIFY2(text.contains(row), qPrintable(row + QStringLiteral(" missing from:\n") + text));
    // The Arabic labels are matched with containsArabic, which also accepts them reversed.
    for (const QString &arabic :
         {QStringLiteral("مجموع"), QStringLiteral("الكمية"), QStringLiteral("الفاتورة"), QStringLiteral("بالتوقيع")})
        QVERIFY2(containsArabic(text, arabic), qPrintable(arabic + QStringLiteral(" missing from:\n") + text));
}

void TestA4Invoice::lineFigures_data()
{
    QTest::addColumn<double>("price");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("discountRate");
    QTest::addColumn<double>("taxRate");
    QTest::addColumn<bool>("inclusive");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("tax");
    QTest::addColumn<QString>("amount");

    // Exclusive: 20 gross less 2.00 is 18, plus 15 % tax 2.70 gives 20.70. Inclusive: the 18
    // already holds its tax, 18 x 15/115 = 2.348, shown as 2.35, amount 18.00.
    QTest::newRow("exclusive") << 10.0 << 2.0 << 10.0 << 15.0 << false << "2.00"
                               << "2.70"
                               << "20.70";
    QTest::newRow("inclusive") << 10.0 << 2.0 << 10.0 << 15.0 << true << "2.00"
                               << "2.35"
                               << "18.00";
    // 4 x 0.5 = 2.00 with nothing taken off or added. Full discount: 9.99 x 3 = 29.97 is all
    // discount, leaving no tax and no amount.
    QTest::newRow("no tax, fractional quantity") << 4.0 << 0.5 << 0.0 << 0.0 << false << "0.00"
                                                 << "0.00"
                                                 << "2.00";
    QTest::newRow("full discount") << 9.99 << 3.0 << 100.0 << 15.0 << true << "29.97"
                                   << "0.00"
                                   << "0.00";
}

void TestA4Invoice::lineFigures()
{
    QFETCH(double, price);
    QFETCH(double, quantity);
    QFETCH(double, discountRate);
    QFETCH(double, taxRate);
    QFETCH(bool, inclusive);
    // Works on the figures alone, without making a PDF; ReceiptText::money gives the two-decimal
    // text each data column holds.
    const A4LineFigures f = a4LineFigures(price, quantity, discountRate, taxRate, inclusive);
    QTEST(ReceiptText::money(f.discount), "discount");
    QTEST(ReceiptText::money(f.tax), "tax");
    QTEST(ReceiptText::money(f.amount), "amount");
}

void TestA4Invoice::qrOnlyForSaudiCountryCode_data()
{
    QTest::addColumn<QString>("countryCode");
    QTest::addColumn<bool>("thirdParty");
    QTest::addColumn<bool>("symbol");
    // Only the exact text "966" must give a symbol; "00966" with a dialling prefix and "971" must
    // give none.
    QTest::newRow("966") << "966" << false << true;
    QTest::newRow("966, customer sells") << "966" << true << true;
    QTest::newRow("971") << "971" << false << false;
    QTest::newRow("00966") << "00966" << false << false;
}

void TestA4Invoice::qrOnlyForSaudiCountryCode()
{
    QFETCH(QString, countryCode);
    QFETCH(bool, thirdParty);
    QFETCH(bool, symbol);
    ReceiptContext c = business();
    c.countryCode = countryCode;
    QList<ReceiptPrintModel> lines = basket();
    // Only the first line carries the flag; the expected payload then names the customer and its
    // tax number as the seller.
    lines[0].thirdPartyInvoice = thirdParty;
    const Result<QByteArray> pdf = buildA4InvoicePdf(lines, c);
    QVERIFY(pdf.ok());
    const QString path = write(*pdf, QStringLiteral("qr.pdf"));
    const QByteArray scanned = scannedQr(path);
    // An empty scan passes only when nothing was decoded, since scannedQr reports a render failure
    // as non-empty text.
    if (!symbol) {
        QVERIFY(scanned.isEmpty());
        return;
    }
    // Totals of the basket: 80.20 with 10.20 of tax.
    const QByteArray expected =
        thirdParty
            ? taxQrPayload(QStringLiteral("Layla Stores"), QStringLiteral("311111111111113"),
                           QStringLiteral("2024-03-05 14:20:11"), QStringLiteral("80.20"), QStringLiteral("10.20"))
            : taxQrPayload(c.businessName, c.businessTaxNumber, QStringLiteral("2024-03-05 14:20:11"),
                           QStringLiteral("80.20"), QStringLiteral("10.20"));
    QCOMPARE(scanned, expected);
}

// A seller's name kept with line breaks: the symbol names it on one line, as the receipt's does.
void TestA4Invoice::theQrSellerIsOnOneLine()
{
    ReceiptContext c = business();
    // Leading, inner and trailing line breaks, a CR LF pair and spaces must collapse to "Harbour
    // Grocer" in the payload.
    c.businessName = QStringLiteral("\nHarbour \n\n Grocer\r\n");
    const Result<QByteArray> pdf = buildA4InvoicePdf(basket(), c);
    QVERIFY(pdf.ok());
    const QString path = write(*pdf, QStringLiteral("seller.pdf"));
    const QByteArray scanned = scannedQr(path);
    QCOMPARE(scanned,
             taxQrPayload(QStringLiteral("Harbour Grocer"), c.businessTaxNumber, QStringLiteral("2024-03-05 14:20:11"),
                          QStringLiteral("80.20"), QStringLiteral("10.20")));
}

void TestA4Invoice::optionalTexts_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // A null change matches none of the branches in optionalTexts, so this row checks the full
    // header and customer block.
    QTest::newRow("everything") << QString()
                                << QStringList{"VAT: 300000000000003", "CR No: 1010101010", "Layla Stores",
                                               "7 Palm Road", "311111111111113"}
                                << QStringList{};
    // With a field cleared its label must vanish too, not stay with an empty value.
    QTest::newRow("no tax number") << "noTax" << QStringList{"CR No: 1010101010"} << QStringList{"VAT: "};
    QTest::newRow("no CR number") << "noCr" << QStringList{"VAT: 300000000000003"} << QStringList{"CR No"};
    // Points at a file that does not exist in the temporary directory; building must still succeed
    // and the header text must still appear.
    QTest::newRow("unreadable logo is left out")
        << "badLogo" << QStringList{"Harbour Grocer", "TAX INVOICE"} << QStringList{};
    // Country code 971 drops the symbol; the customer block must stay.
    QTest::newRow("no QR, customer still shown")
        << "noQr" << QStringList{"Layla Stores", "7 Palm Road"} << QStringList{};
}

void TestA4Invoice::optionalTexts()
{
    QFETCH(QString, change);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    ReceiptContext c = business();
    if (change == QLatin1String("noTax"))
        c.businessTaxNumber.clear();
    else if (change == QLatin1String("noCr"))
        c.businessCrNumber.clear();
    else if (change == QLatin1String("badLogo"))
        c.headerLogoPath = m_dir.filePath(QStringLiteral("missing-logo.jpg"));
    else if (change == QLatin1String("noQr"))
        c.countryCode = QStringLiteral("971");
    const Result<QByteArray> pdf = buildA4InvoicePdf(basket(), c);
    // The build error is printed when the document cannot be made, for example if the missing logo
    // were treated as fatal.
    QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
    const QString text = pageText(write(*pdf, QStringLiteral("optional.pdf")), 1);
    for (const QString &p : present)
        QVERIFY2(text.contains(p), qPrintable(p + QStringLiteral(" missing from:\n") + text));
    for (const QString &a : absent)
        QVERIFY2(!text.contains(a), qPrintable(a + QStringLiteral(" present in:\n") + text));
}

void TestA4Invoice::thirdPartyCustomerSells()
{
    QList<ReceiptPrintModel> lines = basket();
    // The flag on the first line is enough to make the customer the signing party and to drop its
    // address block.
    lines[0].thirdPartyInvoice = true;
    const Result<QByteArray> pdf = buildA4InvoicePdf(lines, business());
    QVERIFY(pdf.ok());
    const QString text = pageText(write(*pdf, QStringLiteral("third.pdf")), 1);
    // The business still heads the left half; the customer block goes, the customer signs.
    QVERIFY(text.contains(QStringLiteral("Harbour Grocer")));
    QVERIFY(text.contains(QStringLiteral("For Layla Stores")));
    QVERIFY(!text.contains(QStringLiteral("7 Palm Road")));
    QVERIFY(!text.contains(QStringLiteral("For Harbour Grocer")));
    const Result<QList<PdfOutline::Entry>> outline = PdfOutline::read(*pdf);
    QVERIFY(outline.ok() && outline->size() == 1);
    // The bookmark follows the signature line and names the customer, not the business.
    QCOMPARE(outline->first().title, QStringLiteral("For Layla Stores"));
}

void TestA4Invoice::failuresAndNames()
{
    // Empty input fails for both input types rather than giving a document without lines.
    QVERIFY(!buildA4InvoicePdf(QList<ReceiptPrintModel>{}, business()).ok());
    QVERIFY(!buildA4InvoicePdf(QList<SalesModel>{}, business()).ok());

    // The sold-items list's records give the same document.
    SalesModel sold;
    sold.item = QStringLiteral("Orange Juice");
    sold.price = 10;
    sold.itemQty = 2;
    sold.discountRate = 10;
    sold.taxRate = 15;
    sold.invoiceNo = QStringLiteral("0000043");
    const Result<QByteArray> pdf = buildA4InvoicePdf(QList<SalesModel>{sold}, business());
    QVERIFY(pdf.ok());
    const QString text = pageText(write(*pdf, QStringLiteral("sold.pdf")), 1);
    QVERIFY2(text.contains(QStringLiteral("1 Orange Juice 10.00 2.000 2.00 15.00 2.70 20.70")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("Invoice#: 0000043")));

    QCOMPARE(a4InvoiceJobName(QStringLiteral("0000042")), QStringLiteral("Invoice_0000042"));
    // Path separators and dots are dropped from the number: "../00/42" becomes "0042", so the job
    // name holds no directory part.
    QCOMPARE(a4InvoiceJobName(QStringLiteral("../00/42")), QStringLiteral("Invoice_0042"));
}

void TestA4Invoice::screenshots()
{
    // Runs only when the environment variable names a directory; it is created if needed.
    const QString dir = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TINDREL_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    QList<ReceiptPrintModel> lines = manyLines(60);
    // The first of the 60 rows becomes the discounted juice line and the second gets an Arabic
    // name, so the pictures include a discount and right-to-left text across two pages.
    lines[0] = basket().first();
    lines[1].item = QStringLiteral("قهوة عربية");
    // The paged layout is kept so it can give both the PDF bytes and, without pdftoppm, page
    // images.
    const Result<Layout::PagedDocument> doc = layOutA4Invoice(lines, business());
    QVERIFY2(doc.ok(), qPrintable(doc.error()));
    QVERIFY(doc->pages.size() >= 2);
    const Result<QByteArray> pdf = doc->toPdf(QStringLiteral("TAX INVOICE"));
    QVERIFY(pdf.ok());
    const QString path = write(*pdf, QStringLiteral("screens.pdf"));
    for (int page = 1; page <= 2; ++page) {
        const QString target = dir + QStringLiteral("/a4-invoice-page%1").arg(page);
        // The printed bytes as a viewer shows them; the layout painted directly without the tool.
        bool ok = false;
        // ok stays false when pdftoppm is missing or fails, which selects the direct rendering
        // below.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty())
            runTool(QStringLiteral("pdftoppm"),
                    {QStringLiteral("-r"), QStringLiteral("110"), QStringLiteral("-png"), QStringLiteral("-f"),
                     QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
                     path, target},
                    &ok);
        if (!ok) {
            // renderPage counts pages from 0 and renders at the same 110 dpi as the pdftoppm call.
            const Result<QImage> picture = doc->renderPage(page - 1, 110);
            QVERIFY(picture.ok());
            QVERIFY(picture->save(target + QStringLiteral(".png")));
        }
        // Either way the PNG must exist under the same name.
        QVERIFY(QFile::exists(target + QStringLiteral(".png")));
    }
}

// QTEST_MAIN, unlike QTEST_GUILESS_MAIN, starts a GUI application, under which the PDF layout and
// image rendering here run.
QTEST_MAIN(TestA4Invoice)
#include "tst_a4_invoice.moc"
