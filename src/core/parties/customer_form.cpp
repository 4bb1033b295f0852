/*
 * Implements the customer add and edit forms: field checks, the duplicate contact test and the
 * write of the whole customer list under the customers key. Every save validates first, then
 * re-reads the stored list with readStored and applies its change to that copy. Only after the
 * store accepts the write does shareStored replace the AppData lists, sorted by name, and notify.
 * The outcome goes back in a SaveResult built by ended, which also logs any detail; SaveResult
 * maps the outcome to a toast and to whether the form closes.
 */
#include "core/parties/customer_form.h"

#include "core/global/global_values.h"
#include "core/parties/party_lists.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QVariant>

#include <optional>

namespace CustomerForm {

namespace {

// Only a non-empty detail is logged, so results passed none (Invalid, DuplicateContact, Done)
// leave no log line; the prefix tells the add path from the edit path.
SaveResult ended(Outcome outcome, bool edit, const QString &detail = QString())
{
    if (!detail.isEmpty())
        DebugLog::write((edit ? QStringLiteral("_editCustomer error: ") : QStringLiteral("_addCustomer error: "))
                        + detail);
    SaveResult r;
    r.outcome = outcome;
    r.edit = edit;
    r.detail = detail;
    return r;
}

// The stored customers, or nothing when the key is absent or "".
::Result<std::optional<QList<CustomerListModel>>> readStored()
{
    using R = ::Result<std::optional<QList<CustomerListModel>>>;
    // Two levels: getString itself may fail (passed on as an error) or find no value (taken as
    // nothing stored).
    const auto text = SharedPreferencesHelper::getString(StoreKeys::customers);
    if (!text)
        return R::failure(text.error());
    // An absent key and "" both mean no customers are stored yet, which callers treat apart from
    // an unreadable text.
    if (!text->has_value() || (*text)->isEmpty())
        return std::optional<QList<CustomerListModel>>();
    auto list = CustomerListModel::listFromText(*text);
    if (!list)
        return R::failure(QStringLiteral("the stored customers cannot be read: ") + list.error());
    return std::optional<QList<CustomerListModel>>(std::move(*list));
}

bool sameContact(const QString &a, const QString &b)
{
    // Both sides are lowered first, so "AB12" and "ab12" count as the same contact.
    return a.toLower() == b.toLower();
}

// Whether a customer of `list` other than position `skip` has `contact`.
bool contactTaken(const QList<CustomerListModel> &list, const QString &contact, qsizetype skip = -1)
{
    // The default skip of -1 matches no position, so every customer is tested.
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i != skip && sameContact(list.at(i).contactNo, contact))
            return true;
    }
    return false;
}

// The shown lists follow what is stored: sorted by name in memory only.
void shareStored(QList<CustomerListModel> stored)
{
    // `stored` is a copy, so the caller's list, in the order it was written, is not reordered; the
    // filtered list also becomes the full sorted list, so any search in force is dropped.
    PartyLists::sortByName(stored);
    AppData &data = appData();
    data.lists.customers = stored;
    data.lists.filteredCustomers = data.lists.customers;
    data.lists.notifyChanged();
}

LocalText invalidMessage(const QString &text, const LocalText &message)
{
    // size() counts UTF-16 code units with spaces and the text is not trimmed, so spaces alone can
    // meet minLength.
    return text.size() < minLength ? message : LocalText{};
}

CustomerListModel recordOf(const Fields &fields)
{
    CustomerListModel c;
    c.name = fields.name;
    c.address = fields.address;
    c.contactNo = fields.contact;
    c.taxNo = fields.taxNo;
    c.thirdPartyInvoice = fields.thirdPartyInvoice;
    return c;
}

} // namespace

LocalText newCustomerAdded()
{
    // QT_TRANSLATE_NOOP only marks the text for extraction; LocalText carries the context so the
    // text is translated where it is shown.
    return {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "NEW CUSTOMER ADDED")};
}

LocalText mobileNumberExists()
{
    return {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "MOBILE NUMBER EXISTS")};
}

