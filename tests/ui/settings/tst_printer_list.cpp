/*
 * Drives the printer list settings screen through its widgets. The print seam is pointed at a
 * FakePrintingService whose printers, listing failures and listing count each case sets. Each case
 * opens a PrinterList on the navigator over a blank home widget and waits for its loading to end.
 * It then taps rows to open the paper size dialog and, from its roll option, the margin dialog.
 * Results are read back from shared preferences, the global printer and app data, and from the row
 * widgets, which are found by object name. init gives every case a fresh temporary data folder and
 * default globals, so no stored choice leaks between cases.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/margin_dialog.h"
#include "ui/settings/paper_size_dialog.h"
#include "ui/settings/printer_list.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Builds a PrinterInfo from the service's own factory, then sets the default flag, a location, and
// a URL made by appending the name, so each printer's URL differs by its name.
PrinterInfo printer(const char *name, bool available = true, bool isDefault = false)
{
    PrinterInfo p = FakePrintingService::printer(QString::fromLatin1(name), available);
    p.isDefault = isDefault;
    p.url = QStringLiteral("ipp://localhost/printers/") + p.name;
    p.location = QStringLiteral("Shop floor");
    return p;
}

// Looks up a child widget by type and object name. A missing one ends the whole run through qFatal
// rather than failing one case, so callers use the pointer without checks.
template <typename T>
T *find(QWidget *in, const char *name)
{
    T *w = in->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget named %s", name);
    return w;
}

} // namespace

class TestPrinterList : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Rebuilt in init and destroyed in cleanup, so each case starts with its own shown main
    // window.
    std::unique_ptr<MainWindow> m_window;
    // The screen the margin cases open their dialogs on.
    QPointer<PrinterList> m_screen;
    // Installed as the print seam's printing service in initTestCase. init refills its printers
    // with three entries, the first the default and the second unavailable, and zeroes its listing
    // count.
    FakePrintingService m_printers;

    // Replaces the navigator stack with an empty home widget, pushes a fresh PrinterList and
    // finishes the push animation, so the screen is current when returned. The screen starts
    // listing by itself, so callers wait on isLoading.
    PrinterList *open()
    {
        auto *home = new QWidget;
        MyNavigator::replaceAll(home);
        auto *screen = new PrinterList;
        MyNavigator::push(screen);
        MyNavigator::finishAnimations();
        return screen;
    }

    // The row positions that carry the check mark.
    static QList<int> checkedRows(PrinterList *screen)
    {
        // A row counts as checked when its printerCheck label carries a true "checked" property.
        // The mark is read from that property, not from how the label looks.
        QList<int> rows;
        QListWidget *list = screen->printerRows();
        for (int i = 0; i < list->count(); ++i) {
            QWidget *row = list->itemWidget(list->item(i));
            if (find<QLabel>(row, "printerCheck")->property("checked").toBool())
                rows << i;
        }
        return rows;
    }

    // Reads the printerTitle label of the widget set on that row. Rows count from 0 while titles
    // are numbered from 1.
    static QString rowTitle(PrinterList *screen, int row)
    {
        QListWidget *list = screen->printerRows();
        return find<QLabel>(list->itemWidget(list->item(row)), "printerTitle")->text();
    }

    static void tapRow(PrinterList *screen, int row)
    {
        QListWidget *list = screen->printerRows();
        // Clicks the centre of the item's visual rectangle on the viewport, as a tap would, so the
        // screen's own click handling opens the paper dialog instead of a selection made in code.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    static PaperSizeDialog *paperDialog(PrinterList *screen)
    {
        // Null when no paper dialog is open yet, or after one was closed and deleted; openMargins
        // uses this to decide whether it must tap a row.
        return screen->findChild<PaperSizeDialog *>(QStringLiteral("paperSizeDialog"));
    }

    static void click(QWidget *in, const char *name)
    {
        // Any QAbstractButton matches the name, so push and tool buttons are both reached this
        // way.
        QTest::mouseClick(find<QAbstractButton>(in, name), Qt::LeftButton);
    }

    // The margin dialog over the paper dialog of the first printer, roll paper ticked.
    MarginDialog *openMargins()
    {
        // The screen is opened once per case and kept in m_screen, so a second call reuses it. The
        // window is activated first because the focus checks below need an active window.
        if (!m_screen) {
            m_window->activateWindow();
            if (!QTest::qWaitForWindowActive(m_window.get()))
                return nullptr;
            m_screen = open();
            // Each failure returns null instead of failing here, leaving the caller's QVERIFY to
            // report it.
            if (!QTest::qWaitFor([this] { return !m_screen->isLoading(); }))
                return nullptr;
        }
        PaperSizeDialog *paper = paperDialog(m_screen);
        // A paper dialog still open from an earlier call is reused. Only a new one needs the tap
        // on row 0 and the roll tick, which is what makes the set-margin button visible.
        if (!paper) {
            tapRow(m_screen, 0);
            paper = paperDialog(m_screen);
            if (!paper)
                return nullptr;
            QTest::mouseClick(find<QCheckBox>(paper, "rollTick"), Qt::LeftButton);
        }
        click(paper, "setMarginButton");
        auto *margins = paper->findChild<MarginDialog *>(QStringLiteral("marginDialog"));
        // The margin dialog is a child of the paper dialog; if it is absent or hidden the helper
        // gives null.
        if (!margins || !margins->isVisible())
            return nullptr;
        // Opened, the first field has the focus.
        if (!QTest::qWaitFor([margins] { return margins->focusWidget() == margins->field(MarginDialog::Left); }))
            return nullptr;
        return margins;
    }

    static void setMargins(MarginDialog *dialog, const QStringList &texts)
    {
        // Fields go by index: 0 left, 1 right, 2 top, 3 bottom, so texts needs four entries. Each
        // field is selected and erased first, so the typed text replaces its old value and passes
        // through the field's input filter.
        for (int side = 0; side < 4; ++side) {
            QLineEdit *edit = dialog->field(side);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, texts.at(side));
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Every PrinterList opened in this run lists m_printers through this seam; cleanupTestCase
        // clears it again.
        Seams::current().print.printing = &m_printers;
    }

    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    void init()
    {
        // A new temporary folder per case holds the preferences. The previous one is removed when
        // the pointer is replaced, so nothing stored in one case is seen by the next.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataFolderOverride(m_dir->path());
        // Called after the folder override so nothing loaded from the previous folder stays in
        // memory.
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        // Positions 0, 1 and 2 hold Counter (available, default), Back Office (unavailable) and
        // Kitchen Roll; the cases rely on these positions.
        m_printers.printers = {printer("Counter", true, true), printer("Back Office", false), printer("Kitchen Roll")};
        m_printers.failListing = false;
        m_printers.listings = 0;
        QVERIFY(UiFixtures::showMainWindow(m_window, {1000, 700}));
        // Cleared so the first openMargins call of this case opens a fresh screen.
        m_screen = nullptr;
    }

    void cleanup()
    {
        // The toast and the window go before the language and folder override are reset, so the
        // next case starts in English on the default data folder.
        Toast::dismiss();
        m_window.reset();
        AppLocalizations::load(QStringLiteral("en"));
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    void listsThePrintersAndCountsThem_data()
    {
        QTest::addColumn<int>("installed");
        QTest::newRow("three") << 3;
        QTest::newRow("none") << 0;
    }
    void listsThePrintersAndCountsThem()
    {
        QFETCH(int, installed);
        // mid(0, 0) empties the list to test the zero-device status; mid(0, 3) keeps all three
        // printers.
        m_printers.printers = m_printers.printers.mid(0, installed);
        PrinterList *screen = open();
        // Loading is still true right after open, before the listing's result has been delivered.
        QVERIFY(screen->isLoading());
        QTRY_VERIFY(!screen->isLoading());
        // One opening gives exactly one listing, and its result is copied into the global printer
        // list.
        QCOMPARE(m_printers.listings, 1);
        QCOMPARE(globalPrinters().printerList, m_printers.printers);
        QCOMPARE(screen->printerRows()->count(), installed);
        QCOMPARE(screen->deviceStatus(), QString::number(installed) + QStringLiteral(" Device(s) found"));
        if (installed == 3) {
            // Titles are numbered and upper-cased: row 0, Counter, reads "1 - COUNTER".
            QCOMPARE(rowTitle(screen, 0), QStringLiteral("1 - COUNTER"));
            QCOMPARE(rowTitle(screen, 1), QStringLiteral("2 - BACK OFFICE"));
        }
        // The fresh folder stores no choice, so no row is checked.
        QVERIFY(checkedRows(screen).isEmpty());
    }

    void aFailedListingKeepsLoadingUntilARefreshSucceeds()
    {
        // An older list sits in the globals before the screen opens, and a failed listing leaves
        // it in place.
        globalPrinters().printerList = {printer("Old")};
        m_printers.failListing = true;
        PrinterList *screen = open();
        // A short wait lets the failing listing finish; the screen stays loading and shows no
        // device count.
        QTest::qWait(50);
        QVERIFY(screen->isLoading());
        QCOMPARE(globalPrinters().printerList.size(), 1);
        QCOMPARE(screen->deviceStatus(), QString());

        m_printers.failListing = false;
        click(screen, "refreshButton");
        // At once the count of the list held before the refresh ...
        QCOMPARE(screen->deviceStatus(), QStringLiteral("1 Device(s) found"));
        // ... then the new one.
        QTRY_COMPARE(screen->deviceStatus(), QStringLiteral("3 Device(s) found"));
        // The successful listing ends loading and replaces the rows with the three printers.
        QVERIFY(!screen->isLoading());
        QCOMPARE(screen->printerRows()->count(), 3);
    }

    // The check mark follows the saved printer's name, not its stored position.
    void theSavedPrinterIsFoundByName_data()
    {
        QTest::addColumn<int>("storedIndex");
        QTest::addColumn<QString>("storedName");
        QTest::addColumn<QList<int>>("checked");
        QTest::newRow("same place") << 2 << "Kitchen Roll" << QList<int>{2};
        // Stored index 0 with a lower-case name still checks row 2, so the match is by name and
        // ignores case.
        QTest::newRow("printer moved") << 0 << "kitchen roll" << QList<int>{2};
        // An index past the end with an unknown name checks no row.
        QTest::newRow("index beyond the list") << 7 << "Gone" << QList<int>{};
    }
    void theSavedPrinterIsFoundByName()
    {
        QFETCH(int, storedIndex);
        QFETCH(QString, storedName);
        QFETCH(QList<int>, checked);
        // All three keys are written before the screen opens, so it reads them while loading.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), storedIndex).ok());
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("printer_name"), storedName).ok());
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true).ok());
        PrinterList *screen = open();
        QTRY_VERIFY(!screen->isLoading());
        QCOMPARE(checkedRows(screen), checked);
        // The stored name reaches the globals unchanged, even when no row matches it.
        QCOMPARE(globalPrinters().receiptPrinterName, storedName);
        QVERIFY(globalPrinters().is80mmPrinter);
    }

    void paperTicks()
    {
        PrinterList *screen = open();
        QTRY_VERIFY(!screen->isLoading());
        tapRow(screen, 1);
        PaperSizeDialog *dialog = paperDialog(screen);
        QVERIFY(dialog && dialog->isVisible());
        // Row 1 is Back Office, which is unavailable; the dialog still opens for it.
        QCOMPARE(dialog->printerName(), QStringLiteral("Back Office"));
        auto *a4 = find<QCheckBox>(dialog, "a4Tick");
        auto *roll = find<QCheckBox>(dialog, "rollTick");
        auto *done = find<QPushButton>(dialog, "doneButton");
        auto *setMargin = find<QPushButton>(dialog, "setMarginButton");
        QVERIFY(!a4->isChecked() && !roll->isChecked() && !done->isEnabled() && !setMargin->isVisible());

        // A4 and roll may both be off. DONE is enabled only while one is ticked, and set-margin
        // shows only with roll.
        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(a4->isChecked() && done->isEnabled() && !setMargin->isVisible());
        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(!a4->isChecked() && !roll->isChecked() && !done->isEnabled());
        QTest::mouseClick(roll, Qt::LeftButton);
        QVERIFY(roll->isChecked() && setMargin->isVisible() && done->isEnabled());
        // Ticking A4 while roll is ticked unticks roll and hides set-margin again.
        QTest::mouseClick(a4, Qt::LeftButton);
        QVERIFY(a4->isChecked() && !roll->isChecked() && !setMargin->isVisible());

        // CANCEL closes it, and nothing is stored.
        QPointer<PaperSizeDialog> guard(dialog);
        click(dialog, "cancelButton");
        QTRY_VERIFY(!guard);
        // Cancel writes no printer_index and leaves the global index at -1.
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("printer_index")).value(), std::nullopt);
        QCOMPARE(globalPrinters().receiptPrinterIndex, -1);
    }

    void doneStoresTheChoice_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("roll");
        QTest::newRow("A4 on the third row") << 2 << false;
        QTest::newRow("roll on the first row") << 0 << true;
    }
    void doneStoresTheChoice()
    {
        QFETCH(int, row);
        QFETCH(bool, roll);
        PrinterList *screen = open();
        QTRY_VERIFY(!screen->isLoading());
        QStringList writes;
        // The observer records each write as one comma-joined key list. The single expected entry
        // shows the three keys are written together, in that order.
        SharedPreferencesHelper::setWriteObserver([&writes](const QStringList &keys) { writes << keys.join(u','); });
        tapRow(screen, row);
        PaperSizeDialog *dialog = paperDialog(screen);
        QVERIFY(dialog);
        QTest::mouseClick(find<QCheckBox>(dialog, roll ? "rollTick" : "a4Tick"), Qt::LeftButton);
        click(dialog, "doneButton");
        // Cleared before the case ends, since the observer captures writes by reference.
        SharedPreferencesHelper::setWriteObserver({});

        const QString name = m_printers.printers.at(row).name;
        QCOMPARE(writes, QStringList{QStringLiteral("printer_index,printer_name,printer80mm")});
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("printer_index")).value(), std::optional<qint64>(row));
        QCOMPARE(SharedPreferencesHelper::getString(QStringLiteral("printer_name")).value(),
                 std::optional<QString>(name));
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("printer80mm")).value(), std::optional<bool>(roll));
        QCOMPARE(globalPrinters().receiptPrinterIndex, row);
        QCOMPARE(globalPrinters().receiptPrinterName, name);
        QCOMPARE(globalPrinters().is80mmPrinter, roll);
        // After DONE the status line names the chosen printer instead of counting devices.
        QCOMPARE(screen->deviceStatus(), QStringLiteral("Printer selected: ") + name);
        QCOMPARE(checkedRows(screen), QList<int>{row});
    }

    void marginsAreStoredAtOnceAndClamped()
    {
        // Right keeps its default, shown as 0.0, and Top is 12.5; every field shows at least one
        // decimal.
        appData().business.marginLeft = 5;
        appData().business.marginTop = 12.5;
        PrinterList *screen = open();
        QTRY_VERIFY(!screen->isLoading());
        tapRow(screen, 0);
        PaperSizeDialog *paper = paperDialog(screen);
        QTest::mouseClick(find<QCheckBox>(paper, "rollTick"), Qt::LeftButton);
        click(paper, "setMarginButton");
        auto *margins = paper->findChild<MarginDialog *>(QStringLiteral("marginDialog"));
        QVERIFY(margins && margins->isVisible());
        QCOMPARE(margins->field(MarginDialog::Left)->text(), QStringLiteral("5.0"));
        QCOMPARE(margins->field(MarginDialog::Right)->text(), QStringLiteral("0.0"));
        QCOMPARE(margins->field(MarginDialog::Top)->text(), QStringLiteral("12.5"));

        // The filter keeps four decimals and no sign.
        QLineEdit *left = margins->field(MarginDialog::Left);
        left->selectAll();
        QTest::keyClicks(left, QStringLiteral("-1.123456"));
        // Typed over the selection, the minus is refused and digits past the fourth decimal are
        // dropped: -1.123456 becomes 1.1234.
        QCOMPARE(left->text(), QStringLiteral("1.1234"));

        // Left 25 is over the limit and stored as 20. "7." with a trailing point is read as 7.
        setMargins(margins, {QStringLiteral("25"), QStringLiteral("20"), QStringLiteral("0"), QStringLiteral("7.")});
        QPointer<MarginDialog> guard(margins);
        click(margins, "marginDoneButton");
        QTRY_VERIFY(!guard);
        // Closing the margin dialog leaves the paper dialog open; the margins are written before
        // the paper dialog's DONE.
        QVERIFY(paper->isVisible());
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(),
                 std::optional<double>(20.0));
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_right")).value(),
                 std::optional<double>(20.0));
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_top")).value(), std::optional<double>(0.0));
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_bottom")).value(),
                 std::optional<double>(7.0));
        // The business margins in app data follow the stored values.
        QCOMPARE(appData().business.marginLeft, 20.0);

        // CANCEL of the paper dialog keeps the margins and chooses no printer.
        QPointer<PaperSizeDialog> paperGuard(paper);
        click(paper, "cancelButton");
        QTRY_VERIFY(!paperGuard);
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(),
                 std::optional<double>(20.0));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("printer_index")).value(), std::nullopt);

        // The next opening shows them as stored.
        tapRow(screen, 0);
        paper = paperDialog(screen);
        QTRY_VERIFY(paper && paper->isVisible());
        QTest::mouseClick(find<QCheckBox>(paper, "rollTick"), Qt::LeftButton);
        click(paper, "setMarginButton");
        margins = paper->findChild<MarginDialog *>(QStringLiteral("marginDialog"));
        QCOMPARE(margins->field(MarginDialog::Left)->text(), QStringLiteral("20.0"));
        QCOMPARE(margins->field(MarginDialog::Bottom)->text(), QStringLiteral("7.0"));
    }

    // DONE with a field it cannot read stays open, names the field and stores
    // nothing; the first such field is named and takes the focus.
    void marginsDoneNamesAFieldItCannotRead_data()
    {
        QTest::addColumn<QList<int>>("emptied");
        QTest::addColumn<int>("named");
        QTest::addColumn<QString>("message");
        QTest::newRow("left") << QList<int>{MarginDialog::Left} << int(MarginDialog::Left)
                              << "Left margin cannot be read";
        QTest::newRow("bottom") << QList<int>{MarginDialog::Bottom} << int(MarginDialog::Bottom)
                                << "Bottom margin cannot be read";
        // With Top and Right emptied, Right is named, because the fields are checked in index
        // order: left, right, top, bottom.
        QTest::newRow("top and right") << QList<int>{MarginDialog::Top, MarginDialog::Right} << int(MarginDialog::Right)
                                       << "Right margin cannot be read";
    }

    void marginsDoneNamesAFieldItCannotRead()
    {
        QFETCH(QList<int>, emptied);
        QFETCH(int, named);
        QFETCH(QString, message);
        MarginDialog *margins = openMargins();
        QVERIFY(margins);
        QVERIFY(margins->messageLabel()->isHidden());
        // All four fields are filled first, so only the emptied ones fail to read.
        setMargins(margins, {QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")});
        for (int side : emptied)
            margins->field(side)->clear();

        click(margins, "marginDoneButton");
        // The short wait gives a wrongly closing dialog time to go; it must still be visible
        // afterwards.
        QTest::qWait(20);
        QVERIFY(margins->isVisible());
        QCOMPARE(margins->messageLabel()->text(), message);
        QVERIFY(margins->messageLabel()->isVisible());
        QCOMPARE(margins->focusWidget(), margins->field(named));
        // None of the four margin keys is written while any field is unreadable.
        for (const char *key : {"margin_left", "margin_right", "margin_top", "margin_bottom"})
            QCOMPARE(SharedPreferencesHelper::getDouble(QLatin1String(key)).value(), std::nullopt);

        // Typing in a field takes the message away; filled, DONE stores and closes.
        for (int side : emptied)
            QTest::keyClicks(margins->field(side), QStringLiteral("7"));
        QVERIFY(margins->messageLabel()->isHidden());
        QPointer<MarginDialog> guard(margins);
        click(margins, "marginDoneButton");
        QTRY_VERIFY(!guard);
        // Fields that were not emptied keep what setMargins typed: left 3, bottom 6.
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_left")).value(),
                 std::optional<double>(emptied.contains(MarginDialog::Left) ? 7.0 : 3.0));
        QCOMPARE(SharedPreferencesHelper::getDouble(QStringLiteral("margin_bottom")).value(),
                 std::optional<double>(emptied.contains(MarginDialog::Bottom) ? 7.0 : 6.0));
    }

    // As in the sale's checkout: Return moves on and the last one is DONE;
    // Escape is CANCEL.
    void marginsTakeReturnAndEscape()
    {
        MarginDialog *margins = openMargins();
        QVERIFY(margins);
        // The key presses below go to whichever widget holds focus in the active window, so the
        // dialog must be active first.
        QVERIFY(QTest::qWaitForWindowActive(margins));
        QTRY_VERIFY(margins->field(MarginDialog::Left)->hasFocus());
        for (int side = MarginDialog::Left; side <= MarginDialog::Bottom; ++side) {
            QVERIFY(margins->field(side)->hasFocus());
            // What the field opened with is selected and typed over.
            QTest::keyClicks(static_cast<QWidget *>(nullptr), QString::number(side + 2));
            QCOMPARE(margins->field(side)->text(), QString::number(side + 2));
            if (side < MarginDialog::Bottom) {
                // Return on any field but the last moves focus to the next field and keeps the
                // dialog open.
                UiFixtures::pressKey(Qt::Key_Return);
                QVERIFY(margins->isVisible());
            }
        }
        QPointer<MarginDialog> guard(margins);
        // Return on the bottom field acts as DONE and stores left 2 and bottom 5.
        UiFixtures::pressKey(Qt::Key_Return);
        QTRY_VERIFY(!guard);
        QCOMPARE(appData().business.marginLeft, 2.0);
        QCOMPARE(appData().business.marginBottom, 5.0);

        // The screen and the paper dialog from the first call are reused, so only the margin
        // dialog reopens.
        margins = openMargins();
        QVERIFY(margins);
        QVERIFY(QTest::qWaitForWindowActive(margins));
        QTRY_VERIFY(margins->field(MarginDialog::Left)->hasFocus());
        QTest::keyClicks(static_cast<QWidget *>(nullptr), QStringLiteral("9"));
        guard = margins;
        // Escape closes without storing: the 9 typed into left is dropped and the paper dialog
        // stays open.
        UiFixtures::pressKey(Qt::Key_Escape);
        QTRY_VERIFY(!guard);
        QCOMPARE(appData().business.marginLeft, 2.0);
        QVERIFY(paperDialog(m_screen)->isVisible());
    }

    void aClosedScreenIgnoresALateListing()
    {
        // The screen is popped while its listing may still be pending. The wait after it is
        // deleted lets a late result arrive while the navigator still keeps a current page.
        QPointer<PrinterList> screen = open();
        MyNavigator::pop();
        MyNavigator::finishAnimations();
        QTRY_VERIFY(!screen);
        QTest::qWait(20);
        QVERIFY(MyNavigator::current());
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }
    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        // Kitchen Roll, at row 2, is stored as the chosen roll printer so the picture shows a
        // check mark.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("printer_index"), 2).ok());
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("printer_name"), QStringLiteral("Kitchen Roll")).ok());
        QVERIFY(SharedPreferencesHelper::setBool(QStringLiteral("printer80mm"), true).ok());
        PrinterList *screen = open();
        QTRY_VERIFY(!screen->isLoading());
        // The screen is laid out right to left for "ar" and left to right for every other
        // language.
        QCOMPARE(screen->isRightToLeft(), language == QLatin1String("ar"));
        QTest::qWait(50);
        const QPixmap list = m_window->grab();
        QVERIFY(!list.isNull());
        tapRow(screen, 2);
        PaperSizeDialog *paper = paperDialog(screen);
        QTest::mouseClick(find<QCheckBox>(paper, "rollTick"), Qt::LeftButton);
        QTest::qWait(50);
        const QPixmap dialog = paper->grab();
        const QString folder = UiFixtures::screenshotFolder();
        // Pictures are grabbed on every run but saved only when a screenshot folder is set.
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(list.save(folder + QStringLiteral("/printer-list-") + language + QStringLiteral(".png")));
            QVERIFY(dialog.save(folder + QStringLiteral("/printer-paper-") + language + QStringLiteral(".png")));
        }
        // Cancel closes the paper dialog without storing a choice.
        click(paper, "cancelButton");
    }
};

QTEST_MAIN(TestPrinterList)
#include "tst_printer_list.moc"
