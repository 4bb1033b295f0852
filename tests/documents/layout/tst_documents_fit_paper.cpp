// Every printed document read back word by word (pdftotext -bbox): each word
// lies on the paper inside its margins, no two words lie on top of each
// other, no two words run together (nor a Latin and an Arabic text touch),
// no word that fits a line is broken, no text is lost, and no page but the
// last ends with a heading row or a section title. The documents are built as
// the screens build them, with the business, customer and biller fields at
// the longest the forms take, in English, Arabic and both, empty, with line
// breaks and runs of blank lines kept from an older store, longer than a page
// as a hand-edited store may keep them, with everyday and the largest
// figures, at every margin the settings allow and beyond them, and with line
// counts that bring each heading to the foot of a page.
#include "core/catalogue/inventory_list_data.h"
#include "core/printing/kitchen_ticket_rules.h"
#include "core/sales/receipt_totals.h"
#include "core/sales_records/sales_report.h"
#include "documents/inventory/inventory_list.h"
#include "documents/inventory/inventory_list_texts.h"
#include "documents/invoice/a4_invoice.h"
#include "documents/invoice/a4_invoice_texts.h"
#include "documents/kitchen/kitchen_ticket.h"
#include "documents/kitchen/kitchen_ticket_texts.h"
#include "documents/layout/layout_kit.h"
#include "documents/receipt/receipt_document.h"
#include "documents/receipt/receipt_texts.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/report_texts.h"
#include "documents/reports/sales_report_document.h"

#include "support/pdf_layout_check.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The forms' longest: the business settings, the customer (party) form, the
// user form (a biller) and the product form.
constexpr int businessNameLength = 60;
constexpr int businessTypeLength = 60;
constexpr int businessAddressLength = 140;
constexpr int contactLength = 60;
// emailLength and websiteLength are met by oneWord, which has no space in it, so these two fields
// test how a document lays out one long unbroken word.
constexpr int emailLength = 42;
constexpr int websiteLength = 36;
// taxNumberLength serves the business's tax and CR numbers and the customer's tax number alike;
// these and the customer's contact are filled by digits(), so each is one run of figures with no
// space.
constexpr int taxNumberLength = 20;
constexpr int customerNameLength = 42;
constexpr int customerAddressLength = 60;
constexpr int customerContactLength = 15;
constexpr int billerNameLength = 40;
constexpr int productNameLength = 60;

// The largest price and quantity the forms take (nine digits and two, five
// and three) make amounts of about 10^14.
constexpr double largestPrice = 999999999.99;
// With these two, one line's amount is about 999999999.99 × 99999.999 ≈ 1.0 × 10^14, so the figure
// columns and totals are tried at their widest.
constexpr double largestQuantity = 99999.999;

// A total of eight digits before the point.
constexpr double eightDigitPrice = 12345678.5;

// Which script sized writes in; Mixed alternates an English and an Arabic word, so the two scripts
// meet inside one field.
enum class Script {
    English,
    Arabic,
    Mixed
};

// `length` characters of words in `script`, words of everyday lengths.
QString sized(int length, Script script)
{
    // Six words per script; the lists are static locals, so they are built on the first call and
    // reused by later ones.
    static const QStringList english{QStringLiteral("Harbour"), QStringLiteral("Grocery"), QStringLiteral("and"),
                                     QStringLiteral("Trading"), QStringLiteral("Company"), QStringLiteral("Olaya")};
    static const QStringList arabic{QStringLiteral("سوق"),     QStringLiteral("النور"),    QStringLiteral("للتجارة"),
                                    QStringLiteral("والمواد"), QStringLiteral("الغذائية"), QStringLiteral("الرياض")};
    // Twelve words are picked first: English at each index for English, Arabic at each index for
    // Arabic, and for Mixed English at even indices and Arabic at odd ones, so Mixed begins
    // Harbour, النور, and, والمواد.
    QStringList words;
    for (int i = 0; i < 12; ++i) {
        if (script == Script::English || (script == Script::Mixed && i % 2 == 0))
            words << english[i % english.size()];
        else
            words << arabic[i % arabic.size()];
    }
    // Words are appended, each with a trailing space, until the text reaches `length`; it is then
    // cut to `length` and trimmed. So the result may end inside a word and may be one short. For
    // sized(10, English), "Harbour Grocery " is cut to "Harbour Gr"; for sized(8, English),
    // "Harbour " trims to "Harbour", seven characters.
    QString out;
    for (int i = 0; out.size() < length; ++i)
        out += words[i % words.size()] + QLatin1Char(' ');
    return out.left(length).trimmed();
}

// One word of `length` characters ending in `tail` (an e-mail or a website has no space).
QString oneWord(int length, const QString &tail)
{
    // Filler characters are added one at a time after "accounts" until the word plus `tail`
    // reaches `length`. The word is then cut so the two together make exactly `length`, for
    // lengths of at least eight plus the tail. For oneWord(36, ".example") the word is
    // "accounts.receivable.departme", 28 characters, and ".example" brings it to 36.
    const QString filler = QStringLiteral(".receivable.department.office");
    QString out = QStringLiteral("accounts");
    for (int i = 0; out.size() + tail.size() < length; ++i)
        out += filler[i % filler.size()];
    return out.left(length - tail.size()) + tail;
}

// A run of `length` digits with no spaces. Digit i is (7i + 3) mod 10, so the run reads 3074185296
// and repeats every ten.
QString digits(int length)
{
    QString out;
    for (int i = 0; i < length; ++i)
        out += QChar(u'0' + (i * 7 + 3) % 10);
    return out;
}

// A business and a customer in one of three forms: everyday, every field at
// its longest, every field empty.
enum class Fields {
    // Everyday fills the fields with short, typical values. Longest sizes each one to its form's
    // limit. Empty leaves them blank, apart from the biller and the item.
    Everyday,
    Longest,
    Empty
};

// One set of stored texts from which receiptContext, kitchenCase, inventoryCase, reportContext and
// the line builders each copy the members they need.
struct Parties {
    QString businessName, businessType, businessAddress, contactNumber, email, website, taxNumber, crNumber;
    QString footer1, footer2;
    QString customerName, customerAddress, customerContact, customerTaxNo;
    QString biller, item;
};

Parties parties(Fields fields, Script script)
{
    // Empty returns at once with the business and customer texts blank. Only the biller and the
    // item keep a name, and the sale lines and per-user sections print those.
    Parties p;
    if (fields == Fields::Empty) {
        p.biller = QStringLiteral("Mona");
        p.item = QStringLiteral("Tea");
        return p;
    }
    // Everyday picks Arabic texts only for Script::Arabic, so Mixed gets the English ones. The
    // contacts, numbers, footers and customer address stay in Latin letters for either script.
    if (fields == Fields::Everyday) {
        const bool arabic = script == Script::Arabic;
        p.businessName = arabic ? QStringLiteral("بقالة المرفأ") : QStringLiteral("Harbour Grocer");
        p.businessType = arabic ? QStringLiteral("بقالة") : QStringLiteral("Grocery");
        p.businessAddress = arabic ? QStringLiteral("١٢ شارع الميناء") : QStringLiteral("12 Quay Street");
        p.contactNumber = QStringLiteral("0111222333");
        p.email = QStringLiteral("shop@example.com");
        p.website = QStringLiteral("example.com");
        p.taxNumber = QStringLiteral("300000000000003");
        p.crNumber = QStringLiteral("1010101010");
        p.footer1 = QStringLiteral("THANK YOU");
        p.footer2 = QStringLiteral("SEE YOU SOON");
        p.customerName = arabic ? QStringLiteral("متاجر ليلى") : QStringLiteral("Layla Stores");
        p.customerAddress = QStringLiteral("7 Palm Road");
        p.customerContact = QStringLiteral("0500000001");
        p.customerTaxNo = QStringLiteral("311111111111113");
        p.biller = arabic ? QStringLiteral("منى") : QStringLiteral("Mona");
        p.item = arabic ? QStringLiteral("قهوة عربية") : QStringLiteral("Green Tea");
        return p;
    }
    // Longest fills the word fields from sized in the chosen script and the e-mail and website
    // from oneWord. The numbers come from digits, and both footers take 120 characters.
    p.businessName = sized(businessNameLength, script);
    p.businessType = sized(businessTypeLength, script);
    p.businessAddress = sized(businessAddressLength, script);
    // The phone list is cut with left(contactLength), so the field stays within the form's limit.
    p.contactNumber = QStringLiteral("+966 55 123 4567 / +966 11 234 5678 / +966 50 987 6543 / 0").left(contactLength);
    p.email = oneWord(emailLength, QStringLiteral("@alnoor.example"));
    p.website = oneWord(websiteLength, QStringLiteral(".example"));
    p.taxNumber = digits(taxNumberLength);
    p.crNumber = digits(taxNumberLength);
    p.footer1 = sized(120, script);
    p.footer2 = sized(120, script);
    p.customerName = sized(customerNameLength, script);
    p.customerAddress = sized(customerAddressLength, script);
    p.customerContact = digits(customerContactLength);
    p.customerTaxNo = digits(taxNumberLength);
    p.biller = sized(billerNameLength, script);
    p.item = sized(productNameLength, script);
    return p;
}

