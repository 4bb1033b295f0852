/*
 * Exercises the app's keyboard conduct and a few layout details through Qt Test: forms focus their
 * first field, Return moves on or submits, Escape leaves a form or cancels a dialog, and icon
 * buttons, the address field and the suggestion popup are checked in both reading directions.
 * initTestCase runs once, installing DesktopKeys on the application and pointing printing at a
 * fake service. Before each test, init loads English, opens fresh data and documents folders and
 * shows an active 1280 x 800 main window. cleanup undoes this. Tests put screens on MyNavigator
 * and judge the result mostly by its depth and current screen.
 */
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/parties/party_form.h"
#include "core/sales/checkout_math.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/catalogue/add_category.h"
#include "ui/catalogue/add_product.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/add_customer.h"
#include "ui/parties/add_supplier.h"
#include "ui/parties/edit_supplier.h"
#include "ui/sales/cart_screen.h"
#include "ui/sales/checkout_dialog.h"
#include "ui/sales/payment_method_dialog.h"
#include "ui/sales/product_drawer.h"
#include "ui/sales_records/sales_report_options_dialog.h"
#include "ui/settings/business_settings.h"
#include "ui/settings/margin_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/users/add_user.h"
#include "ui/widgets/desktop_keys.h"
#include "ui/widgets/icon_text_button.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"

#include "support/ui_fixtures.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>
#include <memory>

using UiFixtures::child;

namespace {

// Turns a data-row name into a newly allocated form, or nullptr for an unknown name so the
// caller's QVERIFY fails rather than crashes; the caller passes the form to MyNavigator::push.
QWidget *makeForm(const QString &form)
{
    if (form == QLatin1String("add category"))
        return new AddCategory;
    if (form == QLatin1String("add product"))
        return new AddProduct;
    if (form == QLatin1String("add customer"))
        return new AddCustomer;
    if (form == QLatin1String("add supplier"))
        return new AddSupplier;
    if (form == QLatin1String("edit supplier")) {
        // The edit form needs an existing supplier: one is placed in the shared suppliers list so
        // that the edit data for index 0 describes a real entry.
        SupplierListModel supplier;
        supplier.supplierId = QStringLiteral("00000000000000a1");
        supplier.name = QStringLiteral("ALI TRADERS");
        supplier.contactNo = QStringLiteral("0551");
        appData().lists.suppliers = {supplier};
        return new EditSupplier(PartyForm::editData(0, supplier));
    }
    if (form == QLatin1String("add user"))
        return new AddUser;
    if (form == QLatin1String("business settings"))
        return new BusinessSettings;
    return nullptr;
}

} // namespace

class TestDesktopKeys : public QObject {
    Q_OBJECT

    UiFixtures::DataFolder m_data;
    // Data and documents folders are opened in init and closed in cleanup, so each test function
    // works on fresh ones.
    UiFixtures::DocumentsFolder m_documents;
    // Lives as long as the test object, so the pointer handed to Seams in initTestCase stays valid
    // for every test.
    FakePrintingService m_printing;
    // Held by unique_ptr so cleanup can destroy the window between tests and init can build a new
    // one.
    std::unique_ptr<MainWindow> m_window;

    // A screen at the bottom of the stack, so that a pushed one has somewhere to go back to.
    void showBase()
    {
        // The object name is what the form test checks after Escape, to prove it landed back on
        // this screen.
        auto *base = new QWidget;
        base->setObjectName(QStringLiteral("baseScreen"));
        // replaceAll empties the stack first, so after this the depth is exactly 1.
        MyNavigator::replaceAll(base);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Runs once before all test functions; the settings made here stay in force for every
        // test.
        PasswordHelper::useMinimumCostLimits();
        Seams::current().print.printing = &m_printing;
        // Installed on the application object once, so the same key handling is in place for every
        // test.
        DesktopKeys::install(*qApp);
    }

    void init()
    {
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        QVERIFY(m_documents.open());
        // The window must be active, not just shown, for the synthesised key clicks to reach the
        // focused widgets.
        QVERIFY(UiFixtures::showMainWindow(m_window, {1280, 800}));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    }

