/*
 * Builds inventory lists with InventoryList::build and InventoryListDocument::buildPdf and checks
 * the PDFs as a reader would, using the poppler tools pdfinfo, pdftotext and pdftoppm.
 * initTestCase skips every test when any tool is missing. writePdf uses fixed business details and
 * a fixed moment, so dates in the text are predictable; pageText and pageCount wrap the tools and
 * return an empty string or -1 on failure. The tests cover one short page, a list over several
 * pages, the outline entry for the signature line and optional screenshots.
 */
#include "documents/inventory/inventory_list.h"
#include "documents/layout/pdf_outline.h"

#include "support/pdf_text.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The barcode and the item name both take the given name, and the tax rate is always 15.
ProductRef product(const QString &item, double qty, double cost, double price, const QString &expiry = {})
{
    auto p = std::make_shared<ProductsModel>();
    p->barcode = item;
    p->item = item;
    p->itemQty = qty;
    p->cost = cost;
    p->price = price;
    p->taxRate = 15;
    p->expiryDate = expiry;
    return p;
}

InventoryList::Business business()
{
    InventoryList::Business b;
    b.name = QStringLiteral("Harbour Grocer");
    b.type = QStringLiteral("Grocery");
    // singleSpaced collapses the doubled spaces; the one-page test checks that "Quay  Street" no
    // longer appears.
    b.address = InventoryList::singleSpaced(QStringLiteral("12  Quay  Street, Old Town"));
    b.contactNumber = QStringLiteral("0111222333");
    b.email = QStringLiteral("shop@example.com");
    b.website = QStringLiteral("example.com");
    b.taxNumber = QStringLiteral("300000000000003");
    b.footerText2 = QStringLiteral("Kept with Tindrel");
    return b;
}

// Shown in the document as "2024-03-05 09:08:07".
const QDateTime fixedMoment(QDate(2024, 3, 5), QTime(9, 8, 7));

// Three products that show the row rules: a part unit, a loss, no expiry date.
QList<ProductRef> shortList()
{
    // Green Tea has a profit of 2 and an expiry date; Loose Rice has half a unit and no expiry;
    // Olive Oil costs 12 but sells at 10, a unit loss of 2.
    return {product(QStringLiteral("Green Tea"), 4, 3, 5, QStringLiteral("2026-01-31")),
            product(QStringLiteral("Loose Rice"), 0.5, 10, 20), product(QStringLiteral("Olive Oil"), 2, 12, 10)};
}

// Enough products for several pages, numbered so each can be found.
QList<ProductRef> longList(int count)
{
    QList<ProductRef> out;
    // Names are padded to three digits, so all have the same length and none is a prefix of
    // another, which the exactly-once count relies on.
    for (int i = 1; i <= count; ++i)
        out.append(product(QStringLiteral("Product %1").arg(i, 3, 10, QLatin1Char('0')), i, 1, 2));
    return out;
}

using PdfText::readable;
using PdfText::runTool;

// Folded as the page is, so a phrase given in any form is found.
bool containsArabic(const QString &page, const QString &phrase)
{
    // The phrase goes through the same readable folding as the page text before it is searched
    // for.
    return PdfText::containsArabic(page, readable(phrase));
}

} // namespace

class TestInventoryListDocument : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void onePageAsAReaderSeesIt();
    void longListRunsOverPagesWithRepeatedHeading();
    void signatureLineIsInTheOutline();
    void screenshots();

private:
    QString writePdf(const QList<ProductRef> &products, const QString &name);
    QString pageText(const QString &path, int page);
    int pageCount(const QString &path);

    QTemporaryDir m_dir;
};

void TestInventoryListDocument::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // A skip in initTestCase skips every test in the class.
    for (const char *tool : {"pdfinfo", "pdftotext", "pdftoppm"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            QSKIP("poppler-utils is needed (scripts/install-deps.sh)");
    }
}

QString TestInventoryListDocument::writePdf(const QList<ProductRef> &products, const QString &name)
{
    const Result<QByteArray> pdf =
        InventoryListDocument::buildPdf(InventoryList::build(products, business(), fixedMoment));
    if (!pdf.ok()) {
        qWarning() << pdf.error();
        // An empty path marks failure, and each caller checks for it.
        return QString();
    }
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
        return QString();
    return path;
}

