/*
 * Qt Test suite that drives the kit's DataTable, DataTableHeader, SuggestionField and DatePicker
 * widgets through real shown windows, synthetic mouse and key events, and QSignalSpy recordings of
 * their signals. Two small models in the anonymous namespace feed the tables: CountingModel
 * computes each cell from its coordinates and can be reset to a new size, while TextModel repeats
 * fixed texts on every row. Helper functions find a header's column border, add up section widths,
 * deliver tooltip events and count child widgets. Most tests show their widget and wait for it to
 * be exposed before measuring, because geometry is only final after layout; cleanup() runs after
 * every test and removes date-picker dialogs that are still alive.
 */
#include "ui/theme/palette.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/date_picker.h"
#include "ui/widgets/sales_cell_delegate.h"
#include "ui/widgets/suggestion_field.h"

#include <QAbstractItemView>
#include <QAbstractTableModel>
#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimeEdit>
#include <QToolTip>
#include <QVBoxLayout>

#include <memory>

namespace {

// A table of any size whose cells are computed on request, as a real
// catalogue's would be.
class CountingModel : public QAbstractTableModel {
public:
    CountingModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}

    // Wraps the size change in beginResetModel/endResetModel so every attached view drops its
    // cached row and column counts; the tests use this to check that set or dragged column widths
    // outlive a reset.
    void resize(int rows, int columns)
    {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        endResetModel();
    }

    // A valid parent gets zero rows, which keeps the model flat so views never ask for children of
    // a cell.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Text such as "r3c1" for row 3, column 1 is built on each call, so nothing is stored even
        // for the 100000-row test.
        if (role == Qt::DisplayRole)
            return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Horizontal headers carry two lines split by a newline to exercise header wrapping;
        // vertical headers count from 1, so section 0 shows "1".
        return orientation == Qt::Horizontal ? QStringLiteral("COL %1\nعمود").arg(section)
                                             : QString::number(section + 1);
    }

private:
    int m_rows;
    int m_columns;
};

// Fixed texts: a header and a cell per column, the same on every row.
class TextModel : public QAbstractTableModel {
public:
    // The column count follows the headers list, not the cells list; rows defaults to 3.
    TextModel(QStringList headers, QStringList cells, int rows = 3)
        : m_headers(std::move(headers)), m_cells(std::move(cells)), m_rows(rows)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_headers.size());
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // QStringList::value returns an empty string past the end, so a cells list shorter than
        // the headers gives blank cells rather than an out-of-range read.
        return role == Qt::DisplayRole ? QVariant(m_cells.value(index.column())) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // Same fallback for header sections beyond the given headers; vertical sections number
        // rows from 1.
        return orientation == Qt::Horizontal ? m_headers.value(section) : QVariant(QString::number(section + 1));
    }

private:
    QStringList m_headers;
    QStringList m_cells;
    int m_rows;
};

// Where the border at the end of a column lies in its header's viewport.
int columnEndBorder(const DataTable &table, int column)
{
    const QHeaderView *header = table.horizontalHeader();
    const int start = header->sectionViewportPosition(column);
    // In a right-to-left table the code takes the section's start position as the border; left to
    // right it is the section's last pixel, so a column starting at 100 with width 80 has its
    // border at 179.
    return table.isRightToLeft() ? start : start + header->sectionSize(column) - 1;
}

int sum(const QHeaderView *header)
{
    // Adds every section size; the fit test compares this total with the viewport width to prove
    // the columns fill the view with no gap and no overflow.
    int total = 0;
    for (int i = 0; i < header->count(); ++i)
        total += header->sectionSize(i);
    return total;
}

void hover(QWidget *viewport, const QPoint &at)
{
    // Builds a ToolTip help event at a viewport-local point with the matching global position and
    // delivers it synchronously, standing in for the hover that would raise a tooltip.
    QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
    QApplication::sendEvent(viewport, &help);
}

int widgetCount(QWidget *root)
{
    // findChildren searches recursively, so this counts every descendant widget, not only direct
    // children.
    return int(root->findChildren<QWidget *>().size());
}

} // namespace

class TestKitWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Runs after each test function; topLevelWidgets returns a copy of the list, so deleting
    // entries while looping over it is fine, and any picker dialog still open cannot leak into the
    // next test.
    void cleanup()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("datePicker"))
                delete w;
        }
    }

    // --- DataTable ---

    void tableKeepsHeaderRowAndFirstColumnInPlace()
    {
        QWidget window;
        // The table sits in a layout so it takes the window's size when the window is resized.
        auto *table = new DataTable(&window);
        CountingModel model(200, 12);
        table->setModel(&model);
        table->setCornerText(QStringLiteral("SL#\nرقم الأمر"));
        table->setHeaderHeight(50);
        table->setRowHeaderWidth(80);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        // Narrow enough that the columns, given up to their least widths, still scroll.
        window.resize(400, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QHeaderView *top = table->horizontalHeader();
        QHeaderView *side = table->verticalHeader();
        QVERIFY(top->isVisible());
        QVERIFY(side->isVisible());
        QCOMPARE(top->height(), 50);
        QCOMPARE(side->width(), 80);
        QCOMPARE(table->cornerCell()->text(), QStringLiteral("SL#\nرقم الأمر"));
        // The corner cell must cover exactly the rectangle where the side header's column and the
        // top header's row cross.
        QCOMPARE(table->cornerCell()->geometry(),
                 QRect(side->geometry().left(), top->geometry().top(), side->width(), top->height()));

        const QRect topBefore = top->geometry();
        const QRect sideBefore = side->geometry();
        // Scrolling both bars to their maximum moves the cells as far as possible; the next two
        // checks make sure they really moved, so the unchanged header geometry below is
        // meaningful.
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QVERIFY(table->verticalScrollBar()->value() > 0);
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        // The cells moved under the headers; the headers did not move.
        QCOMPARE(top->geometry(), topBefore);
        QCOMPARE(side->geometry(), sideBefore);
        // Five pixels into each header's viewport: after scrolling to the end of 200 rows the
        // first visible row lies beyond 100 and the first visible column beyond 0, so the header
        // contents scroll in step with the cells.
        QVERIFY(side->logicalIndexAt(5) > 100);
        QVERIFY(top->logicalIndexAt(5) > 0);
    }

    void tableHeadersArePrimaryOnLightGreen()
    {
        DataTable table;
        CountingModel model(3, 2);
        table.setModel(&model);
        table.resize(400, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // grab() renders the header into a pixmap; the pixel at (3,3), near the corner, is read as
        // the background colour.
        const QImage header = table.horizontalHeader()->grab().toImage();
        QCOMPARE(QColor(header.pixel(3, 3)), Theme::Colour::raised);
        bool primaryText = false;
        // Antialiased text has only some pixels in the exact primary colour, so the loop scans the
        // first 100 pixels of every row and stops at the first exact match.
        for (int y = 0; y < header.height() && !primaryText; ++y) {
            for (int x = 0; x < 100 && !primaryText; ++x)
                primaryText = QColor(header.pixel(x, y)) == Theme::Colour::primary;
        }
        QVERIFY2(primaryText, "no header text in the primary colour");
    }

    void hundredThousandRowsBuildNoWidgetPerRow()
    {
        DataTable table;
        table.resize(800, 600);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        // Counted after show() and before any model is set, so any widget created per row would
        // raise the count afterwards.
        const int widgetsBefore = widgetCount(&table);

        CountingModel model(100000, 9);
        // The clock covers setting the model, fixing the row height, scrolling to the bottom and
        // one round of event processing.
        QElapsedTimer clock;
        clock.start();
        table.setModel(&model);
        table.setRowHeight(50);
        table.scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY2(clock.elapsed() < 5000, "setting a large model took too long");

        QCOMPARE(widgetCount(&table), widgetsBefore);
        // The row under the viewport's last pixel must be among the final ten, proving the scroll
        // reached the end of all 100000 rows.
        const int lastShown = table.rowAt(table.viewport()->height() - 1);
        QVERIFY2(lastShown >= 99990, qPrintable(QString::number(lastShown)));
        QCOMPARE(table.verticalHeader()->sectionSize(99999), 50);
        // 100000 rows of 50 pixels give a length of 5000000, which holds only if every row took
        // the uniform height.
        QCOMPARE(table.verticalHeader()->length(), 100000 * 50);
    }

    // Runs without showing the table, so these widths are checked before any layout could stretch
    // them.
    void columnWidthsSurviveAModelReset()
    {
        DataTable table;
        CountingModel model(5, 3);
        table.setModel(&model);
        table.setDefaultColumnWidth(100);
        table.setColumnWidthFor(0, 250);
        table.setColumnWidthFor(2, 140);
        QCOMPARE(table.columnWidth(0), 250);
        QCOMPARE(table.columnWidth(1), 100);
        QCOMPARE(table.columnWidth(2), 140);

        // Growing from 3 to 4 columns resets the model: the explicit widths stay and the new
        // column 3 gets the default of 100.
        model.resize(7, 4);
        QCOMPARE(table.columnWidth(0), 250);
        QCOMPARE(table.columnWidth(1), 100);
        QCOMPARE(table.columnWidth(2), 140);
        QCOMPARE(table.columnWidth(3), 100);
    }

    void headerTextsWrapAtSpacesOrAreCutShortButNeverClipped_data()
    {
        // Width and height are the header section's size in pixels; shortened says whether the
        // text is expected to be cut.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("shortened");
        const QString lastLogin = QStringLiteral("LAST LOGIN\n\u0622\u062e\u0631 \u062a\u0633\u062c\u064a\u0644 "
                                                 "\u062f\u062e\u0648\u0644");
        QTest::newRow("whole") << lastLogin << 200 << 50 << false;
        // At 70 pixels the two-line text must wrap at spaces, and 120 pixels of height leave room
        // for every wrapped line.
        QTest::newRow("wrapped at spaces where lines fit") << lastLogin << 70 << 120 << false;
        QTest::newRow("cut short where they do not") << lastLogin << 70 << 50 << true;
        // A single word wider than the section cannot be wrapped, because lines break only at
        // spaces, so it must be cut.
        QTest::newRow("a word wider than the section") << QStringLiteral("PAYMENT METHOD") << 30 << 200 << true;
    }
    void headerTextsWrapAtSpacesOrAreCutShortButNeverClipped()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(bool, shortened);
        TextModel model({text}, {QString()});
        DataTableHeader header(Qt::Horizontal);
        header.setModel(&model);
        // The header widget is 400 wide, but only section 0, resized to the row's width, holds the
        // text.
        header.resize(400, height);
        header.resizeSection(0, width);
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));

        bool cut = false;
        // shownLines returns the lines the header paints for the section and reports through the
        // pointer whether the text was cut.
        const QStringList lines = header.shownLines(0, &cut);
        QCOMPARE(cut, shortened);
        const QFontMetrics metrics(header.font());
        // All shown lines must fit the section height with 4 pixels to spare; the joined lines are
        // printed on failure.
        QVERIFY2(int(lines.size()) * metrics.lineSpacing() <= height - 4, qPrintable(lines.join(QLatin1Char('|'))));
        for (const QString &line : lines)
            QVERIFY2(metrics.horizontalAdvance(line) <= width - 2 * DataTableHeader::textMargin, qPrintable(line));
        // The original words joined by single spaces: when nothing is cut, the shown lines must
        // hold exactly these words, so wrapping only moves line breaks.
        const QString words = QStringList(text.split(QLatin1Char('\n'))).join(QLatin1Char(' ')).simplified();
        if (!cut)
            QCOMPARE(lines.join(QLatin1Char(' ')).simplified(), words);

        // A text cut short shows whole as the tooltip.
        hover(header.viewport(), QPoint(width / 2, height / 2));
        // QTRY_COMPARE and QTRY_VERIFY poll until the default timeout, because the tooltip may
        // appear or hide only after further events.
        if (cut)
            QTRY_COMPARE(QToolTip::text(), text);
        else
            QTRY_VERIFY(!QToolTip::isVisible());
    }

    void theNameColumnTakesTheWidthTheOthersLeave_data()
    {
        QTest::addColumn<int>("windowWidth");
        // The two widths fall on either side of the 1000-pixel split used at the end of the test.
        QTest::newRow("wide window") << 1400;
        QTest::newRow("narrow window") << 560;
    }
    void theNameColumnTakesTheWidthTheOthersLeave()
    {
        QFETCH(int, windowWidth);
        const QString date = QStringLiteral("2026-12-15 01:35:22");
        TextModel model(
            {QStringLiteral("DATE\n\u062a\u0627\u0631\u064a\u062e"), QStringLiteral("ITEM"),
             QStringLiteral("PAYMENT METHOD\n\u0637\u0631\u0642 \u0627\u0644\u062f\u0641\u0639")},
            {date, QStringLiteral("A PRODUCT NAME LONG ENOUGH TO BE CUT SHORT SOMEWHERE"), QStringLiteral("Cash")});
        DataTable table;
        table.setModel(&model);
        // Preferred widths of 100, 250 and 100 add up to 450, below the wide window and near the
        // narrow one, so the stretch column must grow in one case and give way in the other.
        const int widths[] = {100, 250, 100};
        for (int c = 0; c < 3; ++c)
            table.setColumnWidthFor(c, widths[c]);
        table.setColumnFit(1, DataTable::ColumnFit::Stretch);
        table.resize(windowWidth, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        // Every column is in view, none narrower than its least, the date whole.
        QHeaderView *header = table.horizontalHeader();
        // The sections together must exactly match the viewport width: no horizontal scrolling and
        // no empty strip.
        QCOMPARE(sum(header), table.viewport()->width());
        for (int c = 0; c < 3; ++c)
            QVERIFY(table.columnWidth(c) >= table.leastColumnWidth(c));
        // The date column must be at least as wide as the full date text, even though its
        // preferred width is only 100.
        QVERIFY(table.columnWidth(0) >= QFontMetrics(table.font()).horizontalAdvance(date));
        // In the wide window the stretch column takes the spare width beyond its 250; in the
        // narrow one it gives up width so the others keep their least widths.
        if (windowWidth > 1000)
            QVERIFY(table.columnWidth(1) > 250);
        else
            QVERIFY(table.columnWidth(1) < 250);
    }

    void aDragOnAHeaderBorderWidensItsColumn_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::newRow("left to right") << Qt::LeftToRight;
        QTest::newRow("right to left") << Qt::RightToLeft;
    }
    void aDragOnAHeaderBorderWidensItsColumn()
    {
        QFETCH(Qt::LayoutDirection, direction);
        CountingModel model(5, 4);
        DataTable table;
        table.setLayoutDirection(direction);
        table.setModel(&model);
        // Column 3 stretches, so it is the one that gives up width when column 1 is dragged wider.
        table.setColumnFit(3, DataTable::ColumnFit::Stretch);
        table.resize(700, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QWidget *headerView = table.horizontalHeader()->viewport();
        const int before = table.columnWidth(1);
        const int stretchedBefore = table.columnWidth(3);
        // Columns grow leftward in a right-to-left layout, so every drag offset below is
        // multiplied by this sign.
        const int outward = direction == Qt::RightToLeft ? -1 : 1;

        const QPoint border(columnEndBorder(table, 1), headerView->height() / 2);
        // Press on column 1's border, then move in two steps of 30 pixels like a real drag, and
        // release 60 pixels outward.
        QTest::mousePress(headerView, Qt::LeftButton, {}, border);
        QTest::mouseMove(headerView, border + QPoint(outward * 30, 0));
        QTest::mouseMove(headerView, border + QPoint(outward * 60, 0));
        QTest::mouseRelease(headerView, Qt::LeftButton, {}, border + QPoint(outward * 60, 0));
        QCOMPARE(table.columnWidth(1), before + 60);
        // The name column gave the width; the view still holds every column.
        QCOMPARE(table.columnWidth(3), stretchedBefore - 60);

        // The width the user chose outlives new content.
        model.resize(8, 4);
        QCOMPARE(table.columnWidth(1), before + 60);

        // Never narrower than its header.
        const QPoint widened(columnEndBorder(table, 1), headerView->height() / 2);
        // Dragging 150 pixels inward asks for more than the column can give, so the width must
        // stop at its least width.
        QTest::mousePress(headerView, Qt::LeftButton, {}, widened);
        QTest::mouseMove(headerView, widened - QPoint(outward * 150, 0));
        QTest::mouseRelease(headerView, Qt::LeftButton, {}, widened - QPoint(outward * 150, 0));
        QCOMPARE(table.columnWidth(1), table.leastColumnWidth(1));
        // The least width itself may not be smaller than the header's whole text width.
        QVERIFY(table.leastColumnWidth(1) >= table.headerRow()->wholeWidth(1));
    }

    void aCellCutShortShowsItsWholeTextAsATooltip_data()
    {
        // The same checks run with the default delegate and with SalesCellDelegate, so both
        // painters must report cut text.
        QTest::addColumn<bool>("salesPainter");
        QTest::newRow("the kit's painter") << false;
        QTest::newRow("the sales lists' painter") << true;
    }
    void aCellCutShortShowsItsWholeTextAsATooltip()
    {
        QFETCH(bool, salesPainter);
        const QString name = QStringLiteral("EXTRA VIRGIN OLIVE OIL COLD PRESSED FIRST HARVEST 750 ML BOTTLE");
        TextModel model({QStringLiteral("ITEM"), QStringLiteral("QTY")}, {name, QStringLiteral("2.000")});
        DataTable table;
        if (salesPainter)
            table.setItemDelegate(new SalesCellDelegate(&table));
        table.setModel(&model);
        // A fixed 150-pixel Elide column is far narrower than the product name, so every cell in
        // column 0 is cut.
        table.setColumnWidthFor(0, 150);
        table.setColumnFit(0, DataTable::ColumnFit::Elide);
        table.resize(500, 300);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        QWidget *viewport = table.viewport();
        // The short quantity cell raises no tooltip; the cut name cell shows the whole name;
        // moving back to a short cell must hide the tooltip again.
        hover(viewport, table.visualRect(model.index(0, 1)).center());
        QTRY_VERIFY(!QToolTip::isVisible());
        hover(viewport, table.visualRect(model.index(1, 0)).center());
        QTRY_COMPARE(QToolTip::text(), name);
        hover(viewport, table.visualRect(model.index(1, 1)).center());
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    void tableTapsReportRowsAndHeaders_data()
    {
        // Whether a click on a cell also emits rowActivated, or only a click on a row header does.
        QTest::addColumn<bool>("cellsActivate");
        QTest::newRow("cells activate rows") << true;
        QTest::newRow("only row headers do") << false;
    }
    void tableTapsReportRowsAndHeaders()
    {
        QFETCH(bool, cellsActivate);
        DataTable table;
        CountingModel model(10, 3);
        table.setModel(&model);
        table.setCellsActivateRows(cellsActivate);
        table.resize(600, 500);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        QSignalSpy activated(&table, &DataTable::rowActivated);
        QSignalSpy headerTaps(&table, &DataTable::headerClicked);
        QSignalSpy cells(&table, &DataTable::cellClicked);

        QHeaderView *side = table.verticalHeader();
        // A click 10 pixels into row header section 2 must activate row 2 whatever the flag says.
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          QPoint(side->width() / 2, side->sectionViewportPosition(2) + 10));
        QCOMPARE(activated.size(), 1);
        // takeFirst empties the activation spy, so the count checked after the cell click counts
        // only that click.
        QCOMPARE(activated.takeFirst().at(0).toInt(), 2);

        const QRect cell = table.visualRect(model.index(3, 1));
        // The cell click reports its row and column, 3 and 1, through cellClicked.
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.at(0).at(0).toInt(), 3);
        QCOMPARE(cells.at(0).at(1).toInt(), 1);
        // With the flag on the cell click adds one activation, with it off none.
        QCOMPARE(activated.size(), cellsActivate ? 1 : 0);

        QHeaderView *top = table.horizontalHeader();
        // Ten pixels into top header section 2 must emit headerClicked with 2.
        QTest::mouseClick(top->viewport(), Qt::LeftButton, {},
                          QPoint(top->sectionViewportPosition(2) + 10, top->height() / 2));
        QCOMPARE(headerTaps.size(), 1);
        QCOMPARE(headerTaps.at(0).at(0).toInt(), 2);
    }

    void tableIsReadOnly()
    {
        DataTable table;
        CountingModel model(3, 3);
        table.setModel(&model);
        // Checked right after setModel: no edit triggers, no selection, and alternating row
        // colours on.
        QCOMPARE(table.editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(table.selectionMode(), QAbstractItemView::NoSelection);
        QVERIFY(table.alternatingRowColors());
    }

    // --- SuggestionField ---

    void suggestionsWaitForAPauseInTyping()
    {
        QWidget window;
        auto *field = new SuggestionField(&window);
        QStringList asked;
        // The provider records every text it is asked for and answers two suggestions built from
        // it.
        field->setProvider([&asked](const QString &text) {
            asked.append(text);
            return QStringList{text + QStringLiteral(" one"), text + QStringLiteral(" two")};
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(field, &SuggestionField::suggestionsShown);

        // sinceFirst starts before "ab" is typed, so gap spans both key batches and the 200 ms
        // pause between them.
        QElapsedTimer sinceFirst;
        sinceFirst.start();
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::qWait(200);
        QTest::keyClicks(field, QStringLiteral("c"));
        const qint64 gap = sinceFirst.elapsed();
        QElapsedTimer sinceLast;
        sinceLast.start();
        QTest::qWait(200);
        // Past the wait after the first keys, within the wait after the last
        // (checked only when the machine kept to the timing).
        const bool timely = gap < SuggestionField::delayMs - 20 && sinceLast.elapsed() < SuggestionField::delayMs - 20;
        if (timely)
            QCOMPARE(shown.size(), 0);
        // Waits up to one second for the provider to be asked with the full text.
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty() && asked.last() == QLatin1String("abc"), 1000);
        // The first argument of suggestionsShown is the number of suggestions, here 2.
        QCOMPARE(shown.last().at(0).toInt(), 2);
        if (timely)
            QCOMPARE(asked, QStringList{QStringLiteral("abc")});
        QCOMPARE(asked.last(), QStringLiteral("abc"));
        QCOMPARE(field->currentSuggestions(), (QStringList{QStringLiteral("abc one"), QStringLiteral("abc two")}));
        QVERIFY(field->isPopupVisible());
        // One answer per pause: nothing more comes without typing.
        const qsizetype answers = shown.size();
        QTest::qWait(SuggestionField::delayMs + 100);
        QCOMPARE(shown.size(), answers);
    }

    void nothingFoundShowsARowThatCannotBeChosen()
    {
        QWidget window;
        auto *field = new SuggestionField(&window);
        // The provider always answers an empty list.
        field->setProvider([](const QString &) { return QStringList(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(field, &SuggestionField::suggestionsShown);
        QSignalSpy chosen(field, &SuggestionField::suggestionChosen);

        // showSuggestionsNow skips the typing delay and emits synchronously, so the spy already
        // holds one entry on the next line.
        field->showSuggestionsNow();
        QCOMPARE(shown.size(), 1);
        // The reported count is 0 although the popup holds one row: the placeholder row is not
        // counted as a suggestion.
        QCOMPARE(shown.at(0).at(0).toInt(), 0);
        QAbstractItemView *popup = field->popupView();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->model()->rowCount(), 1);
        const QModelIndex row = popup->model()->index(0, 0);
        QCOMPARE(row.data().toString(), QStringLiteral("No Items Found!"));
        // The placeholder row lacks the enabled and selectable flags.
        QVERIFY(!(row.flags() & Qt::ItemIsEnabled));
        QVERIFY(!(row.flags() & Qt::ItemIsSelectable));

        // Both a click and Return on the placeholder must leave the field empty and emit nothing.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(row).center());
        QTest::keyClick(popup, Qt::Key_Return);
        QCOMPARE(chosen.size(), 0);
        QVERIFY(field->text().isEmpty());
    }

    void choosingGivesTheRowOfTheAnswer()
    {
        QWidget window;
        auto *field = new SuggestionField(&window);
        // Two rows with one text: only the index tells them apart.
        field->setProvider([](const QString &) {
            return QStringList{QStringLiteral("TEA"), QStringLiteral("TEA"), QStringLiteral("COFFEE")};
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(field, &SuggestionField::suggestionChosen);

        field->showSuggestionsNow();
        QAbstractItemView *popup = field->popupView();
        QTRY_VERIFY(popup->isVisible());
        // Clicking row 1 must report index 1 with its text; the index separates the two identical
        // texts.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(1, 0)).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("TEA"));
        // The chosen text fills the field and the popup then closes.
        QCOMPARE(field->text(), QStringLiteral("TEA"));
        QTRY_VERIFY(!popup->isVisible());

        field->chooseSuggestion(7); // out of range: nothing
        // The out-of-range call must not emit a second time.
        QCOMPARE(chosen.size(), 1);
    }

    void listOnlyTakesNoTypingAndAClickListsAll()
    {
        QWidget window;
        auto *field = new SuggestionField(&window);
        QStringList asked;
        // Every ask is recorded so the test can check the field lists all entries with an empty
        // query.
        field->setProvider([&asked](const QString &text) {
            asked.append(text);
            return QStringList{QStringLiteral("1 - DRINKS"), QStringLiteral("2 - FOOD")};
        });
        field->setListOnly(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(field, &SuggestionField::suggestionChosen);

        // In list-only mode typed keys are ignored, so the text stays empty.
        QTest::keyClicks(field, QStringLiteral("xyz"));
        QVERIFY(field->text().isEmpty());
        // Waiting past the delay gives any query the typing might have started time to run.
        QTest::qWait(SuggestionField::delayMs + 100);

        // A click on the field opens the popup, and the provider's last ask is the empty string,
        // meaning it lists everything.
        QTest::mouseClick(field, Qt::LeftButton);
        QAbstractItemView *popup = field->popupView();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last(), QString());
        QCOMPARE(popup->model()->rowCount(), 2);

        // Choosing row 1 reports index 1 and writes its text into the field.
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(1, 0)).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(field->text(), QStringLiteral("2 - FOOD"));
    }

    // --- DatePicker ---

    void datePickerOpensWithinItsRange_data()
    {
        // A start day inside the range is kept, one outside it is clamped to the nearer bound, and
        // a null date opens on today.
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("shown");
        QTest::newRow("inside") << QDate(2024, 3, 7) << QDate(2024, 3, 7);
        QTest::newRow("before the first day") << QDate(2019, 5, 1) << QDate(2020, 1, 1);
        QTest::newRow("after the last day") << QDate(2060, 1, 1) << QDate(2050, 1, 1);
        QTest::newRow("none: today") << QDate() << QDate::currentDate();
    }
    void datePickerOpensWithinItsRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, shown);
        QWidget window;
        window.show();
        // The optional tells "never called" apart from "called with some date".
        std::optional<QDate> picked;
        // pickDate returns the dialog; the QPointer turns null once the dialog is deleted, which
        // the end of the test relies on.
        QPointer<QDialog> dialog = DatePicker::pickDate(
            &window, [&picked](QDate d) { picked = d; }, initial);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("datePicker"));
        QVERIFY(dialog->isModal());
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        QVERIFY(calendar);
        // The calendar's bounds are the same picker range the data rows clamp to.
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2050, 1, 1));
        QCOMPARE(calendar->selectedDate(), shown);

        // Days outside the range cannot be chosen.
        calendar->setSelectedDate(QDate(2010, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 1));
        calendar->setSelectedDate(QDate(2099, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2050, 1, 1));
        calendar->setSelectedDate(QDate(2031, 12, 24));
        // Clicking Done passes the selected day to the callback and the dialog then deletes
        // itself.
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(picked, std::optional<QDate>(QDate(2031, 12, 24)));
        QTRY_VERIFY(!dialog);
    }

    void cancellingAPickerCallsNothing_data()
    {
        // All four ways out of both picker kinds: the Cancel button or the Escape key.
        QTest::addColumn<bool>("withTime");
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("date, Cancel") << false << false;
        QTest::newRow("date, Escape") << false << true;
        QTest::newRow("date-time, Cancel") << true << false;
        QTest::newRow("date-time, Escape") << true << true;
    }
    void cancellingAPickerCallsNothing()
    {
        QFETCH(bool, withTime);
        QFETCH(bool, byEscape);
        QWidget window;
        window.show();
        bool called = false;
        QPointer<QDialog> dialog = withTime ? DatePicker::pickDateTime(&window, [&called](QDateTime) { called = true; })
                                            : DatePicker::pickDate(&window, [&called](QDate) { called = true; });
        QVERIFY(dialog);
        // Waits until the dialog is shown, so the key or click reaches a visible dialog.
        QTRY_VERIFY(dialog->isVisible());
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        // The button labels are checked too: "Cancel" to leave, "Done" to accept.
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->text(), QStringLiteral("Done"));
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        // Either way the dialog is deleted and the callback never runs.
        QTRY_VERIFY(!dialog);
        QVERIFY(!called);
    }

    void dateTimePickerHoldsTheMomentInRange_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("shown");
        // Seconds are dropped from the shown moment; a moment before the range opens at midnight
        // of the first day; on the last day any time after midnight falls back to midnight.
        QTest::newRow("inside, seconds dropped")
            << QDateTime(QDate(2024, 3, 7), QTime(14, 25, 41)) << QDateTime(QDate(2024, 3, 7), QTime(14, 25));
        QTest::newRow("before 2020") << QDateTime(QDate(2019, 12, 31), QTime(23, 59))
                                     << QDateTime(QDate(2020, 1, 1), QTime(0, 0));
        QTest::newRow("last day after midnight")
            << QDateTime(QDate(2050, 1, 1), QTime(10, 30)) << QDateTime(QDate(2050, 1, 1), QTime(0, 0));
    }
    void dateTimePickerHoldsTheMomentInRange()
    {
        QFETCH(QDateTime, initial);
        QFETCH(QDateTime, shown);
        QWidget window;
        window.show();
        std::optional<QDateTime> picked;
        QPointer<QDialog> dialog = DatePicker::pickDateTime(
            &window, [&picked](QDateTime m) { picked = m; }, initial);
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"));
        QVERIFY(calendar && time);
        QCOMPARE(calendar->selectedDate(), shown.date());
        QCOMPARE(time->time(), shown.time());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        // Done passes exactly the shown, adjusted moment to the callback.
        QCOMPARE(picked, std::optional<QDateTime>(shown));
    }

    void dateTimePickerGivesTheChosenMinute()
    {
        QWidget window;
        window.show();
        std::optional<QDateTime> picked;
        QPointer<QDialog> dialog = DatePicker::pickDateTime(
            &window, [&picked](QDateTime m) { picked = m; }, QDateTime(QDate(2024, 1, 1), QTime(9, 0)));
        dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2049, 12, 31));
        // The 30 seconds set on the time edit are dropped: the callback receives whole minutes
        // only.
        dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(23, 59, 30));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(picked, std::optional<QDateTime>(QDateTime(QDate(2049, 12, 31), QTime(23, 59))));

        // Clearing the optional lets the second half prove that the new dialog's callback ran.
        picked.reset();
        // No start moment is passed here; the reassigned QPointer now follows the second dialog.
        dialog = DatePicker::pickDateTime(&window, [&picked](QDateTime m) { picked = m; });
        dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2050, 1, 1));
        auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"));
        time->setTime(QTime(12, 0));
        QCOMPARE(time->time(), QTime(0, 0)); // nothing after midnight on the last day
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        // The moment handed back on the last day is midnight, matching the time edit's clamp.
        QCOMPARE(picked, std::optional<QDateTime>(QDateTime(QDate(2050, 1, 1), QTime(0, 0))));
    }
};

QTEST_MAIN(TestKitWidgets)
#include "tst_kit_widgets.moc"