    void cleanup()
    {
        // The reverse of init: toasts and modals go, then the window, then the folders, and shared
        // app data returns to defaults so the next test starts clean.
        Toast::dismiss();
        UiFixtures::closeModals();
        m_window.reset();
        m_documents.close();
        m_data.close();
        appData().resetToDefaults();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // ---- forms: first field, Return, Escape ---------------------------------

    void formsOpenFocusedSubmitOnReturnAndLeaveOnEscape_data()
    {
        // lastField is where Return should press the submit button; an empty lastField skips the
        // Return checks altogether.
        QTest::addColumn<QString>("form");
        QTest::addColumn<QString>("firstField");
        QTest::addColumn<QString>("lastField"); // empty: Return only moves on
        QTest::addColumn<QString>("submit");

        QTest::newRow("add category") << "add category"
                                      << "codeField"
                                      << "nameField"
                                      << "saveButton";
        // The category is picked from a list; typing starts at the barcode.
        QTest::newRow("add product") << "add product"
                                     << "barcodeField"
                                     << "taxField"
                                     << "submitButton";
        QTest::newRow("add customer") << "add customer"
                                      << "contactField"
                                      << "taxNoField"
                                      << "saveButton";
        QTest::newRow("add supplier") << "add supplier"
                                      << "contactField"
                                      << "taxNoField"
                                      << "saveButton";
        QTest::newRow("edit supplier") << "edit supplier"
                                       << "contactField"
                                       << "taxNoField"
                                       << "saveButton";
        QTest::newRow("add user") << "add user"
                                  << "nameField"
                                  << "passwordField"
                                  << "saveButton";
        // With no last field or submit button, this row checks only first focus, typing and
        // Escape.
        QTest::newRow("business settings") << "business settings"
                                           << "businessNameField"
                                           << ""
                                           << "";
    }

    void formsOpenFocusedSubmitOnReturnAndLeaveOnEscape()
    {
        QFETCH(QString, form);
        QFETCH(QString, firstField);
        QFETCH(QString, lastField);
        QFETCH(QString, submit);

        // The base screen is pushed first so the form sits at depth 2 and Escape has somewhere to
        // return to.
        showBase();
        QWidget *screen = makeForm(form);
        QVERIFY(screen);
        QVERIFY(MyNavigator::push(screen));
        // Animations are finished so the pushed form is current before its focus is checked.
        MyNavigator::finishAnimations();

        auto *first = screen->findChild<QLineEdit *>(firstField);
        QVERIFY(first);
        // Polled, because focus may arrive after push returns.
        QTRY_VERIFY(first->hasFocus());
        // Typed at once, nothing is lost.
        QTest::keyClicks(first, QStringLiteral("55"));
        // endsWith, not equality: the edit supplier form opens with contact 0551 already filled
        // in, so typing 55 gives 055155.
        QVERIFY(first->text().endsWith(QStringLiteral("55")));

        if (!lastField.isEmpty()) {
            auto *last = screen->findChild<QLineEdit *>(lastField);
            auto *button = screen->findChild<QPushButton *>(submit);
            QVERIFY(last && button);
            // Counts clicked signals, so a Return that pressed the button twice would show as 2.
            QSignalSpy pressed(button, &QPushButton::clicked);
            last->setFocus();
            QTest::keyClick(last, Qt::Key_Return);
            QCOMPARE(pressed.count(), 1);
            // Return in the first field only moves on.
            first->setFocus();
            // The count staying at 1 and focus leaving the first field together show Return
            // advanced rather than submitted.
            QTest::keyClick(first, Qt::Key_Return);
            QCOMPARE(pressed.count(), 1);
            QVERIFY(!first->hasFocus());
        }
        // A submit may raise a toast; it is dismissed before the Escape check.
        Toast::dismiss();

        // Submitting left the form on the stack (base plus form), so the later drop to 1 is the
        // Escape's doing.
        QCOMPARE(MyNavigator::depth(), 2);
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Escape);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::depth(), 1);
        QCOMPARE(MyNavigator::current()->objectName(), QStringLiteral("baseScreen"));
    }

    void escapeWithNothingFocusedStillGoesBack()
    {
        showBase();
        QVERIFY(MyNavigator::push(new AddCustomer));
        MyNavigator::finishAnimations();
        // With focus cleared, the Escape below is sent to the window itself.
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::depth(), 1);
        // The bottom screen has nowhere to go back to.
        QTest::keyClick(m_window.get(), Qt::Key_Escape);
        QCOMPARE(MyNavigator::depth(), 1);
    }

    // ---- dialogs -------------------------------------------------------------

    void checkoutDialogShowsTheChangeOnReturnAndChecksOutOnTheNext()
    {
        // A total of 115.00 and a payment of 200 give the change 200 - 115 = 85.00 checked after
        // the first Return.
        CheckoutMath::CheckoutFields fields;
        fields.totalText = QStringLiteral("115.00");
        auto *dialog = new CheckoutDialog(fields, m_window.get());
        QSignalSpy confirmed(dialog, &CheckoutDialog::checkoutConfirmed);
        dialog->open();
        auto *paid = child<QLineEdit>(dialog, "paidField");
        auto *balance = child<QLabel>(dialog, "balanceLine");
        QTRY_VERIFY(paid->hasFocus());
        // It opens holding the total, selected: typing replaces it.
        QCOMPARE(paid->selectedText(), QStringLiteral("115.00"));
        QTest::keyClicks(paid, QStringLiteral("200"));
        QCOMPARE(paid->text(), QStringLiteral("200"));

        // The first Return only works out the balance; the dialog stays open and nothing is
        // confirmed.
        QTest::keyClick(paid, Qt::Key_Return);
        QCOMPARE(balance->text(), QStringLiteral("Change: 85.00"));
        QVERIFY(dialog->isVisible());
        QCOMPARE(confirmed.count(), 0);

        // A second Return on an unchanged amount confirms the checkout.
        QTest::keyClick(paid, Qt::Key_Return);
        QCOMPARE(confirmed.count(), 1);
    }

    void checkoutDialogKeysAlongTheWay()
    {
        CheckoutMath::CheckoutFields fields;
        fields.totalText = QStringLiteral("50.00");
        auto *dialog = new CheckoutDialog(fields, m_window.get());
        QSignalSpy confirmed(dialog, &CheckoutDialog::checkoutConfirmed);
        QSignalSpy cancelled(dialog, &CheckoutDialog::cancelled);
        dialog->open();
        auto *paid = child<QLineEdit>(dialog, "paidField");
        auto *rate = child<QLineEdit>(dialog, "discountRateField");
        QTRY_VERIFY(paid->hasFocus());

        // Return in a discount field moves on to the paid amount.
        rate->setFocus();
        QTest::keyClick(rate, Qt::Key_Return);
        QVERIFY(paid->hasFocus());
        QCOMPARE(confirmed.count(), 0);

        // An emptied paid field asks for the amount and stays.
        paid->selectAll();
        // Backspace over the selected text leaves the field empty.
        QTest::keyClick(paid, Qt::Key_Backspace);
        QTest::keyClick(paid, Qt::Key_Return);
        QCOMPARE(child<QLabel>(dialog, "balanceLine")->text(), QStringLiteral("Please enter the amount paid"));
        QCOMPARE(confirmed.count(), 0);

        // Escape both emits cancelled and hides the dialog.
        QTest::keyClick(paid, Qt::Key_Escape);
        QCOMPARE(cancelled.count(), 1);
        QVERIFY(!dialog->isVisible());
    }

    void paymentMethodContinuesOnReturn()
    {
        // The stored index is set before the dialog is built, so it opens from a known selection.
        appData().sale.paymentMethodIndex = 0;
        auto *dialog = new PaymentMethodDialog(PaymentMethodDialog::Kind::Full, m_window.get());
        QSignalSpy continued(dialog, &PaymentMethodDialog::continued);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto *button = child<QPushButton>(dialog, "paymentContinueButton");
        // A default button is what QDialog presses on Return, so this check explains the next one.
        QVERIFY(button->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(continued.count(), 1);
    }

    void reportOptionsProceedOnReturn()
    {
        auto *dialog = new SalesReportOptionsDialog(m_window.get());
        // Deletes itself once closed, so the test needs no delete.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy chosen(dialog, &SalesReportOptionsDialog::reportChosen);
        dialog->open();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Nothing ticked: PROCEED is off and Return starts nothing.
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(chosen.count(), 0);
        // Ticking the overall A4 box enables PROCEED and makes it the default; the signal then
        // carries that Report as its first argument.
        QTest::mouseClick(dialog->box(SalesReportOptionsDialog::Report::OverallA4), Qt::LeftButton);
        QVERIFY(dialog->proceedButton()->isDefault());
        QTest::keyClick(dialog, Qt::Key_Return);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).value<SalesReportOptionsDialog::Report>(),
                 SalesReportOptionsDialog::Report::OverallA4);
    }

    // Escape is a cancel where a click beside the dialog is one, and the
    // CANCEL of a dialog that only its buttons close.
    void dialogsLeaveOnEscape_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("firstField"); // empty: no field to type in
        QTest::addColumn<bool>("closes");
        QTest::newRow("payment method") << "payment"
                                        << "" << true;
        QTest::newRow("margins") << "margins"
                                 << "marginLeftField" << true;
    }

    void dialogsLeaveOnEscape()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, firstField);
        QFETCH(bool, closes);
        // The cast gives both branches of the conditional the common type QDialog *.
        QDialog *shown =
            dialog == QLatin1String("payment")
                ? static_cast<QDialog *>(new PaymentMethodDialog(PaymentMethodDialog::Kind::Full, m_window.get()))
                : new MarginDialog(m_window.get());
        shown->setAttribute(Qt::WA_DeleteOnClose);
        QSignalSpy finished(shown, &QDialog::finished);
        shown->open();
        QVERIFY(QTest::qWaitForWindowExposed(shown));
        if (!firstField.isEmpty()) {
            auto *first = shown->findChild<QLineEdit *>(firstField);
            QVERIFY(first);
            QTRY_VERIFY(first->hasFocus());
        }
        // The key goes to the focused widget when there is one, else to the dialog, since the
        // payment dialog has no field to focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : shown, Qt::Key_Escape);
        // A dialog that must stay open is deleted by hand, because no close happened to trigger
        // WA_DeleteOnClose.
        if (!closes) {
            QVERIFY(shown->isVisible());
            QCOMPARE(finished.count(), 0);
            delete shown;
            return;
        }
        QCOMPARE(finished.count(), 1);
        // The result is Rejected: Escape counts as a cancel, never as an acceptance.
        QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    }

    // ---- the product drawer --------------------------------------------------

    void escapeClosesTheDrawerBeforeAnythingElse()
    {
        auto *screen = new CartScreen;
        // The cart screen is the only screen, so any Escape that popped the stack would leave it
        // not current.
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        screen->openDrawer();
        QVERIFY(screen->isDrawerOpen());

        QLineEdit *search = screen->drawer()->searchField();
        search->setFocus();
        // Escape in the drawer's search field closes the drawer and leaves the screen in place.
        QTest::keyClick(search, Qt::Key_Escape);
        QVERIFY(!screen->isDrawerOpen());
        // Closed, Escape has nothing more to do on a tab.
        QTest::keyClick(screen->scanField(), Qt::Key_Escape);
        QVERIFY(!screen->isDrawerOpen());
        QCOMPARE(MyNavigator::current(), screen);
    }

    // ---- what icon buttons say ----------------------------------------------

    void theSaleTabsIconButtonsSayWhatTheyDo()
    {
        // One product with code 1001 is stored and listed in the catalogue, so the scan below adds
        // exactly one cart row.
        const QList<ProductsModel> records = {
            UiFixtures::product(QStringLiteral("1001"), QStringLiteral("MILK"), 5, 1, 2)};
        UiFixtures::store(records);
        appData().catalogue.products = toProductRefs(records);
        auto *screen = new CartScreen;
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        screen->submitScan(QStringLiteral("1001"));
        // Polled, since the scan may reach the cart after submitScan returns.
        QTRY_COMPARE(appData().sale.cartList.size(), qsizetype(1));

        // The hold is reached only by a long press: the tip says so.
        QVERIFY(screen->checkoutButton()->toolTip().contains(QStringLiteral("hold")));
        // The row names are looked up only after the cart holds a row.
        for (const char *name : {"menuButton", "customerButton", "clearBasketButton", "calendarButton", "scanCancel",
                                 "rowQuantityDialog", "rowRemove"}) {
            auto *button = screen->findChild<QToolButton *>(QLatin1String(name));
            // The button's name is the failure message, so a failing run says which button lacks a
            // tip.
            QVERIFY2(button, name);
            QVERIFY2(!button->toolTip().isEmpty(), name);
        }
    }

    // ---- buttons -------------------------------------------------------------

    void returnPressesTheFocusedButton()
    {
        auto *screen = new QWidget;
        auto *push = new QPushButton(QStringLiteral("push"), screen);
        auto *tool = new QToolButton(screen);
        // StrongFocus lets the tool button hold focus the way the push button does.
        tool->setFocusPolicy(Qt::StrongFocus);
        auto *off = new QPushButton(QStringLiteral("off"), screen);
        off->setEnabled(false);
        auto *layout = new QVBoxLayout(screen);
        layout->addWidget(push);
        layout->addWidget(tool);
        layout->addWidget(off);
        MyNavigator::replaceAll(screen);

        QSignalSpy pushed(push, &QPushButton::clicked);
        QSignalSpy tooled(tool, &QToolButton::clicked);
        push->setFocus();
        QTest::keyClick(push, Qt::Key_Return);
        QCOMPARE(pushed.count(), 1);
        tool->setFocus();
        // The keypad's Enter arrives as Key_Enter with KeypadModifier; it must press the button
        // just as Return does.
        QTest::keyClick(tool, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(tooled.count(), 1);
        // With a modifier it is another key.
        push->setFocus();
        // Ctrl+Return is not a press: the count stays at 1.
        QTest::keyClick(push, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(pushed.count(), 1);

        // A dialog's own button presses itself once, not twice.
        QDialog dialog(m_window.get());
        auto *inDialog = new QPushButton(QStringLiteral("in dialog"), &dialog);
        QSignalSpy dialogPressed(inDialog, &QPushButton::clicked);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        inDialog->setFocus();
        QTest::keyClick(inDialog, Qt::Key_Return);
        // One click only, even though both the dialog and the app-wide key handling could react to
        // Return on this button.
        QCOMPARE(dialogPressed.count(), 1);
    }

    void iconAndTextStayTogetherInTheMiddle_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    void iconAndTextStayTogetherInTheMiddle()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        QWidget holder;
        // A 500 px wide button leaves free room around a 16 px icon and the text, so centring can
        // be measured.
        IconTextButton button(QIcon(QPixmap(16, 16)), QStringLiteral("ADD PRODUCT"), &holder);
        button.setStyleSheet(QStringLiteral("QPushButton { padding: 0 24px; }"));
        button.resize(500, 50);
        holder.show();
        QVERIFY(QTest::qWaitForWindowExposed(&holder));

        const QRect icon = button.iconRect();
        const QRect text = button.textRect();
        const bool rtl = language == QLatin1String("ar");
        QCOMPARE(button.isRightToLeft(), rtl);
        // The icon leads, on the reading side, right beside the text.
        if (rtl)
            QCOMPARE(icon.left() - IconTextButton::gap, text.right() + 1);
        else
            QCOMPARE(icon.right() + 1 + IconTextButton::gap, text.left());
        const QRect both = icon.united(text);
        // Within 1 px of the button's centre, allowing for an odd leftover pixel in integer
        // halving.
        QVERIFY(qAbs(both.center().x() - button.rect().center().x()) <= 1);
        // grab() paints the button, so a failed paint in this direction shows as a null pixmap.
        QVERIFY(!button.grab().isNull());
    }

    // ---- Qt's own texts ---------------------------------------------------------

    // The platform's save and open dialogs speak the language of the screens.
    void qtsOwnDialogsFollowTheLanguage()
    {
        const QString english = QStringLiteral("Save As");
        QVERIFY(AppLocalizations::load(QStringLiteral("ar")));
        // Looked up under Qt's own QFileDialog context; it differs from English only if loading
        // the language also loaded Qt's catalogue.
        const QString arabic = QCoreApplication::translate("QFileDialog", "Save As");
        QVERIFY2(arabic != english, "Qt's Arabic catalogue (qtbase_ar) was not loaded");
        QVERIFY(arabic.isRightToLeft());
        QVERIFY(AppLocalizations::load(QStringLiteral("en")));
        // Back in English, the same lookup returns the untranslated text again.
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), english);
    }

    // ---- the business address -----------------------------------------------

    // The address wraps over lines but starts where the one-line fields do:
    // at its own text's reading edge, and empty at the screen's.
    void theAddressStartsAtItsReadingEdge_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("atTheRight");
        const QString arabic = QString::fromUtf8("\u0634\u0627\u0631\u0639 \u0627\u0644\u0645\u0644\u0643");
        QTest::newRow("Arabic screen, Arabic address") << "ar" << arabic << true;
        QTest::newRow("Arabic screen, empty") << "ar"
                                              << "" << true;
        QTest::newRow("Arabic screen, Latin address") << "ar"
                                                      << "King Fahd Road" << false;
        QTest::newRow("English screen, Latin address") << "en"
                                                       << "King Fahd Road" << false;
        QTest::newRow("English screen, empty") << "en"
                                               << "" << false;
    }

    void theAddressStartsAtItsReadingEdge()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        QFETCH(bool, atTheRight);
        AppLocalizations::load(language);
        auto *settings = new BusinessSettings;
        MyNavigator::replaceAll(settings);
        auto *address = settings->findChild<QPlainTextEdit *>(QStringLiteral("businessAddressField"));
        QVERIFY(address);
        // Polled until laid out wider than 200 px, so the 20 px margins below can tell the two
        // edges apart.
        QTRY_VERIFY(address->isVisible() && address->viewport()->width() > 200);
        address->setPlainText(text);
        // The cursor is put at the start so cursorRect() reports where the first character stands.
        QTextCursor start = address->textCursor();
        start.movePosition(QTextCursor::Start);
        address->setTextCursor(start);
        // Lets the new text and cursor be laid out before they are measured.
        QApplication::processEvents();
        // The first character stands at the reading edge it starts from.
        const int x = address->cursorRect().x();
        const int width = address->viewport()->width();
        // For an empty address there is no text direction to follow, so only the screen's
        // direction sets the side.
        if (atTheRight)
            QVERIFY2(x > width - 20, qPrintable(QString::number(x)));
        else
            QVERIFY2(x < 20, qPrintable(QString::number(x)));
    }

    // ---- the suggestion list ------------------------------------------------

    void suggestionListOpensUnderItsField_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Arabic") << "ar";
    }

    void suggestionListOpensUnderItsField()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        auto *screen = new QWidget;
        auto *field = new SuggestionField(screen);
        field->setListOnly(true);
        // The provider ignores the typed text and always offers the same two entries, so a popup
        // can be shown at once.
        field->setProvider([](const QString &) {
            return QStringList{QStringLiteral("Dairy"), QStringLiteral("Bakery")};
        });
        auto *layout = new QHBoxLayout(screen);
        // Uneven margins, 120 px left and 300 px right, so a popup aligned to the wrong edge would
        // not match the field's start.
        layout->setContentsMargins(120, 40, 300, 40);
        layout->addWidget(field);
        MyNavigator::replaceAll(screen);
        QTRY_VERIFY(field->isVisible() && field->width() > 100);

        field->showSuggestionsNow();
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        const QRect popup = field->popupView()->geometry();
        const QPoint fieldStart = field->mapToGlobal(QPoint(0, 0));
        QCOMPARE(popup.left(), fieldStart.x());
        QCOMPARE(popup.width(), field->width());
        // The popup starts at or below the field's bottom edge; the -1 allows one pixel of overlap
        // at the border.
        QVERIFY(popup.top() >= fieldStart.y() + field->height() - 1);
        // Hidden explicitly so no popup outlives this test.
        field->hidePopup();
    }
};

QTEST_MAIN(TestDesktopKeys)
#include "tst_desktop_keys.moc"
