/*
 * Checks which areas of the shared application data announce a change after each kind of write.
 * Before every row, init() opens a temporary store and stores two products. It then resets the
 * shared data, shows those products in the catalogue and scans one line into each basket, so edits
 * at index 0 have a line to act on. Ears attaches a QSignalSpy to the changed signal of all six
 * areas just before a change runs, and heard() gives back the sorted names of those that fired.
 * The rows demand an exact set of areas for each writer, silence and a stored value for the writes
 * meant for another thread, and silence for every refused change.
 */
#include "core/backup/manual_backup.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/parties/party_form.h"
#include "core/parties/party_lists.h"
#include "core/purchase/purchase_basket.h"
#include "core/purchase/purchase_checkout.h"
#include "core/purchase/purchase_returns.h"
#include "core/sales/basket.h"
#include "core/sales/complete_sale.h"
#include "core/sales_records/sales_returns.h"
#include "core/start/fresh_start.h"
#include "core/start/home_loaders.h"
#include "core/start/startup_loader.h"
#include "core/users/user_form.h"
#include "core/utilities/password_helper.h"

#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QtTest>

#include <functional>
#include <memory>

// Whoever writes an area of the shared state says so, once the write is done,
// so that screens showing it can redraw; a refused change says nothing.
namespace {

using Change = std::function<void()>;

// Builds a catalogue record for a barcode and a stock. The item name comes from the barcode, so
// "11" gives "ITEM 11", and cost 2, price 3 and tax rate 15 are the same for every record.
ProductsModel product(const QString &barcode, double stock)
{
    ProductsModel p;
    p.barcode = barcode;
    p.item = QStringLiteral("ITEM ") + barcode;
    p.itemQty = stock;
    p.cost = 2.0;
    p.price = 3.0;
    p.taxRate = 15.0;
    return p;
}

// A function-local static, so init() stores and shows the same two records for every row: "11"
// with stock 5 and "22" with stock 7. init() scans "11" into the sale basket and "22" into the
// purchase basket, so both codes must stay in this list.
const QList<ProductsModel> &catalogue()
{
    static const QList<ProductsModel> records{product(QStringLiteral("11"), 5), product(QStringLiteral("22"), 7)};
    return records;
}

// Builds a user as it would already sit in storage: the name is the username in upper case, the
// mobile is "05" plus the username, and the password field holds a hash of "pw". value() takes the
// hash out of the helper's result.
UserListModel storedUser(const QString &username, const QString &role)
{
    UserListModel u;
    u.name = username.toUpper();
    u.address = QStringLiteral("Street");
    u.mobile = QStringLiteral("05") + username;
    u.username = username;
    u.password = PasswordHelper::hashPassword(QStringLiteral("pw")).value();
    u.role = role;
    u.status = QStringLiteral("Active");
    return u;
}

// Stores users without telling anyone, as a setting up before the change.
void storeUsersQuietly(const QList<UserListModel> &users)
{
    (void)SharedPreferencesHelper::setString(QStringLiteral("users"), UserListModel::listToText(users));
}

// Form fields for a user typed in to be added. The mobile is "07" plus the username, so "bob"
// gives "07bob". The values follow the order of UserForm::Fields' members.
UserForm::Fields newUser(const QString &username)
{
    return {QStringLiteral("Name"),     QStringLiteral("Street"), QStringLiteral("07") + username, QString(), username,
            QStringLiteral("password"), QStringLiteral("Admin"),  QStringLiteral("Active")};
}

// Turns a stored user into the fields an edit form would hold, through editData and
// fieldsOfEditData. Edit and delete rows therefore pass what a screen would pass, not hand-made
// fields.
UserForm::Fields openedUser(const UserListModel &u)
{
    return UserForm::fieldsOfEditData(UserForm::editData(0, u));
}

// The spies of every area, by name.
struct Ears {
    // Held through shared_ptr because QSignalSpy is a QObject and cannot be copied into the hash
    // by value.
    QHash<QString, std::shared_ptr<QSignalSpy>> spies;

