// The collection slips and the A4 sales reports read back as a reader gets
// them: pdfinfo for the pages, pdftotext for the texts (the Arabic folded),
// the outline through libqpdf.
#include "core/sales_records/sales_report.h"
#include "documents/layout/pdf_outline.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/sales_report_document.h"

#include "support/pdf_text.h"

#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using PdfText::containsArabic;
using PdfText::readable;
using PdfText::run;
using PdfText::Tool;

namespace {

// Builds one sale line numbered n. The time counts back from 23:59 as n grows, so n=1 gives 23:58
// and n=70 gives 22:49 (hour 23-1, minute 59-10). Discount, tax rate and profit are the same on
// every line.
SalesModel line(int n, const QString &biller, const QString &method, double price, double quantity,
                const QString &inclusive = QStringLiteral("true"))
{
    SalesModel l;
    // The number is zero-padded to seven digits, so n=42 gives "0000042".
    l.invoiceNo = QStringLiteral("%1").arg(n, 7, 10, QLatin1Char('0'));
    l.salesId = QStringLiteral("SID%1").arg(n);
    // Newest first: line 1 is the latest.
    l.salesDate = QStringLiteral("2024-05-01 %1:%2:00")
                      .arg(23 - n / 60, 2, 10, QLatin1Char('0'))
                      .arg(59 - n % 60, 2, 10, QLatin1Char('0'));
    l.billerName = biller;
    l.paymentMethod = method;
    l.item = QStringLiteral("Item %1").arg(n);
    l.price = price;
    l.itemQty = quantity;
    l.discountRate = 10;
    l.taxRate = 15;
    // The tax-inclusive flag is kept as text. Passing "false" makes tax come on top of the
    // discounted price rather than sit inside it.
    l.taxInclusive = inclusive;
    l.profit = 12.5;
    return l;
}

// Two users, a biller who is no user, cash in two cases and a card sale.
QList<SalesModel> shownLines()
{
    // Traced against the slip test: Admin gives 200 less 10% = 180 and ADMIN gives 50 less 10% =
    // 45, both cash. sara's exclusive card line gives 180 plus 15% = 207, and ghost's credit line
    // gives 20 less 10% = 18. "ADMIN" and "sara" differ in case from the user names.
    return {line(1, "Admin", "CASH", 100, 2), line(2, "sara", "Card", 100, 2, "false"), line(3, "ADMIN", "cash", 50, 1),
            line(4, "ghost", "Credit", 20, 1)};
}

// Odd i goes to Admin and even i to Sara. i divisible by 3 is a card sale and the rest are cash;
// price is 5+i with quantity 1. For example, i=3 is Admin, card, price 8.
QList<SalesModel> manyLines(int count)
{
    QList<SalesModel> lines;
    for (int i = 1; i <= count; ++i)
        lines << line(i, i % 2 ? "Admin" : "Sara", i % 3 ? "CASH" : "card", 5 + i, 1);
    return lines;
}

// Only Admin and Sara are users, so the "ghost" biller has no user to match. The address carries
// runs of spaces that the report is expected to show single.
ReportContext context()
{
    ReportContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessType = QStringLiteral("Grocery");
    c.businessAddress = QStringLiteral("12  Quay   Street");
    c.contactNumber = QStringLiteral("0111222333");
    c.businessEmail = QStringLiteral("shop@harbour.example");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.currency = QStringLiteral("SAR");
    c.footerText2 = QStringLiteral("Thank you");
    c.printedAt = QDateTime(QDate(2024, 5, 2), QTime(8, 30));
    UserListModel admin;
    admin.name = QStringLiteral("Admin");
    UserListModel sara;
    sara.name = QStringLiteral("Sara");
    c.users = {admin, sara};
    return c;
}

} // namespace

