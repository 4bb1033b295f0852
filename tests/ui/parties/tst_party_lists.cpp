/*
 * Exercises the customer and supplier lists and forms, and the sales screen's customer bar, in a
 * live main window. Parties are seeded into the preferences store under "customers" and
 * "suppliers". Screens are reached through the More dashboard or pushed directly. Results are read
 * back from tables, form error labels, the toast and the stored text. Routes are registered once
 * so the dashboard's buttons open their pages, and each test gets a new data folder, window,
 * English texts and default application data. Screenshots are saved per language only when a
 * screenshot folder is set.
 */
#include "app/routes.h"
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/password_helper.h"
#include "documents/printing/fake_printing_service.h"
#include "ui/l10n/app_localizations.h"
#include "ui/parties/add_customer.h"
#include "ui/parties/add_supplier.h"
#include "ui/parties/customers_list.h"
#include "ui/parties/edit_customer.h"
#include "ui/parties/edit_supplier.h"
#include "ui/parties/suppliers_list.h"
#include "ui/sales/cart_screen.h"
#include "ui/shell/main_window.h"
#include "ui/shell/my_navigator.h"
#include "ui/start/more_screen.h"
#include "ui/theme/palette.h"
#include "ui/widgets/data_table.h"
#include "ui/widgets/suggestion_field.h"
#include "ui/widgets/toast.h"
#include "ui/widgets/wrapping_line_edit.h"

#include "support/ui_fixtures.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

using UiFixtures::child;
using UiFixtures::toastText;
using Field = CustomerFormScreen::Field;

// The address is fixed and the tax number is "300" followed by the contact: contact 0502222 gives
// 3000502222, which the first test reads in column 3.
CustomerListModel customer(const QString &name, const QString &contact, bool thirdParty = false)
{
    CustomerListModel c;
    c.name = name;
    c.contactNo = contact;
    c.address = QStringLiteral("Olaya Street");
    c.taxNo = QStringLiteral("300") + contact;
    c.thirdPartyInvoice = thirdParty;
    return c;
}

SupplierListModel supplier(const QString &name, const QString &contact)
{
    SupplierListModel s;
    // The id is a fixed prefix plus the contact's last four characters, so suppliers with
    // different endings get different ids.
    s.supplierId = QStringLiteral("0190a1b2c3d4") + contact.right(4);
    s.name = name;
    s.contactNo = contact;
    s.address = QStringLiteral("Industrial Area");
    s.taxNo = QStringLiteral("310") + contact;
    return s;
}

void storeCustomers(const QList<CustomerListModel> &list)
{
    // Writes the list as the "customers" text the screens read; QVERIFY records a failure if the
    // write is refused.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), CustomerListModel::listToText(list)).ok());
}

void storeSuppliers(const QList<SupplierListModel> &list)
{
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), SupplierListModel::listToText(list)).ok());
}

QList<CustomerListModel> storedCustomers()
{
    const auto text = SharedPreferencesHelper::getString(QStringLiteral("customers"));
    // Returns an empty list when the key is absent; value() unwraps the parse, so it expects
    // readable text.
    return text ? CustomerListModel::listFromText(*text).value() : QList<CustomerListModel>();
}

QString cell(DataTable *table, int row, int column)
{
    return table->model()->index(row, column).data().toString();
}

QStringList column(DataTable *table, int c)
{
    QStringList out;
    for (int r = 0; r < table->model()->rowCount(); ++r)
        out << cell(table, r, c);
    return out;
}

QString rowNumber(DataTable *table, int row)
{
    // The vertical header's display text: the number the table gives a shown row, counting from 1.
    return table->model()->headerData(row, Qt::Vertical, Qt::DisplayRole).toString();
}

void clickRowHeader(DataTable *table, int row)
{
    QHeaderView *header = table->verticalHeader();
    const int y = header->sectionViewportPosition(row) + header->sectionSize(row) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->width() / 2, y));
    // The click may push a form; finishing the animation lets the caller read the new top screen.
    MyNavigator::finishAnimations();
}

