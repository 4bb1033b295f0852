// Every printed document's tables with the longest product names the form
// takes (60 characters, in English and in Arabic), with everyday figures and
// with the largest the forms take, read back with pdftotext as a reader copies
// them: each figure is one word, each date stands whole on one line, each
// heading word is whole, and the item names wrap only between their words.
#include "core/catalogue/inventory_list_data.h"
#include "core/catalogue/product_form.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "core/sales/receipt_totals.h"
#include "core/sales_records/sales_report.h"
#include "documents/inventory/inventory_list.h"
#include "documents/inventory/inventory_list_texts.h"
#include "documents/invoice/a4_invoice.h"
#include "documents/invoice/a4_invoice_texts.h"
#include "documents/kitchen/kitchen_ticket.h"
#include "documents/kitchen/kitchen_ticket_texts.h"
#include "documents/receipt/receipt_document.h"
#include "documents/receipt/receipt_texts.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/report_texts.h"
#include "documents/reports/sales_report_document.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTransform>

#include <algorithm>

using PdfText::readable;
using PdfText::run;
using PdfText::Tool;

namespace {

// The largest figures the forms take: a price or cost of nine digits and two
// decimals, a quantity of five digits and three, a tax rate of five and two.
constexpr double largestAmount = 999999999.99;
constexpr double largestQuantity = 99999.999;
constexpr double largestRate = 99999.99;

// Product names at the product form's length, as the form stores them (upper case).
const QString englishName = QStringLiteral("ROASTED ARABICA COFFEE BEANS WITH CARDAMOM FAMILY PACK 10 KG");
// Only englishName and arabicName have their length checked against ProductForm::nameMaxLength in
// figuresAndWordsStayWhole; these second names fill the other line or product, so two long names
// sit in each table.
const QString englishName2 = QStringLiteral("EXTRA VIRGIN OLIVE OIL COLD PRESSED GLASS BOTTLE 750 ML X 12");
const QString arabicName = QStringLiteral("قهوة عربية محمصة بالهيل حبوب كاملة عبوة عائلية كبرى وزن كيلو");
const QString arabicName2 = QStringLiteral("زيت زيتون بكر ممتاز معصور على البارد زجاجة سبعمائة وخمسين مل");

// Each enumerator selects one builder in print(). The data rows carry it as an int, so it only has
// to survive int(...) and Document(...) unchanged.
enum class Document {
    A4Invoice,
    InventoryList,
    CollectionSlip,
    UserCollectionSlip,
    SalesReport,
    UserSalesReport,
    Receipt,
    KitchenTicket,
};

// One document under test; name labels its data rows and begins its screenshot file names.
struct Case {
    const char *name;
    Document document;
    bool turned = false; // laid across the long side of the sheet
};

// Each case runs with all four fixtures, giving 32 data rows. Only the two sales reports are
// turned, so only their screenshot pages are rotated back.
const QList<Case> cases{
    {"a4-invoice", Document::A4Invoice},
    {"inventory-list", Document::InventoryList},
    {"collection-slip", Document::CollectionSlip},
    {"user-collection-slip", Document::UserCollectionSlip},
    {"sales-report", Document::SalesReport, true},
    {"user-sales-report", Document::UserSalesReport, true},
    {"receipt", Document::Receipt},
    {"kitchen-ticket", Document::KitchenTicket},
};

// What a document printed, and what a reader must find whole in it.
struct Printed {
    // Starts as a failure so that a Printed coming from print()'s fallback return fails the ok
    // check with this message.
    Result<QByteArray> pdf = Result<QByteArray>::failure(QStringLiteral("not built"));
    QStringList figures;  // each one word
    QStringList dates;    // each whole on one line
    QStringList headings; // each word whole
    QStringList names;    // each word whole
    // Set by the two collection slips, the receipt and the kitchen ticket; screenshots renders
    // these at 200 dpi instead of 110.
    bool roll = false;
};

// The names in one language, and the largest figures or everyday ones.
struct Fixture {
    bool arabic = false;
    bool largest = false;
};

// The builders put the first name on the first line or product and the second name on the next.
QStringList names(const Fixture &f)
{
    return f.arabic ? QStringList{arabicName, arabicName2} : QStringList{englishName, englishName2};
}

// Every sale line carries this date. The invoice, receipt, inventory list and kitchen ticket
// expect it whole on one line.
const QString saleDate = QStringLiteral("2026-12-15 13:45:59");

// The largest line there can be, one at the largest price with the largest
// tax rate, and a small one; or three everyday lines.
template <typename Line>
QList<Line> saleLines(const Fixture &f)
{
    const QStringList item = names(f);
    // Three lines: the two long names, then a short third line whose price and quantity (0.5 at
    // 0.001) do not change with the fixture.
    QList<Line> lines(3);
    lines[0].item = item[0];
    // With the largest figures, this line is the largest price times the largest quantity, about
    // 10^14 before discount and tax. That is the widest line amount a column must hold.
    lines[0].price = f.largest ? largestAmount : 14;
    lines[0].itemQty = f.largest ? largestQuantity : 2.5;
    // A discount of 10 and a tax rate of 15 in both fixtures, so the discount and tax columns of
    // the first line always carry figures.
    lines[0].discountRate = 10;
    lines[0].taxRate = 15;
    lines[1].item = item[1];
    lines[1].price = f.largest ? largestAmount : 120.75;
    lines[1].itemQty = 1;
    // The second line carries the largest tax rate at a quantity of one, so the rate column is
    // tested on its own.
    lines[1].taxRate = f.largest ? largestRate : 15;
    lines[2].item = f.arabic ? QStringLiteral("شاي") : QStringLiteral("TEA");
    lines[2].price = 0.5;
    lines[2].itemQty = 0.001;
    // The same invoice, date, payment and customer on every line, so the three lines form one
    // sale.
    for (Line &l : lines) {
        l.taxInclusive = QStringLiteral("false");
        l.invoiceNo = QStringLiteral("9999999");
        l.salesDate = saleDate;
        l.paymentMethod = QStringLiteral("CASH");
        l.customerName = QStringLiteral("Layla Stores");
    }
    return lines;
}

// Adds the fields the reports read: ids SID0 to SID2, a biller per line, a different payment
// method on each line, and a profit.
QList<SalesModel> soldLines(const Fixture &f)
{
    QList<SalesModel> lines = saleLines<SalesModel>(f);
    const char *methods[] = {"CASH", "Card", "Credit"};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        lines[i].salesId = QStringLiteral("SID%1").arg(i);
        lines[i].billerName = i % 2 ? QStringLiteral("Sara") : QStringLiteral("Admin");
        lines[i].paymentMethod = QString::fromLatin1(methods[i]);
        // The profit is a quarter of the unit price; for example, a price of 14 gives 3.5.
        lines[i].profit = lines[i].price * 0.25;
    }
    return lines;
}

