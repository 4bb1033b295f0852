/*
 * Drives the business settings screen inside a shown main window with Qt Test, clicking widgets
 * found by object name and checking the in-memory app data, the global printer choice and the
 * stored preferences. The printing service and the logo picker are replaced through seams, so the
 * tests decide which printers exist and which file the picker returns. Each test gets a fresh
 * temporary data folder, reset globals and two fake printers, "Front" and "Kitchen". Several
 * checks separate what changes at once from what only the Update button stores.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/images/header_logo.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/confirm_dialog.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Searches all descendants by object name and stops the whole run with qFatal instead of returning
// null, so callers can dereference the result directly.
template <typename T>
T *find(QWidget *in, const char *name)
{
    T *w = in->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        qFatal("no widget named %s", name);
    return w;
}

// Tests compare this with std::nullopt to check that a key was never written or that Update
// removed it.
std::optional<QString> storedText(const char *key)
{
    return SharedPreferencesHelper::getString(QString::fromLatin1(key)).value();
}

// Builds a minimal product; for example product("1", 5) has barcode "1", item "Item 1" and tax
// rate 5.
ProductsModel product(const char *barcode, double taxRate)
{
    ProductsModel p;
    p.barcode = QString::fromLatin1(barcode);
    p.item = QStringLiteral("Item ") + p.barcode;
    p.taxRate = taxRate;
    return p;
}

} // namespace

class TestPrintOptions : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Lives for the whole run, so pictures written by picture() pile up here across tests, unlike
    // m_dir, which is replaced by init().
    QTemporaryDir m_pictures;
    std::unique_ptr<MainWindow> m_window;
    // Installed as the print seam in initTestCase; init() sets its printer list before each test.
    FakePrintingService m_printers;
    QString m_pick; // what the file dialog gives ("" = closed without a file)
    // Counts picker calls, so a test can tell a click that reached the picker with an empty pick
    // from a click that never reached it (the non-admin test expects 0).
    int m_picks = 0;

    // Replaces the navigator stack with a blank page first, so repeated calls do not stack
    // settings screens, then pushes a new screen that reads the current stored values.
    BusinessSettings *open()
    {
        MyNavigator::replaceAll(new QWidget);
        auto *screen = new BusinessSettings;
        MyNavigator::push(screen);
        MyNavigator::finishAnimations();
        // The printers, handed back by the service in the next turn of the event loop.
        QCoreApplication::sendPostedEvents();
        return screen;
    }

    // Selecting all and pressing Backspace clears the field through key events, so the field
    // reacts as if a user edited it, which setText would not trigger.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

    static void clickUpdate(QWidget *screen)
    {
        QTest::mouseClick(find<QPushButton>(screen, "updateButton"), Qt::LeftButton);
    }

    // Writes a solid-colour image of the given size and format; on a failed save it only warns and
    // still returns the path, so the failure shows up in a later assertion.
    QString picture(const char *name, const QSize &size, const char *format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(30, 90, 200));
        const QString path = m_pictures.filePath(QString::fromLatin1(name));
        if (!image.save(path, format))
            qWarning() << "cannot write" << path;
        return path;
    }

    // Hidden dialogs left from earlier steps are skipped; returns null until a dialog is visible,
    // which is why callers poll it with QTRY_VERIFY.
    ConfirmDialog *confirmation()
    {
        for (ConfirmDialog *dialog : m_window->findChildren<ConfirmDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // The seams are set once per run and point at members of this object.
        Seams::current().print.printing = &m_printers;
        // The replacement picker answers synchronously with m_pick, so the whole pick finishes
        // inside the mouse click that started it.
        Seams::current().logoPicker = [this](QWidget *, std::function<void(const QString &)> chosen) {
            ++m_picks;
            chosen(m_pick);
        };
    }

    void cleanupTestCase()
    {
        // Clears both seams so nothing keeps pointing at this object's members after it is
        // destroyed.
        Seams::current().logoPicker = {};
        Seams::current().print.printing = nullptr;
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The override comes before discardLoaded so the next preference read loads from the new
        // empty folder; the old QTemporaryDir is deleted with its files.
        AppPaths::setDataFolderOverride(m_dir->path());
        SharedPreferencesHelper::discardLoaded();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        // Order matters to the kitchen test: index 1 is "Kitchen".
        m_printers.printers = {FakePrintingService::printer(QStringLiteral("Front")),
                               FakePrintingService::printer(QStringLiteral("Kitchen"))};
        m_pick.clear();
        m_picks = 0;
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 800}));
    }

    void cleanup()
    {
        // Dismissed before the window is destroyed; the language goes back to English because the
        // screenshots test loads others.
        Toast::dismiss();
        m_window.reset();
        AppLocalizations::load(QStringLiteral("en"));
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    void aChosenLogoIsStoredAs420By120AndSavedByUpdate()
    {
        BusinessSettings *screen = open();
        auto *picture = find<QLabel>(screen, "headerLogoPicture");
        QVERIFY(picture->property("placeholder").toBool());

        // Closed without a file: nothing changes.
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        // The picker ran once, but its empty answer leaves the logo path empty.
        QCOMPARE(m_picks, 1);
        QCOMPARE(appData().business.headerLogoPath, QString());

        // A 1000x1000 picture is copied into the header logo folder at 420x120, whatever its
        // source size.
        m_pick = this->picture("big.png", QSize(1000, 1000), "png");
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        const QString first = appData().business.headerLogoPath;
        QVERIFY(first.startsWith(HeaderLogo::folder()));
        QCOMPARE(QImage(first).size(), QSize(420, 120));
        QVERIFY(!picture->property("placeholder").toBool());
        // Not stored until Update.
        QCOMPARE(storedText("header_logo_path"), std::nullopt);

        // Removed, then Update: "" is stored and the file stays.
        QTest::mouseClick(find<QToolButton>(screen, "headerLogoRemove"), Qt::LeftButton);
        QCOMPARE(appData().business.headerLogoPath, QString());
        QVERIFY(picture->property("placeholder").toBool());
        QVERIFY(QFile::exists(first));

        // A file that is not a picture changes nothing.
        m_pick = m_pictures.filePath(QStringLiteral("notes.png"));
        {
            // The file is closed at the end of the block before the picker reads it; the .png name
            // alone does not make it a picture.
            QFile notes(m_pick);
            QVERIFY(notes.open(QIODevice::WriteOnly));
            notes.write("not a picture");
        }
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        QCOMPARE(appData().business.headerLogoPath, QString());

        // A second pick writes a new file, so its path differs from the first one, which is still
        // on disk.
        m_pick = this->picture("small.bmp", QSize(40, 30), "bmp");
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        const QString second = appData().business.headerLogoPath;
        QVERIFY(second != first && QFile::exists(second));
        clickUpdate(screen);
        QCOMPARE(storedText("header_logo_path"), std::optional<QString>(second));
    }

    void nonAdminsCannotChangeTheLogoOrResetTax()
    {
        // The role is set before the screen is opened.
        appData().session.currentUserRole = QStringLiteral("User");
        m_pick = picture("a.png", QSize(10, 10), "png");
        BusinessSettings *screen = open();
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        // The picker is never called for this role.
        QCOMPARE(m_picks, 0);
        QVERIFY(!find<QToolButton>(screen, "headerLogoRemove")->isEnabled());
        QVERIFY(find<QToolButton>(screen, "taxResetButton")->isHidden());
        // The option boxes still work.
        QTest::mouseClick(find<QCheckBox>(screen, "autoPrintBox"), Qt::LeftButton);
        // One click stores false at once, without Update.
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("auto_print")).value(), std::optional<bool>(false));
    }

    void kitchenTicketTickAndPrinterList()
    {
        BusinessSettings *screen = open();
        auto *copies = find<QLineEdit>(screen, "kotPrintCopiesField");
        auto *tick = find<QCheckBox>(screen, "kotTick");
        auto *list = find<QComboBox>(screen, "kotPrinterList");
        auto *categorised = find<QCheckBox>(screen, "categorisedKotPrintingBox");
        QCOMPARE(copies->text(), QStringLiteral("0"));
        QVERIFY(!tick->isChecked() && list->isHidden() && !categorised->isEnabled());

        // Ticking raises the copies from 0 to 1 and shows the list of both fake printers with
        // nothing selected, so the placeholder shows.
        QTest::mouseClick(tick, Qt::LeftButton);
        QCOMPARE(copies->text(), QStringLiteral("1"));
        QVERIFY(tick->isChecked() && !list->isHidden());
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentIndex(), -1);
        QCOMPARE(list->placeholderText(), QStringLiteral("  SELECT KOT PRINTER"));
        QVERIFY(!categorised->isEnabled());

        // Update without a printer is refused.
        clickUpdate(screen);
        QCOMPARE(find<QLabel>(screen, "kotPrintCopiesFieldError")->text(), QStringLiteral("Please select KOT Printer"));
        QCOMPARE(storedText("selected_kot_printer_name"), std::nullopt);

        // Choosing keeps the running kitchen printer until Update: name and index move together.
        list->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, so the user's choice is imitated by emitting it
        // by hand.
        Q_EMIT list->activated(1);
        QVERIFY(categorised->isEnabled());
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
        clickUpdate(screen);
        QCOMPARE(storedText("selected_kot_printer_name"), std::optional<QString>(QStringLiteral("Kitchen")));
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("Kitchen"));
        // Update stores the name and sets both global fields together: "Kitchen" at index 1.
        QCOMPARE(globalPrinters().kotPrinterIndex, 1);

        // Reopened: typing 0 hides the list but keeps the printer chosen.
        screen = open();
        // The reopened screen has new widgets, so they are looked up again.
        copies = find<QLineEdit>(screen, "kotPrintCopiesField");
        list = find<QComboBox>(screen, "kotPrinterList");
        QCOMPARE(list->currentText(), QStringLiteral("Kitchen"));
        typeInto(copies, QStringLiteral("0"));
        QVERIFY(list->isHidden());
        QVERIFY(!find<QCheckBox>(screen, "categorisedKotPrintingBox")->isEnabled());

        // The tick clears the choice; Update then removes the key.
        typeInto(copies, QStringLiteral("2"));
        // With 2 copies typed, the tick unticks, sets the copies to 0 and clears the printer
        // choice.
        QTest::mouseClick(find<QCheckBox>(screen, "kotTick"), Qt::LeftButton);
        QCOMPARE(copies->text(), QStringLiteral("0"));
        clickUpdate(screen);
        QCOMPARE(storedText("selected_kot_printer_name"), std::nullopt);
        // The copies are stored as 0 rather than removed.
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("kot_print_copies")).value(), std::optional<qint64>(0));
        QCOMPARE(globalPrinters().kotPrinterName, QString());
        QCOMPARE(globalPrinters().kotPrinterIndex, -1);
    }

    void taxResetAsksThenStores_data()
    {
        // Each row runs the test once, answering yes or no in the dialog.
        QTest::addColumn<bool>("confirm");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void taxResetAsksThenStores()
    {
        QFETCH(bool, confirm);
        // Starting rates 5, 0 and 9 are stored before the screen opens.
        const QList<ProductsModel> stored = {product("1", 5), product("2", 0), product("3", 9)};
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), ProductsModel::listToText(stored)).ok());
        BusinessSettings *screen = open();
        // Typed but not saved: the reset takes it all the same.
        typeInto(find<QLineEdit>(screen, "commonTaxRateField"), QStringLiteral("15"));
        QTest::mouseClick(find<QToolButton>(screen, "taxResetButton"), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        // Polls until the dialog is visible.
        QTRY_VERIFY((dialog = confirmation()) != nullptr);
        QTest::mouseClick(confirm ? dialog->yesButton() : dialog->noButton(), Qt::LeftButton);

        const auto back = ProductsModel::listFromText(storedText("products"));
        QVERIFY(back.ok());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(back->at(i).taxRate, confirm ? 15.0 : stored.at(i).taxRate);
        QCOMPARE(storedText("common_tax_rate"), confirm ? std::optional<QString>(QStringLiteral("15")) : std::nullopt);
        // The typed rate reaches the app data and storage only on yes.
        QCOMPARE(appData().business.commonTaxRate, confirm ? QStringLiteral("15") : QString());
    }

    void anUnreadableProductListIsNotResetAndShowsARedToast()
    {
        // A product list that cannot be read back as products.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("products"), QStringLiteral("[{\"price\": \"x\"}]"))
                    .ok());
        BusinessSettings *screen = open();
        typeInto(find<QLineEdit>(screen, "commonTaxRateField"), QStringLiteral("15"));
        QTest::mouseClick(find<QToolButton>(screen, "taxResetButton"), Qt::LeftButton);
        ConfirmDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = confirmation()) != nullptr);
        QTest::mouseClick(dialog->yesButton(), Qt::LeftButton);
        // The red toast is the only sign of the refusal.
        QTRY_VERIFY(Toast::current() != nullptr);
        // The stored list is left exactly as it was and no tax rate is stored.
        QCOMPARE(storedText("products"), std::optional<QString>(QStringLiteral("[{\"price\": \"x\"}]")));
        QCOMPARE(storedText("common_tax_rate"), std::nullopt);
    }

    void screenshots_data() { UiFixtures::screenshotLanguages(); }
    // Set TINDREL_SCREENSHOT_DIR to keep the pictures.
    void screenshots()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        // Two copies and the Kitchen printer are stored first, so the kitchen printer list is
        // shown in the picture.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("kot_print_copies"), 2).ok());
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("Kitchen"))
                .ok());
        BusinessSettings *screen = open();
        // Only Arabic lays the screen out right to left.
        QCOMPARE(screen->isRightToLeft(), language == QLatin1String("ar"));
        m_pick = picture("logo.png", QSize(600, 200), "png");
        QTest::mouseClick(find<QWidget>(screen, "headerLogoBox"), Qt::LeftButton);
        auto *scroll = find<QScrollArea>(screen, "formScroll");
        // The print options from the logo down.
        QWidget *caption = find<QWidget>(screen, "headerLogoCaption");
        // Scrolls the form so the logo caption sits 10 pixels below the top of the view, using its
        // position in the scroll area's content widget.
        scroll->verticalScrollBar()->setValue(caption->mapTo(scroll->widget(), QPoint(0, 0)).y() - 10);
        // Gives the scroll and repaint time to finish before the grab.
        QTest::qWait(50);
        const QPixmap shot = m_window->grab();
        QVERIFY(!shot.isNull());
        // An empty folder means the pictures are not kept; the grab is still checked.
        const QString folder = UiFixtures::screenshotFolder();
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(shot.save(folder + QStringLiteral("/print-options-") + language + QStringLiteral(".png")));
        }
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestPrintOptions)
#include "tst_print_options.moc"
