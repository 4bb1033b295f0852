/*
 * Carries out the add and edit supplier saves. Each save validates the fields, tests the contact
 * against other suppliers with letter case ignored, re-reads the stored "suppliers" text, changes
 * the list it read and writes that list back whole. Only after a successful write is the list
 * handed to AppData's shown lists. Every exit goes through ended(), which logs any detail and
 * records the outcome and which form ran. SaveResult's methods then turn that outcome into the
 * toast and the decision whether the form closes.
 */
#include "core/parties/supplier_form.h"

#include "core/global/global_values.h"
#include "core/models/json_support.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

#include <QVariant>

#include <algorithm>
#include <optional>

namespace SupplierForm {

namespace {

// Builds every SaveResult that the saves return; a non-empty detail is also written to the debug
// log, prefixed by the form that failed. Callers set messages or supplier on the result
// afterwards.
SaveResult ended(Outcome outcome, bool edit, const QString &detail = QString())
{
    if (!detail.isEmpty())
        DebugLog::write((edit ? QStringLiteral("_editSupplier error: ") : QStringLiteral("_addSupplier error: "))
                        + detail);
    SaveResult r;
    r.outcome = outcome;
    r.edit = edit;
    r.detail = detail;
    return r;
}

// The stored suppliers, or nothing when the key is absent or "".
::Result<std::optional<QList<SupplierListModel>>> readStored()
{
    using R = ::Result<std::optional<QList<SupplierListModel>>>;
    // The read has three results: a store error (failure), an absent key or "" (an empty
    // optional), or a text that is then parsed, which can itself fail.
    const auto text = SharedPreferencesHelper::getString(StoreKeys::suppliers);
    // A store read error is passed up, so the caller reports Unreadable and writes nothing.
    if (!text)
        return R::failure(text.error());
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QList<SupplierListModel>>();
    auto list = SupplierListModel::listFromText(*text);
    // A parse failure is kept apart from an empty store, so a text that cannot be read is refused
    // rather than replaced by a fresh list.
    if (!list)
        return R::failure(QStringLiteral("the stored suppliers cannot be read: ") + list.error());
    return std::optional<QList<SupplierListModel>>(std::move(*list));
}

bool sameContact(const QString &a, const QString &b)
{
    // Both sides are lower-cased, so "Ab-12" and "aB-12" count as the same contact; digits are
    // unaffected.
    return a.toLower() == b.toLower();
}

// Whether a supplier of `list` other than position `skip` has `contact`.
bool contactTaken(const QList<SupplierListModel> &list, const QString &contact, qsizetype skip = -1)
{
    // The default skip of -1 matches no position, so the whole list is tested; the edit passes the
    // position of the record it is changing.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != skip && sameContact(list.at(i).contactNo, contact))
            return true;
    }
    return false;
}

// The shown lists follow what was written: sorted by name in memory only.
void shareWritten(QList<SupplierListModel> written)
{
    // The parameter is a copy, so sorting it leaves the caller's list, which is the one written,
    // in its stored order.
    PartyLists::sortByName(written);
    AppData &data = appData();
    data.lists.suppliers = written;
    // The filtered list is reset to the whole list, so the view shows every supplier after a save,
    // whatever was searched before.
    data.lists.filteredSuppliers = data.lists.suppliers;
    // The notification comes after both lists are set, so listeners see them agree.
    data.lists.notifyChanged();
}

LocalText invalidMessage(const QString &text, const LocalText &message)
{
    // Only the length counts, with no trimming: with minLength 2, "A" gets the message but two
    // spaces pass.
    return text.size() < minLength ? message : LocalText{};
}

} // namespace

LocalText newSupplierAdded()
{
    return {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "NEW SUPPLIER ADDED")};
}

LocalText mobileNumberExists()
{
    return {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "MOBILE NUMBER EXISTS")};
}

