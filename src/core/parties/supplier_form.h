#pragma once

#include "core/l10n/local_text.h"
#include "core/models/party_models.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The rules of the add-supplier and edit-supplier forms: the checks of the
// four fields, the duplicate contact test and the stored record under
// "suppliers".
//
// Every save re-reads "suppliers" first and applies itself to what it read.
// A contact that another supplier has, letter case aside, refuses the whole
// save: nothing is stored and the form stays open with its texts (the
// supplier being edited is left out of its own test). A stored text that
// cannot be read is never overwritten.
namespace SupplierForm {

// The most characters each field takes (the field's length limit).
inline constexpr int contactMaxLength = 15;
inline constexpr int nameMaxLength = 42;
inline constexpr int addressMaxLength = 60;
inline constexpr int taxNoMaxLength = 20;
// Contact, name and address need at least this many characters (spaces count).
inline constexpr int minLength = 2;

// The four texts as typed; stored exactly so (not trimmed, case kept).
struct Fields {
    QString contact;
    QString name;
    QString address;
    QString taxNo;
};

// The messages under the fields after a press of the form's button; empty
// where the field is valid. The tax number has no check.
struct FieldMessages {
    LocalText contact; // "Please enter supplier contact"
    LocalText name;    // "Please enter supplier name"
    LocalText address; // "Please enter supplier address"

    bool ok() const { return contact.isEmpty() && name.isEmpty() && address.isEmpty(); }
};
FieldMessages validate(const Fields &fields);

// The fields of a supplier being edited, from the map the edit form is
// opened with ("contact_no", "name", "address", "tax_no").
Fields fieldsOfEditData(const QVariantMap &data);
// That map for a supplier of the shown list: "index", "name", "address",
// "contact_no", "tax_no", "third_party_invoice".
QVariantMap editData(int index, const SupplierListModel &supplier);

enum class Outcome {
    Done,
    // A field failed its check; see validate().
    Invalid,
    // Another supplier has the contact, letter case aside: "MOBILE NUMBER EXISTS".
    DuplicateContact,
    // Edit only: nothing is stored under "suppliers" (absent or ""), or no
    // stored supplier has the old contact and name. Nothing was written; the
    // edit form closes all the same, without a toast.
    NotFound,
    // The stored list cannot be read; it was left alone, the form stays open.
    Unreadable,
    // The store refused the write; nothing changed, the form stays open.
    WriteFailed,
};

struct SaveResult {
    Outcome outcome = Outcome::Done;
    // What went wrong, for the debug log.
    QString detail;
    // Invalid: the messages to show under the fields.
    FieldMessages messages;
    // Done: the record as stored.
    SupplierListModel supplier;

    bool ok() const { return outcome == Outcome::Done; }
    // The toast of the outcome: "NEW SUPPLIER ADDED" (success, add only),
    // "MOBILE NUMBER EXISTS" or a failure message (red); empty when the form
    // shows no toast (an edit stored, Invalid, NotFound).
    LocalText message() const;
    // Whether message() is a success toast (grey-green) rather than an error (red).
    bool isSuccessToast() const;
    // Whether the form closes (after calling its refresh): Done, and NotFound
    // for the edit form.
    bool closesForm() const;

    // Set by the operation: which form it was.
    bool edit = false;
};

// "NEW SUPPLIER ADDED".
LocalText newSupplierAdded();
// "MOBILE NUMBER EXISTS".
LocalText mobileNumberExists();

// ADD SUPPLIER: validates, refuses a contact that a supplier in memory or in
// the stored list has (letter case aside), then appends a new record
// (supplier_id a new 16-hex-digit id, the four texts, third_party_invoice
// false) to the stored list (or, while nothing is stored, to the list in
// memory) and writes it. On success AppData::suppliers is the written list
// sorted by name (code units, stable) and filteredSuppliers the same list;
// the stored list keeps the order of adding.
SaveResult addSupplier(const Fields &fields);

// EDIT SUPPLIER for the supplier the form was opened with (`opened`: its
// contact and name then). Validates; finds in the stored list the first
// supplier whose contact equals opened.contact exactly and whose name equals
// opened.name letter case aside; refuses a contact that any other supplier
// has (letter case aside); then sets name, address, contact and tax number,
// keeps supplier_id and third_party_invoice, and writes the list in its
// stored order. On success AppData::suppliers is the written list sorted by
// name and filteredSuppliers the same list.
SaveResult editSupplier(const Fields &opened, const Fields &fields);

} // namespace SupplierForm
