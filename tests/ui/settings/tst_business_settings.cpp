/*
 * Qt Test suite for the business settings form, run inside a real main window with a fresh
 * temporary data folder for each test. init() also resets the loaded store, the first-run state,
 * app data and the printer globals, offers two fake printers, and registers a home route that
 * counts how many home screens get built. open() shows the form alone, as on a first run, or
 * pushed over a widget named "dashboard"; the tests then type into fields found by object name,
 * press Update and read the store back. The checks cover messages in English and Arabic, scrolling
 * to the first failing field, the delayed move home on a first run, admin-only saving, the
 * long-press invoice reset, the token tick, the kitchen printer rules, a failed file write and the
 * clear buttons.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/settings/business_settings_data.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/utilities/app_paths.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/settings/business_settings.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/widgets/app_bar.h"
#include "ui/widgets/seams.h"
#include "ui/widgets/toast.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <csignal>
#include <sys/resource.h>

namespace {

// Gives nullopt when the key was never written, which is how the tests prove that nothing was
// stored.
std::optional<QString> storedText(const QString &key)
{
    return SharedPreferencesHelper::getString(key).value();
}

// Reads the whole store file, or an empty array if it cannot be opened, so a failed write can be
// checked byte for byte against the file's earlier content.
QByteArray storeBytes()
{
    QFile file(SharedPreferencesHelper::storeFilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// m_homesMade counts calls to the home-route factory, which shows whether and when the form sent
// the user home.
class TestBusinessSettingsScreen : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MainWindow> m_window;
    FakePrintingService m_printers;
    int m_homesMade = 0;

    // Opens the screen alone (as after the splash) or over another screen (as
    // from the settings dashboard).
    BusinessSettings *open(bool firstRun, bool overDashboard)
    {
        // The first-run flag is set before the screen is created, so it is already in place
        // whatever the screen reads during construction.
        appData().session.firstRun = firstRun;
        auto *screen = new BusinessSettings;
        if (overDashboard) {
            auto *dashboard = new QWidget;
            // The name lets the tests see that closing the form went back to this screen.
            dashboard->setObjectName(QStringLiteral("dashboard"));
            MyNavigator::replaceAll(dashboard);
            MyNavigator::push(screen);
        } else {
            MyNavigator::replaceAll(screen);
        }
        MyNavigator::finishAnimations();
        return screen;
    }

    // A missing object name aborts the whole run with the name printed, rather than leaving a null
    // pointer to crash a later step.
    template <typename T>
    static T *find(QWidget *screen, const char *name)
    {
        T *w = screen->findChild<T *>(QString::fromLatin1(name));
        if (!w)
            qFatal("no widget named %s", name);
        return w;
    }

    static QLineEdit *field(QWidget *screen, const char *name) { return find<QLineEdit>(screen, name); }
    static QLabel *error(QWidget *screen, const char *name) { return find<QLabel>(screen, name); }
    static void clickUpdate(QWidget *screen)
    {
        QTest::mouseClick(find<QPushButton>(screen, "updateButton"), Qt::LeftButton);
    }

    // Clears the field with select-all and Backspace and then types key by key, so the field's
    // filters and change handlers see the input as a user would give it; an empty text just leaves
    // the field empty.
    static void typeInto(QLineEdit *edit, const QString &text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, text);
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printers;
    }

    // The seam pointer is cleared because m_printers is destroyed together with the test object.
    void cleanupTestCase() { Seams::current().print.printing = nullptr; }

    // The data folder is overridden and the loaded store discarded before anything reads the
    // store, so each test starts from an empty file; the home route is registered before the
    // window exists.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        AppPaths::setDataFolderOverride(m_dir->path());
        SharedPreferencesHelper::discardLoaded();
        FirstRun::resetForTests();
        appData().resetToDefaults();
        globalPrinters().resetToDefaults();
        m_printers.printers = {FakePrintingService::printer(QStringLiteral("Front")),
                               FakePrintingService::printer(QStringLiteral("Kitchen"))};
        m_homesMade = 0;
        MyNavigator::registerRoute(QString::fromLatin1(MyNavigator::homeRoute), [this] {
            ++m_homesMade;
            auto *home = new QWidget;
            home->setObjectName(QStringLiteral("home"));
            return home;
        });
        m_window = std::make_unique<MainWindow>();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // The home route is unregistered because its lambda captures this test object.
    void cleanup()
    {
        Toast::dismiss();
        m_window.reset();
        MyNavigator::unregisterRoute(QString::fromLatin1(MyNavigator::homeRoute));
        AppLocalizations::load(QStringLiteral("en"));
        SharedPreferencesHelper::discardLoaded();
        AppPaths::setDataFolderOverride(QString());
    }

    // The five expected messages, in screen order, for each language.
    void firstRunEmptyFormShowsTheFiveMessagesAndStoresNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{QStringLiteral("Please enter your business name"),
                                           QStringLiteral("Enter business type"),
                                           QStringLiteral("Please enter business address"),
                                           QStringLiteral("Enter a valid mobile number"),
                                           QStringLiteral("Business email")};
        QTest::newRow("ar") << QStringLiteral("ar")
                            << QStringList{QStringLiteral("الرجاء إدخال اسم عملك."), QStringLiteral("أدخل نوع العمل"),
                                           QStringLiteral("الرجاء إدخال عنوان العمل."),
                                           QStringLiteral("أدخل رقم هاتف محمول صالح"), QStringLiteral("بريد العمل")};
    }
    // A first run hides the back arrow and fills in the defaults; Update on the empty form shows
    // the five messages but not the country-code one, stores nothing, sets no first-run-completed
    // flag, and stays on the screen.
    void firstRunEmptyFormShowsTheFiveMessagesAndStoresNothing()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, messages);
        QVERIFY(AppLocalizations::load(language));
        BusinessSettings *screen = open(true, false);

        QVERIFY(!find<AppBar>(screen, "appBar")->backArrow()->isVisibleTo(screen));
        QCOMPARE(field(screen, "countryCodeField")->text(), QStringLiteral("966"));
        QCOMPARE(field(screen, "invoiceNumberField")->text(), QStringLiteral("1"));
        QCOMPARE(field(screen, "receiptPrintCopiesField")->text(), QStringLiteral("1"));
        QCOMPARE(field(screen, "kotPrintCopiesField")->text(), QStringLiteral("0"));
        QCOMPARE(field(screen, "footerText2Field")->text(), BusinessSettingsData::defaultFooterText2());

        clickUpdate(screen);
        const char *names[] = {"businessNameFieldError", "businessTypeFieldError", "businessAddressFieldError",
                               "contactNumberFieldError", "businessEmailFieldError"};
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(error(screen, names[i])->text(), messages.at(i));
            QVERIFY(error(screen, names[i])->isVisibleTo(screen));
        }
        QVERIFY(!error(screen, "countryCodeFieldError")->isVisibleTo(screen));

        QVERIFY(!screen->isSaving());
        QVERIFY(find<QPushButton>(screen, "updateButton")->isEnabled());
        QCOMPARE(storedText(QStringLiteral("business_name")), std::nullopt);
        QCOMPARE(SharedPreferencesHelper::getBool(StoreKeys::firstRunCompleted).value(), std::nullopt);
        QTest::qWait(100);
        QCOMPARE(MyNavigator::current(), screen);
    }

    // Update stands at the foot of a form taller than the window: whatever
    // part of the form shows, the first failing field (in screen order) is
    // brought into sight with its message and takes the focus.
    void updateShowsTheFirstFailingField_data()
    {
        // Each typed entry is "fieldName=text", split at its first '=' into the field name and the
        // text to type.
        QTest::addColumn<bool>("firstRun");
        QTest::addColumn<QStringList>("typed"); // "fieldName=text"
        QTest::addColumn<bool>("scrolledToTheFoot");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first run, the empty name far above Update")
            << true << QStringList{} << true << QStringLiteral("businessNameField");
        QTest::newRow("no copies, far below the top")
            << false << QStringList{QStringLiteral("receiptPrintCopiesField=0")} << false
            << QStringLiteral("receiptPrintCopiesField");
        QTest::newRow("two failures: the upper one")
            << false
            << QStringList{QStringLiteral("contactNumberField=123"), QStringLiteral("receiptPrintCopiesField=0")}
            << true << QStringLiteral("contactNumberField");
    }
    void updateShowsTheFirstFailingField()
    {
        QFETCH(bool, firstRun);
        QFETCH(QStringList, typed);
        QFETCH(bool, scrolledToTheFoot);
        QFETCH(QString, shown);
        // First-run rows open the form alone and the others open it over the dashboard.
        BusinessSettings *screen = open(firstRun, !firstRun);
        for (const QString &entry : typed)
            typeInto(field(screen, qPrintable(entry.section(QLatin1Char('='), 0, 0))),
                     entry.section(QLatin1Char('='), 1));
        auto *scroll = find<QScrollArea>(screen, "formScroll");
        QScrollBar *bar = scroll->verticalScrollBar();
        // The test means something only if the form is taller than its view, so that the target
        // field can start out of sight.
        QVERIFY2(bar->maximum() > 0, "the form fits the window: nothing to scroll");
        bar->setValue(scrolledToTheFoot ? bar->maximum() : bar->minimum());

        QLineEdit *target = field(screen, qPrintable(shown));
        // The line edit's grandparent holds the field with its label and message; that whole block
        // must fit inside the viewport, and it must not before Update is pressed.
        QWidget *withLabelAndMessage = target->parentWidget()->parentWidget();
        auto inSight = [&] {
            const QRect at(withLabelAndMessage->mapTo(scroll->viewport(), QPoint(0, 0)), withLabelAndMessage->size());
            return scroll->viewport()->rect().contains(at);
        };
        QVERIFY(!inSight());

        clickUpdate(screen);
        QVERIFY(error(screen, qPrintable(shown + QStringLiteral("Error")))->isVisibleTo(screen));
        QVERIFY(inSight());
        QCOMPARE(screen->window()->focusWidget(), target);
        QCOMPARE(MyNavigator::current(), screen);
    }

    // A valid first-run save stores the name upper-cased while the field keeps what was typed, and
    // stores the empty token as 0; the home screen must not come at 1.5 s but must within the next
    // 2 s, replacing the whole stack.
    void firstRunValidFormStoresThenGoesHomeTwoSecondsLater()
    {
        BusinessSettings *screen = open(true, false);
        typeInto(field(screen, "businessNameField"), QStringLiteral("corner shop"));
        typeInto(field(screen, "businessTypeField"), QStringLiteral("Grocery"));
        auto *address = find<QPlainTextEdit>(screen, "businessAddressField");
        address->setFocus();
        QTest::keyClicks(address, QStringLiteral("12 Main Street"));
        typeInto(field(screen, "contactNumberField"), QStringLiteral("0501234567"));
        typeInto(field(screen, "businessEmailField"), QStringLiteral("shop@example.com"));
        typeInto(field(screen, "tokenNumberField"), QString());

        clickUpdate(screen);
        QVERIFY(screen->isSaving());
        QVERIFY(!find<QPushButton>(screen, "updateButton")->isEnabled());
        QVERIFY(find<QProgressBar>(screen, "savingProgress")->isVisibleTo(screen));
        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("CHANGES HAVE BEEN UPDATED"));

        QCOMPARE(storedText(QStringLiteral("business_name")), std::optional<QString>(QStringLiteral("CORNER SHOP")));
        QCOMPARE(storedText(QStringLiteral("business_address")),
                 std::optional<QString>(QStringLiteral("12 Main Street")));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("token_number")).value(), std::optional<qint64>(0));
        QCOMPARE(appData().business.businessName, QStringLiteral("CORNER SHOP"));
        // The field keeps what was typed.
        QCOMPARE(field(screen, "businessNameField")->text(), QStringLiteral("corner shop"));
        QVERIFY(!find<QCheckBox>(screen, "tokenTick")->isChecked());

        QTest::qWait(1500);
        QCOMPARE(MyNavigator::current(), screen);
        QCOMPARE(m_homesMade, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_homesMade, 1, 2000);
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("home"));
        QCOMPARE(MyNavigator::depth(), 1);
    }

    // Both rows open the form over the dashboard.
    void laterRunSavesAndCloses_data()
    {
        QTest::addColumn<bool>("firstRun");
        QTest::newRow("later run") << false;
        // The dashboard sits on the home screen already: no second one.
        QTest::newRow("first run, opened from the dashboard") << true;
    }
    // On the first-run row the five required fields are stored beforehand and only the name is
    // changed, so the form passes and returns to the dashboard without building a home screen,
    // even after homeDelayMs plus 200 ms.
    void laterRunSavesAndCloses()
    {
        QFETCH(bool, firstRun);
        if (firstRun) {
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_name"), QStringLiteral("A")).ok());
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_type"), QStringLiteral("Shop")).ok());
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_address"), QStringLiteral("Old Road"))
                        .ok());
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("contact_number"), QStringLiteral("0123456789"))
                        .ok());
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("business_email"), QStringLiteral("a@b")).ok());
        }
        BusinessSettings *screen = open(firstRun, true);
        QCOMPARE(find<AppBar>(screen, "appBar")->backArrow()->isVisibleTo(screen), !firstRun);
        QCOMPARE(field(screen, "businessNameField")->text(), firstRun ? QStringLiteral("A") : QString());
        if (firstRun)
            typeInto(field(screen, "businessNameField"), QStringLiteral("AB"));
        // The QPointer turns null when the closed form is deleted, which is the sign that it
        // really went away.
        QPointer<BusinessSettings> guard = screen;

        clickUpdate(screen);
        QCOMPARE(storedText(QStringLiteral("invoice_number")), std::optional<QString>(QStringLiteral("1")));
        QCOMPARE(storedText(QStringLiteral("country_code")), std::optional<QString>(QStringLiteral("966")));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("receipt_print_copies")).value(),
                 std::optional<qint64>(1));
        QCOMPARE(Toast::current()->text(), QStringLiteral("CHANGES HAVE BEEN UPDATED"));
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("dashboard"));
        QTRY_VERIFY(!guard);
        QTest::qWait(BusinessSettings::homeDelayMs + 200);
        QCOMPARE(m_homesMade, 0);
        QCOMPARE(MyNavigator::depth(), 1);
    }

    // The back arrow goes back to the dashboard and leaves the typed name out of the store.
    void backArrowClosesWithoutStoring()
    {
        BusinessSettings *screen = open(false, true);
        typeInto(field(screen, "businessNameField"), QStringLiteral("Never stored"));
        QTest::mouseClick(find<AppBar>(screen, "appBar")->backArrow(), Qt::LeftButton);
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("dashboard"));
        QCOMPARE(storedText(QStringLiteral("business_name")), std::nullopt);
    }

    // Both "ADMIN" and "Admin" count as admin roles; "User" and "Cashier" do not.
    void onlyAdminsMayUpdate_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("User") << QStringLiteral("User") << false;
        QTest::newRow("Cashier") << QStringLiteral("Cashier") << false;
        QTest::newRow("ADMIN") << QStringLiteral("ADMIN") << true;
        QTest::newRow("Admin") << QStringLiteral("Admin") << true;
    }
    // With Update disabled a click stores nothing, yet the options still store at once: ticking
    // auto print leaves it false both in app data and in the store.
    void onlyAdminsMayUpdate()
    {
        QFETCH(QString, role);
        QFETCH(bool, enabled);
        appData().session.currentUserRole = role;
        BusinessSettings *screen = open(false, true);
        auto *update = find<QPushButton>(screen, "updateButton");
        QCOMPARE(update->isEnabled(), enabled);
        QTest::mouseClick(update, Qt::LeftButton);
        QCOMPARE(storedText(QStringLiteral("invoice_number")).has_value(), enabled);

        // The options stay open to every user.
        if (!enabled) {
            QTest::mouseClick(find<QCheckBox>(screen, "autoPrintBox"), Qt::LeftButton);
            QVERIFY(!appData().business.autoPrint);
            QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("auto_print")).value(),
                     std::optional<bool>(false));
        }
    }

    // The invoice number is read-only: typing, a short click and the wait after it change nothing,
    // while holding the reset icon sets it to 1 before release and unlocks the field until the
    // focus leaves it.
    void invoiceNumberChangesOnlyAfterALongPressOnItsResetIcon()
    {
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("57")).ok());
        BusinessSettings *screen = open(false, true);
        QLineEdit *invoice = field(screen, "invoiceNumberField");
        auto *reset = find<QToolButton>(screen, "invoiceResetButton");
        QCOMPARE(invoice->text(), QStringLiteral("57"));
        QCOMPARE(reset->toolTip(), QStringLiteral("Long press to reset"));
        QVERIFY(invoice->isReadOnly());

        QTest::mouseClick(invoice, Qt::LeftButton);
        QTest::keyClicks(invoice, QStringLiteral("9"));
        QCOMPARE(invoice->text(), QStringLiteral("57"));

        QTest::mouseClick(reset, Qt::LeftButton); // a short press is not enough
        QTest::qWait(BusinessSettings::longPressMs + 100);
        QCOMPARE(invoice->text(), QStringLiteral("57"));

        // The reset comes while the button is still down.
        QTest::mousePress(reset, Qt::LeftButton);
        QTRY_COMPARE(invoice->text(), QStringLiteral("1"));
        QTest::mouseRelease(reset, Qt::LeftButton);
        QCOMPARE(invoice->text(), QStringLiteral("1"));
        QVERIFY(!invoice->isReadOnly());

        QTest::keyClicks(invoice, QStringLiteral("1500"));
        QCOMPARE(invoice->text(), QStringLiteral("1500"));
        // Once the typing ends the number is locked again.
        field(screen, "footerText1Field")->setFocus();
        QTRY_VERIFY(invoice->isReadOnly());

        clickUpdate(screen);
        QCOMPARE(storedText(QStringLiteral("invoice_number")), std::optional<QString>(QStringLiteral("1500")));
        QCOMPARE(appData().business.invoiceNumber, QStringLiteral("1500"));
    }

    // The field takes "2.5" as typed, but Update refuses it, keeps the screen open and stores
    // nothing.
    void aDecimalInvoiceNumberIsRefused()
    {
        BusinessSettings *screen = open(false, true);
        QLineEdit *invoice = field(screen, "invoiceNumberField");
        typeInto(invoice, QStringLiteral("2.5"));
        QCOMPARE(invoice->text(), QStringLiteral("2.5"));
        clickUpdate(screen);
        QCOMPARE(error(screen, "invoiceNumberFieldError")->text(), QStringLiteral("Enter starting invoice number"));
        QCOMPARE(storedText(QStringLiteral("invoice_number")), std::nullopt);
        QCOMPARE(MyNavigator::current(), screen);
    }

    // The tick shows whether the token is non-zero; tapping it writes 1 or 0 and puts the cursor
    // at the end, and an empty field counts as unticked.
    void tokenTick_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("tickedBefore");
        QTest::addColumn<QString>("afterTap");
        QTest::newRow("0") << QStringLiteral("0") << false << QStringLiteral("1");
        QTest::newRow("1") << QStringLiteral("1") << true << QStringLiteral("0");
        QTest::newRow("37") << QStringLiteral("37") << true << QStringLiteral("0");
        QTest::newRow("empty") << QString() << false << QStringLiteral("1");
    }
    void tokenTick()
    {
        QFETCH(QString, typed);
        QFETCH(bool, tickedBefore);
        QFETCH(QString, afterTap);
        BusinessSettings *screen = open(false, true);
        QLineEdit *token = field(screen, "tokenNumberField");
        auto *tick = find<QCheckBox>(screen, "tokenTick");
        typeInto(token, typed);
        QCOMPARE(token->text(), typed);
        QCOMPARE(tick->isChecked(), tickedBefore);

        QTest::mouseClick(tick, Qt::LeftButton);
        QCOMPARE(token->text(), afterTap);
        QCOMPARE(tick->isChecked(), !tickedBefore);
        QCOMPARE(token->cursorPosition(), int(afterTap.size()));

        // The filter keeps the field to two digits.
        typeInto(token, QStringLiteral("123"));
        // Typing "123" keeps only "12".
        QCOMPARE(token->text(), QStringLiteral("12"));
    }

    // The stored "kitchen" is matched to the fake's "Kitchen" at index 1 once the printer list
    // arrives; categorised kitchen printing turns off when the kitchen copies go to 0, and Update
    // writes the printer name back as it was loaded.
    void optionsStoreAtOnceAndCategorisedNeedsKitchenTickets()
    {
        QVERIFY(
            SharedPreferencesHelper::setString(QStringLiteral("selected_kot_printer_name"), QStringLiteral("kitchen"))
                .ok());
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("kot_print_copies"), 2).ok());
        BusinessSettings *screen = open(false, true);
        // The printers come back from the service after the screen stands.
        QTRY_COMPARE(globalPrinters().kotPrinterList.size(), 2);
        QCOMPARE(globalPrinters().kotPrinterName, QStringLiteral("kitchen"));
        QCOMPARE(globalPrinters().kotPrinterIndex, 1);

        auto *categorised = find<QCheckBox>(screen, "categorisedKotPrintingBox");
        auto *smart = find<QCheckBox>(screen, "smartCheckoutBox");
        QVERIFY(smart->isChecked());
        QTest::mouseClick(smart, Qt::LeftButton);
        QVERIFY(!smart->isChecked());
        QVERIFY(!appData().business.smartCheckout);
        QCOMPARE(SharedPreferencesHelper::getBool(QStringLiteral("smart_checkout")).value(),
                 std::optional<bool>(false));

        QVERIFY(categorised->isEnabled());
        QTest::mouseClick(categorised, Qt::LeftButton);
        QVERIFY(appData().business.categorisedKotPrinting);
        typeInto(field(screen, "kotPrintCopiesField"), QStringLiteral("0"));
        QVERIFY(!categorised->isEnabled());

        // The kitchen printer is written back as it was loaded.
        clickUpdate(screen);
        QCOMPARE(storedText(QStringLiteral("selected_kot_printer_name")),
                 std::optional<QString>(QStringLiteral("kitchen")));
        QCOMPARE(SharedPreferencesHelper::getInt(QStringLiteral("kot_print_copies")).value(), std::optional<qint64>(0));
    }

    // Kitchen copies without a chosen kitchen printer are refused and nothing is stored; an
    // emptied copies field then shows 0 and passes, while "00" receipt copies fails the minimum of
    // 1.
    void kitchenCopiesWithoutAPrinterAreRefused()
    {
        BusinessSettings *screen = open(false, true);
        QLineEdit *kot = field(screen, "kotPrintCopiesField");
        QCOMPARE(kot->placeholderText(), QStringLiteral("KOT Copies"));
        typeInto(kot, QStringLiteral("2"));
        clickUpdate(screen);
        QCOMPARE(error(screen, "kotPrintCopiesFieldError")->text(), QStringLiteral("Please select KOT Printer"));
        QCOMPARE(storedText(QStringLiteral("invoice_number")), std::nullopt);

        // An emptied field counts as 0 and shows it.
        typeInto(kot, QString());
        typeInto(field(screen, "receiptPrintCopiesField"), QStringLiteral("00"));
        clickUpdate(screen);
        QCOMPARE(kot->text(), QStringLiteral("0"));
        QVERIFY(!error(screen, "kotPrintCopiesFieldError")->isVisibleTo(screen));
        QCOMPARE(error(screen, "receiptPrintCopiesFieldError")->text(),
                 QStringLiteral("Minimum value should be 1 or above"));
    }

    // The 4000-byte entry makes each rewrite of the store bigger than the 1000-byte file-size
    // limit, so the write fails; SIGXFSZ is ignored so the write returns an error instead of the
    // process being killed.
    void aFailedWriteShowsARedToastAndAllowsAnotherTry()
    {
        // Enough data that every rewrite of the store passes the limit below.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("bulk"), QString(4000, QLatin1Char('b'))).ok());
        BusinessSettings *screen = open(false, true);
        typeInto(field(screen, "businessNameField"), QStringLiteral("shop"));

        const QByteArray storedBefore = storeBytes();
        struct rlimit old {};
        QVERIFY(getrlimit(RLIMIT_FSIZE, &old) == 0);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = old;
        small.rlim_cur = 1000;
        QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
        clickUpdate(screen);
        // The limit and the signal handler are put back straight after the click, before any check
        // can end the test early and leave them in place.
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Something went wrong with the file system"));
        QVERIFY(!screen->isSaving());
        QVERIFY(find<QPushButton>(screen, "updateButton")->isEnabled());
        QVERIFY(!find<QProgressBar>(screen, "savingProgress")->isVisibleTo(screen));
        QCOMPARE(appData().business.businessName, QString());
        // After the failure the store file is unchanged, app data keeps no name and the form stays
        // open with its text; a second Update then saves and closes.
        QCOMPARE(storeBytes(), storedBefore);
        QCOMPARE(field(screen, "businessNameField")->text(), QStringLiteral("shop"));
        QCOMPARE(MyNavigator::current(), screen);

        clickUpdate(screen);
        QCOMPARE(appData().business.businessName, QStringLiteral("SHOP"));
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("dashboard"));
    }

    // Each clear icon empties its own field; the address takes only 140 of the 150 characters
    // typed into it.
    void clearButtonEmptiesItsField()
    {
        BusinessSettings *screen = open(false, true);
        QLineEdit *website = field(screen, "businessWebsiteField");
        typeInto(website, QStringLiteral("example.com"));
        QTest::mouseClick(find<QToolButton>(screen, "businessWebsiteFieldClear"), Qt::LeftButton);
        QTRY_COMPARE(website->text(), QString());

        auto *address = find<QPlainTextEdit>(screen, "businessAddressField");
        address->setFocus();
        QTest::keyClicks(address, QString(150, QLatin1Char('a')));
        QCOMPARE(address->toPlainText().size(), 140);
        QTest::mouseClick(find<QToolButton>(screen, "businessAddressFieldClear"), Qt::LeftButton);
        QTRY_COMPARE(address->toPlainText(), QString());
    }
};

QTEST_MAIN(TestBusinessSettingsScreen)
#include "tst_business_settings.moc"