// The fields as an older or restored store may keep them: with line breaks
// (a line feed, or a carriage return and a line feed) inside.
Parties lineBroken(Script script)
{
    // Starts from the Everyday values, then puts a line feed, or a carriage return and line feed,
    // into the name, address, customer, footer, biller and item texts.
    Parties p = parties(Fields::Everyday, script);
    // The Arabic set leaves businessType as the Everyday single word; the English set below breaks
    // it too.
    if (script == Script::Arabic) {
        p.businessName = QStringLiteral("بقالة\nالمرفأ");
        p.businessAddress = QStringLiteral("محل ٤، شارع التحلية\nالأندلس\r\nجدة ٢٣٣٢٦");
        p.customerName = QStringLiteral("متاجر\nليلى");
        p.customerAddress = QStringLiteral("فيلا ٩، طريق النخيل\nالروضة\nالرياض");
        p.footer1 = QStringLiteral("شكرا لكم\nنراكم قريبا");
        p.footer2 = QStringLiteral("مفتوح يوميا\r\nمن ٩ إلى ٥");
        p.biller = QStringLiteral("منى\nصالح");
        p.item = QStringLiteral("قهوة\nعربية");
        return p;
    }
    p.businessName = QStringLiteral("Harbour\nGrocer");
    p.businessType = QStringLiteral("Grocery\nand Bakery");
    p.businessAddress = QStringLiteral("Shop 4, Tahlia Street\nAl Andalus\r\nJeddah 23326");
    p.customerName = QStringLiteral("Layla\nStores");
    p.customerAddress = QStringLiteral("Villa 9, Palm Road\nAl Rawdah\nRiyadh");
    p.footer1 = QStringLiteral("THANK YOU\nSEE YOU SOON");
    p.footer2 = QStringLiteral("Open daily\r\nfrom 9 to 5");
    p.biller = QStringLiteral("Mona\nSaleh");
    p.item = QStringLiteral("Green\nTea");
    return p;
}

// The same fields as a store keeps them that was typed into with Return
// pressed again and again: each break a run of them with blanks around it,
// and breaks at either end.
Parties blankLined(Script script)
{
    // Builds on lineBroken, so once each run collapses to one break the texts equal lineBroken's.
    // blankLinesPrintAsOneBreak expects the two documents to read back the same.
    Parties p = lineBroken(script);
    static const QRegularExpression lineBreak(QStringLiteral("\r?\n"));
    // The run put in place of each break is a space, twelve line feeds, a space, a carriage return
    // and line feed, a tab, six more line feeds and two spaces. So blanks, both break forms and a
    // tab surround the kept break.
    const QString run = QStringLiteral(" ") + QStringLiteral("\n").repeated(12) + QStringLiteral(" \r\n\t")
                        + QStringLiteral("\n").repeated(6) + QStringLiteral("  ");
    // All sixteen text members of Parties are listed. Fields with no stored break, such as the
    // contact number or the tax numbers, still get the breaks added at both ends.
    for (QString *field : {&p.businessName, &p.businessType, &p.businessAddress, &p.contactNumber, &p.email, &p.website,
                           &p.taxNumber, &p.crNumber, &p.footer1, &p.footer2, &p.customerName, &p.customerAddress,
                           &p.customerContact, &p.customerTaxNo, &p.biller, &p.item}) {
        // The expression matches "\r\n" and "\n" alike, so "Al Andalus\r\nJeddah" gets one run,
        // not two.
        field->replace(lineBreak, run);
        *field = QStringLiteral("\n \r\n\n") + *field + QStringLiteral(" \n\n\r\n");
    }
    return p;
}

using Build = std::function<Result<QByteArray>()>;

// What a document must show and where its headings are.
struct FitCase {
    // Makes the PDF anew on each call. check and readBack each call it, so one FitCase may be
    // built more than once.
    Build build;
    // The margins the words are checked against, and the turned flag. check passes the sheet to
    // placementFaults and splitWords, and its turned flag to PdfLayout::pages.
    PdfLayout::Sheet sheet;
    // Texts whose every word must be read back: nothing cut off or elided.
    QStringList shown;
    // Heading rows and section titles, and the page header's and footer's texts.
    QStringList headings;
    // Given to pageEndFaults along with the headings, and, like them, counted among the printed
    // texts for gluedWords.
    QStringList furniture;
    // More texts the document prints (labels, figures): no word of these nor
    // of the others runs into another, and none that fits a line is broken.
    QStringList apart = {};
};

// Turns millimetres into points with Layout::pointsPerMm, keeping QMarginsF's order of left, top,
// right, bottom.
QMarginsF mm(double left, double top, double right, double bottom)
{
    const double k = Layout::pointsPerMm;
    return QMarginsF(left * k, top * k, right * k, bottom * k);
}

// The page labels and the numbers 1 to 30, added to a paged document's furniture so the page-end
// check takes the numbering as header or footer text.
QStringList pageNumbers()
{
    QStringList out{ReportTexts::page, ReportTexts::pageOf};
    for (int i = 1; i <= 30; ++i)
        out << QString::number(i);
    return out;
}

// ---- The 80 mm receipt and the kitchen ticket ----

ReceiptPrintModel receiptLine(const Parties &p, double price, double quantity)
{
    // One sale line for the receipt-shaped documents. The tax rate of 15, the discount of 10, and
    // the sale's number, date, payment and token are fixed, so between rows only the item,
    // figures, biller and customer vary. taxInclusive holds the text "false".
    ReceiptPrintModel l;
    l.item = p.item;
    l.price = price;
    l.itemQty = quantity;
    l.taxRate = 15;
    l.discountRate = 10;
    l.taxInclusive = QStringLiteral("false");
    l.invoiceNo = QStringLiteral("0000042");
    l.salesDate = QStringLiteral("2025-03-01 09:15:00");
    l.billerName = p.biller;
    l.paymentMethod = QStringLiteral("CASH");
    l.salesTokenNumber = 7;
    l.customerName = p.customerName;
    l.customerAddress = p.customerAddress;
    l.contact = p.customerContact;
    l.customerTaxNo = p.customerTaxNo;
    return l;
}

ReceiptContext receiptContext(const Parties &p)
{
    // The stored page is forPrint with zero on each side. receiptCase(Parties…) and some rows
    // replace it; invoiceCase keeps it.
    ReceiptContext c;
    c.businessName = p.businessName;
    c.businessType = p.businessType;
    c.businessAddress = p.businessAddress;
    c.contactNumber = p.contactNumber;
    c.businessEmail = p.email;
    c.businessWebsite = p.website;
    c.businessTaxNumber = p.taxNumber;
    c.businessCrNumber = p.crNumber;
    c.countryCode = QStringLiteral("966");
    c.currency = QStringLiteral("SAR");
    c.footerText1 = p.footer1;
    c.footerText2 = p.footer2;
    c.tokenNumber = 1;
    c.page = ReceiptPageSettings::forPrint(0, 0, 0, 0);
    return c;
}

