/*
 * Tests the customer side of PartyForm: field validation, adding and editing records under the
 * "customers" preference, and how each save refreshes the in-memory customer lists. init opens a
 * fresh TempStore and resets appData(), and cleanup discards loaded preferences, so no stored text
 * or list leaks between test functions. Helpers build form Fields and CustomerListModel records,
 * read and write the stored list, and check the key order of the stored JSON. Each save is judged
 * by its Outcome, whether it closes the form, which toast it shows, and whether the store file's
 * bytes changed.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_form.h"
#include "core/shared_preferences/shared_prefs_manager.h"

#include "support/store_fixture.h"

#include <QTest>

// QTest::addColumn needs a registered metatype, so without this Outcome could not be a data column
// in the edit-clash test.
Q_DECLARE_METATYPE(PartyForm::Outcome)

namespace {

using PartyForm::Outcome;
using StoreFixture::fileBytes;

// The braces rely on the member order of PartyForm::Fields. The default address "Riyadh" is what
// the edit-clash test expects to remain stored after a refused edit.
PartyForm::Fields fields(const QString &contact, const QString &name, const QString &address = QStringLiteral("Riyadh"),
                         const QString &taxNo = QString(), bool thirdParty = false)
{
    return {contact, name, address, taxNo, thirdParty};
}

// Every record gets the address "Olaya" and a tax number made from its contact, e.g. contact
// "0501" gives "3000501". Records with different contacts therefore differ in more than one field,
// so an equality check can catch a wrong record being kept.
CustomerListModel customer(const QString &contact, const QString &name, bool thirdParty = false)
{
    CustomerListModel c;
    c.contactNo = contact;
    c.name = name;
    c.address = QStringLiteral("Olaya");
    c.taxNo = QStringLiteral("300") + contact;
    c.thirdPartyInvoice = thirdParty;
    return c;
}

std::optional<QString> storedText()
{
    // value() unwraps the read result. The inner optional is std::nullopt when the key was never
    // written, which the validation test relies on.
    return SharedPreferencesHelper::getString(QStringLiteral("customers")).value();
}

QList<CustomerListModel> storedList()
{
    // value() assumes the stored text parses. It is called only after saves that the test expects
    // to succeed.
    return CustomerListModel::listFromText(storedText()).value();
}

void store(const QList<CustomerListModel> &list)
{
    // Writes through listToText, so a seeded list has the same form a save would produce.
    QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), CustomerListModel::listToText(list)).ok());
}

QStringList namesOf(const QList<CustomerListModel> &list)
{
    QStringList out;
    for (const CustomerListModel &c : list)
        out << c.name;
    return out;
}

// Where each key first appears in the stored text; they must rise.
void verifyKeyOrder(const QString &text)
{
    // Starting at -1 means a missing key (indexOf gives -1) fails the first comparison. For
    // example, name at 2 followed by address at 14 passes, but address found before name fails.
    qsizetype last = -1;
    for (const char *key : {"name", "address", "contact_no", "tax_no", "third_party_invoice"}) {
        // The key is matched with its quotes and colon so that a key's letters appearing inside a
        // value or another key are not counted.
        const qsizetype at = text.indexOf(QLatin1Char('"') + QLatin1String(key) + QStringLiteral("\":"));
        QVERIFY2(at > last, key);
        last = at;
    }
    // Stored records carry no customer_id key at all.
    QVERIFY(!text.contains(QStringLiteral("customer_id")));
}

} // namespace

class TestCustomerForm : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void init()
    {
        // Each test function starts from an empty store, so "nothing stored" really means the key
        // is absent.
        QVERIFY(m_store.open());
        appData().resetToDefaults();
    }

    // Drops the preferences read during the test so the next init loads the new store.
    void cleanup() { SharedPreferencesHelper::discardLoaded(); }

    void theFieldsAreCheckedOnSave_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        // One expected message per field, in this order. An empty string means the field passed.
        QTest::addColumn<QStringList>("messages"); // contact, name, address

        QTest::newRow("all good, empty tax number") << "05"
                                                    << "Al"
                                                    << "Ri" << QStringList{"", "", ""};
        // Whitespace counts as content: validation does not trim, and two characters are enough
        // for a contact.
        QTest::newRow("two spaces pass") << "  "
                                         << "  "
                                         << "  " << QStringList{"", "", ""};
        // A one-character contact fails while "05" passes, so the contact needs at least two
        // characters.
        QTest::newRow("one-character contact") << "5"
                                               << "Noor"
                                               << "Olaya" << QStringList{"Please enter customer contact", "", ""};
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << QStringList{"Please enter customer contact", "Please enter customer name",
                                                  "Please enter customer address"};
    }

    void theFieldsAreCheckedOnSave()
    {
        QFETCH(QString, contact);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QStringList, messages);

        const PartyForm::FieldMessages m =
            PartyForm::validate(PartyForm::Kind::Customer, fields(contact, name, address));
        QCOMPARE(QStringList({m.contact.english(), m.name.english(), m.address.english()}), messages);
        // The row is valid only when all three expected messages are empty.
        const bool valid = messages.join(QString()).isEmpty();
        QCOMPARE(m.ok(), valid);

        // Neither form stores anything while a field fails.
        for (const bool edit : {false, true}) {
            // Valid rows really save here but assert nothing. The edit passes the same fields as
            // old and new values.
            const PartyForm::SaveResult<CustomerListModel> r =
                edit ? PartyForm::editCustomer(fields(contact, name, address), fields(contact, name, address))
                     : PartyForm::addCustomer(fields(contact, name, address));
            if (valid)
                continue;
            QCOMPARE(r.outcome, Outcome::Invalid);
            // An Invalid result carries the same field messages that validate gives.
            QCOMPARE(r.messages.contact.english(), messages.at(0));
            QVERIFY(!r.closesForm());
            // No toast is shown. The messages appear under the fields instead.
            QVERIFY(r.message().isEmpty());
            // The key is still absent, so neither path wrote even an empty list.
            QCOMPARE(storedText(), std::nullopt);
        }
    }

    void theTextsHaveArabicForms()
    {
        const PartyForm::FieldMessages m =
            PartyForm::validate(PartyForm::Kind::Customer, fields(QString(), QString(), QString()));
        // Each field message and both toast texts have an exact Arabic string as well as the
        // English one.
        QCOMPARE(m.contact.arabic(), QStringLiteral("الرجاء إدخال الاتصال بالعميل"));
        QCOMPARE(m.name.arabic(), QStringLiteral("الرجاء إدخال اسم العميل"));
        QCOMPARE(m.address.arabic(), QStringLiteral("الرجاء إدخال عنوان العميل"));
        QCOMPARE(PartyForm::newPartyAdded(PartyForm::Kind::Customer).arabic(), QStringLiteral("تمت إضافة عميل جديد"));
        QCOMPARE(PartyForm::mobileNumberExists(PartyForm::Kind::Customer).arabic(),
                 QStringLiteral("الرقم موجود بالفعل"));
    }

    void aNewCustomerIsStoredAsTypedWithItsKeysInOrder_data()
    {
        // The three rows cover an absent key, an empty text and an empty JSON list. Add treats all
        // three as no customers stored yet.
        QTest::addColumn<QString>("storedBefore"); // "-" for an absent key
        QTest::newRow("nothing stored") << "-";
        QTest::newRow("an empty text stored") << "";
        QTest::newRow("an empty list stored") << "[]";
    }

    void aNewCustomerIsStoredAsTypedWithItsKeysInOrder()
    {
        QFETCH(QString, storedBefore);
        if (storedBefore != QStringLiteral("-"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), storedBefore).ok());

        // The contact contains a space and letters and the name has spaces around it. Both are
        // stored exactly as typed, with nothing trimmed.
        const PartyForm::SaveResult<CustomerListModel> r =
            PartyForm::addCustomer(fields(QStringLiteral("0551 ABC"), QStringLiteral(" Noor  "),
                                          QStringLiteral("Jeddah"), QStringLiteral("3001"), true));
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.closesForm());
        QVERIFY(r.isSuccessToast());
        QCOMPARE(r.message().english(), QStringLiteral("NEW CUSTOMER ADDED"));

        const QList<CustomerListModel> list = storedList();
        QCOMPARE(list.size(), 1);
        const CustomerListModel &c = list.at(0);
        QCOMPARE(c.name, QStringLiteral(" Noor  "));
        QCOMPARE(c.contactNo, QStringLiteral("0551 ABC"));
        QCOMPARE(c.address, QStringLiteral("Jeddah"));
        QCOMPARE(c.taxNo, QStringLiteral("3001"));
        QCOMPARE(c.thirdPartyInvoice, true);
        QVERIFY(r.record == c);
        verifyKeyOrder(*storedText());
        // After the add, both in-memory lists equal what was stored.
        QVERIFY(appData().lists.customers == list);
        QVERIFY(appData().lists.filteredCustomers == list);
        // Adding chooses nobody for the sale.
        QVERIFY(appData().sale.selectedCustomerContact.isEmpty());
        QCOMPARE(appData().sale.thirdPartyInvoice, false);
    }

    void theStoreKeepsTheOrderOfAddingAndMemoryIsSortedByName()
    {
        // Each contact is built from the current list size, e.g. "0-tel" and then "1-tel", so
        // every add uses a new contact even though the name "Zed" is repeated.
        for (const char *name : {"adam", "Zed", "Al", "Ali", "Zed"})
            QVERIFY(PartyForm::addCustomer(
                        fields(QString::number(appData().lists.customers.size()) + "-tel", QString::fromLatin1(name)))
                        .ok());
        // Names may repeat; the contact is the identity.
        QCOMPARE(namesOf(storedList()), QStringList({"adam", "Zed", "Al", "Ali", "Zed"}));
        // Memory is sorted by name with uppercase before lowercase, so "adam" comes last. The
        // stored list keeps the order of adding.
        QCOMPARE(namesOf(appData().lists.customers), QStringList({"Al", "Ali", "Zed", "Zed", "adam"}));
        QCOMPARE(namesOf(appData().lists.filteredCustomers), namesOf(appData().lists.customers));
    }

    void anAddAppendsToTheStoredListNotToMemory()
    {
        const CustomerListModel stored = customer(QStringLiteral("111"), QStringLiteral("Stored"), true);
        store({stored});
        // The stale in-memory record is not in the store, so the add must not pick it up.
        appData().lists.customers = {customer(QStringLiteral("999"), QStringLiteral("Stale"))};

        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("222"), QStringLiteral("New"))).ok());
        // The add appends to the list read from the store. The record "Stale" disappears because
        // memory is rebuilt from the stored list.
        QCOMPARE(namesOf(storedList()), QStringList({"Stored", "New"}));
        // The existing stored record, including its flag and tax number, is written back
        // unchanged.
        QVERIFY(storedList().at(0) == stored);
        QCOMPARE(namesOf(appData().lists.customers), QStringList({"New", "Stored"}));
    }

    void aContactIsNeverStoredTwiceWhateverItsCase_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("knownInMemory");
        // The first row repeats the exact contact. The others change its case, and the last also
        // empties memory, so the check must be made against the stored list and must ignore case.
        QTest::newRow("same letters, in memory") << "abc-77" << true;
        QTest::newRow("other case, in memory") << "ABC-77" << true;
        // Another screen stored it since the list in memory was read.
        QTest::newRow("other case, only stored") << "Abc-77" << false;
    }

    void aContactIsNeverStoredTwiceWhateverItsCase()
    {
        QFETCH(QString, contact);
        QFETCH(bool, knownInMemory);
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("abc-77"), QStringLiteral("First"))).ok());
        if (!knownInMemory)
            appData().lists.customers.clear();
        // A byte snapshot proves that a refused add writes nothing to the file.
        const QByteArray before = fileBytes();

        const PartyForm::SaveResult<CustomerListModel> r =
            PartyForm::addCustomer(fields(contact, QStringLiteral("Second")));
        QCOMPARE(r.outcome, Outcome::DuplicateContact);
        QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
        // A duplicate gives a toast that is not the success kind, and the form stays open for
        // correction.
        QVERIFY(!r.isSuccessToast());
        QVERIFY(!r.closesForm());
        QCOMPARE(fileBytes(), before);
    }

    // The same name with another contact is another customer.
    void twoCustomersMayShareAName()
    {
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("0501"), QStringLiteral("Ali"))).ok());
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("0502"), QStringLiteral("Ali"))).ok());
        // Both records are kept, so only the contact is checked for duplicates.
        QCOMPARE(storedList().size(), 2);
    }

    void anUnreadableStoredListIsNeverOverwritten_data()
    {
        QTest::addColumn<QString>("text");
        // The rows cover a wrong value type, truncated JSON and a text where a flag belongs. The
        // stored list cannot be parsed in any of these cases.
        QTest::newRow("a number where a text belongs") << "[{\"name\":5}]";
        QTest::newRow("not JSON") << "[{\"name\":";
        QTest::newRow("a flag that is a text") << "[{\"name\":\"A\",\"third_party_invoice\":\"yes\"}]";
    }

    void anUnreadableStoredListIsNeverOverwritten()
    {
        QFETCH(QString, text);
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), text).ok());
        const QByteArray before = fileBytes();
        const QList<CustomerListModel> shown{customer(QStringLiteral("05"), QStringLiteral("Ab"))};
        // Memory is seeded so the test can show that a failed read does not replace it.
        appData().lists.customers = shown;

        const PartyForm::SaveResult<CustomerListModel> added =
            PartyForm::addCustomer(fields(QStringLiteral("06"), QStringLiteral("Cd")));
        const PartyForm::SaveResult<CustomerListModel> edited = PartyForm::editCustomer(
            fields(QStringLiteral("05"), QStringLiteral("Ab")), fields(QStringLiteral("05"), QStringLiteral("Ef")));
        for (const PartyForm::SaveResult<CustomerListModel> &r : {added, edited}) {
            // Both add and edit refuse to save when the stored list cannot be read.
            QCOMPARE(r.outcome, Outcome::Unreadable);
            QVERIFY(!r.closesForm());
            // A red toast says why.
            QVERIFY(!r.message().isEmpty());
            QVERIFY(!r.isSuccessToast());
        }
        // Neither the file nor the shown list changes.
        QCOMPARE(fileBytes(), before);
        QVERIFY(appData().lists.customers == shown);
    }

    void anEditFindsItsRecordByOldContactAndNameAndChangesOnlyIt()
    {
        // Two records share the contact's letters in another case and one the
        // name: only the exact contact with the name (case aside) is the one.
        const CustomerListModel sameName = customer(QStringLiteral("0999"), QStringLiteral("Noor Trading"));
        const CustomerListModel edited = customer(QStringLiteral("05ab"), QStringLiteral("NOOR TRADING"));
        const CustomerListModel otherName = customer(QStringLiteral("0777"), QStringLiteral("Gulf"), true);
        // Stored order differs from memory order, so the edited record's position (index 2) comes
        // from the stored list.
        store({sameName, otherName, edited});
        appData().lists.customers = {otherName, sameName, edited};

        // The list shows the name in another case than stored.
        CustomerListModel shown = edited;
        shown.name = QStringLiteral("Noor trading");
        // The form is opened through editData and fieldsOfEditData, as the list screen does. The
        // old name comes from the shown record, in a different case from the stored one.
        const PartyForm::Fields opened = PartyForm::fieldsOfEditData(PartyForm::editData(2, shown));
        QCOMPARE(opened.contact, QStringLiteral("05ab"));
        PartyForm::Fields typed = opened;
        typed.name = QStringLiteral("Noor Renamed");
        typed.address = QStringLiteral("New street");
        typed.taxNo = QString();
        typed.thirdPartyInvoice = true;

        // The opened fields are passed as the old values used to find the record, and the typed
        // fields as the new values.
        const PartyForm::SaveResult<CustomerListModel> r = PartyForm::editCustomer(opened, typed);
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.closesForm());
        // A successful edit closes the form without a toast, unlike an add.
        QVERIFY(r.message().isEmpty());

        const QList<CustomerListModel> list = storedList();
        QCOMPARE(list.size(), 3);
        // The other records keep their places and contents, and the edited one is replaced in
        // place at index 2.
        QVERIFY(list.at(0) == sameName);
        QVERIFY(list.at(1) == otherName);
        QCOMPARE(list.at(2).name, QStringLiteral("Noor Renamed"));
        QCOMPARE(list.at(2).contactNo, QStringLiteral("05ab"));
        QCOMPARE(list.at(2).address, QStringLiteral("New street"));
        // Clearing the tax number stores an empty text rather than keeping the old value.
        QCOMPARE(list.at(2).taxNo, QString());
        QCOMPARE(list.at(2).thirdPartyInvoice, true);
        verifyKeyOrder(*storedText());
        // Memory is rebuilt and re-sorted by name after the edit.
        QCOMPARE(namesOf(appData().lists.customers), QStringList({"Gulf", "Noor Renamed", "Noor Trading"}));
        QVERIFY(appData().lists.filteredCustomers == appData().lists.customers);
    }

    void anEditOnlyTickingTheBoxStoresTheFlag()
    {
        store({customer(QStringLiteral("0501"), QStringLiteral("Ali"))});
        // The record is opened at index 0, matching the single stored record.
        PartyForm::Fields opened =
            PartyForm::fieldsOfEditData(PartyForm::editData(0, customer(QStringLiteral("0501"), "Ali")));
        PartyForm::Fields typed = opened;
        typed.thirdPartyInvoice = true;
        // A change to the checkbox alone still counts as an edit and is saved.
        QVERIFY(PartyForm::editCustomer(opened, typed).ok());
        QCOMPARE(storedList().at(0).thirdPartyInvoice, true);
    }

    void anEditClashingWithAnotherContactIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("storedContact");

        // Columns are the new contact typed, the expected outcome, and the contact expected at
        // stored index 0 afterwards. "XY9" clashes with the stored "xy9" because case is ignored.
        QTest::newRow("another's contact") << "0999" << Outcome::DuplicateContact << "abc";
        QTest::newRow("another's contact in other case") << "XY9" << Outcome::DuplicateContact << "abc";
        // The customer's own contact does not count against itself.
        QTest::newRow("own contact kept") << "abc" << Outcome::Done << "abc";
        // The record's own contact in another case is allowed and is stored as typed, "ABC".
        QTest::newRow("own contact in other case") << "ABC" << Outcome::Done << "ABC";
        QTest::newRow("a free contact") << "0777" << Outcome::Done << "0777";
    }

    void anEditClashingWithAnotherContactIsRefusedWhole()
    {
        QFETCH(QString, contact);
        QFETCH(Outcome, outcome);
        QFETCH(QString, storedContact);

        // "abc" is added first, so it is the record at stored index 0 and the one being edited.
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("abc"), QStringLiteral("Edited"))).ok());
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("0999"), QStringLiteral("Other"))).ok());
        QVERIFY(PartyForm::addCustomer(fields(QStringLiteral("xy9"), QStringLiteral("Third"))).ok());
        const QByteArray before = fileBytes();
        const QList<CustomerListModel> shownBefore = appData().lists.customers;

        const PartyForm::SaveResult<CustomerListModel> r =
            PartyForm::editCustomer(fields(QStringLiteral("abc"), QStringLiteral("Edited")),
                                    fields(contact, QStringLiteral("Renamed"), QStringLiteral("Elsewhere")));
        QCOMPARE(r.outcome, outcome);
        const CustomerListModel stored = storedList().at(0);
        QCOMPARE(stored.contactNo, storedContact);
        // A refusal leaves the record whole: name, address, file bytes and memory all stay as they
        // were.
        if (outcome == Outcome::DuplicateContact) {
            // Nothing of the edit is kept, and the form stays open.
            QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
            QVERIFY(!r.isSuccessToast());
            QVERIFY(!r.closesForm());
            QCOMPARE(fileBytes(), before);
            QCOMPARE(stored.name, QStringLiteral("Edited"));
            QCOMPARE(stored.address, QStringLiteral("Riyadh"));
            QVERIFY(appData().lists.customers == shownBefore);
        } else {
            QCOMPARE(stored.name, QStringLiteral("Renamed"));
            QCOMPARE(stored.address, QStringLiteral("Elsewhere"));
        }
    }

    void anEditWithNothingToChangeStoresNothingAndCloses_data()
    {
        // Columns are the stored text ("-" means no key) and the names expected in memory
        // afterwards.
        QTest::addColumn<QString>("text"); // "-" for an absent key
        QTest::addColumn<QStringList>("shownAfter");
        QTest::newRow("absent") << "-" << QStringList{"Shown"};
        QTest::newRow("empty text") << "" << QStringList{"Shown"};
        // An absent key or empty text leaves memory as it was. A parsed list, even an empty one,
        // replaces memory.
        QTest::newRow("an empty list") << "[]" << QStringList{};
        // Only the name in another case matches: the contact must match exactly.
        QTest::newRow("the contact differs in case")
            << "[{\"name\":\"GULF\",\"contact_no\":\"AB1\"}]" << QStringList{"GULF"};
    }

    void anEditWithNothingToChangeStoresNothingAndCloses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shownAfter);
        if (text != QStringLiteral("-"))
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("customers"), text).ok());
        // The matching record exists only in memory. Only the stored list is searched for the
        // record to edit.
        appData().lists.customers = {customer(QStringLiteral("ab1"), QStringLiteral("Shown"))};
        const QByteArray before = fileBytes();

        const PartyForm::SaveResult<CustomerListModel> r =
            PartyForm::editCustomer(fields(QStringLiteral("ab1"), QStringLiteral("Gulf")),
                                    fields(QStringLiteral("ab1"), QStringLiteral("Gulf 2")));
        // NotFound writes nothing, yet the form closes without a message.
        QCOMPARE(r.outcome, Outcome::NotFound);
        QVERIFY(r.closesForm());
        QVERIFY(r.message().isEmpty());
        QCOMPARE(fileBytes(), before);
        // The list shows what is stored.
        QCOMPARE(namesOf(appData().lists.customers), shownAfter);
    }
};

// Runs the tests with a non-GUI application object. The moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestCustomerForm)
#include "tst_customer_form.moc"