    // Spies count only from construction onward, so an Ears made just before a change hears that
    // change and none of the writes init() made earlier.
    Ears()
    {
        AppData &d = appData();
        const QList<std::pair<QString, AppDataArea *>> areas{
            {QStringLiteral("business"), &d.business},   {QStringLiteral("sale"), &d.sale},
            {QStringLiteral("purchase"), &d.purchase},   {QStringLiteral("session"), &d.session},
            {QStringLiteral("catalogue"), &d.catalogue}, {QStringLiteral("lists"), &d.lists}};
        // The names given here are the ones the rows' expected lists use; a row naming any other
        // area could never match.
        for (const auto &[name, area] : areas)
            spies.insert(name, std::make_shared<QSignalSpy>(area, &AppDataArea::changed));
    }

    // An area that fired several times is still named once. The sort makes the result comparable
    // with the expected lists, which are all written in alphabetical order, for example catalogue
    // before sale.
    QStringList heard() const
    {
        QStringList names;
        for (auto it = spies.cbegin(); it != spies.cend(); ++it) {
            if (it.value()->count() > 0)
                names.append(it.key());
        }
        names.sort();
        return names;
    }
};

} // namespace

// Lets std::function values travel through QTest data columns, which take only types the meta-type
// system knows.
Q_DECLARE_METATYPE(Change)

class TestAreaChanges : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;
    // A new sale basket for every row, made in init() and dropped in cleanup(). The purchase
    // basket is reached only through static calls.
    std::unique_ptr<SalesBasket> m_sale;