FieldMessages validate(const Fields &fields)
{
    // Each field is checked on its own, so every failing field gets its message in one press; the
    // tax number is never checked.
    FieldMessages m;
    m.contact = invalidMessage(fields.contact,
                               {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier contact")});
    m.name =
        invalidMessage(fields.name, {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier name")});
    m.address = invalidMessage(fields.address,
                               {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier address")});
    return m;
}

Fields fieldsOfEditData(const QVariantMap &data)
{
    Fields f;
    // A missing key gives an invalid QVariant, whose toString() is an empty string, so that field
    // then fails validate().
    f.contact = data.value(QStringLiteral("contact_no")).toString();
    f.name = data.value(QStringLiteral("name")).toString();
    f.address = data.value(QStringLiteral("address")).toString();
    f.taxNo = data.value(QStringLiteral("tax_no")).toString();
    return f;
}

QVariantMap editData(int index, const SupplierListModel &supplier)
{
    // fieldsOfEditData reads back only four of these keys; supplier_id is not carried.
    QVariantMap m;
    m.insert(QStringLiteral("index"), index);
    m.insert(QStringLiteral("name"), supplier.name);
    m.insert(QStringLiteral("address"), supplier.address);
    m.insert(QStringLiteral("contact_no"), supplier.contactNo);
    m.insert(QStringLiteral("tax_no"), supplier.taxNo);
    m.insert(QStringLiteral("third_party_invoice"), supplier.thirdPartyInvoice);
    return m;
}

LocalText SaveResult::message() const
{
    switch (outcome) {
    case Outcome::Done:
        // A stored edit shows no toast; only an add shows "NEW SUPPLIER ADDED".
        return edit ? LocalText{} : newSupplierAdded();
    case Outcome::DuplicateContact:
        return mobileNumberExists();
    case Outcome::Unreadable:
        return {"SupplierForm",
                QT_TRANSLATE_NOOP("SupplierForm", "SUPPLIER NOT SAVED: THE STORED SUPPLIERS CANNOT BE READ")};
    case Outcome::WriteFailed:
        return {"SupplierForm", QT_TRANSLATE_NOOP("SupplierForm", "SUPPLIER NOT SAVED, PLEASE TRY AGAIN")};
    // Invalid shows its messages under the fields instead of a toast; NotFound closes the edit
    // form silently.
    case Outcome::Invalid:
    case Outcome::NotFound:
        break;
    }
    return {};
}

bool SaveResult::isSuccessToast() const
{
    return outcome == Outcome::Done && !edit;
}

bool SaveResult::closesForm() const
{
    // An edit whose supplier has gone from the store closes the form as if it were done; an add
    // closes only on Done.
    return outcome == Outcome::Done || (edit && outcome == Outcome::NotFound);
}

SaveResult addSupplier(const Fields &fields)
{
    // Validation comes first, so a bad field never reads or writes the store.
    if (const FieldMessages m = validate(fields); !m.ok()) {
        SaveResult r = ended(Outcome::Invalid, false);
        r.messages = m;
        return r;
    }
    // The first duplicate test uses the list in memory; a duplicate found here costs no store
    // read.
    if (contactTaken(appData().lists.suppliers, fields.contact))
        return ended(Outcome::DuplicateContact, false);

    auto stored = readStored();
    if (!stored)
        return ended(Outcome::Unreadable, false, stored.error());
    // With nothing stored, the new record is appended to the list in memory, so that list is what
    // gets written.
    QList<SupplierListModel> list = stored->has_value() ? **stored : appData().lists.suppliers;
    // The second test uses what the store holds now, which can differ from memory.
    if (contactTaken(list, fields.contact))
        return ended(Outcome::DuplicateContact, false);

    SupplierListModel record;
    // A new time-ordered id; the other texts are stored exactly as typed.
    record.supplierId = timeOrderedIdText();
    record.name = fields.name;
    record.address = fields.address;
    record.contactNo = fields.contact;
    record.taxNo = fields.taxNo;
    // A supplier never takes the flag of the customer picked on the sales screen.
    record.thirdPartyInvoice = false;
    DebugLog::write(QString::fromStdString(record.toJson().dump()));

    // Appending keeps the stored list in the order of adding.
    list.append(record);
    // The whole list is rewritten. On failure this returns before shareWritten, so AppData keeps
    // its lists.
    if (const Status written =
            SharedPreferencesHelper::setString(StoreKeys::suppliers, SupplierListModel::listToText(list));
        !written)
        return ended(Outcome::WriteFailed, false, written.error());

    shareWritten(list);
    SaveResult r = ended(Outcome::Done, false);
    r.supplier = record;
    return r;
}

SaveResult editSupplier(const Fields &opened, const Fields &fields)
{
    if (const FieldMessages m = validate(fields); !m.ok()) {
        SaveResult r = ended(Outcome::Invalid, true);
        r.messages = m;
        return r;
    }
    DebugLog::write(QStringLiteral("name: %1, address: %2, contact_no: %3, tax_no: %4")
                        .arg(fields.name, fields.address, fields.contact, fields.taxNo));

    auto stored = readStored();
    if (!stored)
        return ended(Outcome::Unreadable, true, stored.error());
    // With nothing stored there is no record to edit, so the save ends as NotFound, which
    // closesForm() treats as closing.
    if (!stored->has_value())
        return ended(Outcome::NotFound, true, QStringLiteral("no suppliers are stored"));

    QList<SupplierListModel> list = **stored;
    qsizetype at = -1;
    // The contact must match exactly and the name only with case ignored. The first such record in
    // stored order is taken: with opened {"0501", "Acme"}, a stored {"0501", "ACME"} matches but
    // {"0501 ", "Acme"} does not.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (list.at(i).contactNo == opened.contact && list.at(i).name.toLower() == opened.name.toLower()) {
            at = i;
            break;
        }
    }
    if (at < 0)
        return ended(Outcome::NotFound, true, QStringLiteral("the supplier is no longer stored"));

    // The suppliers shown in memory count too, but not the one being edited.
    if (contactTaken(list, fields.contact, at))
        return ended(Outcome::DuplicateContact, true);
    // The list in memory is tested as well. A supplier there is skipped only when it has the found
    // record's id and still has the opened contact; any other supplier with the new contact
    // refuses the save.
    const QList<SupplierListModel> &shown = appData().lists.suppliers;
    for (const SupplierListModel &s : shown) {
        const bool itself = s.supplierId == list.at(at).supplierId && s.contactNo == opened.contact;
        if (!itself && sameContact(s.contactNo, fields.contact))
            return ended(Outcome::DuplicateContact, true);
    }

    // This is a reference into the local copy; supplierId and thirdPartyInvoice keep their stored
    // values.
    SupplierListModel &record = list[at];
    record.name = fields.name;
    record.address = fields.address;
    record.contactNo = fields.contact;
    record.taxNo = fields.taxNo;
    // The copy for the result is taken while `at` still names the changed record.
    const SupplierListModel changed = record;
    // The list is written in stored order; on failure the function returns before AppData is
    // touched.
    if (const Status written =
            SharedPreferencesHelper::setString(StoreKeys::suppliers, SupplierListModel::listToText(list));
        !written)
        return ended(Outcome::WriteFailed, true, written.error());

    shareWritten(list);
    SaveResult r = ended(Outcome::Done, true);
    r.supplier = changed;
    return r;
}

} // namespace SupplierForm