void press(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    MyNavigator::finishAnimations();
}

void type(QLineEdit *field, const QString &text)
{
    // Empties with clear() and then types key by key, so the field's length limit still applies to
    // each key.
    field->clear();
    QTest::keyClicks(field, text);
}

// The tax number defaults to empty, so that field is emptied when none is given.
void fill(CustomerFormScreen *form, const QString &contact, const QString &name, const QString &address,
          const QString &taxNo = QString())
{
    type(form->field(Field::Contact), contact);
    type(form->field(Field::Name), name);
    type(form->field(Field::Address), address);
    type(form->field(Field::TaxNo), taxNo);
}

bool toastIsRed()
{
    QLabel *toast = Toast::current();
    // True only when a toast is showing and its style sheet carries the theme's error colour; this
    // tells refusals from confirmations.
    return toast && toast->styleSheet().contains(Theme::css(Theme::Colour::error));
}

template <typename Screen>
Screen *current()
{
    MyNavigator::finishAnimations();
    return qobject_cast<Screen *>(MyNavigator::current());
}

} // namespace

class TestPartyLists : public QObject {
    Q_OBJECT

    FakePrintingService m_printing;
    UiFixtures::DataFolder m_data;
    std::unique_ptr<MainWindow> m_window;

    // The More tab's dashboard with the page factories of the application.
    MoreScreen *showMore()
    {
        // The dashboard replaces the stack and its animation is finished, so its item buttons are
        // ready to press.
        auto *more = new MoreScreen;
        MyNavigator::replaceAll(more);
        MyNavigator::finishAnimations();
        return more;
    }

    void shopParties()
    {
        // The names mix letter case to test code-unit sorting; Khalid Ali is the only
        // third-party-invoice customer.
        storeCustomers({customer(QStringLiteral("Zed Market"), QStringLiteral("0551111")),
                        customer(QStringLiteral("ALI HASSAN"), QStringLiteral("0502222")),
                        customer(QStringLiteral("adam"), QStringLiteral("0553333")),
                        customer(QStringLiteral("Khalid Ali"), QStringLiteral("0594444"), true)});
        storeSuppliers({supplier(QStringLiteral("Gulf Foods"), QStringLiteral("0115550")),
                        supplier(QStringLiteral("Al Noor Trading"), QStringLiteral("0126660"))});
    }

private Q_SLOTS:
    void initTestCase()
    {
        PasswordHelper::useMinimumCostLimits();
        // Registered once for the run, so the More screen's buttons open their pages.
        registerRoutes();
    }

    void init()
    {
        // Every test starts in English, because some switch language.
        AppLocalizations::load(QStringLiteral("en"));
        QVERIFY(m_data.open());
        Seams::current().print.printing = &m_printing;
        // Shown at 1100×760 for every test; single tests can show it again at another size.
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
    }

    void cleanup()
    {
        // Open dialogs are closed before the window they belong to goes.
        UiFixtures::closeModals();
        Toast::dismiss();
        m_window.reset();
        m_data.close();
        // Clears the in-memory lists that tests fill directly, such as appData().lists.customers.
        appData().resetToDefaults();
        UiFixtures::resetSeams();
        AppLocalizations::load(QStringLiteral("en"));
    }

    // ---- the customer list ----------------------------------------------------------