// Shared by the A4 invoice and the receipt; the page settings come from forPrint with all four
// arguments zero.
ReceiptContext receiptContext()
{
    ReceiptContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.countryCode = QStringLiteral("966");
    c.currency = QStringLiteral("SAR");
    c.footerText2 = QStringLiteral("Thank you");
    c.page = ReceiptPageSettings::forPrint(0, 0, 0, 0);
    return c;
}

// printedAt is expected on both collection slips. The two users carry the same names as the
// billers soldLines assigns.
ReportContext reportContext()
{
    ReportContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.currency = QStringLiteral("SAR");
    c.footerText2 = QStringLiteral("Thank you");
    c.printedAt = QDateTime(QDate(2026, 12, 15), QTime(13, 50));
    UserListModel admin;
    admin.name = QStringLiteral("Admin");
    UserListModel sara;
    sara.name = QStringLiteral("Sara");
    c.users = {admin, sara};
    return c;
}

// The expected figures come from a4LineFigures and InvoiceTotals, formatted with ReceiptText. The
// test therefore checks that each printed figure stays one word, not how it was calculated.
Printed a4Invoice(const Fixture &f)
{
    namespace T = A4InvoiceTexts;
    const QList<ReceiptPrintModel> lines = saleLines<ReceiptPrintModel>(f);
    Printed p;
    p.pdf = buildA4InvoicePdf(lines, receiptContext());
    for (const ReceiptPrintModel &l : lines) {
        // Inside this loop, f holds the line's figures and hides the fixture. The fixture is used
        // again after the loop for the names.
        const A4LineFigures f = a4LineFigures(l.price, l.itemQty, l.discountRate, l.taxRate, false);
        p.figures << ReceiptText::money(l.price) << ReceiptText::quantity(l.itemQty) << ReceiptText::money(f.discount)
                  << ReceiptText::money(l.taxRate) << ReceiptText::money(f.tax) << ReceiptText::money(f.amount);
    }
    // value() expects InvoiceTotals::fromLines to succeed for these three lines.
    const InvoiceTotals t = InvoiceTotals::fromLines(lines).value();
    p.figures << ReceiptText::money(t.subtotal()) << ReceiptText::money(t.count) << ReceiptText::money(t.discount)
              << ReceiptText::money(t.vat) << ReceiptText::money(t.total);
    p.dates << saleDate;
    p.headings << T::serialArabic << T::itemsArabic << T::priceArabic << T::quantityArabic << T::discountArabic
               << T::vatRateArabic << T::vatArabic << T::amountArabic << T::totalArabic << T::serialEnglish
               << T::itemsEnglish << T::priceEnglish << T::quantityEnglish << T::discountEnglish << T::vatRateEnglish
               << T::vatEnglish << T::amountEnglish << T::netAmountEnglish << T::totalEnglish;
    p.names = names(f);
    return p;
}

