/*
 * Tests the customer and supplier forms: checking the typed fields, adding, editing and refusing
 * saves, each case run once for each kind. A flat `Party` record stands in for both list models,
 * so one assertion compares either kind; `partyOf`/`recordOf` convert in each direction. Helpers
 * read and write each kind's stored list as text under its preference key, and read or replace the
 * lists held by `appData()`. Before each row, `init` opens a fresh temporary store and resets the
 * app data; `cleanup` then lets go of what was loaded. The store and the in-memory lists can
 * therefore be set to disagree, to show which one a save reads.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_form.h"
#include "core/shared_preferences/shared_prefs_manager.h"

#include "support/store_fixture.h"

#include <QRegularExpression>
#include <QTest>

// Registering the enums lets `QTest::addColumn<Kind>`/`<Outcome>` and `QFETCH` carry them as row
// data.
Q_DECLARE_METATYPE(PartyForm::Kind)
Q_DECLARE_METATYPE(PartyForm::Outcome)

// The rules of the customer and the supplier forms, each case run for both
// kinds: what a case expects of one kind only is said in its rows.
namespace {

using PartyForm::Kind;
using PartyForm::Outcome;
using StoreFixture::fileBytes;

// One stored party, whichever its kind; `id` is a supplier's only.
struct Party {
    QString id;
    QString name;
    QString contact;
    QString address;
    QString taxNo;
    // Mirrors the models' `thirdPartyInvoice`, the box on the form.
    bool thirdParty = false;

    // The defaulted comparison checks all six fields, so one `==` checks a whole record, including
    // a supplier's id and the flag.
    bool operator==(const Party &) const = default;
};

// Pairs the outcome of a save with the record it returned, flattened to a `Party` so that both
// kinds compare alike.
struct Saved {
    PartyForm::Result result;
    Party record;
};

// A customer record has no id, so the id is left empty and a customer `Party` always compares with
// an empty id.
Party partyOf(const CustomerListModel &c)
{
    return {QString(), c.name, c.contactNo, c.address, c.taxNo, c.thirdPartyInvoice};
}

Party partyOf(const SupplierListModel &s)
{
    return {s.supplierId, s.name, s.contactNo, s.address, s.taxNo, s.thirdPartyInvoice};
}

// Overload resolution on `partyOf` picks the conversion, so only the two list models can be
// passed.
template <class Record>
QList<Party> partiesOf(const QList<Record> &records)
{
    QList<Party> out;
    for (const Record &r : records)
        out << partyOf(r);
    return out;
}

// The `if constexpr` branch is dropped for customers at compile time, so only a supplier record
// ever has an id written.
template <class Record>
Record recordOf(const Party &p)
{
    Record r;
    if constexpr (std::is_same_v<Record, SupplierListModel>)
        r.supplierId = p.id;
    r.name = p.name;
    r.contactNo = p.contact;
    r.address = p.address;
    r.taxNo = p.taxNo;
    r.thirdPartyInvoice = p.thirdParty;
    return r;
}

template <class Record>
QList<Record> recordsOf(const QList<Party> &parties)
{
    QList<Record> out;
    for (const Party &p : parties)
        out << recordOf<Record>(p);
    return out;
}

// The preference key each kind's list is stored under; the form must write to the same key for the
// read-backs to see it.
QString key(Kind kind)
{
    // Any kind other than `Customer` maps to the supplier key.
    return kind == Kind::Customer ? QStringLiteral("customers") : QStringLiteral("suppliers");
}

// "customer" or "supplier", as the messages name the kind.
QString word(Kind kind)
{
    return kind == Kind::Customer ? QStringLiteral("customer") : QStringLiteral("supplier");
}

// Contact comes first here, unlike in `Party`. The defaults give a passing address, no tax number
// and an unticked box: `fields("05", "Al")` has the address "Riyadh".
PartyForm::Fields fields(const QString &contact, const QString &name, const QString &address = QStringLiteral("Riyadh"),
                         const QString &taxNo = QString(), bool thirdParty = false)
{
    return {contact, name, address, taxNo, thirdParty};
}

// A party as another screen stored it; a supplier's id follows its contact.
Party party(Kind kind, const QString &contact, const QString &name, bool thirdParty = false)
{
    // For example, supplier contact "111" gets the id "0000000000000111", the address "Olaya" and
    // the tax number "300111"; a customer gets an empty id.
    const QString id = kind == Kind::Supplier ? contact.rightJustified(16, QLatin1Char('0')) : QString();
    return {id, name, contact, QStringLiteral("Olaya"), QStringLiteral("300") + contact, thirdParty};
}

// Keeps the outcome part of the save result, together with the returned record turned into a
// `Party`.
template <class Record>
Saved saved(const PartyForm::SaveResult<Record> &r)
{
    return {r, partyOf(r.record)};
}

// Both branches yield `Saved`, so the conditional has one type whichever form is called.
Saved add(Kind kind, const PartyForm::Fields &typed)
{
    return kind == Kind::Customer ? saved(PartyForm::addCustomer(typed)) : saved(PartyForm::addSupplier(typed));
}

// `opened` is what the edit form was opened with, and the form uses it to find the stored record;
// `typed` is what replaces it.
Saved edit(Kind kind, const PartyForm::Fields &opened, const PartyForm::Fields &typed)
{
    return kind == Kind::Customer ? saved(PartyForm::editCustomer(opened, typed))
                                  : saved(PartyForm::editSupplier(opened, typed));
}

// `std::nullopt` stands for a key never written, which the refused-save checks compare against.
std::optional<QString> storedText(Kind kind)
{
    return SharedPreferencesHelper::getString(key(kind)).value();
}

void storeText(Kind kind, const QString &text)
{
    // A failed write fails the test, but only this helper returns; the calling case goes on.
    QVERIFY(SharedPreferencesHelper::setString(key(kind), text).ok());
}

// Parses the stored text with the app's own list readers, so the checks see exactly what the form
// wrote.
QList<Party> storedList(Kind kind)
{
    return kind == Kind::Customer ? partiesOf(CustomerListModel::listFromText(storedText(kind)).value())
                                  : partiesOf(SupplierListModel::listFromText(storedText(kind)).value());
}

// Writes a list through the app's own serialisers, as if another screen had saved it.
void store(Kind kind, const QList<Party> &list)
{
    storeText(kind, kind == Kind::Customer ? CustomerListModel::listToText(recordsOf<CustomerListModel>(list))
                                           : SupplierListModel::listToText(recordsOf<SupplierListModel>(list)));
}

// The list in memory and the filtered list the screens show.
QList<Party> shown(Kind kind)
{
    const auto &lists = appData().lists;
    return kind == Kind::Customer ? partiesOf(lists.customers) : partiesOf(lists.suppliers);
}

QList<Party> filtered(Kind kind)
{
    const auto &lists = appData().lists;
    return kind == Kind::Customer ? partiesOf(lists.filteredCustomers) : partiesOf(lists.filteredSuppliers);
}

// Replaces only the whole list in memory, not the filtered one, so memory can be made stale
// against the store.
void setShown(Kind kind, const QList<Party> &list)
{
    auto &lists = appData().lists;
    if (kind == Kind::Customer)
        lists.customers = recordsOf<CustomerListModel>(list);
    else
        lists.suppliers = recordsOf<SupplierListModel>(list);
}

// Builds the map the list hands to the edit form for row `index`; `fieldsOfEditData` turns it back
// into the opened fields.
QVariantMap editData(Kind kind, int index, const Party &p)
{
    return kind == Kind::Customer ? PartyForm::editData(index, recordOf<CustomerListModel>(p))
                                  : PartyForm::editData(index, recordOf<SupplierListModel>(p));
}

QStringList namesOf(const QList<Party> &list)
{
    QStringList out;
    for (const Party &p : list)
        out << p.name;
    return out;
}

// Where each key first appears in the stored text; they must rise. A
// supplier's id comes first; a customer has none.
void verifyKeyOrder(Kind kind, const QString &text)
{
    QStringList keys = {"name", "address", "contact_no", "tax_no", "third_party_invoice"};
    if (kind == Kind::Supplier)
        keys.prepend(QStringLiteral("supplier_id"));
    // Starting at -1 also makes a missing key fail, since `indexOf` gives -1 and -1 is not above
    // -1.
    qsizetype last = -1;
    for (const QString &k : keys) {
        // Matches the quoted key followed by a colon, so a key's name that happens to appear
        // inside a value is not taken for the key.
        const qsizetype at = text.indexOf(QLatin1Char('"') + k + QStringLiteral("\":"));
        QVERIFY2(at > last, qPrintable(k));
        last = at;
    }
    // Neither kind may write a `customer_id` key.
    QVERIFY(!text.contains(QStringLiteral("customer_id")));
}

// One row of each kind for every row the case adds, its name led by the kind.
template <class Add>
void forBoth(Add addRow)
{
    // Customer rows come first; the kind prefix keeps row names unique across the two kinds.
    for (const Kind kind : {Kind::Customer, Kind::Supplier})
        addRow(kind, word(kind) + QStringLiteral(": "));
}

void kindColumn()
{
    QTest::addColumn<Kind>("kind");
}

// For cases with no data but the kind: two rows, named "customer" and "supplier".
void bothKinds()
{
    kindColumn();
    forBoth([](Kind kind, const QString &) { QTest::newRow(qPrintable(word(kind))) << kind; });
}

} // namespace

// QtTest calls `init` before and `cleanup` after each test function, once for each data row.
class TestPartyForm : public QObject {
    Q_OBJECT

    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void init()
    {
        // A freshly opened store per row means nothing a row writes is seen by the next.
        QVERIFY(m_store.open());
        // Clears the lists and the sale state, which adds read and the tests assert on.
        appData().resetToDefaults();
    }

    void cleanup() { SharedPreferencesHelper::discardLoaded(); }

    // The rows show the length rule: one character fails a field and two pass, spaces included ("
    // " passes). The tax number is never checked, and it is left empty in every row.
    void theFieldsAreCheckedOnSave_data()
    {
        kindColumn();
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QStringList>("failing"); // which of contact, name, address fail

        forBoth([](Kind kind, const QString &k) {
            QTest::newRow(qPrintable(k + "all good, empty tax number")) << kind << "05"
                                                                        << "Al"
                                                                        << "Ri" << QStringList{};
            QTest::newRow(qPrintable(k + "two spaces pass")) << kind << "  "
                                                             << "  "
                                                             << "  " << QStringList{};
            QTest::newRow(qPrintable(k + "one-character contact")) << kind << "5"
                                                                   << "Noor"
                                                                   << "Olaya" << QStringList{"contact"};
            QTest::newRow(qPrintable(k + "one-letter name")) << kind << "0551"
                                                             << "A"
                                                             << "Riyadh" << QStringList{"name"};
            QTest::newRow(qPrintable(k + "short contact and address")) << kind << "5"
                                                                       << "Noor"
                                                                       << "R" << QStringList{"contact", "address"};
            QTest::newRow(qPrintable(k + "all empty")) << kind << ""
                                                       << ""
                                                       << "" << QStringList{"contact", "name", "address"};
        });
    }

    void theFieldsAreCheckedOnSave()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, contact);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QStringList, failing);

        QStringList messages;
        // One expected message per field, in contact, name, address order, empty where the field
        // passes; for a supplier failing contact and address: {"Please enter supplier contact",
        // "", "Please enter supplier address"}.
        for (const char *field : {"contact", "name", "address"})
            messages << (failing.contains(QLatin1String(field))
                             ? QStringLiteral("Please enter %1 %2").arg(word(kind), QLatin1String(field))
                             : QString());
        const PartyForm::FieldMessages m = PartyForm::validate(kind, fields(contact, name, address));
        QCOMPARE(QStringList({m.contact.english(), m.name.english(), m.address.english()}), messages);
        QCOMPARE(m.ok(), failing.isEmpty());

        // When every field passes, a real add must succeed, so `validate` and the save agree.
        if (failing.isEmpty()) {
            QCOMPARE(add(kind, fields(contact, name, address)).result.outcome, Outcome::Done);
            return;
        }
        // Neither form stores anything while a field fails, and each shows the messages.
        for (const bool editing : {false, true}) {
            // The store is empty, yet the edit reports `Invalid` rather than `NotFound`: fields
            // are checked before any record is looked for.
            const PartyForm::Result r =
                editing ? edit(kind, fields(contact, name, address), fields(contact, name, address)).result
                        : add(kind, fields(contact, name, address)).result;
            QCOMPARE(r.outcome, Outcome::Invalid);
            QCOMPARE(
                QStringList({r.messages.contact.english(), r.messages.name.english(), r.messages.address.english()}),
                messages);
            QVERIFY(!r.closesForm());
            QVERIFY(r.message().isEmpty());
            // `nullopt` shows the key was never even created.
            QCOMPARE(storedText(kind), std::nullopt);
        }
    }

    void theTextsHaveArabicForms_data()
    {
        kindColumn();
        // Row order matters: the three field messages, then the added toast.
        QTest::addColumn<QStringList>("arabic"); // contact, name, address, added
        QTest::newRow("customer") << Kind::Customer
                                  << QStringList{"الرجاء إدخال الاتصال بالعميل", "الرجاء إدخال اسم العميل",
                                                 "الرجاء إدخال عنوان العميل", "تمت إضافة عميل جديد"};
        QTest::newRow("supplier") << Kind::Supplier
                                  << QStringList{"الرجاء إدخال جهة الاتصال المورد", "الرجاء إدخال اسم المورد",
                                                 "الرجاء إدخال عنوان المورد", "تمت إضافة مورد جديد"};
    }

    void theTextsHaveArabicForms()
    {
        QFETCH(Kind, kind);
        QFETCH(QStringList, arabic);
        // All-empty fields make every field fail, so all three messages can be read.
        const PartyForm::FieldMessages m = PartyForm::validate(kind, fields(QString(), QString(), QString()));
        QCOMPARE(QStringList({m.contact.arabic(), m.name.arabic(), m.address.arabic(),
                              PartyForm::newPartyAdded(kind).arabic()}),
                 arabic);
        // The duplicate-number text is the same for both kinds.
        QCOMPARE(PartyForm::mobileNumberExists(kind).arabic(), QStringLiteral("الرقم موجود بالفعل"));
    }

    void aNewPartyIsStoredAsTypedWithItsKeysInOrder_data()
    {
        kindColumn();
        // Three ways of starting with nothing stored, all of which must be read as an empty list.
        QTest::addColumn<QString>("storedBefore"); // "-" for an absent key
        forBoth([](Kind kind, const QString &k) {
            QTest::newRow(qPrintable(k + "nothing stored")) << kind << "-";
            QTest::newRow(qPrintable(k + "an empty text stored")) << kind << "";
            QTest::newRow(qPrintable(k + "an empty list stored")) << kind << "[]";
        });
    }

    void aNewPartyIsStoredAsTypedWithItsKeysInOrder()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, storedBefore);
        if (storedBefore != QStringLiteral("-"))
            storeText(kind, storedBefore);
        // The sales screen has a third-party customer picked: a supplier never takes the flag.
        if (kind == Kind::Supplier)
            appData().sale.thirdPartyInvoice = true;

        // The padded name and the letters in the contact are stored as typed: nothing is trimmed,
        // and a contact need not be digits.
        const Saved r = add(kind, fields(QStringLiteral("0551 ABC"), QStringLiteral(" Noor  "),
                                         QStringLiteral("Jeddah"), QStringLiteral("3001"), true));
        QCOMPARE(r.result.outcome, Outcome::Done);
        QVERIFY(r.result.closesForm());
        QVERIFY(r.result.isSuccessToast());
        QCOMPARE(r.result.message().english(), QStringLiteral("NEW %1 ADDED").arg(word(kind).toUpper()));

        const QList<Party> list = storedList(kind);
        QCOMPARE(list.size(), 1);
        const Party &p = list.at(0);
        if (kind == Kind::Supplier)
            QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(p.id).hasMatch());
        QCOMPARE(p.name, QStringLiteral(" Noor  "));
        QCOMPARE(p.contact, QStringLiteral("0551 ABC"));
        QCOMPARE(p.address, QStringLiteral("Jeddah"));
        QCOMPARE(p.taxNo, QStringLiteral("3001"));
        // The box was ticked for both kinds, and for a supplier the sale flag was set too, yet
        // only a customer stores the flag as true.
        QCOMPARE(p.thirdParty, kind == Kind::Customer);
        QVERIFY(r.record == p);
        verifyKeyOrder(kind, *storedText(kind));
        // After an add, the list in memory and the filtered list both equal the stored list.
        QVERIFY(shown(kind) == list);
        QVERIFY(filtered(kind) == list);
        if (kind == Kind::Customer) {
            // Adding chooses nobody for the sale.
            QVERIFY(appData().sale.selectedCustomerContact.isEmpty());
            QCOMPARE(appData().sale.thirdPartyInvoice, false);
        }
    }

    void theStoreKeepsTheOrderOfAddingAndMemoryIsSortedByName_data() { bothKinds(); }

    void theStoreKeepsTheOrderOfAddingAndMemoryIsSortedByName()
    {
        QFETCH(Kind, kind);
        for (const char *name : {"adam", "Zed", "Al", "Ali", "Zed"})
            QVERIFY(
                add(kind, fields(QString::number(shown(kind).size()) + "-tel", QString::fromLatin1(name))).result.ok());
        // Names may repeat; the contact is the identity.
        QCOMPARE(namesOf(storedList(kind)), QStringList({"adam", "Zed", "Al", "Ali", "Zed"}));
        // Names are compared by code unit: capitals come before small letters, so "adam" is last,
        // and "Al" precedes "Ali" as its prefix.
        QCOMPARE(namesOf(shown(kind)), QStringList({"Al", "Ali", "Zed", "Zed", "adam"}));
        QCOMPARE(namesOf(filtered(kind)), namesOf(shown(kind)));
    }

    void anAddAppendsToTheStoredListNotToMemory_data() { bothKinds(); }

    void anAddAppendsToTheStoredListNotToMemory()
    {
        QFETCH(Kind, kind);
        const Party stored = party(kind, QStringLiteral("111"), QStringLiteral("Stored"), true);
        store(kind, {stored});
        // Memory holds only "Stale", which is not in the store.
        setShown(kind, {party(kind, QStringLiteral("999"), QStringLiteral("Stale"))});

        QVERIFY(add(kind, fields(QStringLiteral("222"), QStringLiteral("New"))).result.ok());
        // The add appends to the stored list and reloads memory from it, so "Stale" is gone and
        // memory is sorted.
        QCOMPARE(namesOf(storedList(kind)), QStringList({"Stored", "New"}));
        // The existing record comes back whole, id and flag included.
        QVERIFY(storedList(kind).at(0) == stored);
        QCOMPARE(namesOf(shown(kind)), QStringList({"New", "Stored"}));
    }

    void aContactIsNeverStoredTwiceWhateverItsCase_data()
    {
        kindColumn();
        QTest::addColumn<QString>("contact");
        QTest::addColumn<bool>("knownInMemory");
        forBoth([](Kind kind, const QString &k) {
            QTest::newRow(qPrintable(k + "same letters, in memory")) << kind << "abc-77" << true;
            QTest::newRow(qPrintable(k + "other case, in memory")) << kind << "ABC-77" << true;
            // Another screen stored it since the list in memory was read.
            QTest::newRow(qPrintable(k + "other case, only stored")) << kind << "Abc-77" << false;
        });
    }

    void aContactIsNeverStoredTwiceWhateverItsCase()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, contact);
        QFETCH(bool, knownInMemory);
        // The stored contact has small letters; the rows retype it in other cases.
        QVERIFY(add(kind, fields(QStringLiteral("abc-77"), QStringLiteral("First"))).result.ok());
        if (!knownInMemory)
            setShown(kind, {});
        // Compares the raw file, so a refused add must not write at all, not even the same text.
        const QByteArray before = fileBytes();

        const PartyForm::Result r = add(kind, fields(contact, QStringLiteral("Second"))).result;
        QCOMPARE(r.outcome, Outcome::DuplicateContact);
        QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
        QVERIFY(!r.isSuccessToast());
        QVERIFY(!r.closesForm());
        QCOMPARE(fileBytes(), before);
        QCOMPARE(storedList(kind).size(), 1);
    }

    // The same name with another contact is another party.
    void twoPartiesMayShareAName_data() { bothKinds(); }

    void twoPartiesMayShareAName()
    {
        QFETCH(Kind, kind);
        QVERIFY(add(kind, fields(QStringLiteral("0501"), QStringLiteral("Ali"))).result.ok());
        QVERIFY(add(kind, fields(QStringLiteral("0502"), QStringLiteral("Ali"))).result.ok());
        QCOMPARE(storedList(kind).size(), 2);
    }

    void anUnreadableStoredListIsNeverOverwritten_data()
    {
        kindColumn();
        QTest::addColumn<QString>("text");
        forBoth([](Kind kind, const QString &k) {
            // Each row is unreadable in its own way: a wrong value type, truncated JSON, and a
            // text where a flag belongs.
            QTest::newRow(qPrintable(k + "a number where a text belongs")) << kind << "[{\"name\":5}]";
            QTest::newRow(qPrintable(k + "not JSON")) << kind << "[{\"name\":";
            QTest::newRow(qPrintable(k + "a flag that is a text"))
                << kind << "[{\"name\":\"A\",\"third_party_invoice\":\"yes\"}]";
        });
    }

    void anUnreadableStoredListIsNeverOverwritten()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        storeText(kind, text);
        const QByteArray before = fileBytes();
        // The edits open a record that memory does show, so the refusal comes from the stored
        // text.
        const QList<Party> shownBefore{party(kind, QStringLiteral("05"), QStringLiteral("Ab"))};
        setShown(kind, shownBefore);

        const PartyForm::Result added = add(kind, fields(QStringLiteral("06"), QStringLiteral("Cd"))).result;
        const PartyForm::Result renamed = edit(kind, fields(QStringLiteral("05"), QStringLiteral("Ab")),
                                               fields(QStringLiteral("05"), QStringLiteral("Ef")))
                                              .result;
        const PartyForm::Result moved = edit(kind, fields(QStringLiteral("05"), QStringLiteral("Ab")),
                                             fields(QStringLiteral("06"), QStringLiteral("Ab")))
                                            .result;
        // An add, a rename and a contact change are all refused as `Unreadable`.
        for (const PartyForm::Result &r : {added, renamed, moved}) {
            QCOMPARE(r.outcome, Outcome::Unreadable);
            QVERIFY(!r.closesForm());
            // A red toast says why.
            QVERIFY(!r.message().isEmpty());
            QVERIFY(!r.isSuccessToast());
        }
        QCOMPARE(fileBytes(), before);
        // The list in memory is not reloaded either.
        QVERIFY(shown(kind) == shownBefore);
    }

    void anEditFindsItsRecordByOldContactAndNameAndChangesOnlyIt_data() { bothKinds(); }

    void anEditFindsItsRecordByOldContactAndNameAndChangesOnlyIt()
    {
        QFETCH(Kind, kind);
        // Two records share the contact's letters in another case and one the
        // name: only the exact contact with the name (case aside) is the one.
        const Party sameName = party(kind, QStringLiteral("0999"), QStringLiteral("Noor Trading"));
        const Party edited = party(kind, QStringLiteral("05ab"), QStringLiteral("NOOR TRADING"), true);
        const Party otherName = party(kind, QStringLiteral("0777"), QStringLiteral("Gulf"), true);
        // The stored order differs from the order in memory, and the edited record is last in the
        // store.
        store(kind, {sameName, otherName, edited});
        setShown(kind, {otherName, sameName, edited});

        // The list shows the name in another case than stored.
        Party inList = edited;
        // Only the name's case differs from what is stored, and "Noor Trading" under contact
        // "0999" matches the name but not the contact.
        inList.name = QStringLiteral("Noor trading");
        const PartyForm::Fields opened = PartyForm::fieldsOfEditData(editData(kind, 2, inList));
        QCOMPARE(opened.contact, QStringLiteral("05ab"));
        PartyForm::Fields typed = opened;
        typed.name = QStringLiteral("Noor Renamed");
        typed.address = QStringLiteral("New street");
        typed.taxNo = QString();
        typed.thirdPartyInvoice = false;

        const PartyForm::Result r = edit(kind, opened, typed).result;
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.closesForm());
        QVERIFY(r.message().isEmpty());

        // The stored order is kept: the edited record stays third and the other two are untouched.
        const QList<Party> list = storedList(kind);
        QCOMPARE(list.size(), 3);
        QVERIFY(list.at(0) == sameName);
        QVERIFY(list.at(1) == otherName);
        QCOMPARE(list.at(2).name, QStringLiteral("Noor Renamed"));
        QCOMPARE(list.at(2).contact, QStringLiteral("05ab"));
        QCOMPARE(list.at(2).address, QStringLiteral("New street"));
        QCOMPARE(list.at(2).taxNo, QString());
        // A customer takes the box as typed; a supplier keeps its id and its flag.
        QCOMPARE(list.at(2).id, edited.id);
        QCOMPARE(list.at(2).thirdParty, kind == Kind::Supplier);
        verifyKeyOrder(kind, *storedText(kind));
        // Memory is re-sorted after the edit: "Noor Renamed" comes before "Noor Trading" because
        // 'R' is below 'T'.
        QCOMPARE(namesOf(shown(kind)), QStringList({"Gulf", "Noor Renamed", "Noor Trading"}));
        QVERIFY(filtered(kind) == shown(kind));
    }

    void anEditOnlyTickingTheBoxStoresTheFlagOfACustomer_data() { bothKinds(); }

    void anEditOnlyTickingTheBoxStoresTheFlagOfACustomer()
    {
        QFETCH(Kind, kind);
        const Party stored = party(kind, QStringLiteral("0501"), QStringLiteral("Ali"));
        store(kind, {stored});
        // Opened from a stored record whose box is unticked.
        const PartyForm::Fields opened = PartyForm::fieldsOfEditData(editData(kind, 0, stored));
        PartyForm::Fields typed = opened;
        typed.thirdPartyInvoice = true;
        QVERIFY(edit(kind, opened, typed).result.ok());
        // Ticking the box alone is a change that is saved for a customer; a supplier's flag stays
        // false.
        QCOMPARE(storedList(kind).at(0).thirdParty, kind == Kind::Customer);
    }

    void anEditClashingWithAnotherContactIsRefusedWhole_data()
    {
        kindColumn();
        QTest::addColumn<QString>("contact");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("storedContact");

        forBoth([](Kind kind, const QString &k) {
            // Stored contacts are "abc", "0999" and "xy9"; "XY9" clashes with "xy9" case aside.
            // Typing "ABC" for its own contact stores the new case.
            QTest::newRow(qPrintable(k + "another's contact")) << kind << "0999" << Outcome::DuplicateContact << "abc";
            QTest::newRow(qPrintable(k + "another's contact in other case"))
                << kind << "XY9" << Outcome::DuplicateContact << "abc";
            // The party's own contact does not count against itself.
            QTest::newRow(qPrintable(k + "own contact kept")) << kind << "abc" << Outcome::Done << "abc";
            QTest::newRow(qPrintable(k + "own contact in other case")) << kind << "ABC" << Outcome::Done << "ABC";
            QTest::newRow(qPrintable(k + "a free contact")) << kind << "0777" << Outcome::Done << "0777";
        });
    }

    void anEditClashingWithAnotherContactIsRefusedWhole()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, contact);
        QFETCH(Outcome, outcome);
        QFETCH(QString, storedContact);

        // The store keeps the order of adding, so the edited party is read back at index 0.
        QVERIFY(add(kind, fields(QStringLiteral("abc"), QStringLiteral("Edited"))).result.ok());
        QVERIFY(add(kind, fields(QStringLiteral("0999"), QStringLiteral("Other"))).result.ok());
        QVERIFY(add(kind, fields(QStringLiteral("xy9"), QStringLiteral("Third"))).result.ok());
        const QByteArray before = fileBytes();
        const QList<Party> shownBefore = shown(kind);

        const PartyForm::Result r = edit(kind, fields(QStringLiteral("abc"), QStringLiteral("Edited")),
                                         fields(contact, QStringLiteral("Renamed"), QStringLiteral("Elsewhere")))
                                        .result;
        QCOMPARE(r.outcome, outcome);
        const Party stored = storedList(kind).at(0);
        QCOMPARE(stored.contact, storedContact);
        if (outcome == Outcome::DuplicateContact) {
            // Nothing of the edit is kept, and the form stays open.
            QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
            QVERIFY(!r.isSuccessToast());
            QVERIFY(!r.closesForm());
            // A refused edit leaves the file byte for byte as it was, and memory as it was.
            QCOMPARE(fileBytes(), before);
            QCOMPARE(stored.name, QStringLiteral("Edited"));
            QCOMPARE(stored.address, QStringLiteral("Riyadh"));
            QVERIFY(shown(kind) == shownBefore);
        } else {
            QCOMPARE(stored.name, QStringLiteral("Renamed"));
            QCOMPARE(stored.address, QStringLiteral("Elsewhere"));
        }
    }

    void anEditWithNothingToChangeStoresNothingAndCloses_data()
    {
        kindColumn();
        QTest::addColumn<QString>("text"); // "-" for an absent key; a supplier's records get an id
        QTest::addColumn<QStringList>("shownAfter");
        forBoth([](Kind kind, const QString &k) {
            // Supplier records get an id so that the stored text still reads as a supplier list.
            const QString id = kind == Kind::Supplier ? QStringLiteral("\"supplier_id\":\"1\",") : QString();
            QTest::newRow(qPrintable(k + "absent")) << kind << "-" << QStringList{"Shown"};
            QTest::newRow(qPrintable(k + "empty text")) << kind << "" << QStringList{"Shown"};
            // With an absent key or empty text, memory keeps "Shown"; a stored list, even an empty
            // one, replaces memory.
            QTest::newRow(qPrintable(k + "an empty list")) << kind << "[]" << QStringList{};
            // Only the name in another case matches: the contact must match exactly.
            QTest::newRow(qPrintable(k + "the contact differs in case"))
                << kind << "[{" + id + "\"name\":\"GULF\",\"contact_no\":\"AB1\"}]" << QStringList{"GULF"};
            QTest::newRow(qPrintable(k + "the record is gone"))
                << kind << "[{" + id + "\"name\":\"X\",\"contact_no\":\"9\"}]" << QStringList{"X"};
        });
    }

    void anEditWithNothingToChangeStoresNothingAndCloses()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        QFETCH(QStringList, shownAfter);
        if (text != QStringLiteral("-"))
            storeText(kind, text);
        // Memory shows a record with contact "ab1", but the edit must find the record in the
        // store, with contact "ab1" and name "Gulf".
        setShown(kind, {party(kind, QStringLiteral("ab1"), QStringLiteral("Shown"))});
        const QByteArray before = fileBytes();

        const PartyForm::Result r = edit(kind, fields(QStringLiteral("ab1"), QStringLiteral("Gulf")),
                                         fields(QStringLiteral("ab1"), QStringLiteral("Gulf 2")))
                                        .result;
        // No record matches, so nothing is written; the rows' `shownAfter` shows memory then holds
        // what is stored.
        QCOMPARE(r.outcome, Outcome::NotFound);
        // The edit form closes all the same, without a toast.
        QVERIFY(r.closesForm());
        QVERIFY(r.message().isEmpty());
        QCOMPARE(fileBytes(), before);
        // The list shows what is stored.
        QCOMPARE(namesOf(shown(kind)), shownAfter);
    }
};

// Builds `main` on a `QCoreApplication`; the moc include is needed because the `Q_OBJECT` class is
// declared in this .cpp.
QTEST_GUILESS_MAIN(TestPartyForm)
#include "tst_party_form.moc"