// The receipt's labels, its sale's details and its totals.
QStringList receiptTexts(const QList<ReceiptPrintModel> &lines, const ReceiptContext &c)
{
    namespace T = ReceiptTexts;
    // The sale's details come from the first line, so `lines` must not be empty.
    const ReceiptPrintModel &first = lines.first();
    QStringList texts{T::dateEnglish,
                      first.salesDate,
                      T::dateArabic,
                      T::billerEnglish,
                      T::billerArabic,
                      T::invoiceNumberEnglish,
                      first.invoiceNo,
                      T::invoiceNumberArabic,
                      T::paymentMethodEnglish,
                      first.paymentMethod,
                      T::paymentMethodArabic,
                      T::countEnglish,
                      T::countArabic,
                      T::subtotalEnglish,
                      T::subtotalArabic,
                      T::discountEnglish,
                      T::discountArabic,
                      T::netEnglish,
                      T::netArabic,
                      T::vatArabic,
                      T::totalEnglish,
                      T::totalArabic + c.currency,
                      T::titleEnglish,
                      T::titleArabic};
    // value() takes the totals out of the Result from fromLines. Each figure, the count included,
    // is formatted with ReceiptText::money before it joins the texts, so the checks compare like
    // with like.
    const InvoiceTotals t = InvoiceTotals::fromLines(lines).value();
    for (double figure : {t.count, t.subtotal(), t.discount, t.net, t.vat, t.total})
        texts << ReceiptText::money(figure);
    // One VAT label, built from the totals' rate.
    texts << ReceiptText::vatLabel(t.vatRate);
    return texts;
}

// A receipt is given no headings or furniture, so pageEndFaults gets empty lists. Its labels and
// figures go in `apart` for the glued- and split-word checks. The sheet's margins are the ones
// stored in the context's page settings.
FitCase receiptCase(const QList<ReceiptPrintModel> &lines, const ReceiptContext &c, const QStringList &shown)
{
    const ReceiptPageSettings &s = c.page;
    // The lambda captures the lines and the context by value, so the FitCase stays usable after
    // this call returns and can sit in a test row.
    return {[lines, c] { return buildReceiptPdf(lines, c); },
            {mm(s.marginLeft, s.marginTop, s.marginRight, s.marginBottom), false},
            shown,
            {},
            {},
            receiptTexts(lines, c)};
}

// `margin`: the stored margin on each side, in millimetres.
FitCase receiptCase(const Parties &p, double price, double quantity, bool share = false, double margin = 0)
{
    // A shared receipt uses forShare and ignores `margin`. A printed one puts `margin` on the left
    // and right and nothing at top and bottom.
    ReceiptContext c = receiptContext(p);
    c.page = share ? ReceiptPageSettings::forShare() : ReceiptPageSettings::forPrint(margin, 0, margin, 0);
    // A second, small line of 1.5 × 2 follows the chosen one, so each receipt totals two items.
    const QList<ReceiptPrintModel> lines{receiptLine(p, price, quantity), receiptLine(p, 1.5, 2)};
    return receiptCase(lines, c,
                       {p.businessAddress, p.contactNumber, p.email, p.website, p.customerName, p.customerAddress,
                        p.biller, p.item, p.footer1, p.footer2});
}

// `margin`: the stored margin on each side, in millimetres.
FitCase kitchenCase(const Parties &p, double price, double quantity, double margin = 0)
{
    KitchenTicket ticket;
    // An empty business type leaves the category unset instead of holding an empty text.
    ticket.category = p.businessType.isEmpty() ? std::optional<QString>() : p.businessType;
    ticket.salesDate = QStringLiteral("2025-03-01 09:15:00");
    ticket.invoiceNo = QStringLiteral("0000042");
    ticket.paymentMethod = QStringLiteral("CASH");
    ticket.salesTokenNumber = 7;
    ticket.lines = {receiptLine(p, price, quantity), receiptLine(p, 2, 1)};
    // The total is the first line's amount plus the second line's 2 × 1; with everyday figures
    // that is 12.5 × 2 + 2 = 27. It is summed here, so no discount or tax enters it.
    ticket.total = price * quantity + 2;
    KitchenTicketContext c;
    c.currency = QStringLiteral("SAR");
    c.footerText2 = p.footer2;
    // Only the left and right margins are set. The sheet takes all four sides from the context's
    // pageMargin functions, so the words are checked against whatever those make of the stored
    // values.
    c.marginLeft = margin;
    c.marginRight = margin;
    namespace T = KitchenTicketTexts;
    // The ticket's labels, fixed values, quantity and total, formatted by KitchenTicketRules, for
    // the glued- and split-word checks.
    const QStringList apart{T::titleEnglish,
                            T::titleArabic,
                            T::dateEnglish,
                            ticket.salesDate,
                            T::dateArabic,
                            T::ticketNoEnglish,
                            T::ticketNoArabic,
                            ticket.invoiceNo,
                            T::paymentMethodEnglish,
                            ticket.paymentMethod,
                            T::paymentMethodArabic,
                            KitchenTicketRules::itemQuantityText(quantity),
                            KitchenTicketRules::totalText(c.currency, ticket.total),
                            T::totalEnglish,
                            T::totalArabic};
    // shown holds the category, the item and the second footer: the stored texts this ticket
    // carries.
    return {[ticket, c] { return buildKitchenTicketPdf(ticket, c); },
            {mm(c.pageMarginLeft(), c.pageMarginTop(), c.pageMarginRight(), c.pageMarginBottom()), false},
            {p.businessType, p.item, p.footer2},
            {},
            {},
            apart};
}

// ---- The A4 tax invoice ----

QStringList invoiceHeadings(const QString &invoiceNo, const QString &date)
{
    namespace T = A4InvoiceTexts;
    // The title and the number row over the items.
    QStringList h{T::titleEnglish, T::titleArabic, T::invoiceNumberEnglish, invoiceNo, T::invoiceNumberArabic};
    h << T::dateEnglish << date << T::dateArabic;
    // The heading rows of the item and the totals tables.
    h << T::serialArabic << T::itemsArabic << T::priceArabic << T::quantityArabic << T::discountArabic
      << T::vatRateArabic << T::vatArabic << T::amountArabic << T::totalArabic;
    h << T::serialEnglish << T::itemsEnglish << T::priceEnglish << T::quantityEnglish << T::discountEnglish
      << T::vatRateEnglish << T::vatEnglish << T::amountEnglish << T::netAmountEnglish;
    return h;
}

// The A4 page is checked against fixed 10 mm margins on each side, not turned, with the invoice's
// headings for the page-end check. `shown` defaults to empty, and then check skips missingWords.
FitCase invoiceCase(const ReceiptContext &c, const QList<ReceiptPrintModel> &lines, const QStringList &shown = {})
{
    // The footer text and the business contacts join the page numbers as furniture, so the
    // page-end check does not take them for a last row of content.
    QStringList furniture = pageNumbers();
    furniture << c.footerText2 << c.businessAddress << c.contactNumber << c.businessEmail << c.businessWebsite;
    return {[lines, c] { return buildA4InvoicePdf(lines, c); },
            {mm(10, 10, 10, 10), false},
            shown,
            invoiceHeadings(lines.first().invoiceNo, lines.first().salesDate),
            furniture};
}

// `count` lines at one price and quantity. The first carries p.item and the rest are named "Item
// 2", "Item 3" and on, so a long stored item name appears once.
QList<ReceiptPrintModel> invoiceLines(const Parties &p, int count, double price = 12.5, double quantity = 2)
{
    QList<ReceiptPrintModel> lines;
    for (int i = 0; i < count; ++i) {
        ReceiptPrintModel l = receiptLine(p, price, quantity);
        l.item = i == 0 ? p.item : QStringLiteral("Item %1").arg(i + 1);
        lines << l;
    }
    return lines;
}

// ---- The inventory list ----

