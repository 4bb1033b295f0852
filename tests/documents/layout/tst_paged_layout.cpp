#include "documents/layout/inline_row.h"
#include "documents/layout/paged_layout.h"
#include "documents/layout/pdf_outline.h"

#include "support/pdf_layout_check.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Layout;

namespace {

// A4 with 10 mm margins leaves 785.2 points of height; the header and footer
// below take 50 and 30 of it.
constexpr double headerHeight = 50;
constexpr double footerHeight = 30;
constexpr double rowHeight = 20;

PagedTable rowsTable(int bodyRows, int headingRows = 1)
{
    PagedTable t;
    for (int r = 0; r < headingRows + bodyRows; ++r)
        t.rows.append({Cell{gap(rowHeight)}, Cell{gap(rowHeight)}});
    t.headingRows = headingRows;
    t.fractions = {0.5, 0.5};
    return t;
}

struct Calls {
    QList<QPair<int, int>> footers;
};

PagedLayout framedLayout(Calls *calls = nullptr)
{
    PagedLayout doc;
    doc.setHeader([](int, int) { return gap(headerHeight); });
    doc.setFooter([calls](int page, int pages) {
        if (calls)
            calls->footers.append({page, pages});
        return gap(footerHeight);
    });
    return doc;
}

double bodyTop(const PageSetup &s, int pageIndex)
{
    return s.margins.top() + (pageIndex > 0 ? headerHeight : 0);
}

double bodyBottom(const PageSetup &s)
{
    return s.size.height() - s.margins.bottom() - footerHeight;
}

// A text that counts how many of its kind are alive, and the most at once.
class CountedText final : public Block {
public:
    static inline int alive = 0;
    static inline int most = 0;

    explicit CountedText(const QString &content) : m_inner(text(content, TextStyle{}))
    {
        most = std::max(most, ++alive);
    }
    ~CountedText() override { --alive; }
    double height(double width) const override { return m_inner->height(width); }
    void paint(QPainter &painter, const QRectF &box) const override { m_inner->paint(painter, box); }
    double naturalWidth() const override { return m_inner->naturalWidth(); }

private:
    BlockPtr m_inner;
};

// A block of a fixed size that notes where it was painted.
class SizedBox final : public Block {
public:
    SizedBox(double width, double height) : m_width(width), m_height(height) {}
    double height(double) const override { return m_height; }
    double naturalWidth() const override { return m_width; }
    void paint(QPainter &, const QRectF &box) const override { painted << box; }

    mutable QList<QRectF> painted;

private:
    double m_width;
    double m_height;
};

// Row `i` of a long table: a number, and a name that wraps to one, two or three lines.
QList<Cell> countedRow(int i)
{
    const QString name = QStringLiteral("Item %1 ").arg(i).repeated(1 + (i % 7) * 3);
    return {Cell{std::make_shared<CountedText>(QString::number(i))}, Cell{std::make_shared<CountedText>(name)}};
}

PagedTable longTable(int bodyRows, bool made)
{
    PagedTable t;
    t.rows.append({Cell{text(QStringLiteral("No."), TextStyle{})}, Cell{text(QStringLiteral("Item"), TextStyle{})}});
    if (made) {
        t.madeRowCount = bodyRows;
        t.makeRow = countedRow;
    } else {
        for (int i = 0; i < bodyRows; ++i)
            t.rows.append(countedRow(i));
    }
    t.fractions = {0.2, 0.8};
    return t;
}

// What holds the lines taller than a page.
enum class Tall {
    Text,
    TableBlock,
    TableRow
};

} // namespace

Q_DECLARE_METATYPE(Tall)

class TestPagedLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void tableSplitsBetweenRowsAndRepeatsItsHeading_data();
    void tableSplitsBetweenRowsAndRepeatsItsHeading();
    void titlesAndHeadingsGoWithTheFirstRowUnderThem_data();
    void titlesAndHeadingsGoWithTheFirstRowUnderThem();
    void inlineRowWrapsBetweenItsParts_data();
    void inlineRowWrapsBetweenItsParts();
    void headerFromSecondPageAndFooterKnowsThePageCount();
    void blocksMoveWholeAndSpacesVanishAtBreaks();
    void aBlockTallerThanAPageGoesOnBetweenItsLines_data();
    void aBlockTallerThanAPageGoesOnBetweenItsLines();
    void outlineRoundTripsThroughThePdf();
    void aWrittenFileIsTheDocumentOfTheBytes();
    void aFailedFileWriteLeavesNothingBehind_data();
    void aFailedFileWriteLeavesNothingBehind();
    void columnsFollowTheirWidestCell();
    void columnsShareTheWidth_data();
    void columnsShareTheWidth();
    void madeRowsLayOutAsGivenRowsAndAreNotKept();
};

void TestPagedLayout::tableSplitsBetweenRowsAndRepeatsItsHeading_data()
{
    QTest::addColumn<double>("above"); // body height before the table; below 0: leave that much room
    QTest::addColumn<int>("bodyRows");
    QTest::addColumn<int>("headingRows");
    QTest::addColumn<int>("pages");

    QTest::newRow("fits on one page") << 0.0 << 10 << 1 << 1;
    QTest::newRow("runs over three pages") << 0.0 << 90 << 1 << 3;
    QTest::newRow("two heading rows") << 100.0 << 60 << 2 << 2;
    // Room for the heading but not for a row after it: the table starts on the next page.
    QTest::newRow("heading never alone") << -30.0 << 5 << 1 << 2;
}

void TestPagedLayout::tableSplitsBetweenRowsAndRepeatsItsHeading()
{
    QFETCH(double, above);
    QFETCH(int, bodyRows);
    QFETCH(int, headingRows);
    QFETCH(int, pages);

    PagedLayout doc = framedLayout();
    if (above < 0)
        above += bodyBottom(doc.setup()) - bodyTop(doc.setup(), 0);
    if (above > 0)
        doc.addBlock(gap(above));
    doc.addTable(rowsTable(bodyRows, headingRows));
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY2(laid.ok(), qPrintable(laid.error()));
    QCOMPARE(laid->pages.size(), pages);

    int placedBodyRows = 0;
    for (int p = 0; p < laid->pages.size(); ++p) {
        const QList<PlacedBlock> &blocks = laid->pages[p].blocks;
        for (const PlacedBlock &b : blocks) {
            if (b.block->naturalWidth() <= 0)
                continue; // header, footer and gaps; a table fragment reports its width
            // Inside the body area, whole rows only.
            QVERIFY(b.box.top() >= bodyTop(doc.setup(), p) - 0.01);
            QVERIFY(b.box.bottom() <= bodyBottom(doc.setup()) + 0.01);
            const double rows = b.box.height() / rowHeight;
            QCOMPARE(rows, std::round(rows));
            // Every fragment carries the heading and at least one row after it.
            QVERIFY(int(rows) > headingRows);
            placedBodyRows += int(rows) - headingRows;
        }
    }
    QCOMPARE(placedBodyRows, bodyRows);
}

void TestPagedLayout::titlesAndHeadingsGoWithTheFirstRowUnderThem_data()
{
    QTest::addColumn<double>("room");          // left on page 1 before the titles
    QTest::addColumn<QList<double>>("titles"); // their heights, a space of 5 after each
    QTest::addColumn<int>("leadingRows");      // heading rows in all; the first repeats
    QTest::addColumn<int>("page");             // where the first title, or the table, starts

    const double row = rowHeight;
    QTest::newRow("both heading rows and a row fit") << 3 * row + 1 << QList<double>{} << 2 << 1;
    QTest::newRow("room for both heading rows only") << 2 * row + 10 << QList<double>{} << 2 << 2;
    QTest::newRow("title, heading and a row fit") << 25 + 2 * row + 1 << QList<double>{20} << 1 << 1;
    QTest::newRow("room for the title only") << 30.0 << QList<double>{20} << 1 << 2;
    QTest::newRow("room for the title and the heading") << 25 + row + 10 << QList<double>{20} << 1 << 2;
    QTest::newRow("title over two heading rows") << 25 + 2 * row + 10 << QList<double>{20} << 2 << 2;
    QTest::newRow("two titles go together") << 50 + row + 10 << QList<double>{20, 20} << 1 << 2;
    // With what it heads it could stand on no page (the second has a header): it stays where it fits.
    QTest::newRow("title too tall to go with its rows") << 700.0 << QList<double>{680} << 1 << 1;
}

