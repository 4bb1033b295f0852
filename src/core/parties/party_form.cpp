/*
 * Runs the add and edit forms for customers and suppliers with one template path each; a
 * Party<Record> trait supplies what differs: store key, AppData lists, how form fields become a
 * record and how the edited party is told apart in memory. Each save validates, checks the contact
 * against the shown list, re-reads the stored list with readStored, changes that copy, writes it
 * with write, and only then replaces the shown and filtered lists through shareStored. Texts come
 * per kind from two static tables, picked by a pointer to a Texts member. The public functions
 * instantiate the templates for the two record types.
 */
#include "core/parties/party_form.h"

#include "core/global/global_values.h"
#include "core/models/record_fields.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

#include <QVariant>

#include <optional>

namespace PartyForm {

namespace {

// The texts of one kind of form, each in its own translation context.
struct Texts {
    // The translation context sent with every text of the table; the other members are source
    // texts marked for extraction under it.
    const char *context;
    const char *added;
    const char *contactMissing;
    const char *nameMissing;
    const char *addressMissing;
    const char *unreadable;
    const char *notSaved;
    const char *exists;
};

const Texts &textsOf(Kind kind)
{
    static const Texts customer{
        "CustomerForm",
        QT_TRANSLATE_NOOP("CustomerForm", "NEW CUSTOMER ADDED"),
        QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer contact"),
        QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer name"),
        QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer address"),
        QT_TRANSLATE_NOOP("CustomerForm", "CUSTOMER NOT SAVED: THE STORED CUSTOMERS CANNOT BE READ"),
        QT_TRANSLATE_NOOP("CustomerForm", "CUSTOMER NOT SAVED, PLEASE TRY AGAIN"),
        QT_TRANSLATE_NOOP("CustomerForm", "MOBILE NUMBER EXISTS"),
    };
    static const Texts supplier{
        "SupplierForm",
        QT_TRANSLATE_NOOP("SupplierForm", "NEW SUPPLIER ADDED"),
        QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier contact"),
        QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier name"),
        QT_TRANSLATE_NOOP("SupplierForm", "Please enter supplier address"),
        QT_TRANSLATE_NOOP("SupplierForm", "SUPPLIER NOT SAVED: THE STORED SUPPLIERS CANNOT BE READ"),
        QT_TRANSLATE_NOOP("SupplierForm", "SUPPLIER NOT SAVED, PLEASE TRY AGAIN"),
        QT_TRANSLATE_NOOP("SupplierForm", "MOBILE NUMBER EXISTS"),
    };
    // Any kind other than Customer gets the supplier texts.
    return kind == Kind::Customer ? customer : supplier;
}

// `which` selects a member of Texts, so one function serves every message: text(Kind::Supplier,
// &Texts::added) gives {"SupplierForm", "NEW SUPPLIER ADDED"}.
LocalText text(Kind kind, const char *Texts::*which)
{
    const Texts &t = textsOf(kind);
    return {t.context, t.*which};
}

// What sets the two kinds apart.
template <class Record>
struct Party;

template <>
struct Party<CustomerListModel> {
    static constexpr Kind kind = Kind::Customer;
    static constexpr const char *name = "Customer";
    static QString key() { return StoreKeys::customers; }
    static QList<CustomerListModel> &shown() { return appData().lists.customers; }
    static QList<CustomerListModel> &filtered() { return appData().lists.filteredCustomers; }

    // Built through edited, so add and edit set the same members.
    static CustomerListModel added(const Fields &fields)
    {
        CustomerListModel c;
        edited(c, fields);
        return c;
    }
    static void edited(CustomerListModel &c, const Fields &fields)
    {
        c.name = fields.name;
        c.address = fields.address;
        c.contactNo = fields.contact;
        c.taxNo = fields.taxNo;
        c.thirdPartyInvoice = fields.thirdPartyInvoice;
    }
    // Whether a customer shown in memory is the one being edited: contacts
    // are unique, so the opened contact tells it exactly.
    static bool isItself(const CustomerListModel &shown, const CustomerListModel &, const Fields &opened)
    {
        // The stored record is not needed: a customer shown with the opened contact is taken as
        // the one being edited.
        return shown.contactNo == opened.contact;
    }
};

template <>
struct Party<SupplierListModel> {
    static constexpr Kind kind = Kind::Supplier;
    static constexpr const char *name = "Supplier";
    static QString key() { return StoreKeys::suppliers; }
    static QList<SupplierListModel> &shown() { return appData().lists.suppliers; }
    static QList<SupplierListModel> &filtered() { return appData().lists.filteredSuppliers; }

