/*
 * Exercises adding and editing suppliers through PartyForm against a temporary preferences store.
 * Each check reads back both the JSON text kept under the "suppliers" key and the in-memory lists
 * in appData(). Every test starts from a freshly opened TempStore and default app data, and
 * cleanup drops whatever the preferences helper has loaded. The helpers parse the stored text into
 * SupplierListModel values, so assertions check what was actually persisted and not just what the
 * form returned. Snapshots of the fixture's file bytes, taken before a refused save, show that a
 * failed add or edit leaves the store untouched.
 */
#include "core/global/global_values.h"
#include "core/models/party_models.h"
#include "core/parties/party_form.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include "support/store_fixture.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Registering Outcome as a metatype lets it serve as a QTest data column and be read back with
// QFETCH in the duplicate-contact edit test.
Q_DECLARE_METATYPE(PartyForm::Outcome)

namespace {

using PartyForm::Outcome;

// Builds Fields in the order contact, name, address, tax number. The address defaults to a value
// long enough to pass validation, so tests about contact or name never trip the address rule. The
// tax number defaults to a null string, which the first validation row shows is accepted.
PartyForm::Fields fields(const QString &contact, const QString &name, const QString &address = QStringLiteral("Riyadh"),
                         const QString &taxNo = QString())
{
    return {contact, name, address, taxNo};
}

using StoreFixture::fileBytes;

// Reads the raw text under "suppliers" and unwraps the helper's result, leaving an optional that
// tests compare with nullopt to show nothing was ever written.
std::optional<QString> storedText()
{
    return SharedPreferencesHelper::getString(QStringLiteral("suppliers")).value();
}

// Only called after successful saves, so the stored text is expected to parse; the list keeps the
// order in which the store holds it.
QList<SupplierListModel> storedList()
{
    return SupplierListModel::listFromText(storedText()).value();
}

// Collects names in list order, so comparing QStringLists checks both which suppliers exist and
// how they are ordered.
QStringList namesOf(const QList<SupplierListModel> &list)
{
    QStringList out;
    for (const SupplierListModel &s : list)
        out << s.name;
    return out;
}

} // namespace

class TestSupplierForm : public QObject {
    Q_OBJECT

private:
    // A temporary store that is reopened before every test function so each one starts with no
    // stored suppliers.
    StoreFixture::TempStore m_store;

private Q_SLOTS:
    void init()
    {
        // The store is opened before the app data is reset, so nothing from the previous test's
        // lists or sale flags is seen by the next one.
        QVERIFY(m_store.open());
        appData().resetToDefaults();
    }

    // Dropping the loaded preferences makes the next test read its freshly opened store instead of
    // reusing values cached from this one.
    void cleanup() { SharedPreferencesHelper::discardLoaded(); }

    // An empty expected message means the field passes. Together the rows show the threshold: one
    // character is refused and two are accepted, with no trimming of whitespace.
    void theFieldsAreCheckedOnSave_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("contactMessage");
        QTest::addColumn<QString>("nameMessage");
        QTest::addColumn<QString>("addressMessage");

