/*
 * Tests the search, sort, filtering and loading of the customer and supplier lists, running each
 * rule over both record kinds through templates. `sample` gives five records whose names and
 * contacts show the search rules; `sortByName` is checked for code-unit order and stability. The
 * keystroke and load cases work on `appData().lists`, with a temporary store opened in `init` and
 * the app data reset before each test.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"

#include "support/store_fixture.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Fills only the name and contact; the other fields keep their defaults.
template <typename Record>
Record party(const QString &name, const QString &contact)
{
    Record r;
    r.name = name;
    r.contactNo = contact;
    return r;
}

template <typename Record>
QStringList namesOf(const QList<Record> &list)
{
    QStringList out;
    for (const Record &r : list)
        out << r.name;
    return out;
}

// Both lists follow one rule; each case runs over both record kinds.
template <typename Record>
QList<Record> sample()
{
    // Chosen so that "055" appears in one name and two contacts, "AB-" and "ab-" differ only in
    // case, and one name starts with a space.
    return {party<Record>(QStringLiteral("ALI HASSAN"), QStringLiteral("0501112")),
            party<Record>(QStringLiteral("Noor 055 Store"), QStringLiteral("0661234")),
            party<Record>(QStringLiteral("khalid"), QStringLiteral("0559876")),
            party<Record>(QStringLiteral(" Omar"), QStringLiteral("AB-055x")),
            party<Record>(QStringLiteral("Sara"), QStringLiteral("ab-777"))};
}

} // namespace

class TestPartyLists : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

    // Search returns the matching records in their input order, which the expected lists follow.
    template <typename Record>
    void checkSearch(const QString &text, const QStringList &expected)
    {
        QCOMPARE(namesOf(PartyLists::search(sample<Record>(), text)), expected);
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_store.open());
        appData().resetToDefaults();
    }

    void cleanup() { SharedPreferencesHelper::discardLoaded(); }

    void theSearchMatchesNamesCaseAsideAndContactsAsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("empty keeps all, in list order")
            << "" << QStringList{"ALI HASSAN", "Noor 055 Store", "khalid", " Omar", "Sara"};
        // "ali" also matches "khalid", whose name holds "ali".
        QTest::newRow("small letters find capitals") << "ali" << QStringList{"ALI HASSAN", "khalid"};
        QTest::newRow("capitals find small letters") << "KHAL" << QStringList{"khalid"};
        // "Noor 055 Store" matches by name; khalid ("0559876") and Omar ("AB-055x") match by
        // contact.
        QTest::newRow("a contact anywhere, and names holding it")
            << "055" << QStringList{"Noor 055 Store", "khalid", " Omar"};
        // "ab-" misses "AB-055x": contacts are matched case-sensitively.
        QTest::newRow("contacts keep their letter case") << "ab-" << QStringList{"Sara"};
        QTest::newRow("a leading space is kept") << " om" << QStringList{" Omar"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
    }

    void theSearchMatchesNamesCaseAsideAndContactsAsTyped()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        checkSearch<CustomerListModel>(text, expected);
        checkSearch<SupplierListModel>(text, expected);
    }

    void sortingComparesCodeUnits()
    {
        QList<CustomerListModel> customers{party<CustomerListModel>("adam", "1"), party<CustomerListModel>("Zed", "2"),
                                           party<CustomerListModel>("Ali", "3"), party<CustomerListModel>("Al", "4"),
                                           party<CustomerListModel>("Zed", "5")};
        PartyLists::sortByName(customers);
        QCOMPARE(namesOf(customers), QStringList({"Al", "Ali", "Zed", "Zed", "adam"}));
        // Equal names keep their order.
        QCOMPARE(customers.at(2).contactNo, QStringLiteral("2"));
        QCOMPARE(customers.at(3).contactNo, QStringLiteral("5"));

        QList<SupplierListModel> suppliers{party<SupplierListModel>("b", "1"), party<SupplierListModel>("B", "2"),
                                           party<SupplierListModel>("a", "3")};
        PartyLists::sortByName(suppliers);
        // In code units 'B' < 'a' < 'b'.
        QCOMPARE(namesOf(suppliers), QStringList({"B", "a", "b"}));
    }

    void aKeystrokeFiltersTheShownListAndTellsTheLists()
    {
        AppData &data = appData();
        data.lists.customers = sample<CustomerListModel>();
        data.lists.suppliers = sample<SupplierListModel>();
        // Counts the lists area's change signal: one per show call.
        QSignalSpy told(&data.lists, &AppDataArea::changed);

        PartyLists::showCustomers(QStringLiteral("ali"));
        QCOMPARE(namesOf(data.lists.filteredCustomers), QStringList({"ALI HASSAN", "khalid"}));
        PartyLists::showSuppliers(QStringLiteral("sara"));
        QCOMPARE(namesOf(data.lists.filteredSuppliers), QStringList({"Sara"}));
        QCOMPARE(told.count(), 2);
        // The whole lists stay as they are.
        QCOMPARE(data.lists.customers.size(), 5);
        QCOMPARE(data.lists.suppliers.size(), 5);
    }

    void loadingSortsAndShowsTheWholeList()
    {
        QVERIFY(SharedPreferencesHelper::setString(
                    QStringLiteral("customers"), CustomerListModel::listToText({party<CustomerListModel>("adam", "1"),
                                                                                party<CustomerListModel>("Zed", "2")}))
                    .ok());
        AppData &data = appData();
        // Results left from an earlier search must be replaced when the list is loaded.
        data.lists.filteredCustomers = {party<CustomerListModel>("left from a search", "9")};
        QVERIFY(PartyLists::loadCustomers().ok());
        QCOMPARE(namesOf(data.lists.customers), QStringList({"Zed", "adam"}));
        // Loading sorts the whole list and makes the filtered list equal to it.
        QVERIFY(data.lists.filteredCustomers == data.lists.customers);
    }

    void loadingNothingOrAnUnreadableTextKeepsTheLists_data()
    {
        QTest::addColumn<QString>("text"); // "-" for an absent key
        QTest::addColumn<bool>("fails");
        // An absent key or empty text loads fine and changes nothing; unreadable text fails the
        // load and leaves both lists as they were.
        QTest::newRow("absent") << "-" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("not JSON") << "[{" << true;
        QTest::newRow("a number for a name") << "[{\"name\":1}]" << true;
    }

    void loadingNothingOrAnUnreadableTextKeepsTheLists()
    {
        QFETCH(QString, text);
        QFETCH(bool, fails);
        // Both keys get the same text, so one row covers both loads.
        for (const char *key : {"customers", "suppliers"}) {
            if (text != QStringLiteral("-"))
                QVERIFY(SharedPreferencesHelper::setString(QLatin1String(key), text).ok());
        }
        AppData &data = appData();
        const QList<CustomerListModel> customers{party<CustomerListModel>("Kept", "1")};
        const QList<SupplierListModel> suppliers{party<SupplierListModel>("Kept", "1")};
        data.lists.customers = customers;
        data.lists.filteredCustomers = {};
        data.lists.suppliers = suppliers;
        data.lists.filteredSuppliers = {};

        QCOMPARE(PartyLists::loadCustomers().ok(), !fails);
        QCOMPARE(PartyLists::loadSuppliers().ok(), !fails);
        QVERIFY(data.lists.customers == customers);
        QVERIFY(data.lists.filteredCustomers.isEmpty());
        QVERIFY(data.lists.suppliers == suppliers);
        QVERIFY(data.lists.filteredSuppliers.isEmpty());
    }
};

// Same test `main` as above: a non-GUI core application runs the slots.
QTEST_GUILESS_MAIN(TestPartyLists)
#include "tst_party_lists.moc"