    void aManagerSearchesTheCustomersAndEditsARow()
    {
        shopParties();
        MoreScreen *more = showMore();
        QVERIFY(more->itemButton(MoreScreen::customersPage));
        press(more->itemButton(MoreScreen::customersPage));
        CustomersList *list = current<CustomersList>();
        QVERIFY(list);
        QCOMPARE(list->title()->text(), QStringLiteral("Customers"));
        QCOMPARE(list->addButton()->text(), QStringLiteral("Add customers"));
        DataTable *table = list->table();
        // Code-unit order: capitals first.
        QCOMPARE(column(table, 0), QStringList({"ALI HASSAN", "Khalid Ali", "Zed Market", "adam"}));
        QCOMPARE(column(table, 1), QStringList({"0502222", "0594444", "0551111", "0553333"}));
        QCOMPARE(cell(table, 0, 2), QStringLiteral("Olaya Street"));
        // The tax number built by customer() for ALI HASSAN.
        QCOMPARE(cell(table, 0, 3), QStringLiteral("3000502222"));

        // By name, letter case aside; by contact, anywhere in it.
        QTest::keyClicks(list->searchField(), QStringLiteral("ali"));
        // Names match regardless of letter case.
        QCOMPARE(column(table, 0), QStringList({"ALI HASSAN", "Khalid Ali"}));
        type(list->searchField(), QStringLiteral("055"));
        // "055" is found inside the contacts 0551111 and 0553333.
        QCOMPARE(column(table, 0), QStringList({"Zed Market", "adam"}));
        // Rows are numbered in the shown list.
        QCOMPARE(rowNumber(table, 1), QStringLiteral("2"));

        // Shown row 1 is adam.
        clickRowHeader(table, 1);
        EditCustomer *form = current<EditCustomer>();
        QVERIFY(form);
        // The index is the shown position, 1, although adam is third in the store.
        QCOMPARE(form->data.value(QStringLiteral("index")).toInt(), 1);
        QCOMPARE(form->field(Field::Contact)->text(), QStringLiteral("0553333"));
        QCOMPARE(form->field(Field::Name)->text(), QStringLiteral("adam"));
        QCOMPARE(form->thirdPartyInvoiceBox()->isChecked(), false);
        type(form->field(Field::Name), QStringLiteral("Adam Stores"));
        type(form->field(Field::Address), QStringLiteral("Malaz"));
        // Pressing the box ticks it.
        press(form->thirdPartyInvoiceBox());
        press(form->saveButton());

        // Back on the list: every customer shows, the changed one in its place by name.
        QCOMPARE(MyNavigator::current(), list);
        QCOMPARE(list->searchField()->text(), QStringLiteral("055"));
        // After saving, every customer shows even though the search field still holds "055". "Adam
        // Stores" sorts after "ALI HASSAN" because 'L' (0x4C) is below 'd' (0x64).
        QCOMPARE(column(table, 0), QStringList({"ALI HASSAN", "Adam Stores", "Khalid Ali", "Zed Market"}));
        QCOMPARE(cell(table, 1, 2), QStringLiteral("Malaz"));
        const QList<CustomerListModel> stored = storedCustomers();
        QCOMPARE(stored.size(), 4);
        QCOMPARE(stored.at(2).name, QStringLiteral("Adam Stores"));
        // The edit replaced adam in its stored place, index 2 of Zed, ALI, adam and Khalid.
        QCOMPARE(stored.at(2).thirdPartyInvoice, true);
        // The next keystroke filters again.
        QTest::keyClicks(list->searchField(), QStringLiteral("3"));
        // Appending "3" makes the search "0553", which only 0553333 contains.
        QCOMPARE(column(table, 0), QStringList({"Adam Stores"}));
    }

    void theSearchFieldTakesFortyFiveCharacters()
    {
        CustomersList list;
        // After 46 key presses 45 characters remain, so both lists cap their search fields at 45.
        QTest::keyClicks(list.searchField(), QString(46, QLatin1Char('a')));
        QCOMPARE(list.searchField()->text().size(), 45);
        SuppliersList suppliers;
        QTest::keyClicks(suppliers.searchField(), QString(46, QLatin1Char('a')));
        QCOMPARE(suppliers.searchField()->text().size(), 45);
    }