void TestPagedLayout::titlesAndHeadingsGoWithTheFirstRowUnderThem()
{
    QFETCH(double, room);
    QFETCH(QList<double>, titles);
    QFETCH(int, leadingRows);
    QFETCH(int, page);

    PagedLayout doc = framedLayout();
    doc.addBlock(gap(bodyBottom(doc.setup()) - bodyTop(doc.setup(), 0) - room));
    QList<BlockPtr> titleBlocks;
    for (double h : titles) {
        titleBlocks << gap(h);
        doc.addTitle(titleBlocks.last());
        doc.addSpace(5);
    }
    PagedTable table = rowsTable(60, leadingRows);
    table.headingRows = 1;
    table.leadingRows = leadingRows;
    doc.addTable(table);
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY2(laid.ok(), qPrintable(laid.error()));

    int titlesSeen = 0, fragments = 0, placedBodyRows = 0;
    for (int p = 0; p < laid->pages.size(); ++p) {
        for (const PlacedBlock &b : laid->pages[p].blocks) {
            if (titlesSeen < titleBlocks.size() && b.block == titleBlocks[titlesSeen]) {
                QCOMPARE(p + 1, page); // titles in a row stand together
                ++titlesSeen;
                continue;
            }
            if (b.block->naturalWidth() <= 0)
                continue;
            const int rows = qRound(b.box.height() / rowHeight);
            // The first fragment holds every heading row, a continuation the repeated one,
            // and each at least one row under them.
            const int headings = fragments == 0 ? leadingRows : 1;
            if (fragments == 0 && titleBlocks.isEmpty())
                QCOMPARE(p + 1, page);
            QVERIFY2(rows > headings, qPrintable(QStringLiteral("page %1 holds %2 rows").arg(p + 1).arg(rows)));
            placedBodyRows += rows - headings;
            ++fragments;
        }
    }
    QCOMPARE(titlesSeen, titles.size());
    QCOMPARE(placedBodyRows, 60);
}

void TestPagedLayout::inlineRowWrapsBetweenItsParts_data()
{
    QTest::addColumn<double>("width");
    QTest::addColumn<QList<double>>("lefts"); // where each part stands
    QTest::addColumn<QList<double>>("tops");
    QTest::addColumn<double>("height");

    // Parts 100, 100 and 100 wide (the last 20 high, the others 10) with a
    // gap of 50 between the first two, spread over the width: the room left
    // is shared out after each part and the gap.
    QTest::newRow("one line") << 400.0 << QList<double>{0, 550.0 / 3, 300} << QList<double>{5, 5, 0} << 20.0;
    QTest::newRow("the last part on a line of its own")
        << 260.0 << QList<double>{0, 160, 0} << QList<double>{0, 0, 10} << 30.0;
    // The gap would end the first line and start the second: it is left out.
    QTest::newRow("a line each") << 150.0 << QList<double>{0, 0, 0} << QList<double>{0, 10, 20} << 40.0;
    // A part wider than the line gets the whole line.
    QTest::newRow("narrower than a part") << 60.0 << QList<double>{0, 0, 0} << QList<double>{0, 10, 20} << 40.0;
}

void TestPagedLayout::inlineRowWrapsBetweenItsParts()
{
    QFETCH(double, width);
    QFETCH(QList<double>, lefts);
    QFETCH(QList<double>, tops);
    QFETCH(double, height);

    const QList<std::shared_ptr<SizedBox>> parts{
        std::make_shared<SizedBox>(100, 10), std::make_shared<SizedBox>(100, 10), std::make_shared<SizedBox>(100, 20)};
    const InlineRow row({{parts[0]}, {nullptr, 50}, {parts[1]}, {parts[2]}}, InlineRow::Mode::Spread);
    QCOMPARE(row.height(width), height);
    QImage image(10, 10, QImage::Format_ARGB32);
    QPainter painter(&image);
    row.paint(painter, QRectF(0, 0, width, height));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        QCOMPARE(parts[i]->painted.size(), 1);
        const QRectF box = parts[i]->painted.first();
        QCOMPARE(box.left(), lefts[i]);
        QCOMPARE(box.top(), tops[i]);
        QCOMPARE(box.width(), std::min(100.0, width));
    }
}