QString TestInventoryListDocument::pageText(const QString &path, int page)
{
    bool ok = false;
    // -layout keeps each row's columns on one line, -f and -l take a single page, and "-" sends
    // the text to standard output.
    const QByteArray out =
        runTool(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")},
                &ok);
    // The page text is folded with readable, so checks compare folded text.
    return ok ? readable(QString::fromUtf8(out)) : QString();
}

int TestInventoryListDocument::pageCount(const QString &path)
{
    bool ok = false;
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}, &ok));
    // pdfinfo reports the count on a "Pages:" line.
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return ok && pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

void TestInventoryListDocument::onePageAsAReaderSeesIt()
{
    const QString path = writePdf(shortList(), QStringLiteral("short.pdf"));
    QVERIFY(!path.isEmpty());

    bool ok = false;
    const QString info = QString::fromUtf8(runTool(QStringLiteral("pdfinfo"), {path}, &ok));
    QVERIFY(ok);
    // 595.2 by 841.8 points is A4.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595\\.2\\d? x 841\\.8\\d? pts"))),
             qPrintable(info));
    QCOMPARE(pageCount(path), 1);

    const QString page = pageText(path, 1);
    for (const QString &expected :
         {QStringLiteral("Harbour Grocer"), QStringLiteral("Grocery"), QStringLiteral("12 Quay Street, Old Town"),
          QStringLiteral("0111222333"), QStringLiteral("shop@example.com"), QStringLiteral("VAT: 300000000000003"),
          QStringLiteral("INVENTORY LIST"), QStringLiteral("Date: 2024-03-05 09:08:07"), QStringLiteral("SL#"),
          QStringLiteral("ITEMS"), QStringLiteral("EXPIRY DATE"), QStringLiteral("VAT%"),
          QStringLiteral("For Harbour Grocer"), QStringLiteral("Authorised Signatory"),
          QStringLiteral("Kept with Tindrel"), QStringLiteral("Page 1 of 1")})
        QVERIFY2(page.contains(expected), qPrintable(expected + QStringLiteral(" in:\n") + page));
    QVERIFY(!page.contains(QStringLiteral("Quay  Street")));
    for (const QString &arabic :
         {QStringLiteral("قائمة الجرد"), QStringLiteral("تاريخ الانتهاء"), QStringLiteral("الربحية"),
          QStringLiteral("المفوض بالتوقيع"), QStringLiteral("مجموع")})
        QVERIFY2(containsArabic(page, arabic), qPrintable(arabic));

    // Each row: position, name, expiry, stock, price, cost, tax rate, unit profit.
    const QStringList rows{QStringLiteral("1 Green Tea 2026-01-31 4.000 5.00 3.00 15.00 2.00"),
                           QStringLiteral("2 Loose Rice 0.500 20.00 10.00 15.00 10.00"),
                           QStringLiteral("3 Olive Oil 2.000 10.00 12.00 15.00 -2.00")};
    for (const QString &row : rows)
        QVERIFY2(page.contains(row), qPrintable(row + QStringLiteral(" in:\n") + page));
    // The part unit counts as an item, not in the money: 4 x 5 + 2 x 10 and 4 x 3 + 2 x 12.
    QVERIFY2(page.contains(QStringLiteral("TOTAL 3 40.00 36.00 4.00")), qPrintable(page));
    // No header box on the first page: the body's date line is the only one.
    QCOMPARE(page.count(QStringLiteral("Date:")), 1);
}