FitCase inventoryCase(const Parties &p, int count, double price = 12.5, double stock = 3)
{
    InventoryList::Business b;
    b.name = p.businessName;
    b.type = p.businessType;
    b.address = p.businessAddress;
    b.contactNumber = p.contactNumber;
    b.email = p.email;
    b.website = p.website;
    b.taxNumber = p.taxNumber;
    b.footerText2 = p.footer2;
    QList<ProductRef> products;
    // Products get barcodes from 1000, a cost of half the price, a tax rate of 15 and one expiry
    // date. The first is named p.item and the rest "Product 2" and on. `stock` goes into the
    // quantity.
    for (int i = 0; i < count; ++i) {
        auto product = std::make_shared<ProductsModel>();
        product->barcode = QString::number(1000 + i);
        product->item = i == 0 ? p.item : QStringLiteral("Product %1").arg(i + 1);
        product->itemQty = stock;
        product->cost = price / 2;
        product->price = price;
        product->taxRate = 15;
        product->expiryDate = QStringLiteral("2026-01-31");
        products << product;
    }
    // The time is fixed, so the data's dateTime is known and can be listed among the headings.
    const InventoryList::Data data = InventoryList::build(products, b, QDateTime(QDate(2025, 3, 1), QTime(9, 15)));
    namespace T = InventoryListTexts;
    // The title and the date line over the products, and the tables' heading rows.
    QStringList headings{T::titleEnglish, T::titleArabic, T::dateEnglish, data.dateTime, T::dateArabic};
    headings << T::serialArabic << T::itemsArabic << T::expiryDateArabic << T::stockArabic << T::priceArabic
             << T::costArabic << T::vatRateArabic << T::profitArabic << T::totalArabic;
    headings << T::serialEnglish << T::itemsEnglish << T::expiryDateEnglish << T::stockEnglish << T::priceEnglish
             << T::costEnglish << T::vatRateEnglish << T::profitEnglish;
    QStringList furniture = pageNumbers();
    furniture << p.footer2;
    // The sheet takes its margins from InventoryListDocument::pageSetup() and is not turned.
    const Layout::PageSetup setup = InventoryListDocument::pageSetup();
    // The data is built once here and captured by copy; each call of the build only turns it into
    // a PDF.
    return {[data] { return InventoryListDocument::buildPdf(data); },
            {setup.margins, false},
            {p.businessName, p.businessAddress, p.email, p.website, p.item},
            headings,
            furniture};
}

// ---- The collection slips and the A4 sales reports ----

SalesModel saleLine(int n, const QString &biller, const QString &item, double price, double quantity)
{
    SalesModel l;
    // The invoice number is n padded with zeros to seven digits: 42 gives "0000042". The time
    // below counts back from 23:59 as n grows: n = 1 gives 23:58, n = 60 gives 22:59, and n = 61
    // gives 22:58. It repeats after 1440 lines.
    l.invoiceNo = QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
    l.salesId = QStringLiteral("SID%1").arg(n);
    // Newest first.
    l.salesDate = QStringLiteral("2025-03-01 %1:%2:00")
                      .arg(23 - n / 60 % 24, 2, 10, QLatin1Char('0'))
                      .arg(59 - n % 60, 2, 10, QLatin1Char('0'));
    l.billerName = biller;
    // Lines with n a multiple of 3 are paid by card and the rest in cash, so the collections split
    // between the two.
    l.paymentMethod = n % 3 ? QStringLiteral("CASH") : QStringLiteral("Card");
    l.item = item;
    l.price = price;
    l.itemQty = quantity;
    l.discountRate = 10;
    l.taxRate = 15;
    // These lines store prices as tax inclusive, where receiptLine stores "false". The profit is a
    // quarter of the price.
    l.taxInclusive = QStringLiteral("true");
    l.profit = price / 4;
    return l;
}

ReportContext reportContext(const Parties &p, const QStringList &users)
{
    // The users become UserListModel entries with only a name set. SalesReport::userSections takes
    // them, together with the lines, to make the per-user sections.
    ReportContext c;
    c.businessName = p.businessName;
    c.businessType = p.businessType;
    c.businessAddress = p.businessAddress;
    c.contactNumber = p.contactNumber;
    c.businessEmail = p.email;
    c.businessWebsite = p.website;
    c.businessTaxNumber = p.taxNumber;
    c.currency = QStringLiteral("SAR");
    c.footerText2 = p.footer2;
    // The print time is fixed, so slipTexts can list the printed date in advance.
    c.printedAt = QDateTime(QDate(2025, 3, 2), QTime(8, 30));
    for (const QString &name : users) {
        UserListModel u;
        u.name = name;
        c.users << u;
    }
    return c;
}

// `count` lines for each biller, the first with `item`.
QList<SalesModel> saleLines(const QStringList &billers, int count, const QString &item, double price = 12.5,
                            double quantity = 2)
{
    // Lines go round the billers in turn, for `count` rounds, with n numbering them across
    // billers; only the line numbered 1 gets `item`. For billers {A, Sara} and a count of 2 this
    // gives A's item, then Sara's "Item 2", A's "Item 3" and Sara's "Item 4".
    QList<SalesModel> lines;
    int n = 1;
    for (int i = 0; i < count; ++i) {
        for (const QString &biller : billers) {
            lines << saleLine(n, biller, n == 1 ? item : QStringLiteral("Item %1").arg(n), price, quantity);
            ++n;
        }
    }
    return lines;
}

// Both report titles are listed, so one list serves the plain and the per-user report. The overall
// period's dates come first, then each section's name and dates.
QStringList reportHeadings(const QList<SalesModel> &lines, const QList<SalesReport::Section> &sections)
{
    namespace T = ReportTexts;
    // The titles and the period rows, a biller's name first in the report per user.
    QStringList h{T::reportTitleEnglish, T::userReportTitleEnglish, T::reportTitleArabic};
    h << T::billerEnglish << T::billerArabic << T::reportStartEnglish << T::startArabic << T::reportEndEnglish
      << T::endArabic << SalesReport::startDate(lines) << SalesReport::endDate(lines);
    // Each section made by userSections adds its biller's name and the first and last dates of
    // that biller's lines.
    for (const SalesReport::Section &s : sections)
        h << s.name << SalesReport::startDate(s.lines) << SalesReport::endDate(s.lines);
    // The heading rows of the item, totals and collections tables.
    h << T::serialArabic << T::methodArabic << T::dateArabic << T::itemsArabic << T::priceArabic << T::quantityArabic
      << T::discountArabic << T::vatArabic << T::amountArabic << T::profitArabic << T::netProfitArabic << T::totalArabic
      << T::collectionsArabic << T::cashArabic << T::creditArabic << T::accountArabic << T::cardArabic << T::sumArabic;
    h << T::serialEnglish << T::methodEnglish << T::dateEnglish << T::itemsEnglish << T::priceEnglish
      << T::quantityEnglish << T::discountShort << T::vatEnglish << T::amountEnglish << T::netAmountEnglish
      << T::profitEnglish << T::netProfitEnglish << T::collectionsEnglish << T::cashEnglish << T::creditEnglish
      << T::accountEnglish << T::cardEnglish << T::totalEnglish;
    return h;
}

// Sales reports are read turned and checked against fixed 10 mm margins. The headings include the
// sections SalesReport::userSections makes from these lines and users.
FitCase reportCase(const Parties &p, const QList<SalesModel> &lines, const QStringList &users, bool perUser,
                   const QStringList &shown = {})
{
    const ReportContext c = reportContext(p, users);
    QStringList furniture = pageNumbers();
    furniture << p.footer2 << p.businessAddress;
    Build build = [lines, c] { return SalesReportDocument::buildPdf(lines, c); };
    // perUser swaps in buildUserPdf; both lambdas copy the lines and the context.
    if (perUser)
        build = [lines, c] { return SalesReportDocument::buildUserPdf(lines, c); };
    return {build,
            {mm(10, 10, 10, 10), true},
            shown,
            reportHeadings(lines, SalesReport::userSections(lines, c.users)),
            furniture};
}