void TestPagedLayout::headerFromSecondPageAndFooterKnowsThePageCount()
{
    Calls calls;
    PagedLayout doc = framedLayout(&calls);
    doc.addTable(rowsTable(90));
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY(laid.ok());
    const int pages = int(laid->pages.size());
    QCOMPARE(pages, 3);

    for (int p = 0; p < pages; ++p) {
        const QList<PlacedBlock> &blocks = laid->pages[p].blocks;
        const PlacedBlock &first = blocks.first();
        const PlacedBlock &last = blocks.last();
        // The footer stands on the bottom margin of every page.
        QCOMPARE(last.box.height(), footerHeight);
        QCOMPARE(last.box.bottom(), doc.setup().size.height() - doc.setup().margins.bottom());
        if (p == 0) {
            QVERIFY(first.box.height() != headerHeight);
        } else {
            QCOMPARE(first.box.top(), doc.setup().margins.top());
            QCOMPARE(first.box.height(), headerHeight);
        }
    }
    // The footers that were finally placed were made knowing the real count.
    QList<QPair<int, int>> last = calls.footers.mid(calls.footers.size() - pages);
    for (int p = 0; p < pages; ++p)
        QCOMPARE(last[p], qMakePair(p + 1, pages));

    // With the header on every page, the first page gets it too.
    PagedLayout everyPage;
    everyPage.setHeader([](int, int) { return gap(headerHeight); }, true);
    everyPage.addBlock(gap(10));
    const Result<PagedDocument> one = everyPage.layOut();
    QVERIFY(one.ok());
    QCOMPARE(one->pages.first().blocks.size(), 2);
    QCOMPARE(one->pages.first().blocks[1].box.top(), everyPage.setup().margins.top() + headerHeight);
}

void TestPagedLayout::blocksMoveWholeAndSpacesVanishAtBreaks()
{
    PagedLayout doc = framedLayout();
    const double room = bodyBottom(doc.setup()) - doc.setup().margins.top();
    doc.addBlock(gap(room - 100));
    doc.addBlock(text(QStringLiteral("kept whole"), TextStyle{}));
    doc.addSpace(80); // cannot fit after the text: dropped, not carried over
    doc.addBlock(gap(150), QStringLiteral("Second"), 2);
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY2(laid.ok(), qPrintable(laid.error()));
    QCOMPARE(laid->pages.size(), 2);
    // Page 2: header, the 150 block straight under it, footer.
    const QList<PlacedBlock> &second = laid->pages[1].blocks;
    QCOMPARE(second.size(), 3);
    QCOMPARE(second[1].box.top(), bodyTop(doc.setup(), 1));
    QCOMPARE(second[1].box.height(), 150.0);
    QCOMPARE(laid->outline, (QList<PdfOutline::Entry>{{QStringLiteral("Second"), 1, bodyTop(doc.setup(), 1), 2}}));
}

// A block taller than a page (a stored text of many lines, a table of them)
// goes on over the pages, each ending between two of its lines: every line
// printed once, in order, inside the body of its page.

void TestPagedLayout::aBlockTallerThanAPageGoesOnBetweenItsLines_data()
{
    QTest::addColumn<Tall>("tall");
    QTest::newRow("a text") << Tall::Text;
    QTest::newRow("a table's cells") << Tall::TableBlock;
    QTest::newRow("a row of a long table, its heading repeated") << Tall::TableRow;
}

