#include "ui/theme/palette.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/date_picker.h"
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
#include <QVBoxLayout>

#include <memory>

namespace {

// A table of any size whose cells are computed on request, as a real
// catalogue's would be.
class CountingModel : public QAbstractTableModel {
public:
    CountingModel(int rows, int columns) : m_rows(rows), m_columns(columns) {}

    void resize(int rows, int columns)
    {
        beginResetModel();
        m_rows = rows;
        m_columns = columns;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::DisplayRole)
            return QStringLiteral("r%1c%2").arg(index.row()).arg(index.column());
        return {};
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        return orientation == Qt::Horizontal ? QStringLiteral("COL %1\nعمود").arg(section)
                                             : QString::number(section + 1);
    }

private:
    int m_rows;
    int m_columns;
};

int widgetCount(QWidget *root)
{
    return int(root->findChildren<QWidget *>().size());
}

} // namespace

class TestKitWidgets : public QObject {
    Q_OBJECT

private Q_SLOTS:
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
        auto *table = new DataTable(&window);
        CountingModel model(200, 12);
        table->setModel(&model);
        table->setCornerText(QStringLiteral("SL#\nرقم الأمر"));
        table->setHeaderHeight(50);
        table->setRowHeaderWidth(80);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(table);
        window.resize(600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QHeaderView *top = table->horizontalHeader();
        QHeaderView *side = table->verticalHeader();
        QVERIFY(top->isVisible());
        QVERIFY(side->isVisible());
        QCOMPARE(top->height(), 50);
        QCOMPARE(side->width(), 80);
        QCOMPARE(table->cornerCell()->text(), QStringLiteral("SL#\nرقم الأمر"));
        QCOMPARE(table->cornerCell()->geometry(),
                 QRect(side->geometry().left(), top->geometry().top(), side->width(), top->height()));

        const QRect topBefore = top->geometry();
        const QRect sideBefore = side->geometry();
        table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
        table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
        QVERIFY(table->verticalScrollBar()->value() > 0);
        QVERIFY(table->horizontalScrollBar()->value() > 0);
        // The cells moved under the headers; the headers did not move.
        QCOMPARE(top->geometry(), topBefore);
        QCOMPARE(side->geometry(), sideBefore);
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
        const QImage header = table.horizontalHeader()->grab().toImage();
        QCOMPARE(QColor(header.pixel(3, 3)), Theme::Colour::raised);
        bool primaryText = false;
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
        const int widgetsBefore = widgetCount(&table);

        CountingModel model(100000, 9);
        QElapsedTimer clock;
        clock.start();
        table.setModel(&model);
        table.setRowHeight(50);
        table.scrollToBottom();
        QCoreApplication::processEvents();
        QVERIFY2(clock.elapsed() < 5000, "setting a large model took too long");

        QCOMPARE(widgetCount(&table), widgetsBefore);
        const int lastShown = table.rowAt(table.viewport()->height() - 1);
        QVERIFY2(lastShown >= 99990, qPrintable(QString::number(lastShown)));
        QCOMPARE(table.verticalHeader()->sectionSize(99999), 50);
        QCOMPARE(table.verticalHeader()->length(), 100000 * 50);
    }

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