private Q_SLOTS:
    // Runs once, before any row makes a password hash through storedUser or the user form.
    void initTestCase() { PasswordHelper::useMinimumCostLimits(); }

    // Runs before each row, so every change starts from the same two products, default shared data
    // and one line in each basket.
    void init()
    {
        QVERIFY(m_store.open());
        QVERIFY(StoreFixture::storeProducts(catalogue()));
        // The products are set after the reset, so whatever the reset leaves in the catalogue is
        // replaced by the same records just stored.
        appData().resetToDefaults();
        appData().catalogue.products = toProductRefs(catalogue());
        m_sale = std::make_unique<SalesBasket>();
        // Each basket holds a line to edit.
        QCOMPARE(m_sale->handleScan(QStringLiteral("11"), {}).outcome, BasketOutcome::Added);
        // A different code from the sale's line; the "purchase scan" row later adds "11" to this
        // basket.
        QCOMPARE(PurchaseBasket::handleScan(QStringLiteral("22"), {}).outcome, BasketOutcome::Added);
    }

    void cleanup()
    {
        // The basket goes first, then the shared data is reset, so nothing from one row reaches
        // the next.
        m_sale.reset();
        appData().resetToDefaults();
    }

    void eachWriterTellsItsAreas_data()
    {
        // Each row pairs a change with the exact set of areas it must announce; a missing area or
        // an extra one fails the row.
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("areas");
        // The rows are built before init() has made the basket they will act on. The lambda
        // therefore reads m_sale when the change runs, not when the row is built.
        const auto sale = [this] { return m_sale.get(); };
        const QStringList saleOnly{QStringLiteral("sale")};
        const QStringList purchaseOnly{QStringLiteral("purchase")};

        QTest::newRow("sale scan") << Change([sale] { sale()->handleScan(QStringLiteral("22"), {}); }) << saleOnly;
        // An unknown barcode adds no line, yet the sale area is still expected to be told.
        QTest::newRow("sale unknown code")
            << Change([sale] { sale()->handleScan(QStringLiteral("99"), {}); }) << saleOnly;
        QTest::newRow("sale quantity") << Change([sale] { (void)sale()->updateQuantity(0, 4.0); }) << saleOnly;
        QTest::newRow("sale plus") << Change([sale] { (void)sale()->increaseQuantity(0); }) << saleOnly;
        QTest::newRow("sale price") << Change([sale] { (void)sale()->updatePrice(0, 9.0); }) << saleOnly;
        QTest::newRow("sale name") << Change([sale] { (void)sale()->updateName(0, QStringLiteral("X")); }) << saleOnly;
        QTest::newRow("sale remove") << Change([sale] { (void)sale()->removeItem(0); }) << saleOnly;
        QTest::newRow("sale hold") << Change([sale] { sale()->hold(); }) << saleOnly;
        QTest::newRow("sale customer") << Change([] { SalesBasket::chooseCustomer(CustomerListModel()); }) << saleOnly;
        // Clearing the sale basket is expected to tell the catalogue as well, which the row name
        // puts down to the catalogue being read again.
        QTest::newRow("sale cleared, catalogue read again")
            << Change([sale] { (void)sale()->clearBasket(); })
            << QStringList{QStringLiteral("catalogue"), QStringLiteral("sale")};

        QTest::newRow("purchase scan") << Change([] { PurchaseBasket::handleScan(QStringLiteral("11"), {}); })
                                       << purchaseOnly;
        QTest::newRow("purchase quantity")
            << Change([] { (void)PurchaseBasket::updateQuantity(0, 3.0); }) << purchaseOnly;
        QTest::newRow("purchase minus") << Change([] { (void)PurchaseBasket::decreaseQuantity(0); }) << purchaseOnly;
        QTest::newRow("purchase remove") << Change([] { (void)PurchaseBasket::removeItem(0); }) << purchaseOnly;
        QTest::newRow("purchase supplier")
            << Change([] { PurchaseBasket::chooseSupplier(SupplierListModel()); }) << purchaseOnly;
        QTest::newRow("purchase invoice")
            << Change([] { PurchaseBasket::invoiceEdited(QStringLiteral("A-1")); }) << purchaseOnly;
        QTest::newRow("purchase cleared, catalogue read again")
            << Change([] { (void)PurchaseBasket::clearBasket(); })
            << QStringList{QStringLiteral("catalogue"), QStringLiteral("purchase")};
        // The pair holds barcode "22" and the quantity 9 bought. The catalogue is expected to be
        // told along with the purchase area, because it shows the new stock.
        QTest::newRow("purchase stored, the bought stock shown") << Change([] {
            PurchaseBasket::clearAfterPurchase({{QStringLiteral("22"), 9.0}});
        }) << QStringList{QStringLiteral("catalogue"), QStringLiteral("purchase")};

        QTest::newRow("products loaded") << Change([] { (void)HomeLoaders::getProducts(); })
                                         << QStringList{QStringLiteral("catalogue")};
        QTest::newRow("catalogue sorted")
            << Change([] { ProductCatalogue::sortCatalogue(ProductCatalogue::SortKey::Barcode); })
            << QStringList{QStringLiteral("catalogue")};

        const QStringList listsOnly{QStringLiteral("lists")};
        const QStringList listsAndLogin{QStringLiteral("lists"), QStringLiteral("session")};
        const auto admin = [] { return storedUser(QStringLiteral("amy"), QStringLiteral("Admin")); };
        const auto cashier = [] { return storedUser(QStringLiteral("cat"), QStringLiteral("User")); };
        // Each user row stores its users quietly inside the change, after Ears exists, so that
        // quiet write must not make any spy count.
        QTest::newRow("users loaded") << Change([admin] {
            storeUsersQuietly({admin()});
            (void)UserForm::loadUsers();
        }) << listsOnly;
        // Unlike the rows below, this one stores no user first, so "owner" is the first user, and
        // the session area is expected too.
        QTest::newRow("first user added, the running login takes its password")
            << Change([] { (void)UserForm::addUser(newUser(QStringLiteral("owner")), QDateTime::currentDateTime()); })
            << listsAndLogin;
        QTest::newRow("user added") << Change([admin] {
            storeUsersQuietly({admin()});
            (void)UserForm::addUser(newUser(QStringLiteral("bob")), QDateTime::currentDateTime());
        }) << listsOnly;
        // The same fields are passed as the opened and the typed values, so even an edit that
        // changes nothing is expected to tell the lists area.
        QTest::newRow("user edited") << Change([admin, cashier] {
            storeUsersQuietly({admin(), cashier()});
            (void)UserForm::editUser(openedUser(cashier()), openedUser(cashier()));
        }) << listsOnly;
        // Making "cat" the logged-in username before the edit is what adds session to the expected
        // areas, compared with the row above.
        QTest::newRow("logged-in user edited") << Change([admin, cashier] {
            storeUsersQuietly({admin(), cashier()});
            appData().session.currentUsername = QStringLiteral("cat");
            (void)UserForm::editUser(openedUser(cashier()), openedUser(cashier()));
        }) << listsAndLogin;
        QTest::newRow("user deleted") << Change([admin, cashier] {
            storeUsersQuietly({admin(), cashier()});
            (void)UserForm::deleteUser(openedUser(cashier()));
        }) << listsOnly;
        // The admin is the only stored user, so deleting it leaves none, and the session area is
        // expected as well.
        QTest::newRow("last user deleted, the login ends") << Change([admin] {
            storeUsersQuietly({admin()});
            (void)UserForm::deleteUser(openedUser(admin()));
        }) << listsAndLogin;
        const auto ali = [] {
            return PartyForm::Fields{QStringLiteral("0501"), QStringLiteral("Ali"), QStringLiteral("Olaya")};
        };
        QTest::newRow("customer added") << Change([ali] { (void)PartyForm::addCustomer(ali()); }) << listsOnly;
        // Stores a customer with Ali's contact and name, then submits the old fields and a copy in
        // which only the address changed.
        QTest::newRow("customer edited") << Change([ali] {
            CustomerListModel stored;
            stored.contactNo = ali().contact;
            stored.name = ali().name;
            (void)SharedPreferencesHelper::setString(QStringLiteral("customers"),
                                                     CustomerListModel::listToText({stored}));
            PartyForm::Fields typed = ali();
            typed.address = QStringLiteral("Malaz");
            (void)PartyForm::editCustomer(ali(), typed);
        }) << listsOnly;
        QTest::newRow("customers searched")
            << Change([] { PartyLists::showCustomers(QStringLiteral("a")); }) << listsOnly;
        QTest::newRow("suppliers searched")
            << Change([] { PartyLists::showSuppliers(QStringLiteral("a")); }) << listsOnly;
        // Stores one purchase line under the "purchase" key and returns it, so the return row can
        // select the very line it stored.
        const auto storedPurchase = [] {
            PurchaseModel l;
            l.purchaseId = QStringLiteral("P1");
            l.barcode = QStringLiteral("22");
            l.itemQty = 2.0;
            l.purchaseDate = QStringLiteral("2025-03-01");
            (void)SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText({l}));
            return l;
        };
        // The same stored line is passed for both line arguments. Catalogue and lists are
        // expected, but not the purchase basket's area.
        QTest::newRow("purchase returned, its stock lowered") << Change([storedPurchase] {
            const PurchaseModel l = storedPurchase();
            (void)PurchaseReturns::returnLines({l}, {l}, QDateTime::currentDateTime());
        }) << QStringList{QStringLiteral("catalogue"), QStringLiteral("lists")};
        QTest::newRow("purchases cleared")
            << Change([] { (void)PurchaseReturns::clearHistory(QString()); }) << listsOnly;
        QTest::newRow("purchase returns cleared")
            << Change([] { (void)PurchaseReturns::clearReturns(QString()); }) << listsOnly;
        const auto storedSale = [] {
            SalesModel l;
            l.salesId = QStringLiteral("S1");
            l.barcode = QStringLiteral("22");
            l.itemQty = 2.0;
            l.salesDate = QStringLiteral("2025-03-01 10:00:00");
            (void)SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText({l}));
            return l;
        };
        // The sale return mirrors the purchase return: the stored line goes in both arguments, and
        // catalogue and lists are expected.
        QTest::newRow("sale returned, its stock raised") << Change([storedSale] {
            const SalesModel l = storedSale();
            (void)SalesReturns::returnLines({l}, {l}, QDateTime::currentDateTime());
        }) << QStringList{QStringLiteral("catalogue"), QStringLiteral("lists")};
        QTest::newRow("sales cleared") << Change([] { (void)SalesReturns::clearHistory(QString()); }) << listsOnly;
        QTest::newRow("sales returns cleared")
            << Change([] { (void)SalesReturns::clearReturns(QString()); }) << listsOnly;
        // A local basket, not m_sale, takes the invoice back; the catalogue and sale areas are
        // still expected to be told.
        QTest::newRow("listed invoice put back into the basket") << Change([storedSale] {
            SalesBasket basket;
            basket.putBackInvoice({storedSale()});
        }) << QStringList{QStringLiteral("catalogue"), QStringLiteral("sale")};
        QTest::newRow("currency") << Change([] { HomeLoaders::getCurrency(); })
                                  << QStringList{QStringLiteral("business")};
        QTest::newRow("a shop's copy restored at a first run")
            << Change([] { FreshStart::forgetWhatWasReplaced(); }) << listsOnly;
        // The one writer expected to tell all six areas.
        QTest::newRow("products kept after a restore, the rest reset")
            << Change([] { (void)ManualBackup::_clearPreviousData(); })
            << QStringList{QStringLiteral("business"), QStringLiteral("catalogue"), QStringLiteral("lists"),
                           QStringLiteral("purchase"), QStringLiteral("sale"),      QStringLiteral("session")};
    }

    void eachWriterTellsItsAreas()
    {
        // Ears is made after the fetches and right before change(), so only what the row's lambda
        // does can be heard.
        QFETCH(Change, change);
        QFETCH(QStringList, areas);
        const Ears ears;
        change();
        QCOMPARE(ears.heard(), areas);
    }

    // What a StoreJob runs off the UI thread writes the store and tells no
    // area: AppData is its follow-up's, on the UI thread.
    void theWritesOffTheUiThreadTellNobody_data()
    {
        QTest::addColumn<Change>("write");
        QTest::addColumn<QString>("key");
        // Each row stores something and names the key whose stored text must then be non-empty.
        QTest::newRow("sale") << Change([] {
            (void)SharedPreferencesHelper::setString(QStringLiteral("invoice_number"), QStringLiteral("7"));
            QVERIFY(CompleteSale::storeSale(CompleteSale::draftSale({QStringLiteral("CASH"), {}})).ok());
        }) << QStringLiteral("sales");
        QTest::newRow("sales return") << Change([] {
            SalesModel l;
            l.salesId = QStringLiteral("S1");
            l.barcode = QStringLiteral("22");
            l.itemQty = 2.0;
            (void)SharedPreferencesHelper::setString(QStringLiteral("sales"), SalesModel::listToText({l}));
            QVERIFY(SalesReturns::storeReturn({l}, {l}, QDateTime::currentDateTime()).ok());
        }) << QStringLiteral("sales_return");
        QTest::newRow("purchase return") << Change([] {
            PurchaseModel l;
            l.purchaseId = QStringLiteral("P1");
            l.barcode = QStringLiteral("22");
            l.itemQty = 2.0;
            (void)SharedPreferencesHelper::setString(QStringLiteral("purchase"), PurchaseModel::listToText({l}));
            QVERIFY(PurchaseReturns::storeReturn({l}, {l}, QDateTime::currentDateTime()).ok());
        }) << QStringLiteral("purchase_return");
        // A draft built by hand with one line of barcode "22"; storePurchase must store it under
        // "purchase" without touching any area.
        QTest::newRow("purchase") << Change([] {
            PurchaseCheckout::PurchaseDraft draft;
            draft.purchaseId = QStringLiteral("P2");
            draft.invoiceNo = QStringLiteral("0000000001");
            PurchaseCartListModel l;
            l.purchaseId = draft.purchaseId;
            l.barcode = QStringLiteral("22");
            l.itemQty = 2.0;
            l.purchaseDate = QStringLiteral("2025-03-01");
            draft.lines = {l};
            QVERIFY(PurchaseCheckout::storePurchase(draft).ok());
        }) << QStringLiteral("purchase");
        // Both this row and the next are checked through the "country_code" key.
        QTest::newRow("Products after a restore")
            << Change([] { QVERIFY(ManualBackup::clearStoredPreviousData()); }) << QStringLiteral("country_code");
        QTest::newRow("defaults of a start") << Change([] {
            StartupLoader::Defaults absent;
            absent.countryCode = true;
            QVERIFY(StartupLoader::storeDefaults(absent));
        }) << QStringLiteral("country_code");
    }

    void theWritesOffTheUiThreadTellNobody()
    {
        QFETCH(Change, write);
        QFETCH(QString, key);
        // The shown stock of the second record is read before the write; afterwards the stored
        // data may differ, but what AppData shows must not.
        const double shownStock = appData().catalogue.products.at(1)->itemQty;
        const Ears ears;
        write();
        // A failed QVERIFY inside the lambda only returns from the lambda, so the test must stop
        // here rather than go on past a failure.
        QVERIFY(!QTest::currentTestFailed());
        // value() and then value_or: the key must be readable and must hold a non-empty text,
        // which proves the write reached the store even though nobody was told.
        QVERIFY(!SharedPreferencesHelper::getString(key).value().value_or(QString()).isEmpty());
        QCOMPARE(ears.heard(), QStringList());
        QCOMPARE(appData().catalogue.products.at(1)->itemQty, shownStock);
    }

    // After init(), each basket has one line at index 0, so the indexes 5, -1, 3, 2 and -1 used
    // below are all out of range. One Ears covers every call, so a single signal from any of them
    // fails the test.
    void aRefusedChangeSaysNothing()
    {
        const Ears ears;
        QVERIFY(!m_sale->updateQuantity(5, 2.0).ok());
        QVERIFY(!m_sale->updatePrice(-1, 2.0).ok());
        QVERIFY(!m_sale->removeItem(3).ok());
        QVERIFY(!PurchaseBasket::increaseQuantity(2).ok());
        QVERIFY(!PurchaseBasket::removeItem(-1).ok());
        // "12a" is expected to be refused as Invalid and not looked up as an unknown code, which
        // would tell the sale area.
        QCOMPARE(m_sale->handleScan(QStringLiteral("12a"), {}).outcome, BasketOutcome::Invalid);
        QCOMPARE(UserForm::addUser(UserForm::Fields(), QDateTime::currentDateTime()).outcome,
                 UserForm::Outcome::Invalid);
        // Deleting empty fields is expected to find nothing stored and stay silent.
        QCOMPARE(UserForm::deleteUser(UserForm::Fields()).outcome, UserForm::Outcome::NothingStored);
        QCOMPARE(PartyForm::addCustomer(PartyForm::Fields()).outcome, PartyForm::Outcome::Invalid);
        QCOMPARE(PurchaseReturns::clearHistory(QStringLiteral("not the password")).failure,
                 PurchaseReturns::Failure::WrongPassword);
        QCOMPARE(PurchaseReturns::returnLines({}, {}, QDateTime::currentDateTime()).failure,
                 PurchaseReturns::Failure::NothingSelected);
        QCOMPARE(SalesReturns::clearHistory(QStringLiteral("not the password")).failure,
                 SalesReturns::Failure::WrongPassword);
        QCOMPARE(SalesReturns::returnLines({}, {}, QDateTime::currentDateTime()).failure,
                 SalesReturns::Failure::NothingSelected);
        QCOMPARE(ears.heard(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestAreaChanges)
#include "tst_area_changes.moc"