// The slips' titles, labels, dates and figures.
QStringList slipTexts(const QList<SalesModel> &lines, const ReportContext &c)
{
    namespace T = ReportTexts;
    // The labels, the printed date and the currency after the grand-total label, for the glued-
    // and split-word checks.
    QStringList texts{T::slipTitleArabic,
                      T::slipTitleEnglish,
                      T::userSlipTitleArabic,
                      T::userSlipTitleEnglish,
                      T::printDateEnglish,
                      T::printDateArabic,
                      T::slipStartEnglish,
                      T::slipEndEnglish,
                      T::startArabic,
                      T::endArabic,
                      SalesReport::slipDate(c.printedAt),
                      T::cashEnglish,
                      T::cashArabic,
                      T::creditEnglish,
                      T::creditArabic,
                      T::accountEnglish,
                      T::slipAccountArabic,
                      T::cardEnglish,
                      T::cardArabic,
                      T::discountEnglish,
                      T::slipDiscountArabic,
                      T::taxableEnglish,
                      T::taxableArabic,
                      T::taxEnglish,
                      T::taxArabic,
                      T::totalCollectionEnglish,
                      T::totalCollectionArabic,
                      T::grandTotal + c.currency};
    // Totals are taken for all the lines and again for each user's section, so the list covers the
    // figures of both the plain and the user slip. Each part adds its start and end dates and
    // eight amounts in cents, formatted by SalesReport::money.
    QList<QList<SalesModel>> parts{lines};
    for (const SalesReport::Section &section : SalesReport::userSections(lines, c.users))
        parts << section.lines;
    for (const QList<SalesModel> &part : parts) {
        texts << SalesReport::slipDate(SalesReport::startDate(part))
              << SalesReport::slipDate(SalesReport::endDate(part));
        const SalesReport::CollectionTotals t = SalesReport::collectionTotals(part);
        for (qint64 cents : {t.cash, t.credit, t.account, t.card, t.discount, t.taxable, t.tax, t.total})
            texts << SalesReport::money(cents);
    }
    return texts;
}

// The sheet takes its margins from CollectionSlip::margins, so the stored left and right `margin`
// is checked through whatever that function makes of it. The user slip adds each user's name, in
// capitals, to the shown texts.
FitCase slipCase(const Parties &p, const QList<SalesModel> &lines, const QStringList &users, bool perUser,
                 double margin = 0)
{
    ReportContext c = reportContext(p, users);
    c.marginLeft = margin;
    c.marginRight = margin;
    const Layout::RollMargins m = CollectionSlip::margins(c);
    QStringList shown{p.footer2};
    Build build = [lines, c] { return CollectionSlip::buildPdf(lines, c); };
    if (perUser) {
        build = [lines, c] { return CollectionSlip::buildUserPdf(lines, c); };
        for (const QString &user : users)
            shown << user.toUpper();
    }
    return {build, {mm(m.left, m.top, m.right, m.bottom), false}, shown, {}, {}, slipTexts(lines, c)};
}

} // namespace

// Lets the QTest data columns hold FitCase values.
Q_DECLARE_METATYPE(FitCase)

class TestDocumentsFitPaper : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Counts the PDFs written, so each build gets its own file name in the temporary directory:
    // document-1.pdf, document-2.pdf and on.
    int m_written = 0;

    // Builds the document, writes it, reads its words back and fails with the first twelve faults
    // the layout checks report.
    void check(const FitCase &fit);
    // Each page's size and words as read back, for comparing two documents; empty when it cannot be read.
    QStringList readBack(const FitCase &fit);

private Q_SLOTS:
    void initTestCase();
    // Each slot with a _data companion runs once for each row that companion adds.
    void everyWordOnThePaperApartAndWhole_data();
    void everyWordOnThePaperApartAndWhole();
    void noPageEndsWithAHeading_data();
    void noPageEndsWithAHeading();
    void aStoredLineBreakStartsALineOnlyInABlockOfLines_data();
    void aStoredLineBreakStartsALineOnlyInABlockOfLines();
    void blankLinesPrintAsOneBreak_data();
    void blankLinesPrintAsOneBreak();
    void aStoredMarginIsHeldToTheSettings_data();
    void aStoredMarginIsHeldToTheSettings();
};

void TestDocumentsFitPaper::initTestCase()
{
    // The temporary directory holds each PDF written; QTemporaryDir removes it with the test
    // object.
    QVERIFY(m_dir.isValid());
    // The pages are read with pdftotext, so without it the whole test is skipped instead of
    // failing.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils is needed (scripts/install-deps.sh)");
}

void TestDocumentsFitPaper::check(const FitCase &fit)
{
    const Result<QByteArray> pdf = fit.build();
    // A failed build fails the row with the build's error text; error() is read only when the
    // build did not succeed.
    QVERIFY2(pdf.ok(), qPrintable(pdf.ok() ? QString() : pdf.error()));
    // Each call writes a new file, so one row's reading never sees another row's output.
    const QString path = m_dir.filePath(QStringLiteral("document-%1.pdf").arg(++m_written));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size());
    file.close();

    // Read with the sheet's turned flag, the same sheet that goes on to the placement and split
    // checks.
    const QList<PdfLayout::Page> read = PdfLayout::pages(path, fit.sheet.turned);
    QVERIFY(!read.isEmpty());
    // gluedWords is given every text the case lists; splitWords is given only the shown and apart
    // texts. scriptsTouching takes no list.
    QStringList faults = PdfLayout::placementFaults(read, fit.sheet);
    faults << PdfLayout::pageEndFaults(read, fit.headings, fit.furniture);
    const QStringList printed = fit.shown + fit.headings + fit.furniture + fit.apart;
    faults << PdfLayout::gluedWords(read, printed);
    faults << PdfLayout::scriptsTouching(read);
    faults << PdfLayout::splitWords(read, fit.shown + fit.apart, fit.sheet);

    // missingWords runs only when the case names texts to show.
    if (!fit.shown.isEmpty()) {
        for (const QString &word : PdfLayout::missingWords(path, fit.shown))
            faults << QStringLiteral("\"%1\" is not read back whole").arg(word);
    }
    // Only the first twelve faults go into the message, which keeps the failure readable when one
    // fault repeats on many pages.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 12).join(QLatin1Char('\n'))));
}

QStringList TestDocumentsFitPaper::readBack(const FitCase &fit)
{
    // Unlike check, a failed build or write returns an empty list instead of failing, so callers
    // guard the result with QVERIFY(!expected.isEmpty()).
    const Result<QByteArray> pdf = fit.build();
    if (!pdf.ok())
        return {};
    const QString path = m_dir.filePath(QStringLiteral("document-%1.pdf").arg(++m_written));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return {};
    file.close();
    QStringList out;
    const QList<PdfLayout::Page> read = PdfLayout::pages(path, fit.sheet.turned);
    // Each page gives a size line, to two decimals, and then one line per word from
    // PdfLayout::describe, all prefixed by the page's number. Two documents compare equal only
    // with the same pages, sizes and word descriptions, in the same order.
    for (qsizetype p = 0; p < read.size(); ++p) {
        out << QStringLiteral("page %1: %2 x %3")
                   .arg(p + 1)
                   .arg(read[p].size.width(), 0, 'f', 2)
                   .arg(read[p].size.height(), 0, 'f', 2);
        for (const PdfLayout::Word &w : read[p].words)
            out << QStringLiteral("page %1: %2").arg(p + 1).arg(PdfLayout::describe(w));
    }
    return out;
}