        model.resize(7, 4);
        QCOMPARE(table.columnWidth(0), 250);
        QCOMPARE(table.columnWidth(1), 100);
        QCOMPARE(table.columnWidth(2), 140);
        QCOMPARE(table.columnWidth(3), 100);
    }

    void tableTapsReportRowsAndHeaders_data()
    {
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
        QTest::mouseClick(side->viewport(), Qt::LeftButton, {},
                          QPoint(side->width() / 2, side->sectionViewportPosition(2) + 10));
        QCOMPARE(activated.size(), 1);
        QCOMPARE(activated.takeFirst().at(0).toInt(), 2);

        const QRect cell = table.visualRect(model.index(3, 1));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.at(0).at(0).toInt(), 3);
        QCOMPARE(cells.at(0).at(1).toInt(), 1);
        QCOMPARE(activated.size(), cellsActivate ? 1 : 0);

        QHeaderView *top = table.horizontalHeader();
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
        field->setProvider([&asked](const QString &text) {
            asked.append(text);
            return QStringList{text + QStringLiteral(" one"), text + QStringLiteral(" two")};
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(field, &SuggestionField::suggestionsShown);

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
        QTRY_VERIFY_WITH_TIMEOUT(!asked.isEmpty() && asked.last() == QLatin1String("abc"), 1000);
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
        field->setProvider([](const QString &) { return QStringList(); });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy shown(field, &SuggestionField::suggestionsShown);
        QSignalSpy chosen(field, &SuggestionField::suggestionChosen);

        field->showSuggestionsNow();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.at(0).at(0).toInt(), 0);
        QAbstractItemView *popup = field->popupView();
        QTRY_VERIFY(popup->isVisible());
        QCOMPARE(popup->model()->rowCount(), 1);
        const QModelIndex row = popup->model()->index(0, 0);
        QCOMPARE(row.data().toString(), QStringLiteral("No Items Found!"));
        QVERIFY(!(row.flags() & Qt::ItemIsEnabled));
        QVERIFY(!(row.flags() & Qt::ItemIsSelectable));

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
        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(1, 0)).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(chosen.at(0).at(1).toString(), QStringLiteral("TEA"));
        QCOMPARE(field->text(), QStringLiteral("TEA"));
        QTRY_VERIFY(!popup->isVisible());

        field->chooseSuggestion(7); // out of range: nothing
        QCOMPARE(chosen.size(), 1);
    }

    void listOnlyTakesNoTypingAndAClickListsAll()
    {
        QWidget window;
        auto *field = new SuggestionField(&window);
        QStringList asked;
        field->setProvider([&asked](const QString &text) {
            asked.append(text);
            return QStringList{QStringLiteral("1 - DRINKS"), QStringLiteral("2 - FOOD")};
        });
        field->setListOnly(true);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QSignalSpy chosen(field, &SuggestionField::suggestionChosen);

        QTest::keyClicks(field, QStringLiteral("xyz"));
        QVERIFY(field->text().isEmpty());
        QTest::qWait(SuggestionField::delayMs + 100);

        QTest::mouseClick(field, Qt::LeftButton);
        QAbstractItemView *popup = field->popupView();
        QTRY_VERIFY(popup->isVisible());
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.last(), QString());
        QCOMPARE(popup->model()->rowCount(), 2);

        QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                          popup->visualRect(popup->model()->index(1, 0)).center());
        QCOMPARE(chosen.size(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), 1);
        QCOMPARE(field->text(), QStringLiteral("2 - FOOD"));
    }

    // --- DatePicker ---

    void datePickerOpensWithinItsRange_data()
    {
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
        std::optional<QDate> picked;
        QPointer<QDialog> dialog = DatePicker::pickDate(
            &window, [&picked](QDate d) { picked = d; }, initial);
        QVERIFY(dialog);
        QCOMPARE(dialog->objectName(), QStringLiteral("datePicker"));
        QVERIFY(dialog->isModal());
        auto *calendar = dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"));
        QVERIFY(calendar);
        QCOMPARE(calendar->minimumDate(), QDate(2020, 1, 1));
        QCOMPARE(calendar->maximumDate(), QDate(2050, 1, 1));
        QCOMPARE(calendar->selectedDate(), shown);

        // Days outside the range cannot be chosen.
        calendar->setSelectedDate(QDate(2010, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2020, 1, 1));
        calendar->setSelectedDate(QDate(2099, 1, 1));
        QCOMPARE(calendar->selectedDate(), QDate(2050, 1, 1));
        calendar->setSelectedDate(QDate(2031, 12, 24));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(picked, std::optional<QDate>(QDate(2031, 12, 24)));
        QTRY_VERIFY(!dialog);
    }

    void cancellingAPickerCallsNothing_data()
    {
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
        QTRY_VERIFY(dialog->isVisible());
        auto *cancel = dialog->findChild<QPushButton *>(QStringLiteral("cancelButton"));
        QCOMPARE(cancel->text(), QStringLiteral("Cancel"));
        QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("okButton"))->text(), QStringLiteral("Done"));
        if (byEscape)
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            QTest::mouseClick(cancel, Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QVERIFY(!called);
    }

    void dateTimePickerHoldsTheMomentInRange_data()
    {
        QTest::addColumn<QDateTime>("initial");
        QTest::addColumn<QDateTime>("shown");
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
        dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"))->setTime(QTime(23, 59, 30));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(picked, std::optional<QDateTime>(QDateTime(QDate(2049, 12, 31), QTime(23, 59))));

        picked.reset();
        dialog = DatePicker::pickDateTime(&window, [&picked](QDateTime m) { picked = m; });
        dialog->findChild<QCalendarWidget *>(QStringLiteral("calendar"))->setSelectedDate(QDate(2050, 1, 1));
        auto *time = dialog->findChild<QTimeEdit *>(QStringLiteral("timeEdit"));
        time->setTime(QTime(12, 0));
        QCOMPARE(time->time(), QTime(0, 0)); // nothing after midnight on the last day
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("okButton")), Qt::LeftButton);
        QCOMPARE(picked, std::optional<QDateTime>(QDateTime(QDate(2050, 1, 1), QTime(0, 0))));
    }
};

QTEST_MAIN(TestKitWidgets)
#include "tst_kit_widgets.moc"