    void anUnreadableListIsShownAsItWasAndNeverOverwritten()
    {
        appData().lists.customers = {customer(QStringLiteral("Shown"), QStringLiteral("0501"))};
        appData().lists.filteredCustomers = appData().lists.customers;
        // The store holds a list whose name is a number, which cannot be read as customers.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), QStringLiteral("[{\"name\":7}]")).ok());

        MyNavigator::replaceAll(new QWidget);
        auto *list = new CustomersList;
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        // The table shows the in-memory rows, not the store.
        QCOMPARE(column(list->table(), 0), QStringList({"Shown"}));

        press(list->addButton());
        AddCustomer *form = current<AddCustomer>();
        QVERIFY(form);
        fill(form, QStringLiteral("0509"), QStringLiteral("New One"), QStringLiteral("Olaya"));
        press(form->saveButton());
        // The save has to read the stored list first. When it cannot, it writes nothing, shows a
        // red toast and keeps the form open.
        QCOMPARE(toastText(), QStringLiteral("CUSTOMER NOT SAVED: THE STORED CUSTOMERS CANNOT BE READ"));
        QVERIFY(toastIsRed());
        // The form stays open with what was typed; the stored text is as it was.
        QCOMPARE(MyNavigator::current(), form);
        QCOMPARE(form->field(Field::Name)->text(), QStringLiteral("New One"));
        QCOMPARE(*SharedPreferencesHelper::getString(QStringLiteral("customers")).value(),
                 QStringLiteral("[{\"name\":7}]"));
    }

    // ---- the customer forms -----------------------------------------------------------

    void aNewCustomerFromTheListIsStoredAndShown()
    {
        shopParties();
        MyNavigator::replaceAll(new QWidget);
        auto *list = new CustomersList;
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        QTest::keyClicks(list->searchField(), QStringLiteral("zed"));

        press(list->addButton());
        AddCustomer *form = current<AddCustomer>();
        QVERIFY(form);
        // Too short: the messages, nothing stored.
        fill(form, QStringLiteral("5"), QStringLiteral("B"), QStringLiteral("O"));
        press(form->saveButton());
        QCOMPARE(form->errorLabel(Field::Contact)->text(), QStringLiteral("Please enter customer contact"));
        QCOMPARE(form->errorLabel(Field::Name)->text(), QStringLiteral("Please enter customer name"));
        QCOMPARE(form->errorLabel(Field::Address)->text(), QStringLiteral("Please enter customer address"));
        QCOMPARE(MyNavigator::current(), form);

        // A contact that another customer has, in other letters' case.
        appData().lists.customers.append(customer(QStringLiteral("Lettered"), QStringLiteral("ab-12")));
        fill(form, QStringLiteral("AB-12"), QStringLiteral("Basma"), QStringLiteral("Olaya"));
        press(form->saveButton());
        // Contacts are compared regardless of letter case: "AB-12" matches "ab-12".
        QCOMPARE(toastText(), QStringLiteral("MOBILE NUMBER EXISTS"));
        QVERIFY(toastIsRed());
        QCOMPARE(MyNavigator::current(), form);
        // The duplicate shows as a toast, not under the field.
        QVERIFY(!form->errorLabel(Field::Contact)->isVisible());
        QCOMPARE(storedCustomers().size(), 4);

        fill(form, QStringLiteral("0567777"), QStringLiteral("Basma"), QStringLiteral("Olaya"), QStringLiteral("301"));
        press(form->saveButton());
        QCOMPARE(toastText(), QStringLiteral("NEW CUSTOMER ADDED"));
        QVERIFY(!toastIsRed());
        // Success pops back to the list, which shows all five by name although "zed" was typed
        // into the search.
        QCOMPARE(MyNavigator::current(), list);
        QCOMPARE(column(list->table(), 0), QStringList({"ALI HASSAN", "Basma", "Khalid Ali", "Zed Market", "adam"}));
        // New customers are appended to the end of the stored list.
        QCOMPARE(storedCustomers().last().name, QStringLiteral("Basma"));
    }