void TestPagedLayout::aBlockTallerThanAPageGoesOnBetweenItsLines()
{
    QFETCH(Tall, tall);
    const bool inTable = tall != Tall::Text;
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        QSKIP("poppler-utils is needed (scripts/install-deps.sh)");
    constexpr int count = 120;
    QStringList numbered;
    for (int i = 1; i <= count; ++i)
        numbered << QStringLiteral("L%1").arg(i);
    TextStyle left;
    left.align = Qt::AlignLeft;
    TextStyle larger = left;
    larger.size = 17;
    const BlockPtr lines = text(numbered.join(QLatin1Char('\n')), left);
    // Lines of another height beside them: a page ends where both columns break.
    QStringList others;
    for (int i = 1; i <= count / 2; ++i)
        others << QStringLiteral("R%1").arg(i);
    const QList<Cell> cells{Cell{lines}, Cell{text(others.join(QLatin1Char('\n')), larger)}};
    PagedLayout doc = framedLayout();
    doc.addBlock(gap(100));
    if (tall == Tall::TableRow) {
        PagedTable t;
        t.rows = {{Cell{text(QStringLiteral("Heading"), left)}, Cell{text(QStringLiteral("Heading"), left)}},
                  {Cell{text(QStringLiteral("Before"), left)}, Cell{}},
                  cells,
                  {Cell{text(QStringLiteral("Below"), left)}, Cell{}}};
        t.fractions = {0.5, 0.5};
        doc.addTable(t);
    } else {
        doc.addBlock(tall == Tall::Text ? lines : table({0.5, 0.5}, {cells}), QStringLiteral("Tall"));
    }
    doc.addBlock(text(QStringLiteral("After"), left));
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY2(laid.ok(), qPrintable(laid.error()));
    QVERIFY(laid->pages.size() >= 3);
    if (tall != Tall::TableRow) {
        QCOMPARE(laid->outline.size(), 1);
        QCOMPARE(laid->outline.first().pageIndex, 0);
    }

    const Result<QByteArray> pdf = laid->toPdf(QStringLiteral("Tall"));
    QVERIFY(pdf.ok());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tall.pdf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size());
    file.close();
    const QList<PdfLayout::Page> read = PdfLayout::pages(path, false);
    QCOMPARE(read.size(), laid->pages.size());
    const QMarginsF m = doc.setup().margins;
    const PdfLayout::Sheet body{QMarginsF(m.left(), m.top(), m.right(), m.bottom() + footerHeight)};
    const QStringList faults = PdfLayout::placementFaults(read, body);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 8).join(QLatin1Char('\n'))));
    // Each column's lines once each, in order, over the pages.
    for (const QString &prefix : {QStringLiteral("L"), QStringLiteral("R")}) {
        QStringList seen;
        for (const PdfLayout::Page &page : read) {
            for (const QList<PdfLayout::Word> &line : PdfLayout::lines(page.words)) {
                for (const PdfLayout::Word &w : line) {
                    if (w.text.startsWith(prefix))
                        seen << w.text;
                }
            }
        }
        QStringList expected;
        for (int i = 1; i <= (prefix == QLatin1String("L") ? count : inTable ? count / 2 : 0); ++i)
            expected << prefix + QString::number(i);
        QCOMPARE(seen, expected);
    }
    if (tall == Tall::TableRow) {
        // The heading on every page the table reaches, the row below on the last.
        for (const PdfLayout::Page &page : read) {
            const auto has = [&](const QString &word) {
                return std::any_of(page.words.begin(), page.words.end(),
                                   [&](const PdfLayout::Word &w) { return w.text == word; });
            };
            QVERIFY(has(QStringLiteral("Heading")));
        }
        QVERIFY(std::any_of(read.last().words.begin(), read.last().words.end(),
                            [](const PdfLayout::Word &w) { return w.text == QLatin1String("Below"); }));
    }
}