// Two products, so the profit column holds both a gain and a loss, each built with the fixture's
// figures.
Printed inventoryList(const Fixture &f)
{
    namespace T = InventoryListTexts;
    QList<ProductRef> products;
    const QStringList item = names(f);
    // A gain and a loss at the largest prices, the largest stock and tax rate.
    for (int i = 0; i < 2; ++i) {
        auto product = std::make_shared<ProductsModel>();
        // Barcodes of 19 and 20 digits, cut from the same 20-digit string by left(19 + i).
        product->barcode = QStringLiteral("12345678901234567890").left(19 + i);
        product->item = item[i];
        product->itemQty = f.largest ? largestQuantity : 20.5;
        // Product 0 costs 0.01 and sells at the largest amount (or 2.5), a gain. Product 1 costs
        // the largest amount (or 1) and sells at 0.01, a loss.
        product->cost = i == 0 ? 0.01 : f.largest ? largestAmount : 1;
        product->price = i == 0 ? (f.largest ? largestAmount : 2.5) : 0.01;
        product->taxRate = f.largest ? largestRate : 15;
        product->expiryDate = QStringLiteral("2030-12-31");
        products << product;
    }
    InventoryList::Business business;
    business.name = QStringLiteral("Harbour Grocer");
    const InventoryList::Data data =
        InventoryList::build(products, business, QDateTime(QDate(2026, 12, 15), QTime(13, 45, 59)));
    Printed p;
    p.pdf = InventoryListDocument::buildPdf(data);
    // The expected figures and expiry dates are taken from the built rows' own text, so they match
    // the document's formatting exactly.
    for (const InventoryList::Row &r : data.rows) {
        p.figures << r.number << r.stock << r.price << r.cost << r.taxRate << r.profit;
        p.dates << r.expiryDate;
    }
    p.figures << data.totals.items << data.totals.price << data.totals.cost << data.totals.profit;
    // Expected because InventoryList::build was given the same moment as saleDate.
    p.dates << saleDate;
    p.headings << T::serialArabic << T::itemsArabic << T::expiryDateArabic << T::stockArabic << T::priceArabic
               << T::costArabic << T::vatRateArabic << T::profitArabic << T::totalArabic << T::serialEnglish
               << T::itemsEnglish << T::expiryDateEnglish << T::stockEnglish << T::priceEnglish << T::costEnglish
               << T::vatRateEnglish << T::profitEnglish << T::totalEnglish;
    p.names = names(f);
    return p;
}

// No names are checked here; p.names stays empty, and the expected words are the slip's headings,
// totals and dates.
Printed collectionSlip(const Fixture &f, bool byUser)
{
    namespace T = ReportTexts;
    const QList<SalesModel> lines = soldLines(f);
    const ReportContext c = reportContext();
    Printed p;
    p.roll = true;
    p.pdf = byUser ? CollectionSlip::buildUserPdf(lines, c) : CollectionSlip::buildPdf(lines, c);
    // The parts each slip totals: the whole sale, or one part per biller, matching the split set
    // up in soldLines.
    const QList<QList<SalesModel>> parts =
        byUser ? QList<QList<SalesModel>>{{lines[0], lines[2]}, {lines[1]}} : QList<QList<SalesModel>>{lines};
    for (const QList<SalesModel> &part : parts) {
        const SalesReport::CollectionTotals t = SalesReport::collectionTotals(part);
        // Eight totals kept in cents, each formatted with SalesReport::money the way the slip
        // prints them.
        for (qint64 cents : {t.cash, t.credit, t.account, t.card, t.discount, t.taxable, t.tax, t.total})
            p.figures << SalesReport::money(cents);
        // Each part adds its first and last sale date in slip form; after the loop the print time
        // is added as well.
        p.dates << SalesReport::slipDate(SalesReport::startDate(part))
                << SalesReport::slipDate(SalesReport::endDate(part));
    }
    p.dates << SalesReport::slipDate(c.printedAt);
    p.headings << T::cashEnglish << T::cashArabic << T::creditEnglish << T::creditArabic << T::accountEnglish
               << T::slipAccountArabic << T::cardEnglish << T::cardArabic << T::discountEnglish << T::slipDiscountArabic
               << T::taxableEnglish << T::taxableArabic << T::taxEnglish << T::taxArabic << T::totalCollectionEnglish
               << T::totalCollectionArabic;
    return p;
}