    void anEditToAnotherCustomersContactKeepsTheFormOpen()
    {
        shopParties();
        MyNavigator::replaceAll(new QWidget);
        auto *list = new CustomersList;
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        const QList<CustomerListModel> before = storedCustomers();

        // ALI HASSAN sorts first, so row 0 opens it.
        clickRowHeader(list->table(), 0); // ALI HASSAN
        EditCustomer *form = current<EditCustomer>();
        QVERIFY(form);
        // This contact belongs to Zed Market, another customer.
        type(form->field(Field::Contact), QStringLiteral("0551111")); // Zed Market's
        type(form->field(Field::Address), QStringLiteral("Elsewhere"));
        press(form->saveButton());
        QCOMPARE(toastText(), QStringLiteral("MOBILE NUMBER EXISTS"));
        QCOMPARE(MyNavigator::current(), form);
        QCOMPARE(form->field(Field::Address)->text(), QStringLiteral("Elsewhere"));
        // A refused edit stores nothing.
        QVERIFY(storedCustomers() == before);

        // Leaving by the back arrow stores nothing.
        MyNavigator::pop();
        MyNavigator::finishAnimations();
        QCOMPARE(MyNavigator::current(), list);
        QVERIFY(storedCustomers() == before);
    }

    // ---- the supplier list ------------------------------------------------------------

    void theSupplierListSearchesAddsAndOpensRows()
    {
        shopParties();
        MoreScreen *more = showMore();
        press(more->itemButton(MoreScreen::suppliersPage));
        SuppliersList *list = current<SuppliersList>();
        QVERIFY(list);
        QCOMPARE(list->title()->text(), QStringLiteral("Suppliers"));
        QCOMPARE(list->addButton()->text(), QStringLiteral("Add supplier"));
        // Suppliers are shown in name order.
        QCOMPARE(column(list->table(), 0), QStringList({"Al Noor Trading", "Gulf Foods"}));

        // An upper-case search still finds the mixed-case name.
        QTest::keyClicks(list->searchField(), QStringLiteral("GULF"));
        QCOMPARE(column(list->table(), 0), QStringList({"Gulf Foods"}));
        // "666" is found inside 0126660.
        type(list->searchField(), QStringLiteral("666"));
        QCOMPARE(column(list->table(), 0), QStringList({"Al Noor Trading"}));

        press(list->addButton());
        AddSupplier *add = current<AddSupplier>();
        QVERIFY(add);
        type(add->field(SupplierFormScreen::Field::Contact), QStringLiteral("0137770"));
        type(add->field(SupplierFormScreen::Field::Name), QStringLiteral("Bakery Supplies"));
        type(add->field(SupplierFormScreen::Field::Address), QStringLiteral("Dammam"));
        press(add->saveButton());
        QCOMPARE(MyNavigator::current(), list);
        // After adding, all three suppliers show in name order while the search text stays "666".
        QCOMPARE(column(list->table(), 0), QStringList({"Al Noor Trading", "Bakery Supplies", "Gulf Foods"}));
        QCOMPARE(list->searchField()->text(), QStringLiteral("666"));

        clickRowHeader(list->table(), 2);
        EditSupplier *edit = current<EditSupplier>();
        QVERIFY(edit);
        // Row 2 is Gulf Foods, and the index is that shown position.
        QCOMPARE(edit->data.value(QStringLiteral("index")).toInt(), 2);
        QCOMPARE(edit->field(SupplierFormScreen::Field::Name)->text(), QStringLiteral("Gulf Foods"));
    }

    // ---- the sales screen's customer bar ----------------------------------------------