    static SupplierListModel added(const Fields &fields)
    {
        SupplierListModel s;
        // The id is made only here; edited never sets it, so it survives every edit.
        s.supplierId = timeOrderedIdText();
        edited(s, fields);
        // A supplier never takes the flag of the customer picked on the sales screen.
        s.thirdPartyInvoice = false;
        return s;
    }
    // The id and the flag stay.
    static void edited(SupplierListModel &s, const Fields &fields)
    {
        s.name = fields.name;
        s.address = fields.address;
        s.contactNo = fields.contact;
        s.taxNo = fields.taxNo;
    }
    static bool isItself(const SupplierListModel &shown, const SupplierListModel &stored, const Fields &opened)
    {
        // The shown supplier must have both the stored record's id and the opened contact to be
        // left out of the test.
        return shown.supplierId == stored.supplierId && shown.contactNo == opened.contact;
    }
};

template <class Record>
SaveResult<Record> ended(Outcome outcome, bool edit, const QString &detail = QString())
{
    using P = Party<Record>;
    // E.g. an edit of a supplier logs "_editSupplier error: " followed by the detail; results
    // without a detail are not logged.
    if (!detail.isEmpty())
        DebugLog::write(QStringLiteral("_%1%2 error: ")
                            .arg(edit ? QStringLiteral("edit") : QStringLiteral("add"), QLatin1String(P::name))
                        + detail);
    SaveResult<Record> r;
    r.kind = P::kind;
    r.outcome = outcome;
    r.edit = edit;
    r.detail = detail;
    return r;
}

template <class Record>
SaveResult<Record> refused(const FieldMessages &messages, bool edit)
{
    // No detail is passed, so a refused form leaves no log line.
    SaveResult<Record> r = ended<Record>(Outcome::Invalid, edit);
    r.messages = messages;
    return r;
}

// The stored list, or nothing when the key is absent or "".
template <class Record>
::Result<std::optional<QList<Record>>> readStored()
{
    using R = ::Result<std::optional<QList<Record>>>;
    // getString can fail (an error) or find no value (nothing stored); both cases are kept apart
    // from an unreadable text.
    const auto text = SharedPreferencesHelper::getString(Party<Record>::key());
    if (!text)
        return R::failure(text.error());
    // An absent key and "" both mean nothing is stored yet.
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QList<Record>>();
    auto list = Record::listFromText(*text);
    if (!list)
        return R::failure(QStringLiteral("the stored %1 cannot be read: ").arg(Party<Record>::key()) + list.error());
    return std::optional<QList<Record>>(std::move(*list));
}

bool sameContact(const QString &a, const QString &b)
{
    // Lowering both sides makes the test ignore letter case.
    return a.toLower() == b.toLower();
}

// Whether a party of `list` other than position `skip` has `contact`.
template <class Record>
bool contactTaken(const QList<Record> &list, const QString &contact, qsizetype skip = -1)
{
    // The default skip of -1 matches no position, so every party is tested.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != skip && sameContact(list.at(i).contactNo, contact))
            return true;
    }
    return false;
}

// The shown lists follow what is stored: sorted by name in memory only.
template <class Record>
void shareStored(QList<Record> stored)
{
    // `stored` is a copy: only memory is sorted, and the filtered list becomes the whole sorted
    // list, dropping any search in force.
    PartyLists::sortByName(stored);
    Party<Record>::shown() = stored;
    Party<Record>::filtered() = stored;
    appData().lists.notifyChanged();
}

LocalText invalidMessage(const QString &typed, const LocalText &message)
{
    // size() counts spaces and the text is not trimmed, so spaces alone can reach minLength.
    return typed.size() < minLength ? message : LocalText{};
}

template <class Record>
Status write(const QList<Record> &list)
{
    // The whole list goes out as one string; a failing Status means the save stops before memory
    // changes.
    return SharedPreferencesHelper::setString(Party<Record>::key(), Record::listToText(list));
}

template <class Record>
SaveResult<Record> add(const Fields &fields)
{
    using P = Party<Record>;
    // The kind picks the texts, so the messages name a customer or a supplier.
    if (const FieldMessages m = validate(P::kind, fields); !m.ok())
        return refused<Record>(m, false);
    // Refuses from memory alone, without reading the store.
    if (contactTaken(P::shown(), fields.contact))
        return ended<Record>(Outcome::DuplicateContact, false);

    auto stored = readStored<Record>();
    if (!stored)
        return ended<Record>(Outcome::Unreadable, false, stored.error());
    // With nothing stored the list in memory is the base, so parties shown but never written are
    // stored along with the new one.
    QList<Record> list = stored->has_value() ? **stored : P::shown();
    // The store may hold a party the list in memory does not show yet.
    if (contactTaken(list, fields.contact))
        return ended<Record>(Outcome::DuplicateContact, false);

    // For a supplier this makes the id once; the same record is logged, written and returned.
    const Record record = P::added(fields);
    DebugLog::write(QString::fromStdString(record.toJson().dump()));
    list.append(record);
    // On a failed write neither the store nor the shown lists change.
    if (const Status written = write(list); !written)
        return ended<Record>(Outcome::WriteFailed, false, written.error());

    shareStored(list);
    SaveResult<Record> r = ended<Record>(Outcome::Done, false);
    r.record = record;
    return r;
}

template <class Record>
SaveResult<Record> edit(const Fields &opened, const Fields &fields)
{
    using P = Party<Record>;
    if (const FieldMessages m = validate(P::kind, fields); !m.ok())
        return refused<Record>(m, true);
    // A record made only for the log, holding just the form's values; a supplier's id and flag are
    // left at their defaults.
    Record typed;
    P::edited(typed, fields);
    DebugLog::write(QString::fromStdString(typed.toJson().dump()));

    auto stored = readStored<Record>();
    if (!stored)
        return ended<Record>(Outcome::Unreadable, true, stored.error());
    // Nothing stored means there is nothing to edit.
    if (!stored->has_value())
        return ended<Record>(Outcome::NotFound, true, QStringLiteral("nothing is stored"));

    QList<Record> list = **stored;
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // Exact contact, name letter case aside; the first match is the one edited.
        if (list.at(i).contactNo == opened.contact && list.at(i).name.toLower() == opened.name.toLower()) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        // Shown as stored, so that the list no longer offers a party that is gone.
        shareStored(list);
        return ended<Record>(Outcome::NotFound, true, QStringLiteral("the record is no longer stored"));
    }