void TestPagedLayout::outlineRoundTripsThroughThePdf()
{
    PagedLayout doc = framedLayout();
    doc.addBlock(gap(10), QStringLiteral("Invoice"), 1);
    doc.addTable(rowsTable(50));
    doc.addBlock(gap(10), QStringLiteral("For Harbour Grocer"), 2);
    doc.addBlock(gap(10), QStringLiteral("توقيع"), 1);
    const Result<QByteArray> pdf = doc.toPdf(QStringLiteral("Test"));
    QVERIFY2(pdf.ok(), qPrintable(pdf.error()));

    const Result<QList<PdfOutline::Entry>> outline = PdfOutline::read(*pdf);
    QVERIFY2(outline.ok(), qPrintable(outline.error()));
    QCOMPARE(outline->size(), 3);
    QCOMPARE((*outline)[0].title, QStringLiteral("Invoice"));
    QCOMPARE((*outline)[0].pageIndex, 0);
    QCOMPARE((*outline)[0].level, 1);
    QCOMPARE((*outline)[1].title, QStringLiteral("For Harbour Grocer"));
    QCOMPARE((*outline)[1].pageIndex, 1);
    QCOMPARE((*outline)[1].level, 2); // under "Invoice"
    QCOMPARE((*outline)[2].title, QStringLiteral("توقيع"));
    QCOMPARE((*outline)[2].level, 1);
    QVERIFY(qAbs((*outline)[0].top - doc.setup().margins.top()) < 0.05);

    // An entry for a page the document lacks is refused; garbage is no PDF.
    QVERIFY(!PdfOutline::finish(*pdf, {{QStringLiteral("x"), 7, 0, 1}}).ok());
    QVERIFY(!PdfOutline::finish(QByteArrayLiteral("not a pdf"), {}).ok());

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) checks the page size");
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("paged.pdf")));
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(*pdf) == pdf->size());
    file.close();
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("9"), file.fileName()});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QCOMPARE(out.count(QRegularExpression(QStringLiteral("size:\\s+595\\.28 x 841\\.89 pts"))), 2);
}

// The file way reads and writes the PDF through files: the same pages, outline
// and exact media box as the bytes.
void TestPagedLayout::aWrittenFileIsTheDocumentOfTheBytes()
{
    PagedLayout doc = framedLayout();
    doc.addBlock(gap(10), QStringLiteral("Invoice"), 1);
    doc.addTable(rowsTable(120));
    doc.addBlock(gap(10), QStringLiteral("توقيع"), 2);
    const Result<PagedDocument> laid = doc.layOut();
    QVERIFY(laid.ok());
    QVERIFY(laid->pages.size() >= 3);
    const Result<QByteArray> bytes = laid->toPdf(QStringLiteral("Test"));
    QVERIFY(bytes.ok());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("paged.pdf"));
    QList<int> told;
    const Status written = laid->writePdfFile(path, QStringLiteral("Test"), [&](int done, int) { told << done; });
    QVERIFY2(written.ok(), qPrintable(written.error()));
    QCOMPARE(told.size(), laid->pages.size() + 1);
    QCOMPARE(told.last(), int(laid->pages.size()));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("paged.pdf")});
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray fromFile = file.readAll();

    const Result<QList<PdfOutline::Entry>> expected = PdfOutline::read(*bytes);
    const Result<QList<PdfOutline::Entry>> actual = PdfOutline::read(fromFile);
    QVERIFY(expected.ok() && actual.ok());
    QCOMPARE(expected->size(), 2);
    QCOMPARE(*actual, *expected);
    // The same objects but the file's ID and dates: as long to within a few bytes.
    QVERIFY2(qAbs(fromFile.size() - bytes->size()) < 64, qPrintable(QString::number(fromFile.size() - bytes->size())));

    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("pdfinfo (poppler-utils) checks the pages");
    QProcess info;
    info.start(QStringLiteral("pdfinfo"),
               {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("999"), path});
    QVERIFY(info.waitForFinished(30000));
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    QCOMPARE(out.count(QRegularExpression(QStringLiteral("size:\\s+595\\.28 x 841\\.89 pts"))), laid->pages.size());
    QVERIFY(out.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\b").arg(laid->pages.size()))));
}

void TestPagedLayout::aFailedFileWriteLeavesNothingBehind_data()
{
    QTest::addColumn<QString>("fault");
    QTest::newRow("outline past the pages") << "outline";
    QTest::newRow("no pages") << "empty";
    QTest::newRow("folder missing") << "folder";
    QTest::newRow("target is a folder") << "target folder";
}