    void aCashierAddsACustomerFromTheCustomerBarAndPicksIt()
    {
        ProductsModel milk;
        milk.barcode = QStringLiteral("123");
        milk.item = QStringLiteral("MILK");
        milk.itemQty = 10.0;
        milk.price = 5.0;
        milk.taxRate = 15.0;
        UiFixtures::store({milk});
        // The product is both stored and put in the in-memory catalogue that the cart scans
        // against.
        appData().catalogue.products = toProductRefs({milk});
        storeCustomers({customer(QStringLiteral("ALI HASSAN"), QStringLiteral("0502222"))});
        // The bar's in-memory customers are loaded from what was just stored.
        appData().lists.customers = storedCustomers();

        auto *screen = new CartScreen;
        MyNavigator::replaceAll(screen);
        MyNavigator::finishAnimations();
        QTest::keyClicks(screen->scanField(), QStringLiteral("123"));
        QTest::keyClick(screen->scanField(), Qt::Key_Return);
        // Polled because the scan may land after the key press.
        QTRY_COMPARE(appData().sale.cartList.size(), 1);
        // Kept to show that the detour to the form starts no new sale.
        const QString salesId = appData().sale.salesId;

        // The customer button reveals the bar together with its add button.
        press(child<QToolButton>(screen, "customerButton"));
        auto *add = child<QToolButton>(screen, "addCustomerButton");
        QVERIFY(add && add->isVisible());
        QCOMPARE(add->toolTip(), QStringLiteral("Add a new customer"));
        press(add);
        AddCustomer *form = current<AddCustomer>();
        QVERIFY(form);
        fill(form, QStringLiteral("0568888"), QStringLiteral("Huda Bakery"), QStringLiteral("Malaz"),
             QStringLiteral("399"));
        press(form->thirdPartyInvoiceBox());
        press(form->saveButton());
        QCOMPARE(toastText(), QStringLiteral("NEW CUSTOMER ADDED"));

        // Back on the same sale, the basket as it was.
        QCOMPARE(MyNavigator::current(), screen);
        QCOMPARE(appData().sale.cartList.size(), 1);
        QCOMPARE(appData().sale.salesId, salesId);
        // Adding a customer does not select it for the sale.
        QVERIFY(appData().sale.selectedCustomerContact.isEmpty());

        // The bar finds the new customer, and a choice picks it for the sale.
        SuggestionField *field = screen->customerField();
        QTest::mouseClick(field, Qt::LeftButton);
        // Lets the click's focus and popup handling run before typing.
        QCoreApplication::processEvents();
        QTest::keyClicks(field, QStringLiteral("huda"));
        // "huda" matches only the new customer, regardless of letter case.
        QTRY_COMPARE(field->currentSuggestions().size(), 1);
        QVERIFY(UiFixtures::suggestionsOnScreen(field));
        field->chooseSuggestion(0);
        // The field shows "name - contact", while the sale receives each field separately,
        // including the third-party flag ticked on the form.
        QCOMPARE(field->text(), QStringLiteral("Huda Bakery - 0568888"));
        QCOMPARE(appData().sale.selectedCustomerName, QStringLiteral("Huda Bakery"));
        QCOMPARE(appData().sale.selectedCustomerContact, QStringLiteral("0568888"));
        QCOMPARE(appData().sale.selectedCustomerAddress, QStringLiteral("Malaz"));
        QCOMPARE(appData().sale.selectedCustomerTaxNo, QStringLiteral("399"));
        QCOMPARE(appData().sale.thirdPartyInvoice, true);
    }

    // ---- pictures ---------------------------------------------------------------------