Printed salesReport(const Fixture &f, bool byUser)
{
    namespace T = ReportTexts;
    const QList<SalesModel> lines = soldLines(f);
    Printed p;
    p.pdf = byUser ? SalesReportDocument::buildUserPdf(lines, reportContext())
                   : SalesReportDocument::buildPdf(lines, reportContext());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // itemCells is given a serial starting at one, so the first line is numbered 1.
        QStringList cells = SalesReport::itemCells(lines[i], i + 1);
        // SL#, MOP, DATE, ITEMS, then the figures.
        p.dates << cells[2];
        // Every cell from index 4 on is a figure and must stay one word.
        p.figures << cells.mid(4);
    }
    const SalesReport::SalesReportTotals t = SalesReport::salesReportTotals(lines);
    // Only the whole report adds its grand totals. The quantity total is formatted with two
    // decimals.
    if (!byUser)
        p.figures << SalesReport::money(t.price()) << SalesReport::quantity(t.quantity, 2)
                  << SalesReport::money(t.discount) << SalesReport::money(t.vat) << SalesReport::money(t.total)
                  << SalesReport::money(t.profit) << SalesReport::money(t.cash) << SalesReport::money(t.card)
                  << SalesReport::money(t.credit);
    p.headings << T::serialArabic << T::methodArabic << T::dateArabic << T::itemsArabic << T::priceArabic
               << T::quantityArabic << T::discountArabic << T::vatArabic << T::amountArabic << T::profitArabic
               << T::netProfitArabic << T::totalArabic << T::collectionsArabic << T::accountArabic << T::sumArabic
               << T::serialEnglish << T::methodEnglish << T::dateEnglish << T::itemsEnglish << T::priceEnglish
               << T::quantityEnglish << T::discountShort << T::vatEnglish << T::amountEnglish << T::profitEnglish
               << T::netProfitEnglish << T::netAmountEnglish << T::collectionsEnglish;
    p.names = names(f);
    return p;
}

// Per line, the receipt expects the amount as price times quantity, with no discount or tax, then
// the quantity and the price.
Printed receipt(const Fixture &f)
{
    namespace T = ReceiptTexts;
    const QList<ReceiptPrintModel> lines = saleLines<ReceiptPrintModel>(f);
    Printed p;
    p.roll = true;
    p.pdf = buildReceiptPdf(lines, receiptContext());
    for (const ReceiptPrintModel &l : lines)
        p.figures << ReceiptText::money(l.price * l.itemQty) << ReceiptText::quantity(l.itemQty)
                  << ReceiptText::money(l.price);
    const InvoiceTotals t = InvoiceTotals::fromLines(lines).value();
    p.figures << ReceiptText::money(t.count) << ReceiptText::money(t.subtotal()) << ReceiptText::money(t.discount)
              << ReceiptText::money(t.net) << ReceiptText::money(t.vat) << ReceiptText::money(t.total);
    p.dates << saleDate;
    p.headings << T::amountArabic << T::quantityArabic << T::priceArabic << T::itemArabic << T::amountEnglish
               << T::quantityEnglish << T::priceEnglish << T::itemEnglish << T::countEnglish << T::countArabic
               << T::subtotalEnglish << T::subtotalArabic << T::discountEnglish << T::netEnglish << T::netArabic
               << T::vatArabic << T::totalEnglish;
    p.names = names(f);
    return p;
}