// Six field forms times two sets of figures give twelve combinations, each built as nine
// documents: 108 rows before the special cases below.
void TestDocumentsFitPaper::everyWordOnThePaperApartAndWhole_data()
{
    QTest::addColumn<FitCase>("fit");
    const struct {
        const char *name;
        Fields fields;
        Script script;
    } forms[] = {
        {"everyday", Fields::Everyday, Script::English},       {"everyday Arabic", Fields::Everyday, Script::Arabic},
        {"longest English", Fields::Longest, Script::English}, {"longest Arabic", Fields::Longest, Script::Arabic},
        {"longest mixed", Fields::Longest, Script::Mixed},     {"empty", Fields::Empty, Script::English}};
    const struct {
        const char *name;
        double price, quantity;
    } figures[] = {{"everyday figures", 12.5, 2}, {"largest figures", largestPrice, largestQuantity}};

    for (const auto &form : forms) {
        const Parties p = parties(form.fields, form.script);
        for (const auto &f : figures) {
            // Names each row "document, form, figures", for example "receipt, longest Arabic,
            // largest figures".
            auto row = [&](const char *document) -> QTestData & {
                return QTest::addRow("%s, %s, %s", document, form.name, f.name);
            };
            row("receipt") << receiptCase(p, f.price, f.quantity);
            row("shared receipt") << receiptCase(p, f.price, f.quantity, true);
            row("kitchen ticket") << kitchenCase(p, f.price, f.quantity);
            row("A4 invoice") << invoiceCase(
                receiptContext(p), invoiceLines(p, 3, f.price, f.quantity),
                {p.businessName, p.customerName, p.customerAddress, p.businessAddress, p.email, p.website, p.item});
            // The figures' quantity is passed as the inventory's stock.
            row("inventory list") << inventoryCase(p, 3, f.price, f.quantity);
            // Two billers, the stored one and "Sara", get two lines each, so the user slip and the
            // per-user report have two billers to print.
            const QStringList users{p.biller, QStringLiteral("Sara")};
            const QList<SalesModel> lines = saleLines(users, 2, p.item, f.price, f.quantity);
            row("collection slip") << slipCase(p, lines, users, false);
            row("user collection slip") << slipCase(p, lines, users, true);
            row("sales report") << reportCase(p, lines, users, false,
                                              {p.businessName, p.businessAddress, p.email, p.website, p.item});
            row("per-user sales report") << reportCase(p, lines, users, true, {p.biller, p.item});
        }
    }

    // The shop of the first report: a long address and contacts on one footer row.
    ReceiptContext shop = receiptContext(parties(Fields::Everyday, Script::English));
    // The address ends in Arabic after Latin words, so scriptsTouching meets both scripts side by
    // side on the invoice's footer.
    shop.businessAddress = QStringLiteral("Building 12, King Fahd Road, Olaya District, Riyadh 12211 شارع الملك فهد");
    shop.contactNumber = QStringLiteral("+966 55 123 4567");
    shop.businessEmail = QStringLiteral("accounts@alnoor-market.example");
    shop.businessWebsite = QStringLiteral("www.alnoor-market.example");
    QTest::newRow("A4 invoice, the footer's long address and contacts")
        << invoiceCase(shop, invoiceLines(parties(Fields::Everyday, Script::English), 3),
                       {shop.businessAddress, shop.contactNumber, shop.businessEmail, shop.businessWebsite});

    // Billers' names past the period row's room; the last beyond the user form's longest.
    for (int length : {30, 40, 60}) {
        const QString biller = sized(length, Script::English);
        const QStringList users{biller};
        QTest::addRow("per-user sales report, a biller of %d characters", length)
            << reportCase(parties(Fields::Everyday, Script::English), saleLines(users, 3, QStringLiteral("Tea")), users,
                          true, {biller, QStringLiteral("2025-03-01 23:58:00"), ReportTexts::endArabic});
    }

    // The customer's name from 30 characters, and in Arabic.
    const Parties everyday = parties(Fields::Everyday, Script::English);
    // Three names: thirty English characters, the form's longest in Arabic, and a long Arabic
    // trade name of several words.
    for (const QString &name : {sized(30, Script::English), sized(customerNameLength, Script::Arabic),
                                QStringLiteral("مؤسسة عبد الرحمن بن عبد العزيز التجارية")}) {
        Parties p = everyday;
        p.customerName = name;
        QTest::addRow("receipt, BILL TO %s", qPrintable(name)) << receiptCase(p, 12.5, 2);
    }

    // A third party sells: its name, address and VAT number head the page.
    for (Script script : {Script::English, Script::Arabic}) {
        // One line, marked as a third party's invoice, at the largest figures with each field at
        // its longest. The receipt and the invoice are both built from this line.
        const Parties p = parties(Fields::Longest, script);
        QList<ReceiptPrintModel> lines{receiptLine(p, largestPrice, largestQuantity)};
        lines[0].thirdPartyInvoice = true;
        const char *language = script == Script::English ? "English" : "Arabic";
        QTest::addRow("receipt, a third party's longest %s", language)
            << receiptCase(lines, receiptContext(p), {p.customerName, p.customerContact});
        QTest::addRow("A4 invoice, a third party's longest %s", language)
            << invoiceCase(receiptContext(p), lines, {p.customerName});
    }

    // Stored texts with line breaks in every document that prints them: a
    // break in a block of several lines starts a line, in a one-line row it
    // is a space; a run of breaks with blanks around it is one break, and
    // breaks at either end are nothing.
    const struct {
        Parties (*kept)(Script);
        const char *name;
    } keptForms[] = {{lineBroken, "line breaks"}, {blankLined, "blank lines"}};
    // Each pair holds a Parties builder and its name, so every document below is built from
    // lineBroken's texts and then from blankLined's, in both scripts.
    for (const auto &[kept, keptName] : keptForms) {
        for (Script script : {Script::English, Script::Arabic}) {
            const Parties p = kept(script);
            const char *language = script == Script::English ? "English" : "Arabic";
            // Takes the case by value and replaces its shown texts, so each listed stored text
            // must be read back whole.
            auto showing = [](FitCase fit, const QStringList &shown) {
                fit.shown = shown;
                return fit;
            };
            const QStringList everything{p.businessName, p.businessType,    p.businessAddress,
                                         p.customerName, p.customerAddress, p.biller,
                                         p.item,         p.footer1,         p.footer2};
            QTest::addRow("receipt, %s, %s", keptName, language) << showing(receiptCase(p, 12.5, 2), everything);
            QTest::addRow("shared receipt, %s, %s", keptName, language)
                << showing(receiptCase(p, 12.5, 2, true), everything);
            // The kitchen ticket and the user slip keep the shown texts their builders set.
            QTest::addRow("kitchen ticket, %s, %s", keptName, language) << kitchenCase(p, 12.5, 2);
            QTest::addRow("A4 invoice, %s, %s", keptName, language)
                << invoiceCase(receiptContext(p), invoiceLines(p, 3),
                               {p.businessName, p.businessType, p.businessAddress, p.customerName, p.customerAddress,
                                p.item, p.footer2});
            // The inventory list also shows the business type and the second footer, on top of
            // what inventoryCase lists.
            FitCase inventory = inventoryCase(p, 3);
            inventory.shown << p.businessType << p.footer2;
            QTest::addRow("inventory list, %s, %s", keptName, language) << inventory;
            const QStringList users{p.biller, QStringLiteral("Sara")};
            const QList<SalesModel> lines = saleLines(users, 2, p.item);
            QTest::addRow("user collection slip, %s, %s", keptName, language) << slipCase(p, lines, users, true);
            QTest::addRow("sales report, %s, %s", keptName, language) << reportCase(
                p, lines, users, false, {p.businessName, p.businessType, p.businessAddress, p.item, p.footer2});
            QTest::addRow("per-user sales report, %s, %s", keptName, language)
                << reportCase(p, lines, users, true, {p.biller, p.item});
        }
    }

    // Every margin the settings allow on both sides, with everyday and
    // eight-digit totals: labels keep their gap, words their letters.
    for (Script script : {Script::English, Script::Arabic}) {
        // In English the biller and the customer get longer names; the Arabic set keeps its
        // everyday ones.
        Parties p = parties(Fields::Everyday, script);
        if (script == Script::English) {
            p.biller = QStringLiteral("Mohammed Al Harbi");
            p.customerName = QStringLiteral("Mohammed Trading");
        }
        const char *language = script == Script::English ? "English" : "Arabic";
        // Four margins, two totals, two scripts and two documents give 32 rows. The eight-digit
        // case uses a quantity of 1, so the line's amount is 12345678.5 before discount and tax.
        for (double margin : {0.0, 10.0, 15.0, 20.0}) {
            for (const bool large : {false, true}) {
                const double price = large ? eightDigitPrice : 12.5;
                const double quantity = large ? 1 : 2;
                const char *total = large ? "eight-digit total" : "everyday total";
                QTest::addRow("kitchen ticket, %s, %g mm margins, %s", language, margin, total)
                    << kitchenCase(p, price, quantity, margin);
                QTest::addRow("receipt, %s, %g mm margins, %s", language, margin, total)
                    << receiptCase(p, price, quantity, false, margin);
            }
        }
    }

    // The largest quantity takes half the narrowest ticket: the item's words go under it whole.
    Parties platter = parties(Fields::Everyday, Script::English);
    // A two-word item beside the largest quantity, at 20 mm margins on each side.
    platter.item = QStringLiteral("Shawarma Platter");
    QTest::newRow("kitchen ticket, the largest quantity beside a long word, 20 mm margins")
        << kitchenCase(platter, 12.5, largestQuantity, 20);

    // A narrow printable width: the stored margins at their widest.
    ReceiptContext narrow = receiptContext(parties(Fields::Longest, Script::Mixed));
    // Twenty millimetres on the left and right: the margin that aStoredMarginIsHeldToTheSettings
    // expects a stored 40 mm to be held to.
    narrow.page = ReceiptPageSettings::forPrint(20, 0, 20, 0);
    // Built again from the same form, so the shown customer name and biller match the line's.
    const Parties longest = parties(Fields::Longest, Script::Mixed);
    QTest::newRow("receipt, longest mixed on the narrowest roll") << receiptCase(
        {receiptLine(longest, largestPrice, largestQuantity)}, narrow, {longest.customerName, longest.biller});

    // A stored text longer than a whole page (a hand-edited store) goes on
    // over the pages, each ending between two of its lines.
    for (Script script : {Script::English, Script::Arabic}) {
        const char *language = script == Script::English ? "English" : "Arabic";
        Parties p = parties(Fields::Everyday, script);
        // Each of these rows makes one stored text 9000, 5000 or 6000 characters long, far more
        // than a page holds, and keeps the other fields everyday.
        p.businessAddress = sized(9000, script);
        QTest::addRow("inventory list, an address longer than a page, %s", language) << inventoryCase(p, 3);
        Parties customer = parties(Fields::Everyday, script);
        customer.customerAddress = sized(5000, script);
        QTest::addRow("A4 invoice, a customer's address longer than a page, %s", language) << invoiceCase(
            receiptContext(customer), invoiceLines(customer, 3), {customer.customerAddress, customer.item});
        Parties type = parties(Fields::Everyday, script);
        type.businessType = sized(6000, script);
        const QStringList users{type.biller};
        QTest::addRow("sales report, a business type longer than a page, %s", language)
            << reportCase(type, saleLines(users, 3, type.item), users, false, {type.businessType, type.item});
        // A table's row, its headings repeated over the pages it goes on to.
        Parties item = parties(Fields::Everyday, script);
        // The first line's item name is made this long, so one table row runs over several pages.
        item.item = sized(6000, script);
        QTest::addRow("inventory list, an item name longer than a page, %s", language) << inventoryCase(item, 3);
        QTest::addRow("A4 invoice, an item name longer than a page, %s", language)
            << invoiceCase(receiptContext(item), invoiceLines(item, 3), {item.item});
        QTest::addRow("sales report, an item name longer than a page, %s", language)
            << reportCase(item, saleLines({item.biller}, 3, item.item), {item.biller}, false, {item.item});
    }

    // The slips at every quarter millimetre of margin the settings allow on
    // both sides: each label a space from its date, each title whole.
    const Parties slipParties = parties(Fields::Everyday, Script::English);
    // A long biller name, eight-digit prices at a quantity of 1, and one fixed date on each line,
    // so between these rows only the margin changes.
    const QStringList slipUsers{QStringLiteral("Mohammed Al Harbi"), QStringLiteral("Sara")};
    QList<SalesModel> slipLines = saleLines(slipUsers, 2, slipParties.item, eightDigitPrice, 1);
    for (SalesModel &line : slipLines)
        line.salesDate = QStringLiteral("2026-12-15 13:45:00");
    // Quarter steps from 0 to 80 give 81 margins, 0 to 20 mm in steps of 0.25, each for the plain
    // and the user slip: 162 rows.
    for (int quarters = 0; quarters <= 80; ++quarters) {
        const double margin = quarters / 4.0;
        QTest::addRow("collection slip, %g mm margins", margin)
            << slipCase(slipParties, slipLines, slipUsers, false, margin);
        QTest::addRow("user collection slip, %g mm margins", margin)
            << slipCase(slipParties, slipLines, slipUsers, true, margin);
    }

    // An Arabic item kept with blanks around its line break, at the margins
    // the settings allow: every line of it inside them.
    Parties spaced = parties(Fields::Everyday, Script::Arabic);
    // The break inside the item name has a space on each side.
    spaced.item = QStringLiteral("قهوة عربية \n مع الهيل");
    // Steps of 2.5 add exactly in binary floating point, so the loop gives nine margins, 0 to 20,
    // with 20 itself included.
    for (double margin = 0; margin <= 20; margin += 2.5)
        QTest::addRow("kitchen ticket, an Arabic item with blanks around its line break, %g mm margins", margin)
            << kitchenCase(spaced, 12.5, 2, margin);
}