void TestInventoryListDocument::longListRunsOverPagesWithRepeatedHeading()
{
    const int count = 100;
    const QString path = writePdf(longList(count), QStringLiteral("long.pdf"));
    QVERIFY(!path.isEmpty());
    const int pages = pageCount(path);
    // 100 rows must run to at least three pages.
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));

    QString all;
    int lastTablePage = 0;
    for (int p = 1; p <= pages; ++p) {
        const QString page = pageText(path, p);
        QVERIFY(!page.isEmpty());
        all += page;
        QVERIFY2(page.contains(QStringLiteral("Page %1 of %2").arg(p).arg(pages)), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("Kept with Tindrel")));
        // The body's date line on the first page, the header box's on every later one.
        QCOMPARE(page.count(QStringLiteral("Date: 2024-03-05 09:08:07")), 1);
        // The English column names only where the table starts.
        QCOMPARE(page.contains(QStringLiteral("EXPIRY DATE")), p == 1);
        // Records the last page that still shows a product row.
        if (page.contains(QStringLiteral("Product ")))
            lastTablePage = p;
        // The Arabic heading row on every page the product table reaches.
        if (page.contains(QStringLiteral("Product ")))
            QVERIFY2(containsArabic(page, QStringLiteral("تاريخ الانتهاء")), qPrintable(QString::number(p)));
    }
    // The business name must appear on the first page.
    QCOMPARE(pageText(path, 1).contains(QStringLiteral("Harbour Grocer")), true);
    QVERIFY(lastTablePage >= 3);

    // Every product exactly once, in order, numbered from 1.
    qsizetype from = 0;
    for (int i = 1; i <= count; ++i) {
        const QString row = QStringLiteral("%1 Product %2 ").arg(i).arg(i, 3, 10, QLatin1Char('0'));
        // Searching from the previous hit makes the rows appear in order.
        const qsizetype at = all.indexOf(row, from);
        QVERIFY2(at >= 0, qPrintable(row));
        // A count of one catches a row repeated across a page break.
        QCOMPARE(all.count(QStringLiteral("Product %1").arg(i, 3, 10, QLatin1Char('0'))), 1);
        from = at;
    }
    QVERIFY(all.contains(QStringLiteral("TOTAL 100")));
    // The signature block must be on the last page.
    QVERIFY(pageText(path, pages).contains(QStringLiteral("Authorised Signatory")));
}

void TestInventoryListDocument::signatureLineIsInTheOutline()
{
    const Result<QByteArray> pdf =
        InventoryListDocument::buildPdf(InventoryList::build(longList(100), business(), fixedMoment));
    QVERIFY(pdf.ok());
    const Result<QList<PdfOutline::Entry>> outline = PdfOutline::read(*pdf);
    QVERIFY2(outline.ok(), qPrintable(outline.error()));
    // The signature line is the outline's only entry.
    QCOMPARE(outline->size(), 1);
    QCOMPARE(outline->first().title, QStringLiteral("For Harbour Grocer"));

    const Result<Layout::PagedDocument> laidOut =
        InventoryListDocument::layOut(InventoryList::build(longList(100), business(), fixedMoment));
    QVERIFY(laidOut.ok());
    // The entry's page index is zero-based, so it must equal the last page of the laid-out
    // document.
    QCOMPARE(outline->first().pageIndex, int(laidOut->pages.size()) - 1);
}

void TestInventoryListDocument::screenshots()
{
    // Screenshots run only when the environment names a folder for them.
    const QString dir = qEnvironmentVariable("TINDREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        QSKIP("TINDREL_SCREENSHOT_DIR is not set");
    QDir().mkpath(dir);
    QList<ProductRef> products = shortList();
    products.append(longList(80));
    // An Arabic product name adds a right-to-left row to the shots.
    products.append(product(QStringLiteral("تمر سكري"), 7, 20, 28, QStringLiteral("2025-06-30")));
    const QString path = writePdf(products, QStringLiteral("screens.pdf"));
    QVERIFY(!path.isEmpty());
    // The first two pages, and the last one with the totals and the signature.
    const int pages = pageCount(path);
    QVERIFY(pages >= 3);
    const QList<QPair<int, QString>> shots{{1, QStringLiteral("inventory-list-page1.png")},
                                           {2, QStringLiteral("inventory-list-page2.png")},
                                           {pages, QStringLiteral("inventory-list-last-page.png")}};
    for (const auto &[page, name] : shots) {
        bool ok = false;
        // With -singlefile pdftoppm writes exactly stem plus ".png", with no page suffix.
        const QString stem = m_dir.filePath(QStringLiteral("shot%1").arg(page));
        runTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"), QStringLiteral("110"),
                 QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"), QString::number(page), path, stem},
                &ok);
        QVERIFY(ok);
        const QString target = dir + QLatin1Char('/') + name;
        // QFile::copy does not overwrite an existing file, so any old shot is removed first.
        QFile::remove(target);
        QVERIFY(QFile::copy(stem + QStringLiteral(".png"), target));
    }
}

QTEST_MAIN(TestInventoryListDocument)
#include "tst_inventory_list.moc"