Printed kitchenTicket(const Fixture &f)
{
    const QList<ReceiptPrintModel> lines = saleLines<ReceiptPrintModel>(f);
    // value() expects plainTicket to accept these lines; the ticket's total is then read back for
    // the expected figure.
    const KitchenTicket ticket = KitchenTicketRules::plainTicket(lines).value();
    KitchenTicketContext c;
    c.currency = QStringLiteral("SAR");
    Printed p;
    p.roll = true;
    p.pdf = buildKitchenTicketPdf(ticket, c);
    for (const ReceiptPrintModel &l : lines)
        p.figures << KitchenTicketRules::itemQuantityText(l.itemQty).section(QLatin1Char(' '), 0, 0);
    // section(' ', -1) keeps only the last space-separated word of the total text.
    p.figures << KitchenTicketRules::totalText(c.currency, ticket.total).section(QLatin1Char(' '), -1);
    p.dates << saleDate;
    p.headings << KitchenTicketTexts::totalEnglish << KitchenTicketTexts::totalArabic;
    p.names = names(f);
    return p;
}

// The switch names every enumerator. The trailing return yields a Printed whose pdf is still the
// "not built" failure.
Printed print(Document document, const Fixture &f)
{
    switch (document) {
    case Document::A4Invoice:
        return a4Invoice(f);
    case Document::InventoryList:
        return inventoryList(f);
    case Document::CollectionSlip:
        return collectionSlip(f, false);
    case Document::UserCollectionSlip:
        return collectionSlip(f, true);
    case Document::SalesReport:
        return salesReport(f, false);
    case Document::UserSalesReport:
        return salesReport(f, true);
    case Document::Receipt:
        return receipt(f);
    case Document::KitchenTicket:
        return kitchenTicket(f);
    }
    return {};
}

// The four combinations in order: English everyday, Arabic everyday, English largest, Arabic
// largest.
QList<Fixture> fixtures()
{
    return {{false, false}, {true, false}, {false, true}, {true, true}};
}

// Row label, for example "Arabic names, largest figures".
QString fixtureName(const Fixture &f)
{
    return QStringLiteral("%1 names, %2 figures")
        .arg(f.arabic ? QStringLiteral("Arabic") : QStringLiteral("English"),
             f.largest ? QStringLiteral("largest") : QStringLiteral("everyday"));
}

// Extracted text with each run of Arabic letters a word of its own and the
// vowel marks dropped: the extractor glues a right-to-left word to a figure or
// a sign beside it, and sets marks apart, where the page keeps them apart.
QString separated(const QString &text)
{
    // Only Arabic-script letters count. Digits, signs and Latin letters fall on the other side of
    // the boundary.
    auto arabic = [](QChar c) { return c.isLetter() && c.script() == QChar::Script_Arabic; };
    QString out;
    // Holds the last character kept; it is read only once out is non-empty, so its null start is
    // never compared.
    QChar last;
    for (const QChar c : text) {
        // Skipped marks leave last unchanged, so the letters on both sides of a mark join as if
        // the mark were not there.
        if (c.isMark())
            continue;
        // A space goes in wherever an Arabic letter meets a non-space character that is not an
        // Arabic letter. For example, an Arabic word glued to "15.00" becomes the word, a space,
        // then "15.00".
        if (!out.isEmpty() && !c.isSpace() && !last.isSpace() && arabic(c) != arabic(last))
            out += QLatin1Char(' ');
        out += c;
        last = c;
    }
    return out;
}

QStringList wordsOf(const QString &text)
{
    // Splits on any run of whitespace, including the column gaps -layout leaves, and drops empty
    // pieces.
    return separated(text).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// A word as extracted: Arabic may come in reading order or letter by letter reversed.
bool hasWord(const QStringList &words, const QString &word)
{
    // The expected word is cut with the same rules as the extracted text. Every part must then be
    // found, either as written or reversed.
    for (const QString &part : wordsOf(word)) {
        QString reversed = part;
        std::reverse(reversed.begin(), reversed.end());
        if (!words.contains(part) && !words.contains(reversed))
            return false;
    }
    return true;
}

} // namespace