// Runs the full set of layout checks on one built document.
void TestDocumentsFitPaper::everyWordOnThePaperApartAndWhole()
{
    QFETCH(FitCase, fit);
    check(fit);
}

void TestDocumentsFitPaper::noPageEndsWithAHeading_data()
{
    QTest::addColumn<FitCase>("fit");
    const Parties p = parties(Fields::Everyday, Script::English);
    const ReceiptContext shop = receiptContext(p);
    // Each range runs over a page's worth of lines, so that every heading
    // comes to the foot of a page in one count or another.
    for (int count = 14; count <= 62; ++count)
        QTest::addRow("A4 invoice, %d lines", count) << invoiceCase(shop, invoiceLines(p, count));
    for (int count = 20; count <= 46; ++count)
        QTest::addRow("inventory list, %d products", count) << inventoryCase(p, count);
    const QStringList one{p.biller};
    for (int count = 10; count <= 42; ++count)
        QTest::addRow("sales report, %d lines", count) << reportCase(p, saleLines(one, count, p.item), one, false);
    // The same places on later pages, which a framed period row heads.
    for (int count : {48, 49, 52, 79, 80, 83})
        QTest::addRow("sales report, %d lines", count) << reportCase(p, saleLines(one, count, p.item), one, false);
    for (int count : {81, 82})
        QTest::addRow("A4 invoice, %d lines", count) << invoiceCase(shop, invoiceLines(p, count));
    QTest::newRow("inventory list, 67 products") << inventoryCase(p, 67);
    // The first biller's lines bring the second one's name and headings down
    // a page's worth; names at the longest, in English and in Arabic.
    for (Script script : {Script::English, Script::Arabic}) {
        // The first biller's name is the user form's longest, in either script. One to 22 of that
        // biller's lines come before Sara's three, so Sara's section starts lower with each count.
        const QStringList billers{sized(billerNameLength, script), QStringLiteral("Sara")};
        for (int count = 1; count <= 22; ++count)
            QTest::addRow("per-user sales report, %s biller, %d lines of the first",
                          script == Script::English ? "English" : "Arabic", count)
                << reportCase(p, saleLines({billers[0]}, count, p.item) + saleLines({billers[1]}, 3, p.item), billers,
                              true);
    }
}

void TestDocumentsFitPaper::noPageEndsWithAHeading()
{
    QFETCH(FitCase, fit);
    check(fit);
}

// Each row names a document, the word before a stored break, the word after it, and whether the
// two share a line.
void TestDocumentsFitPaper::aStoredLineBreakStartsALineOnlyInABlockOfLines_data()
{
    QTest::addColumn<Build>("build");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("sameLine");
    const Parties p = lineBroken(Script::English);
    const ReceiptContext c = receiptContext(p);
    const QList<ReceiptPrintModel> lines{receiptLine(p, 12.5, 2)};
    const Build receipt = [lines, c] { return buildReceiptPdf(lines, c); };
    const Build invoice = [lines, c] { return buildA4InvoicePdf(lines, c); };
    // On the receipt, the addresses and the footer are blocks of several lines, and a break starts
    // a new line there. The business name, the BILL TO name and the biller's row are one-line
    // rows, where the break reads as a space. On the A4 invoice, the customer block breaks, while
    // the footer's contacts and text stay on one line.
    QTest::newRow("receipt, the business address") << receipt << "Street"
                                                   << "Andalus" << false;
    QTest::newRow("receipt, the customer address") << receipt << "Road"
                                                   << "Rawdah" << false;
    QTest::newRow("receipt, a footer") << receipt << "daily"
                                       << "from" << false;
    QTest::newRow("receipt, the name of one line") << receipt << "Harbour"
                                                   << "Grocer" << true;
    QTest::newRow("receipt, the name in the BILL TO row") << receipt << "Layla"
                                                          << "Stores" << true;
    QTest::newRow("receipt, the biller's row") << receipt << "Mona"
                                               << "Saleh" << true;
    QTest::newRow("A4 invoice, the customer block") << invoice << "Road"
                                                    << "Rawdah" << false;
    QTest::newRow("A4 invoice, the footer's contacts") << invoice << "Street"
                                                       << "Andalus" << true;
    QTest::newRow("A4 invoice, the footer text") << invoice << "daily"
                                                 << "from" << true;
}