    void aLongNameAndAddressGrowToThreeLinesInsteadOfScrolling_data() { UiFixtures::screenshotLanguages(); }
    void aLongNameAndAddressGrowToThreeLinesInsteadOfScrolling()
    {
        QFETCH(QString, language);
        AppLocalizations::load(language);
        // Shown wider, at 1366×768, for this test.
        QVERIFY(UiFixtures::showMainWindow(m_window, {1366, 768}));
        MyNavigator::replaceAll(new QWidget);
        auto *list = new CustomersList;
        MyNavigator::push(list);
        MyNavigator::finishAnimations();
        press(list->addButton());
        AddCustomer *form = current<AddCustomer>();
        QVERIFY(form);
        // As long as the form takes them: 42 and 60 characters.
        const QString name = QStringLiteral("AL NOOR TRADING AND GENERAL CONTRACTING CO");
        const QString address = QStringLiteral("Building 4521, King Fahd Road, Al Olaya District, Riyadh 11");
        // The name has 42 characters and the address 59; the extra "2" typed makes 60.
        QCOMPARE(name.size(), 42);
        QCOMPARE(address.size(), 59);
        QLineEdit *contact = form->field(Field::Contact);
        // The single-line height, measured before any long text is typed.
        const int oneLine = contact->height();
        type(form->field(Field::Name), name);
        type(form->field(Field::Address), address + QStringLiteral("2"));
        type(contact, QStringLiteral("0551234567"));
        // Lets the layout react to the new text before anything is measured.
        QCoreApplication::processEvents();

        for (Field which : {Field::Name, Field::Address}) {
            auto *field = qobject_cast<WrappingLineEdit *>(form->field(which));
            QVERIFY(field);
            // The text's pixel width in the field's font, compared with the field's width to tell
            // whether it must wrap.
            const int width = field->fontMetrics().horizontalAdvance(field->text());
            // Only a text wider than the field needs a second line; the address is.
            QVERIFY(which == Field::Name || width > field->width());
            if (width > field->width()) {
                QTRY_VERIFY(field->shownLines() >= 2);
                // At least one line spacing taller than a single-line field.
                QTRY_VERIFY(field->height() >= oneLine + field->fontMetrics().lineSpacing());
            }
            // Never more than three lines.
            QVERIFY(field->shownLines() <= 3);
        }
        if (const QString folder = UiFixtures::screenshotFolder(); !folder.isEmpty())
            QVERIFY(m_window->grab().save(folder + QStringLiteral("/add-customer-long-") + language
                                          + QStringLiteral(".png")));
        // The 60th character was accepted.
        QCOMPARE(form->field(Field::Address)->text(), address + QStringLiteral("2"));
        // One line while the text fits.
        QCOMPARE(contact->height(), oneLine);
        type(form->field(Field::Address), QStringLiteral("Malaz"));
        // Shortening the text shrinks the field back to one line; this is polled because the
        // resize may come later.
        QTRY_COMPARE(form->field(Field::Address)->height(), oneLine);
    }

    // Supplies the language column fetched by the test.
    void screenshots_data() { UiFixtures::screenshotLanguages(); }

    // Both lists and the customer form. Set TINDREL_SCREENSHOT_DIR to keep them.
    void screenshots()
    {
        QFETCH(QString, language);
        const QString folder = UiFixtures::screenshotFolder();
        // Without a folder there is nothing to keep, so the test is skipped.
        if (folder.isEmpty())
            QSKIP("TINDREL_SCREENSHOT_DIR is not set");
        AppLocalizations::load(language);
        QVERIFY(UiFixtures::showMainWindow(m_window, {1100, 760}));
        shopParties();
        const auto shoot = [&](const char *name) {
            // A short wait lets the screen paint before it is grabbed.
            QTest::qWait(50);
            QVERIFY(m_window->grab().save(folder + QLatin1Char('/') + QLatin1String(name) + QLatin1Char('-') + language
                                          + QStringLiteral(".png")));
        };

        MoreScreen *more = showMore();
        press(more->itemButton(MoreScreen::customersPage));
        shoot("customers");
        // Row 1 is Khalid Ali, the third-party-invoice customer.
        clickRowHeader(current<CustomersList>()->table(), 1);
        shoot("customer-edit-form");
        // Back to the list without saving.
        MyNavigator::pop();
        press(current<CustomersList>()->addButton());
        AddCustomer *form = current<AddCustomer>();
        // A one-letter name and an empty address fail, so this shot shows the form with its
        // messages.
        fill(form, QStringLiteral("0551234"), QStringLiteral("A"), QString(), QStringLiteral("300111"));
        press(form->saveButton());
        shoot("customer-form");

        // A fresh dashboard to reach the suppliers.
        more = showMore();
        press(more->itemButton(MoreScreen::suppliersPage));
        shoot("suppliers");
    }
};

// Runs every private slot with init and cleanup around each, inside the QApplication that
// QTEST_MAIN creates.
QTEST_MAIN(TestPartyLists)
#include "tst_party_lists.moc"