// A saved file is the user's: a write that fails leaves the old file as it
// was and no temporary file beside it, whichever step failed.
void TestPagedLayout::aFailedFileWriteLeavesNothingBehind()
{
    QFETCH(QString, fault);
    PagedLayout layout = framedLayout();
    layout.addTable(rowsTable(60));
    Result<PagedDocument> doc = layout.layOut();
    QVERIFY(doc.ok());
    if (fault == QLatin1String("outline"))
        doc->outline = {{QStringLiteral("Nowhere"), int(doc->pages.size()) + 3, 0, 1}};
    if (fault == QLatin1String("empty"))
        doc->pages.clear();

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("kept.pdf"));
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly) && old.write("the old report") == 14);
    old.close();
    if (fault == QLatin1String("folder"))
        path = dir.filePath(QStringLiteral("gone/report.pdf"));
    if (fault == QLatin1String("target folder")) {
        path = dir.filePath(QStringLiteral("taken.pdf"));
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
    }
    QList<int> told;
    QVERIFY(!doc->writePdfFile(path, QStringLiteral("Test"), [&](int done, int) { told << done; }).ok());

    QStringList left = QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    left.removeOne(QStringLiteral("taken.pdf"));
    QCOMPARE(left, QStringList{QStringLiteral("kept.pdf")});
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("the old report"));
    if (fault == QLatin1String("target folder"))
        QVERIFY(QDir(dir.filePath(QStringLiteral("taken.pdf"))).isEmpty());
    // Never told the document is whole.
    QVERIFY(!told.contains(int(doc->pages.size())) || doc->pages.isEmpty());
}

void TestPagedLayout::columnsFollowTheirWidestCell()
{
    TextStyle s;
    s.padding = Padding{5, 0, 5, 0};
    const BlockPtr shortText = text(QStringLiteral("ab"), s);
    const BlockPtr longText = text(QStringLiteral("abababab"), s);
    const QList<double> f = columnFractions(
        {{Cell{shortText}, Cell{shortText}, Cell{gap(4)}}, {Cell{shortText}, Cell{longText}, Cell{gap(4)}}}, 500);
    QCOMPARE(f.size(), 3);
    QVERIFY(qAbs(f[0] + f[1] + f[2] - 1.0) < 1e-9);
    QVERIFY(f[1] > 2 * f[0]);                       // the wide column is wider
    QVERIFY(qAbs(f[2] - (f[0] + f[1]) / 2) < 1e-9); // a column of no text takes the average
}

void TestPagedLayout::columnsShareTheWidth_data()
{
    // Each column: its widest cell on one line, its least width (the widest
    // heading word, the widest whole figure).
    QTest::addColumn<QList<double>>("natural");
    QTest::addColumn<QList<double>>("minimum");
    QTest::addColumn<double>("width");
    QTest::addColumn<int>("wrapColumn");
    QTest::addColumn<QList<double>>("preferred");
    QTest::addColumn<QList<double>>("expected");

    QTest::newRow("all fit: the room left shared in proportion")
        << QList<double>{20, 60, 20} << QList<double>{20, 30, 20} << 200.0 << 1 << QList<double>{}
        << QList<double>{40, 120, 40};
    QTest::newRow("the item name gives way first") << QList<double>{20, 300, 50} << QList<double>{20, 40, 30} << 200.0
                                                   << 1 << QList<double>{} << QList<double>{20, 130, 50};
    QTest::newRow("the item name keeps its widest word; headings then wrap between words")
        << QList<double>{20, 300, 150} << QList<double>{20, 40, 100} << 200.0 << 1 << QList<double>{}
        << QList<double>{20, 40, 140};
    QTest::newRow("a long word of the item name is kept to a quarter of the width")
        << QList<double>{20, 300, 150} << QList<double>{20, 280, 100} << 200.0 << 1 << QList<double>{}
        << QList<double>{20, 50, 130};
    QTest::newRow("nothing left to give: the others narrowed in proportion")
        << QList<double>{20, 300, 200} << QList<double>{20, 40, 160} << 200.0 << 1 << QList<double>{}
        << QList<double>{20 * 160.0 / 180, 40, 160 * 160.0 / 180};
    QTest::newRow("without an item name the headings wrap in proportion to what they can give")
        << QList<double>{40, 100, 100} << QList<double>{40, 40, 80} << 200.0 << -1 << QList<double>{}
        << QList<double>{40, 70, 90};
    QTest::newRow("nothing fits: the least widths in proportion")
        << QList<double>{150, 150} << QList<double>{150, 150} << 200.0 << -1 << QList<double>{}
        << QList<double>{100, 100};
    QTest::newRow("the design's widths kept where the cells fit them")
        << QList<double>{30, 40, 40} << QList<double>{30, 40, 30} << 200.0 << -1 << QList<double>{80, 60, 60}
        << QList<double>{80, 60, 60};
    QTest::newRow("a column too narrow for its figure widens into the others' room")
        << QList<double>{30, 70, 40} << QList<double>{30, 70, 30} << 200.0 << -1 << QList<double>{80, 60, 60}
        << QList<double>{80 - 50.0 / 7, 70, 60 - 20.0 / 7};
    QTest::newRow("the room the design leaves unused goes first")
        << QList<double>{30, 70, 40} << QList<double>{30, 70, 30} << 200.0 << -1 << QList<double>{80, 60, 50}
        << QList<double>{80, 70, 50};
}