// All tests share one temporary folder and write their PDFs into it by fixed names, so a later
// test overwrites a file of the same name.
class TestSalesReportsPdf : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Returns an empty path when the build failed or the file could not be fully written. Callers
    // check for a non-empty path before reading the file.
    QString write(const Result<QByteArray> &pdf, const QString &name)
    {
        if (!pdf.ok())
            return QString();
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // A short write counts as a failure, so a truncated PDF never reaches the tools.
        if (!file.open(QIODevice::WriteOnly) || file.write(*pdf) != pdf->size())
            return QString();
        return path;
    }

    // pdfinfo's report with each run of spaces made one.
    static QString info(const QString &path)
    {
        // pdfinfo pads its values into columns. Collapsing the spaces lets checks such as "Page
        // size: 226.77 x" match whatever the padding is.
        return QString::fromUtf8(run(QStringLiteral("pdfinfo"), {path}).out)
            .replace(QRegularExpression(QStringLiteral(" +")), QStringLiteral(" "));
    }

    // One page's text (from 1), or the whole document's with page 0.
    static QString text(const QString &path, int page = 0)
    {
        // -layout keeps the columns of a row on one line. The trailing "-" makes pdftotext write
        // to standard output, which run() captures.
        QStringList args{QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
        if (page > 0)
            args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
        const Tool t = run(QStringLiteral("pdftotext"), args << path << QStringLiteral("-"));
        // A failed run yields an empty string, so every contains() check on it then fails.
        return t.ok ? readable(QString::fromUtf8(t.out)) : QString();
    }

    static int pages(const QString &info)
    {
        // Returns -1 when no "Pages:" line is found, so count checks fail rather than passing on a
        // missing value.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return m.hasMatch() ? m.captured(1).toInt() : -1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // QSKIP in initTestCase skips every test of the class when either poppler tool is missing.
        QVERIFY(m_dir.isValid());
        for (const char *tool : {"pdfinfo", "pdftotext"}) {
            if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
                QSKIP("poppler-utils are needed (scripts/install-deps.sh)");
        }
    }

    void collectionSlip()
    {
        const QString path = write(CollectionSlip::buildPdf(shownLines(), context()), QStringLiteral("slip.pdf"));
        QVERIFY(!path.isEmpty());
        const QString meta = info(path);
        // Only the width is pinned: 226.77 pt is 80 mm. The height is left free.
        QVERIFY2(meta.contains(QStringLiteral("Page size: 226.77 x")), qPrintable(meta));
        QCOMPARE(pages(meta), 1);

        const QString t = text(path);
        QVERIFY2(t.contains(QStringLiteral("COLLECTION SLIP")), qPrintable(t));
        QVERIFY(containsArabic(t, QStringLiteral("إيصال التحصيل")));
        // The date whole on its label's line; the Arabic label wraps beside it instead.
        QVERIFY2(t.contains(QStringLiteral("Print Date: 02-05-2024 08:30 AM")), qPrintable(t));
        // The oldest shown line starts, the newest ends.
        QVERIFY(t.contains(QStringLiteral("Sales Start: 01-05-2024 11:55 PM")));
        QVERIFY(t.contains(QStringLiteral("Sales End: 01-05-2024 11:58 PM")));
        // The totals come from the same SalesReport functions the slip uses, so the printed
        // figures are checked against that code's own rounding and formatting.
        const SalesReport::CollectionTotals totals = SalesReport::collectionTotals(shownLines());
        // 180.00 + 45.00 cash, 207.00 card, 18.00 credit.
        for (const QString &figure : {QStringLiteral("225.00"), QStringLiteral("207.00"), QStringLiteral("18.00"),
                                      SalesReport::money(totals.total), SalesReport::money(totals.tax),
                                      SalesReport::money(totals.taxable), SalesReport::money(totals.discount)})
            QVERIFY2(t.contains(figure), qPrintable(figure));
        // 450.00 is 225 cash plus 207 card plus 18 credit.
        QCOMPARE(SalesReport::money(totals.total), QStringLiteral("450.00"));
        QVERIFY(t.contains(QStringLiteral("TOTAL COLLECTION")));
        QVERIFY(containsArabic(t, QStringLiteral("مجموعة كاملة")));
        QVERIFY(t.contains(QStringLiteral("Thank you")));
    }

    void userCollectionSlip()
    {
        // The user slip is built from the same four lines as the overall slip.
        const QString path = write(CollectionSlip::buildUserPdf(shownLines(), context()), QStringLiteral("users.pdf"));
        QVERIFY(!path.isEmpty());
        const QString meta = info(path);
        QVERIFY(meta.contains(QStringLiteral("Page size: 226.77 x")));
        QCOMPARE(pages(meta), 1);
        const QString t = text(path);
        QVERIFY2(t.contains(QStringLiteral("USER-BASED COLLECTION")), qPrintable(t));
        // Admin's two lines in one section, Sara's, and the biller who is no user.
        const qsizetype admin = t.indexOf(QStringLiteral("** ADMIN **"));
        const qsizetype sara = t.indexOf(QStringLiteral("** SARA **"));
        const qsizetype ghost = t.indexOf(QStringLiteral("** GHOST **"));
        QVERIFY(admin >= 0 && admin < sara && sara < ghost);
        // Exactly three headings means "Admin" and "ADMIN" share one section, and "sara" joins the
        // user Sara, rather than each spelling getting its own.
        QCOMPARE(t.count(QRegularExpression(QStringLiteral("\\*\\* [A-Z/]+ \\*\\*"))), 3);
        // The sections add up to the overall slip's total.
        QVERIFY(t.contains(QStringLiteral("GRAND TOTAL: SAR 450.00")));
    }

    void salesReport()
    {
        // Seventy lines are enough to run the report past one page, which the checks on page 2
        // need.
        const QList<SalesModel> lines = manyLines(70);
        // The layout step is checked on its own, so a failure there is told apart from one in PDF
        // output.
        const Result<Layout::PagedDocument> doc = SalesReportDocument::layOut(lines, context());
        QVERIFY(doc.ok());
        const Result<QByteArray> pdf = SalesReportDocument::buildPdf(lines, context());
        const QString path = write(pdf, QStringLiteral("report.pdf"));
        QVERIFY(!path.isEmpty());
        const QString meta = info(path);
        // Upright A4 sheets without a rotation entry.
        QVERIFY2(meta.contains(QStringLiteral("Page size: 595.28 x 841.89 pts (A4)")), qPrintable(meta));
        QVERIFY(meta.contains(QStringLiteral("Page rot: 0")));
        const int count = pages(meta);
        QVERIFY(count >= 2);

        const QString first = text(path, 1);
        QVERIFY2(first.contains(QStringLiteral("SALES REPORT")), qPrintable(first));
        QVERIFY(containsArabic(first, QStringLiteral("تقرير المبيعات")));
        QVERIFY(first.contains(QStringLiteral("Start: 2024-05-01 22:49:00")));
        QVERIFY(first.contains(QStringLiteral("End: 2024-05-01 23:58:00")));
        QVERIFY(first.contains(QStringLiteral("MOP")));
        // The page total used here comes from pdfinfo, so the footer must agree with the real page
        // count.
        QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(count)));
        QVERIFY(first.contains(QStringLiteral("12 Quay Street")));

        // From the second page: the framed period row and the Arabic heading
        // row, not the English one.
        const QString second = text(path, 2);
        QVERIFY2(second.contains(QStringLiteral("Start: 2024-05-01 22:49:00")), qPrintable(second));
        QVERIFY(containsArabic(second, QStringLiteral("منتجات")));
        QVERIFY(second.contains(QStringLiteral("Page 2 of %1").arg(count)));

        const QString last = text(path, count);
        // price() is a method of the totals, while the other figures are fields.
        const SalesReport::SalesReportTotals totals = SalesReport::salesReportTotals(lines);
        for (const QString &figure :
             {SalesReport::money(totals.total), SalesReport::money(totals.price()), SalesReport::money(totals.vat),
              SalesReport::money(totals.cash), SalesReport::money(totals.card), SalesReport::money(totals.profit)})
            QVERIFY2(last.contains(figure), qPrintable(figure));
        QVERIFY(last.contains(QStringLiteral("NET PROFIT")));
        QVERIFY(last.contains(QStringLiteral("Authorised Signatory")));

        // The outline is read from the in-memory bytes, not from the written file.
        const auto outline = PdfOutline::read(*pdf);
        QVERIFY(outline.ok());
        QCOMPARE(outline->size(), 1);
        QCOMPARE(outline->first().title, QStringLiteral("For Harbour Grocer"));
        QCOMPARE(outline->first().level, 1); // the only entry stands at the top of the tree
        // pageIndex is zero-based, so count-1 points at the last page, the one carrying the
        // signatory line.
        QCOMPARE(outline->first().pageIndex, count - 1);
    }

    // The report runs across the long side: each word of a line stands
    // taller than wide on the upright sheet.
    void textRunsAcrossTheLongSide()
    {
        // The four shown lines fit on one page. The check only needs the "Authorised" word, which
        // the report prints on its last page.
        const QString path = write(SalesReportDocument::buildPdf(shownLines(), context()), QStringLiteral("turn.pdf"));
        QVERIFY(!path.isEmpty());
        // -bbox prints each word with its box, as xMin, yMin, xMax and yMax attributes.
        const Tool t = run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
        QVERIFY(t.ok);
        const QRegularExpression word(QStringLiteral(
            "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">Authorised</word>"));
        const QRegularExpressionMatch m = word.match(QString::fromUtf8(t.out));
        // On a miss, the first 2000 bytes of the bbox output are shown to help find the word.
        QVERIFY2(m.hasMatch(), t.out.left(2000).constData());
        const double width = m.captured(3).toDouble() - m.captured(1).toDouble();
        const double height = m.captured(4).toDouble() - m.captured(2).toDouble();
        // On the upright page with rotation 0, a word taller than three times its width can only
        // be text drawn turned by a quarter, so the report's lines run along the page's long side.
        QVERIFY2(height > 3 * width, qPrintable(QStringLiteral("%1 x %2").arg(width).arg(height)));
    }

    void userSalesReport()
    {
        // 73 lines in total: the 70 alternate between Admin and Sara, and the four shown lines add
        // the case variants and ghost.
        const QString path =
            write(SalesReportDocument::buildUserPdf(manyLines(70) + shownLines(), context()), QStringLiteral("u.pdf"));
        QVERIFY(!path.isEmpty());
        const QString meta = info(path);
        QVERIFY(meta.contains(QStringLiteral("Page size: 595.28 x 841.89 pts (A4)")));
        const int count = pages(meta);
        QVERIFY(count >= 2);
        // The title heads every page; there are no page numbers.
        for (int p = 1; p <= count; ++p) {
            const QString page = text(path, p);
            QVERIFY2(page.contains(QStringLiteral("SALES REPORT (USER BASED)")), qPrintable(QString::number(p)));
            // No page numbers are allowed on any page, including the first and last.
            QVERIFY(!page.contains(QStringLiteral("Page ")));
        }
        const QString all = text(path);
        // Three biller blocks: the two users, whatever the case of the stored name, and ghost
        // under the name as given.
        QCOMPARE(all.count(QStringLiteral("Biller Name: ")), 3);
        QVERIFY(all.contains(QStringLiteral("Biller Name: Admin")));
        QVERIFY(all.contains(QStringLiteral("Biller Name: Sara")));
        QVERIFY(all.contains(QStringLiteral("Biller Name: ghost")));
        // The grand total covers all 73 lines, across every user's section.
        const qint64 overall = SalesReport::salesReportTotals(manyLines(70) + shownLines()).total;
        QVERIFY(all.contains(QStringLiteral("GRAND TOTAL: SAR ") + SalesReport::money(overall)));
    }

    void longReportCountsItsPages_data()
    {
        QTest::addColumn<bool>("perUser");
        QTest::newRow("overall") << false;
        QTest::newRow("per user") << true;
    }

    // A report of many pages tells its progress from none to all of its
    // pages, every line stands in it once, the first on page 1, and the last
    // page closes it.
    void longReportCountsItsPages()
    {
        QFETCH(bool, perUser);
        // 1500 lines push the report to at least 40 pages, well beyond what a short run would
        // show.
        const QList<SalesModel> lines = manyLines(1500);
        QList<QPair<int, int>> told;
        // Each progress call is recorded as a (pages done, total pages) pair.
        const Layout::PageProgress progress = [&](int done, int pages) { told.append({done, pages}); };
        // Written as the sold-items list writes it: by way of files, never whole in memory.
        const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
        // The write functions take a file path and a progress callback, while buildPdf returns
        // bytes.
        const Status written = perUser ? SalesReportDocument::writeUserPdf(path, lines, context(), progress)
                                       : SalesReportDocument::writePdf(path, lines, context(), progress);
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const int count = pages(info(path));
        QVERIFY2(count >= 40, qPrintable(QString::number(count)));
        // count+1 calls are expected: (0,count) before any page, then one after each page up to
        // (count,count). The total is therefore known from the first call.
        QCOMPARE(told.size(), count + 1);
        for (int i = 0; i <= count; ++i)
            QCOMPARE(told[i], qMakePair(i, count));

        // \b keeps the match to whole words. Sorting the numbers and then checking the size, the
        // ends 1 and 1500, and the absence of adjacent equal values proves each item appears
        // exactly once.
        const QRegularExpression item(QStringLiteral("\\bItem (\\d+)\\b"));
        QList<int> seen;
        const QString all = text(path);
        for (const QRegularExpressionMatch &m : item.globalMatch(all))
            seen << m.captured(1).toInt();
        std::sort(seen.begin(), seen.end());
        QCOMPARE(seen.size(), lines.size());
        QCOMPARE(seen.first(), 1);
        QCOMPARE(seen.last(), 1500);
        QCOMPARE(std::adjacent_find(seen.begin(), seen.end()), seen.end());

        const QString first = text(path, 1);
        const QString last = text(path, count);
        QVERIFY2(first.contains(QStringLiteral("Item 1 ")), qPrintable(first));
        if (perUser) {
            const qint64 overall = SalesReport::salesReportTotals(lines).total;
            QVERIFY(last.contains(QStringLiteral("GRAND TOTAL: SAR ") + SalesReport::money(overall)));
        } else {
            QVERIFY(first.contains(QStringLiteral("Page 1 of %1").arg(count)));
            // Both placeholders take count, giving for example "Page 43 of 43".
            QVERIFY(last.contains(QStringLiteral("Page %1 of %1").arg(count)));
            QVERIFY(all.contains(SalesReport::money(SalesReport::salesReportTotals(lines).total)));
            QVERIFY(last.contains(QStringLiteral("Authorised Signatory")));
        }
    }

    void aWrittenFileIsTheDocumentOfTheBytes_data()
    {
        QTest::addColumn<bool>("perUser");
        QTest::newRow("overall") << false;
        QTest::newRow("per user") << true;
    }

    // The report written to a file has the pages, the texts, the sheet size
    // and the outline of the one made in memory.
    void aWrittenFileIsTheDocumentOfTheBytes()
    {
        QFETCH(bool, perUser);
        // 203 lines, enough for the at-least-four-pages check below.
        const QList<SalesModel> lines = manyLines(200) + shownLines();
        const QString fromBytes = write(perUser ? SalesReportDocument::buildUserPdf(lines, context())
                                                : SalesReportDocument::buildPdf(lines, context()),
                                        QStringLiteral("bytes.pdf"));
        QVERIFY(!fromBytes.isEmpty());
        const QString fromFile = m_dir.filePath(QStringLiteral("file.pdf"));
        QVERIFY(perUser ? SalesReportDocument::writeUserPdf(fromFile, lines, context()).ok()
                        : SalesReportDocument::writePdf(fromFile, lines, context()).ok());

        // Dates aside, pdfinfo tells the same of both, page by page.
        const auto pagesOf = [](const QString &path) {
            // -f 1 -l 9999 -box makes pdfinfo list the size and boxes of every page, not just the
            // first.
            QString out = QString::fromUtf8(
                run(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                QStringLiteral("9999"), QStringLiteral("-box"), path})
                    .out);
            // Creation and modification dates and the file size are removed, since they may differ
            // between the two outputs even when the pages match.
            return out.remove(QRegularExpression(QStringLiteral("(CreationDate|ModDate|File size):[^\\n]*\\n")));
        };
        const QString expected = pagesOf(fromBytes);
        QVERIFY(pages(expected) >= 4);
        QVERIFY(expected.contains(QStringLiteral("MediaBox: ")));
        QCOMPARE(pagesOf(fromFile), expected);
        // The full extracted text must also match between the two files.
        QCOMPARE(text(fromFile), text(fromBytes));

        QFile a(fromBytes), b(fromFile);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        const auto outline = PdfOutline::read(b.readAll());
        QVERIFY(outline.ok());
        QCOMPARE(*outline, *PdfOutline::read(a.readAll()));
        // Only the overall report carries an outline entry; the per-user report has none.
        QCOMPARE(outline->size(), perUser ? 0 : 1);
    }

    // Every builder refuses an empty list of lines. The file writers must also leave no file
    // behind on that refusal.
    void noLinesNoDocument()
    {
        QVERIFY(!CollectionSlip::buildPdf({}, context()).ok());
        QVERIFY(!CollectionSlip::buildUserPdf({}, context()).ok());
        QVERIFY(!SalesReportDocument::buildPdf({}, context()).ok());
        QVERIFY(!SalesReportDocument::buildUserPdf({}, context()).ok());
        const QString path = m_dir.filePath(QStringLiteral("none.pdf"));
        QVERIFY(!SalesReportDocument::writePdf(path, {}, context()).ok());
        QVERIFY(!SalesReportDocument::writeUserPdf(path, {}, context()).ok());
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestSalesReportsPdf)
#include "tst_sales_reports_pdf.moc"