    // The parties shown in memory count too, but not the one being edited.
    if (contactTaken(list, fields.contact, at))
        return ended<Record>(Outcome::DuplicateContact, true);
    // isItself keeps the edited party out of the memory test, since its own contact may stay the
    // same.
    for (const Record &s : std::as_const(P::shown())) {
        if (!P::isItself(s, list.at(at), opened) && sameContact(s.contactNo, fields.contact))
            return ended<Record>(Outcome::DuplicateContact, true);
    }

    // Changed in place, so members that edited does not set (a supplier's id and flag) keep their
    // stored values.
    P::edited(list[at], fields);
    const Record changed = list.at(at);
    if (const Status written = write(list); !written)
        return ended<Record>(Outcome::WriteFailed, true, written.error());

    shareStored(list);
    SaveResult<Record> r = ended<Record>(Outcome::Done, true);
    r.record = changed;
    return r;
}

} // namespace

LocalText newPartyAdded(Kind kind)
{
    return text(kind, &Texts::added);
}

LocalText mobileNumberExists(Kind kind)
{
    return text(kind, &Texts::exists);
}

FieldMessages validate(Kind kind, const Fields &fields)
{
    FieldMessages m;
    m.contact = invalidMessage(fields.contact, text(kind, &Texts::contactMissing));
    m.name = invalidMessage(fields.name, text(kind, &Texts::nameMissing));
    m.address = invalidMessage(fields.address, text(kind, &Texts::addressMissing));
    return m;
}

QVariantMap editData(int index, const CustomerListModel &customer)
{
    // Both kinds build their map through RecordFields::editMap.
    return RecordFields::editMap(index, customer);
}

QVariantMap editData(int index, const SupplierListModel &supplier)
{
    return RecordFields::editMap(index, supplier);
}

Fields fieldsOfEditData(const QVariantMap &data)
{
    // Both kinds are read through the customer record, whose members cover every member of Fields.
    const CustomerListModel party = RecordFields::fromEditMap<CustomerListModel>(data);
    return {.contact = party.contactNo,
            .name = party.name,
            .address = party.address,
            .taxNo = party.taxNo,
            .thirdPartyInvoice = party.thirdPartyInvoice};
}

LocalText Result::message() const
{
    switch (outcome) {
    case Outcome::Done:
        // An edit that was stored shows no toast; only an add does.
        return edit ? LocalText{} : newPartyAdded(kind);
    case Outcome::DuplicateContact:
        return mobileNumberExists(kind);
    case Outcome::Unreadable:
        return text(kind, &Texts::unreadable);
    case Outcome::WriteFailed:
        return text(kind, &Texts::notSaved);
    case Outcome::Invalid:
    case Outcome::NotFound:
        break;
    }
    return {};
}

bool Result::isSuccessToast() const
{
    return outcome == Outcome::Done && !edit;
}

bool Result::closesForm() const
{
    // A failed edit lookup closes the form too, since the shown list was reset to the stored one.
    return outcome == Outcome::Done || (edit && outcome == Outcome::NotFound);
}

SaveResult<CustomerListModel> addCustomer(const Fields &fields)
{
    // The public entries only pick the record type; add and edit hold the logic.
    return add<CustomerListModel>(fields);
}

SaveResult<SupplierListModel> addSupplier(const Fields &fields)
{
    return add<SupplierListModel>(fields);
}

SaveResult<CustomerListModel> editCustomer(const Fields &opened, const Fields &fields)
{
    return edit<CustomerListModel>(opened, fields);
}

SaveResult<SupplierListModel> editSupplier(const Fields &opened, const Fields &fields)
{
    return edit<SupplierListModel>(opened, fields);
}

} // namespace PartyForm