// Each data row writes the same tables.pdf, replacing the last one. The screenshots go into the
// temporary directory first and are then copied out.
class TestDocumentTables : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QByteArray &pdf, const QString &name)
    {
        // QTemporaryDir removes the directory and everything written into it when the test object
        // is destroyed.
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // An empty path signals an open failure or a short write; every caller checks for it.
        if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
            return QString();
        return path;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QSKIP in initTestCase skips every test in the class when either poppler tool is not on
        // the search path.
        for (const char *tool : {"pdftotext", "pdftoppm"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils are needed (scripts/install-deps.sh)");
        }
    }

    void figuresAndWordsStayWhole_data()
    {
        // The document travels as an int and is turned back into a Document in the test.
        QTest::addColumn<int>("document");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<bool>("largest");
        for (const Case &c : cases) {
            for (const Fixture &f : fixtures())
                QTest::newRow(qPrintable(QLatin1String(c.name) + QStringLiteral(", ") + fixtureName(f)))
                    << int(c.document) << f.arabic << f.largest;
        }
    }

    void figuresAndWordsStayWhole()
    {
        QFETCH(int, document);
        QFETCH(bool, arabic);
        QFETCH(bool, largest);
        // Confirms the long names are exactly the form's maximum length, so the tables are tested
        // with the longest names.
        QCOMPARE(englishName.size(), ProductForm::nameMaxLength);
        QCOMPARE(arabicName.size(), ProductForm::nameMaxLength);
        const Printed p = print(Document(document), Fixture{arabic, largest});
        QVERIFY2(p.pdf.ok(), qPrintable(p.pdf.error()));
        const QString path = write(*p.pdf, QStringLiteral("tables.pdf"));
        QVERIFY(!path.isEmpty());
        // -layout keeps each printed row on one text line, so a date broken across lines shows up
        // as missing. "-" sends the text to standard output.
        const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-enc"),
                                                         QStringLiteral("UTF-8"), path, QStringLiteral("-")});
        QVERIFY(t.ok);
        const QString text = readable(QString::fromUtf8(t.out));
        // Lines are cut from the separated text, so each date is compared against the same spacing
        // the words get.
        const QStringList lines = separated(text).split(QLatin1Char('\n'));
        const QStringList words = wordsOf(text);
        // An exact match against whole words: a figure split by a space or a line break, or glued
        // to a neighbour, fails.
        for (const QString &figure : p.figures)
            QVERIFY2(words.contains(figure), qPrintable(figure + QStringLiteral(" not one word in:\n") + text));
        for (const QString &date : p.dates) {
            const bool oneLine =
                std::any_of(lines.begin(), lines.end(), [&](const QString &line) { return line.contains(date); });
            QVERIFY2(oneLine, qPrintable(date + QStringLiteral(" not on one line in:\n") + text));
        }
        for (const QString &phrase : p.headings + p.names) {
            // Headings and names are split on single spaces after readable(); each word must then
            // appear whole under hasWord's rules.
            for (const QString &word : readable(phrase).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                QVERIFY2(hasWord(words, word),
                         qPrintable(word + QStringLiteral(" of ") + phrase + QStringLiteral(" broken in:\n") + text));
        }
    }

    // The pages of every case for a person to look at (make screenshots): the
    // printed bytes as a viewer shows them, a turned page the right way up.
    void screenshots()
    {
        // Without the screenshot directory variable, the test skips rather than writing pages
        // anywhere.
        const QString dir = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
        if (dir.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        QDir().mkpath(dir);
        for (const Case &c : cases) {
            for (const Fixture &f : fixtures()) {
                const QString name =
                    QStringLiteral("long-names-%1-%2-%3")
                        .arg(QLatin1String(c.name), f.arabic ? QStringLiteral("ar") : QStringLiteral("en"),
                             f.largest ? QStringLiteral("largest") : QStringLiteral("everyday"));
                const Printed p = print(c.document, f);
                QVERIFY2(p.pdf.ok(), qPrintable(name));
                const QString path = write(*p.pdf, name + QStringLiteral(".pdf"));
                QVERIFY(!path.isEmpty());
                const QString stem = m_dir.filePath(name);
                // Roll documents are rendered at 200 dpi and sheets at 110; pdftoppm writes one
                // stem-N.png per page.
                QVERIFY(run(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(p.roll ? 200 : 110),
                                                         QStringLiteral("-png"), path, stem})
                            .ok);
                // Sorted by name, so the pages follow their pdftoppm numbering.
                const QStringList pages =
                    QDir(m_dir.path()).entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name);
                QVERIFY(!pages.isEmpty());
                for (const QString &page : pages) {
                    QImage picture(m_dir.filePath(page));
                    QVERIFY(!picture.isNull());
                    // Drawn a quarter turn clockwise on the sheet: turned back to read.
                    if (c.turned)
                        picture = picture.transformed(QTransform().rotate(-90));
                    // Saved under the same page file name in the screenshot directory, replacing
                    // any file already there.
                    QVERIFY(picture.save(dir + QLatin1Char('/') + page));
                }
            }
        }
    }
};

// QTEST_MAIN creates the application object QImage and the test run need, then runs every private
// slot in order.
QTEST_MAIN(TestDocumentTables)
#include "tst_document_tables.moc"