void TestPagedLayout::columnsShareTheWidth()
{
    QFETCH(QList<double>, natural);
    QFETCH(QList<double>, minimum);
    QFETCH(double, width);
    QFETCH(int, wrapColumn);
    QFETCH(QList<double>, preferred);
    QFETCH(QList<double>, expected);
    QList<ColumnNeed> needs;
    for (qsizetype c = 0; c < natural.size(); ++c)
        needs << ColumnNeed{natural[c], minimum[c]};
    const QList<double> widths = fitColumns(needs, width, ColumnFit{wrapColumn, preferred});
    QCOMPARE(widths.size(), expected.size());
    for (qsizetype c = 0; c < widths.size(); ++c)
        QVERIFY2(qAbs(widths[c] - expected[c]) < 1e-6,
                 qPrintable(QStringLiteral("column %1: %2, not %3").arg(c).arg(widths[c]).arg(expected[c])));
}

// A long table whose rows are made when needed is the same document as the
// table handed over whole, and keeps no more than one page of rows alive.
void TestPagedLayout::madeRowsLayOutAsGivenRowsAndAreNotKept()
{
    constexpr int bodyRows = 150;
    auto layOutTable = [](bool made) {
        PagedLayout doc = framedLayout();
        doc.addBlock(gap(120));
        doc.addTable(longTable(bodyRows, made));
        doc.addBlock(gap(40));
        return doc.layOut();
    };
    const Result<PagedDocument> given = layOutTable(false);
    QVERIFY2(given.ok(), qPrintable(given.error()));
    CountedText::alive = 0;
    CountedText::most = 0;
    const Result<PagedDocument> made = layOutTable(true);
    QVERIFY2(made.ok(), qPrintable(made.error()));
    // Measured and let go: one row at a time.
    QCOMPARE(CountedText::alive, 0);
    QCOMPARE(CountedText::most, 2);

    QVERIFY(given->pages.size() >= 4);
    QCOMPARE(made->pages.size(), given->pages.size());
    for (int p = 0; p < given->pages.size(); ++p) {
        const QList<PlacedBlock> &a = given->pages[p].blocks;
        const QList<PlacedBlock> &b = made->pages[p].blocks;
        QCOMPARE(b.size(), a.size());
        for (qsizetype i = 0; i < a.size(); ++i)
            QCOMPARE(b[i].box, a[i].box);
        const Result<QImage> drawnGiven = given->renderPage(p, 60);
        const Result<QImage> drawnMade = made->renderPage(p, 60);
        QVERIFY(drawnGiven.ok() && drawnMade.ok());
        QVERIFY2(*drawnMade == *drawnGiven, qPrintable(QStringLiteral("page %1 differs").arg(p + 1)));
    }

    // Written page by page, each row made again for its page and let go, the
    // progress running from none to all pages.
    CountedText::most = 0;
    QList<QPair<int, int>> told;
    const Result<QByteArray> pdf = made->toPdf(QStringLiteral("Long"), [&](int done, int pages) {
        told.append({done, pages});
    });
    QVERIFY2(pdf.ok(), qPrintable(pdf.error()));
    QCOMPARE(CountedText::alive, 0);
    const int pages = int(made->pages.size());
    QCOMPARE(CountedText::most, 2);
    QCOMPARE(told.size(), pages + 1);
    for (int i = 0; i <= pages; ++i)
        QCOMPARE(told[i], qMakePair(i, pages));
}

QTEST_MAIN(TestPagedLayout)
#include "tst_paged_layout.moc"