// The stored break as the reader sees it: the word after it starts the next
// line of a block, or follows on the same line in a row of one line.
void TestDocumentsFitPaper::aStoredLineBreakStartsALineOnlyInABlockOfLines()
{
    QFETCH(Build, build);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, sameLine);
    const Result<QByteArray> pdf = build();
    QVERIFY(pdf.ok());
    const QString path = m_dir.filePath(QStringLiteral("document-%1.pdf").arg(++m_written));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size());
    file.close();

    // Only the first page's words are searched. A word not found there gives a null rectangle and
    // fails the check below.
    const QList<PdfLayout::Page> read = PdfLayout::pages(path, false);
    QVERIFY(!read.isEmpty());
    // Each read word is compared through PdfLayout::bare, and the first match wins.
    auto find = [&](const QString &word) {
        for (const PdfLayout::Word &w : read.first().words) {
            if (PdfLayout::bare(w.text) == word)
                return w.box;
        }
        return QRectF();
    };
    const QRectF first = find(before);
    const QRectF second = find(after);
    QVERIFY2(!first.isNull() && !second.isNull(), "both words are read back whole");
    // On one line, the centres lie within half the first word's height of each other and the
    // second word starts right of the first. Otherwise, the second word's top lies no higher than
    // the first word's bottom, less PdfLayout::tolerance.
    if (sameLine) {
        QVERIFY(std::abs(first.center().y() - second.center().y()) < first.height() / 2);
        QVERIFY(second.left() > first.right());
    } else {
        QVERIFY(second.top() >= first.bottom() - PdfLayout::tolerance);
    }
}

void TestDocumentsFitPaper::blankLinesPrintAsOneBreak_data()
{
    QTest::addColumn<FitCase>("blank");
    QTest::addColumn<FitCase>("single");
    // Each document in both scripts is built once from blankLined's texts and once from
    // lineBroken's, which the runs are expected to collapse to.
    for (Script script : {Script::English, Script::Arabic}) {
        const char *language = script == Script::English ? "English" : "Arabic";
        const Parties b = blankLined(script);
        const Parties s = lineBroken(script);
        auto row = [&](const char *document) -> QTestData & { return QTest::addRow("%s, %s", document, language); };
        row("receipt") << receiptCase(b, 12.5, 2) << receiptCase(s, 12.5, 2);
        row("shared receipt") << receiptCase(b, 12.5, 2, true) << receiptCase(s, 12.5, 2, true);
        row("kitchen ticket") << kitchenCase(b, 12.5, 2) << kitchenCase(s, 12.5, 2);
        row("A4 invoice") << invoiceCase(receiptContext(b), invoiceLines(b, 3))
                          << invoiceCase(receiptContext(s), invoiceLines(s, 3));
        row("inventory list") << inventoryCase(b, 3) << inventoryCase(s, 3);
        const QStringList blankUsers{b.biller, QStringLiteral("Sara")};
        const QStringList singleUsers{s.biller, QStringLiteral("Sara")};
        const QList<SalesModel> blankLines = saleLines(blankUsers, 2, b.item);
        const QList<SalesModel> singleLines = saleLines(singleUsers, 2, s.item);
        row("collection slip") << slipCase(b, blankLines, blankUsers, false)
                               << slipCase(s, singleLines, singleUsers, false);
        row("user collection slip") << slipCase(b, blankLines, blankUsers, true)
                                    << slipCase(s, singleLines, singleUsers, true);
        row("sales report") << reportCase(b, blankLines, blankUsers, false)
                            << reportCase(s, singleLines, singleUsers, false);
        row("per-user sales report") << reportCase(b, blankLines, blankUsers, true)
                                     << reportCase(s, singleLines, singleUsers, true);
    }
    // One trailing break in the address and the footer of a report of 140 sales.
    const Parties plain = parties(Fields::Everyday, Script::English);
    // A single trailing line feed on the address and the footer of a report of 140 sales. A line
    // added anywhere would move the words after it and show in the comparison.
    Parties trailing = plain;
    trailing.businessAddress += QLatin1Char('\n');
    trailing.footer2 += QLatin1Char('\n');
    const QStringList one{plain.biller};
    const QList<SalesModel> many = saleLines(one, 140, plain.item);
    QTest::newRow("sales report of 140 sales, one trailing break")
        << reportCase(trailing, many, one, false) << reportCase(plain, many, one, false);
}

// A text kept with runs of breaks, blanks around them and breaks at either
// end prints word for word where the same text with single breaks does: no
// line, and so no page, added.
void TestDocumentsFitPaper::blankLinesPrintAsOneBreak()
{
    QFETCH(FitCase, blank);
    QFETCH(FitCase, single);
    // The single-break document is the reference, and it must read back at all before the
    // blank-lined one is compared with it.
    const QStringList expected = readBack(single);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readBack(blank), expected);
}

void TestDocumentsFitPaper::aStoredMarginIsHeldToTheSettings_data()
{
    QTest::addColumn<FitCase>("stored");
    QTest::addColumn<FitCase>("held");
    const Parties p = parties(Fields::Everyday, Script::English);
    const QStringList users{QStringLiteral("Mohammed Al Harbi"), QStringLiteral("Sara")};
    const QList<SalesModel> lines = saleLines(users, 2, p.item);
    // A stored 40 mm is expected to print as 20 mm, and a stored −5 mm as none, for each roll
    // document.
    for (const auto &[stored, held] : {std::pair(40.0, 20.0), std::pair(-5.0, 0.0)}) {
        QTest::addRow("receipt, %g mm", stored)
            << receiptCase(p, 12.5, 2, false, stored) << receiptCase(p, 12.5, 2, false, held);
        QTest::addRow("kitchen ticket, %g mm", stored)
            << kitchenCase(p, 12.5, 2, stored) << kitchenCase(p, 12.5, 2, held);
        QTest::addRow("collection slip, %g mm", stored)
            << slipCase(p, lines, users, false, stored) << slipCase(p, lines, users, false, held);
        QTest::addRow("user collection slip, %g mm", stored)
            << slipCase(p, lines, users, true, stored) << slipCase(p, lines, users, true, held);
    }
    // Every side of the receipt at once.
    const QList<ReceiptPrintModel> receipt{receiptLine(p, 12.5, 2)};
    // All four sides at 40 mm are compared with all four at 20 mm, with the item as the one text
    // shown.
    ReceiptContext beyond = receiptContext(p);
    beyond.page = ReceiptPageSettings::forPrint(40, 40, 40, 40);
    ReceiptContext widest = receiptContext(p);
    widest.page = ReceiptPageSettings::forPrint(20, 20, 20, 20);
    QTest::newRow("receipt, 40 mm on every side")
        << receiptCase(receipt, beyond, {p.item}) << receiptCase(receipt, widest, {p.item});
}

// A hand-edited store's margins beyond what the settings take print as the
// nearest the settings allow: every word on the printable area those leave,
// the page as the settings' widest (or narrowest) make it.
void TestDocumentsFitPaper::aStoredMarginIsHeldToTheSettings()
{
    QFETCH(FitCase, stored);
    QFETCH(FitCase, held);
    // The held case gives the sheet and the texts; only the build is the stored one, so the stored
    // document's words are checked against the held margins. Then both documents are read back and
    // must match page for page and word for word.
    FitCase fit = held;
    fit.build = stored.build;
    check(fit);
    const QStringList expected = readBack(held);
    QVERIFY(!expected.isEmpty());
    QCOMPARE(readBack(stored), expected);
}

// QTEST_MAIN supplies main, which runs the private slots in order. The moc include below gives the
// meta-object for the Q_OBJECT class declared in this file.
QTEST_MAIN(TestDocumentsFitPaper)
#include "tst_documents_fit_paper.moc"