        QTest::newRow("all good, empty tax number") << "05"
                                                    << "Al"
                                                    << "Ri"
                                                    << ""
                                                    << ""
                                                    << "";
        // Validation counts spaces as characters, so two spaces meet the length that the
        // one-character rows miss.
        QTest::newRow("two spaces pass") << "  "
                                         << "  "
                                         << "  "
                                         << ""
                                         << ""
                                         << "";
        QTest::newRow("one-letter name") << "0551"
                                         << "A"
                                         << "Riyadh"
                                         << ""
                                         << "Please enter supplier name"
                                         << "";
        // With every field empty, all three messages appear at once, so validation reports every
        // failing field rather than stopping at the first.
        QTest::newRow("all empty") << ""
                                   << ""
                                   << ""
                                   << "Please enter supplier contact"
                                   << "Please enter supplier name"
                                   << "Please enter supplier address";
        // "5" and "R" are one character each and fail, while "Noor" passes; each field is judged
        // independently.
        QTest::newRow("short contact and address") << "5"
                                                   << "Noor"
                                                   << "R"
                                                   << "Please enter supplier contact"
                                                   << ""
                                                   << "Please enter supplier address";
    }

    void theFieldsAreCheckedOnSave()
    {
        QFETCH(QString, contact);
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, contactMessage);
        QFETCH(QString, nameMessage);
        QFETCH(QString, addressMessage);

        const PartyForm::FieldMessages m =
            PartyForm::validate(PartyForm::Kind::Supplier, fields(contact, name, address));
        QCOMPARE(m.contact.english(), contactMessage);
        QCOMPARE(m.name.english(), nameMessage);
        QCOMPARE(m.address.english(), addressMessage);
        // The form counts as valid only when all three messages are empty, and m.ok() must agree
        // with that.
        const bool valid = contactMessage.isEmpty() && nameMessage.isEmpty() && addressMessage.isEmpty();
        QCOMPARE(m.ok(), valid);

        // An invalid form stores nothing and shows its messages.
        const PartyForm::SaveResult<SupplierListModel> r = PartyForm::addSupplier(fields(contact, name, address));
        // The same fields go through addSupplier: valid rows are saved with Done, while invalid
        // rows return Invalid together with the validation messages.
        QCOMPARE(r.outcome, valid ? Outcome::Done : Outcome::Invalid);
        if (!valid) {
            QCOMPARE(r.messages.name.english(), nameMessage);
            QVERIFY(!r.closesForm());
            // Only invalid rows can assert an absent key, because the valid rows have just written
            // a record.
            QCOMPARE(storedText(), std::nullopt);
        }
    }

    void theMessagesHaveArabicForms()
    {
        // Empty fields raise all three messages, so each of their Arabic forms can be compared in
        // one call.
        const PartyForm::FieldMessages m =
            PartyForm::validate(PartyForm::Kind::Supplier, fields(QString(), QString(), QString()));
        QCOMPARE(m.contact.arabic(), QStringLiteral("الرجاء إدخال جهة الاتصال المورد"));
        QCOMPARE(m.name.arabic(), QStringLiteral("الرجاء إدخال اسم المورد"));
        QCOMPARE(m.address.arabic(), QStringLiteral("الرجاء إدخال عنوان المورد"));
        QCOMPARE(PartyForm::newPartyAdded(PartyForm::Kind::Supplier).arabic(), QStringLiteral("تمت إضافة مورد جديد"));
        QCOMPARE(PartyForm::mobileNumberExists(PartyForm::Kind::Supplier).arabic(),
                 QStringLiteral("الرقم موجود بالفعل"));
    }

    // A missing key and a stored empty JSON array must both behave as an empty supplier list when
    // the first supplier is added.
    void aNewSupplierIsStoredWithItsIdAndKeysInOrder_data()
    {
        QTest::addColumn<bool>("emptyArrayStored");
        QTest::newRow("nothing stored") << false;
        QTest::newRow("an empty list stored") << true;
    }

    void aNewSupplierIsStoredWithItsIdAndKeysInOrder()
    {
        QFETCH(bool, emptyArrayStored);
        if (emptyArrayStored)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), QStringLiteral("[]")).ok());
        // The sales screen has a third-party customer picked: a supplier never takes the flag.
        appData().sale.thirdPartyInvoice = true;

        // The contact contains letters and the name has surrounding spaces; both are stored
        // exactly as typed, without trimming.
        const PartyForm::SaveResult<SupplierListModel> r = PartyForm::addSupplier(fields(
            QStringLiteral("0551 ABC"), QStringLiteral(" Gulf  "), QStringLiteral("Jeddah"), QStringLiteral("3001")));
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.closesForm());
        QVERIFY(r.isSuccessToast());
        QCOMPARE(r.message().english(), QStringLiteral("NEW SUPPLIER ADDED"));

        const QList<SupplierListModel> list = storedList();
        QCOMPARE(list.size(), 1);
        const SupplierListModel &s = list.at(0);
        // The new id is generated on add as exactly 16 lowercase hex characters.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{16}$")).match(s.supplierId).hasMatch());
        QCOMPARE(s.name, QStringLiteral(" Gulf  "));
        QCOMPARE(s.contactNo, QStringLiteral("0551 ABC"));
        QCOMPARE(s.address, QStringLiteral("Jeddah"));
        QCOMPARE(s.taxNo, QStringLiteral("3001"));
        // The sale screen's third-party flag was set to true above, yet a new supplier is always
        // stored with the flag false.
        QCOMPARE(s.thirdPartyInvoice, false);
        QVERIFY(r.record == s);

        // Each quoted key must be found after the previous one in the stored text, which pins the
        // order in which the record is written. Starting last at -1 means a missing key (indexOf
        // returns -1) fails the check.
        const QString text = *storedText();
        const QStringList keys = {"supplier_id", "name", "address", "contact_no", "tax_no", "third_party_invoice"};
        qsizetype last = -1;
        for (const QString &key : keys) {
            const qsizetype at = text.indexOf(QLatin1Char('"') + key + QLatin1Char('"'));
            QVERIFY2(at > last, qPrintable(key));
            last = at;
        }
        // After the save, the full and the filtered in-memory lists both hold the same single
        // record that was stored.
        QVERIFY(appData().lists.suppliers == list);
        QVERIFY(appData().lists.filteredSuppliers == list);
    }

    // Contacts are compared without regard to letter case: "abc-77" blocks both "ABC-77" and
    // "Abc-77".
    void aContactThatDiffersOnlyInCaseIsRefused()
    {
        QVERIFY(PartyForm::addSupplier(fields(QStringLiteral("abc-77"), QStringLiteral("First"))).ok());
        // This snapshot is taken after the first add, so later comparisons show that the refused
        // adds wrote nothing.
        const QByteArray before = fileBytes();

        // Known in memory and in the store.
        PartyForm::SaveResult<SupplierListModel> r =
            PartyForm::addSupplier(fields(QStringLiteral("ABC-77"), QStringLiteral("Second")));
        QCOMPARE(r.outcome, Outcome::DuplicateContact);
        QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
        QVERIFY(!r.isSuccessToast());
        QVERIFY(!r.closesForm());
        QCOMPARE(fileBytes(), before);

        // Known only in the store (another screen added it since the list was read).
        appData().lists.suppliers.clear();
        // With the memory list cleared, the duplicate can only be found by reading the store, so
        // the check cannot rely on memory alone.
        r = PartyForm::addSupplier(fields(QStringLiteral("Abc-77"), QStringLiteral("Third")));
        QCOMPARE(r.outcome, Outcome::DuplicateContact);
        QCOMPARE(fileBytes(), before);
        QCOMPARE(storedList().size(), 1);
    }

    // The store keeps suppliers in the order they were added, but memory is sorted by name with
    // uppercase letters before lowercase. That is why "Zed" comes before "apple", and "Al"
    // precedes "Ali" as its shorter prefix.
    void theStoreKeepsTheOrderOfAddingAndMemoryIsSortedByName()
    {
        // A "-tel" suffix gives every supplier a distinct contact, so none of the adds is refused
        // as a duplicate.
        for (const char *name : {"apple", "Zed", "Al", "Ali"})
            QVERIFY(PartyForm::addSupplier(
                        fields(QString::fromLatin1(name) + QStringLiteral("-tel"), QString::fromLatin1(name)))
                        .ok());
        QCOMPARE(namesOf(storedList()), QStringList({"apple", "Zed", "Al", "Ali"}));
        QCOMPARE(namesOf(appData().lists.suppliers), QStringList({"Al", "Ali", "Zed", "apple"}));
        QCOMPARE(namesOf(appData().lists.filteredSuppliers), namesOf(appData().lists.suppliers));
    }

    // The stored list and the memory list start out different on purpose, to show which one an add
    // builds on.
    void anAddAppendsToTheStoredListNotToMemory()
    {
        SupplierListModel stored;
        stored.supplierId = QStringLiteral("00000000000000aa");
        stored.name = QStringLiteral("Stored");
        stored.contactNo = QStringLiteral("111");
        stored.thirdPartyInvoice = true;
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), SupplierListModel::listToText({stored}))
                    .ok());
        SupplierListModel onlyInMemory = stored;
        onlyInMemory.name = QStringLiteral("Stale");
        onlyInMemory.contactNo = QStringLiteral("999");
        appData().lists.suppliers = {onlyInMemory};

        // The add reads the stored list and appends to it; the stale in-memory entry with contact
        // 999 plays no part.
        QVERIFY(PartyForm::addSupplier(fields(QStringLiteral("222"), QStringLiteral("New"))).ok());
        QCOMPARE(namesOf(storedList()), QStringList({"Stored", "New"}));
        // The existing stored record keeps its id, name, contact and third-party flag through the
        // append.
        QVERIFY(storedList().at(0) == stored);
        // Memory is rebuilt from the stored list and re-sorted, so the "Stale" name disappears.
        QCOMPARE(namesOf(appData().lists.suppliers), QStringList({"New", "Stored"}));
    }

    void anUnreadableStoredListIsNeverOverwritten()
    {
        // A number where the name text belongs makes the stored list impossible to parse.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), QStringLiteral("[{\"name\":5}]")).ok());
        const QByteArray before = fileBytes();
        const PartyForm::SaveResult<SupplierListModel> added =
            PartyForm::addSupplier(fields(QStringLiteral("05"), QStringLiteral("Ab")));
        // An add over an unreadable list is refused with a message and keeps the form open,
        // instead of replacing the list with a new one.
        QCOMPARE(added.outcome, Outcome::Unreadable);
        QVERIFY(!added.closesForm());
        QVERIFY(!added.message().isEmpty());
        const PartyForm::SaveResult<SupplierListModel> edited = PartyForm::editSupplier(
            fields(QStringLiteral("05"), QStringLiteral("Ab")), fields(QStringLiteral("06"), QStringLiteral("Ab")));
        // An edit is refused the same way, and the file bytes prove neither call wrote anything.
        QCOMPARE(edited.outcome, Outcome::Unreadable);
        QCOMPARE(fileBytes(), before);
    }

    void anEditChangesTheFoundRecordAndKeepsItsIdAndFlag()
    {
        SupplierListModel a;
        a.supplierId = QStringLiteral("00000000000000aa");
        a.name = QStringLiteral("GULF Traders");
        a.contactNo = QStringLiteral("0551");
        a.address = QStringLiteral("Old street");
        a.taxNo = QStringLiteral("3001");
        a.thirdPartyInvoice = true;
        SupplierListModel b = a;
        b.supplierId = QStringLiteral("00000000000000bb");
        b.name = QStringLiteral("Noor");
        b.contactNo = QStringLiteral("0999");
        // The store holds b before a, while memory holds a before b, so the test can tell which
        // list an edit changes.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), SupplierListModel::listToText({b, a}))
                    .ok());
        appData().lists.suppliers = {a, b};

        // The form was opened with the name in another case than stored.
        const PartyForm::Fields opened = PartyForm::fieldsOfEditData(PartyForm::editData(0, [&] {
            SupplierListModel s = a;
            s.name = QStringLiteral("Gulf traders");
            return s;
        }()));
        QCOMPARE(opened.contact, QStringLiteral("0551"));
        PartyForm::Fields typed = opened;
        typed.name = QStringLiteral("Gulf Trading");
        typed.address = QStringLiteral("New street");
        // Clearing the tax number must store an empty value, not keep the old one.
        typed.taxNo = QString();

        const PartyForm::SaveResult<SupplierListModel> r = PartyForm::editSupplier(opened, typed);
        // The record is found despite the case difference in the name, and a successful edit
        // closes the form without a message.
        QCOMPARE(r.outcome, Outcome::Done);
        QVERIFY(r.closesForm());
        QVERIFY(r.message().isEmpty());

        const QList<SupplierListModel> list = storedList();
        // The edited record stays in its stored position (second) and keeps its id, its
        // third-party flag and its contact.
        QCOMPARE(namesOf(list), QStringList({"Noor", "Gulf Trading"}));
        QCOMPARE(list.at(1).supplierId, a.supplierId);
        QCOMPARE(list.at(1).thirdPartyInvoice, true);
        QCOMPARE(list.at(1).address, QStringLiteral("New street"));
        QCOMPARE(list.at(1).taxNo, QString());
        QCOMPARE(list.at(1).contactNo, QStringLiteral("0551"));
        QVERIFY(list.at(0) == b);
        // Memory is re-sorted by the new name, so "Gulf Trading" now comes before "Noor".
        QCOMPARE(namesOf(appData().lists.suppliers), QStringList({"Gulf Trading", "Noor"}));
    }

    // storedContact is the contact expected on the edited record afterwards; for refused rows it
    // is the unchanged original.
    void anEditToAnotherSuppliersContactIsRefusedWhole_data()
    {
        QTest::addColumn<QString>("contact");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("storedContact");

        // "0999" belongs to the supplier "Other", so the edit is refused.
        QTest::newRow("another's contact") << "0999" << Outcome::DuplicateContact << "abc";
        // "XY9" matches the stored "xy9" once case is ignored, so it is refused too.
        QTest::newRow("another's contact in other case") << "XY9" << Outcome::DuplicateContact << "abc";
        // The supplier's own contact does not count against itself.
        QTest::newRow("own contact in other case") << "ABC" << Outcome::Done << "ABC";
        // A contact nobody holds is saved as given.
        QTest::newRow("a free contact") << "0777" << Outcome::Done << "0777";
    }

    void anEditToAnotherSuppliersContactIsRefusedWhole()
    {
        QFETCH(QString, contact);
        QFETCH(Outcome, outcome);
        QFETCH(QString, storedContact);

        // The three suppliers are stored in adding order, so storedList().at(0) is always the one
        // being edited.
        QVERIFY(PartyForm::addSupplier(fields(QStringLiteral("abc"), QStringLiteral("Edited"))).ok());
        QVERIFY(PartyForm::addSupplier(fields(QStringLiteral("0999"), QStringLiteral("Other"))).ok());
        QVERIFY(PartyForm::addSupplier(fields(QStringLiteral("xy9"), QStringLiteral("Third"))).ok());
        const QByteArray before = fileBytes();

        const PartyForm::SaveResult<SupplierListModel> r = PartyForm::editSupplier(
            fields(QStringLiteral("abc"), QStringLiteral("Edited")), fields(contact, QStringLiteral("Renamed")));
        QCOMPARE(r.outcome, outcome);
        const SupplierListModel edited = storedList().at(0);
        QCOMPARE(edited.contactNo, storedContact);
        // A refused edit changes nothing at all: the name stays "Edited" even though only the
        // contact clashed.
        if (outcome == Outcome::DuplicateContact) {
            QCOMPARE(r.message().english(), QStringLiteral("MOBILE NUMBER EXISTS"));
            QVERIFY(!r.closesForm());
            QCOMPARE(fileBytes(), before);
            QCOMPARE(edited.name, QStringLiteral("Edited"));
        } else {
            QCOMPARE(edited.name, QStringLiteral("Renamed"));
        }
    }

    // Covers three states that all lack the record being edited: a missing key, empty stored text,
    // and a list whose only record has another contact.
    void anEditWithNothingToChangeStoresNothing_data()
    {
        QTest::addColumn<bool>("keyPresent");
        QTest::addColumn<QString>("text");
        QTest::newRow("absent") << false << "";
        // Empty stored text counts as no suppliers rather than as an unreadable list, so the
        // outcome is NotFound, not Unreadable.
        QTest::newRow("empty text") << true << "";
        QTest::newRow("the record is gone") << true << "[{\"supplier_id\":\"1\",\"name\":\"X\",\"contact_no\":\"9\"}]";
    }

    void anEditWithNothingToChangeStoresNothing()
    {
        QFETCH(bool, keyPresent);
        QFETCH(QString, text);
        if (keyPresent)
            QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("suppliers"), text).ok());
        const QByteArray before = fileBytes();
        const PartyForm::SaveResult<SupplierListModel> r =
            PartyForm::editSupplier(fields(QStringLiteral("0551"), QStringLiteral("Gulf")),
                                    fields(QStringLiteral("0551"), QStringLiteral("Gulf 2")));
        // Every row reports NotFound and leaves the file bytes unchanged.
        QCOMPARE(r.outcome, Outcome::NotFound);
        // The edit form closes all the same, without a toast.
        QVERIFY(r.closesForm());
        QVERIFY(r.message().isEmpty());
        QCOMPARE(fileBytes(), before);
    }
};

// Runs the tests without a GUI application; including the generated moc file is required because
// the test class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestSupplierForm)
#include "tst_supplier_form.moc"