FieldMessages validate(const Fields &fields)
{
    FieldMessages m;
    // Each field is checked on its own, so one press shows the messages of every failing field;
    // the tax number is never checked.
    m.contact = invalidMessage(fields.contact,
                               {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer contact")});
    m.name =
        invalidMessage(fields.name, {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer name")});
    m.address = invalidMessage(fields.address,
                               {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "Please enter customer address")});
    return m;
}

QVariantMap editData(int index, const CustomerListModel &customer)
{
    QVariantMap m;
    // fieldsOfEditData reads these same keys back, all but "index".
    m.insert(QStringLiteral("index"), index);
    m.insert(QStringLiteral("name"), customer.name);
    m.insert(QStringLiteral("address"), customer.address);
    m.insert(QStringLiteral("contact_no"), customer.contactNo);
    m.insert(QStringLiteral("tax_no"), customer.taxNo);
    m.insert(QStringLiteral("third_party_invoice"), customer.thirdPartyInvoice);
    return m;
}

Fields fieldsOfEditData(const QVariantMap &data)
{
    Fields f;
    f.contact = data.value(QStringLiteral("contact_no")).toString();
    f.name = data.value(QStringLiteral("name")).toString();
    f.address = data.value(QStringLiteral("address")).toString();
    f.taxNo = data.value(QStringLiteral("tax_no")).toString();
    // A missing key gives an empty string or false through QVariant's conversions.
    f.thirdPartyInvoice = data.value(QStringLiteral("third_party_invoice")).toBool();
    return f;
}

LocalText SaveResult::message() const
{
    switch (outcome) {
    case Outcome::Done:
        // An edit that was stored shows no toast; only an add does.
        return edit ? LocalText{} : newCustomerAdded();
    case Outcome::DuplicateContact:
        return mobileNumberExists();
    case Outcome::Unreadable:
        return {"CustomerForm",
                QT_TRANSLATE_NOOP("CustomerForm", "CUSTOMER NOT SAVED: THE STORED CUSTOMERS CANNOT BE READ")};
    case Outcome::WriteFailed:
        return {"CustomerForm", QT_TRANSLATE_NOOP("CustomerForm", "CUSTOMER NOT SAVED, PLEASE TRY AGAIN")};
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
    // A failed lookup also closes the edit form, since the shown list was reset to the stored one.
    return outcome == Outcome::Done || (edit && outcome == Outcome::NotFound);
}

SaveResult addCustomer(const Fields &fields)
{
    // Validation comes before any read of the store, so an invalid form touches nothing.
    if (const FieldMessages m = validate(fields); !m.ok()) {
        SaveResult r = ended(Outcome::Invalid, false);
        r.messages = m;
        return r;
    }
    // Checked against memory first, which refuses without reading the store.
    if (contactTaken(appData().lists.customers, fields.contact))
        return ended(Outcome::DuplicateContact, false);

    auto stored = readStored();
    if (!stored)
        return ended(Outcome::Unreadable, false, stored.error());
    // With nothing stored the list in memory becomes the base, so customers shown but never
    // written are stored together with the new one.
    QList<CustomerListModel> list = stored->has_value() ? **stored : appData().lists.customers;
    // The store may hold a customer the list in memory does not show yet.
    if (contactTaken(list, fields.contact))
        return ended(Outcome::DuplicateContact, false);

    const CustomerListModel record = recordOf(fields);
    // Logged before the write, so it appears even when the write then fails.
    DebugLog::write(QString::fromStdString(record.toJson().dump()));
    list.append(record);
    // The whole list is rewritten in adding order, with the new customer last.
    if (const Status written =
            SharedPreferencesHelper::setString(StoreKeys::customers, CustomerListModel::listToText(list));
        !written)
        return ended(Outcome::WriteFailed, false, written.error());

    // Memory changes only after a successful write, so a failed write leaves the store and the
    // shown lists as they were.
    shareStored(list);
    SaveResult r = ended(Outcome::Done, false);
    r.customer = record;
    return r;
}

SaveResult editCustomer(const Fields &opened, const Fields &fields)
{
    if (const FieldMessages m = validate(fields); !m.ok()) {
        SaveResult r = ended(Outcome::Invalid, true);
        r.messages = m;
        return r;
    }
    // Logged before the store is read, so refused edits still show the typed record.
    DebugLog::write(QString::fromStdString(recordOf(fields).toJson().dump()));

    auto stored = readStored();
    if (!stored)
        return ended(Outcome::Unreadable, true, stored.error());
    // Nothing stored means there is nothing to edit.
    if (!stored->has_value())
        return ended(Outcome::NotFound, true, QStringLiteral("no customers are stored"));

    QList<CustomerListModel> list = **stored;
    qsizetype at = -1;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // The contact must match exactly while the name matches letter case aside; the first such
        // customer is the one edited.
        if (list.at(i).contactNo == opened.contact && list.at(i).name.toLower() == opened.name.toLower()) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        // Shown as stored, so that the list no longer offers a customer that is gone.
        shareStored(list);
        return ended(Outcome::NotFound, true, QStringLiteral("the customer is no longer stored"));
    }

    // The customers shown in memory count too, but not the one being edited,
    // which has the opened contact exactly (contacts are unique).
    if (contactTaken(list, fields.contact, at))
        return ended(Outcome::DuplicateContact, true);
    // E.g. opened "0123", new contact "0456": a shown customer holding "0456" refuses the save,
    // while the shown customer holding "0123" is passed over.
    for (const CustomerListModel &c : std::as_const(appData().lists.customers)) {
        if (c.contactNo != opened.contact && sameContact(c.contactNo, fields.contact))
            return ended(Outcome::DuplicateContact, true);
    }

    // recordOf rebuilds the whole record from the form, so every member that form sets is
    // replaced.
    list[at] = recordOf(fields);
    // Kept as the record written, to be returned in the result.
    const CustomerListModel changed = list.at(at);
    if (const Status written =
            SharedPreferencesHelper::setString(StoreKeys::customers, CustomerListModel::listToText(list));
        !written)
        return ended(Outcome::WriteFailed, true, written.error());

    shareStored(list);
    SaveResult r = ended(Outcome::Done, true);
    r.customer = changed;
    return r;
}

} // namespace CustomerForm
