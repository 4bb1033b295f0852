#pragma once

#include "core/l10n/local_text.h"
#include "core/models/party_models.h"

#include <QList>
#include <QString>
#include <QVariantMap>

// The rules of the add and edit forms of customers and suppliers: the checks
// of the four fields, the duplicate contact test and the stored record under
// "customers" or "suppliers".
//
// The contact number is a party's identity: no two customers (or suppliers)
// share it, letter case aside. Every save re-reads the stored list first and
// applies itself to what it read. A contact that another party of the list
// has refuses the whole save: nothing is stored and the form stays open with
// its texts (the party being edited is left out of its own test). A stored
// text that cannot be read is never overwritten.
namespace PartyForm {

enum class Kind {
    Customer,
    Supplier,
};

// The most characters each field takes (the field's length limit).
inline constexpr int contactMaxLength = 15;
inline constexpr int nameMaxLength = 42;
inline constexpr int addressMaxLength = 60;
inline constexpr int taxNoMaxLength = 20;
// Contact, name and address need at least this many characters (spaces count).
inline constexpr int minLength = 2;

// The form as filled in; the texts are stored exactly so (not trimmed, case
// kept). Only the customer form has the third party invoice check box.
struct Fields {
    QString contact;
    QString name;
    QString address;
    QString taxNo;
    bool thirdPartyInvoice = false;
};

// The messages under the fields after a press of the form's button; empty
// where the field is valid. The tax number has no check.
struct FieldMessages {
    LocalText contact; // "Please enter customer contact" (or supplier)
    LocalText name;    // "Please enter customer name"
    LocalText address; // "Please enter customer address"

    bool ok() const { return contact.isEmpty() && name.isEmpty() && address.isEmpty(); }
};
FieldMessages validate(Kind kind, const Fields &fields);

// The map the edit form is opened with: "index" (the row in the shown list),
// "name", "address", "contact_no", "tax_no", "third_party_invoice".
QVariantMap editData(int index, const CustomerListModel &customer);
QVariantMap editData(int index, const SupplierListModel &supplier);
// The fields of that map; "index" is not used.
Fields fieldsOfEditData(const QVariantMap &data);

enum class Outcome {
    Done,
    // A field failed its check; see validate().
    Invalid,
    // Another party of the list has the contact, letter case aside: "MOBILE NUMBER EXISTS".
    DuplicateContact,
    // Edit only: nothing is stored under the key (absent or ""), or no stored
    // party has the old contact and name. Nothing was written; the edit form
    // closes all the same, without a toast.
    NotFound,
    // The stored list cannot be read; it was left alone, the form stays open.
    Unreadable,
    // The store refused the write; nothing changed, the form stays open.
    WriteFailed,
};

// What a save ended with, as the form shows it.
struct Result {
    Kind kind = Kind::Customer;
    Outcome outcome = Outcome::Done;
    // What went wrong, for the debug log.
    QString detail;
    // Invalid: the messages to show under the fields.
    FieldMessages messages;
    // Which form it was.
    bool edit = false;

    bool ok() const { return outcome == Outcome::Done; }
    // The toast of the outcome: "NEW CUSTOMER ADDED" or "NEW SUPPLIER ADDED"
    // (success, add only), "MOBILE NUMBER EXISTS" or a failure message (red);
    // empty when the form shows no toast (an edit stored, Invalid, NotFound).
    LocalText message() const;
    // Whether message() is a success toast (grey-green) rather than an error (red).
    bool isSuccessToast() const;
    // Whether the form closes (after calling its refresh): Done, and NotFound
    // for the edit form.
    bool closesForm() const;
};

template <class Record>
struct SaveResult : Result {
    // Done: the record as stored.
    Record record;
};

// "NEW CUSTOMER ADDED" or "NEW SUPPLIER ADDED".
LocalText newPartyAdded(Kind kind);
// "MOBILE NUMBER EXISTS".
LocalText mobileNumberExists(Kind kind);

// ADD CUSTOMER / ADD SUPPLIER: validates, refuses a contact that a party in
// memory or in the stored list has (letter case aside), then appends the new
// record to the stored list (or, while nothing is stored, to the list in
// memory) and writes it. On success the list in AppData is the written list
// sorted by name and its filtered list the same; the stored list keeps the
// order of adding. A new customer is not chosen for the sale; a new supplier
// gets a new 16-hex-digit supplier_id and third_party_invoice false.
SaveResult<CustomerListModel> addCustomer(const Fields &fields);
SaveResult<SupplierListModel> addSupplier(const Fields &fields);

// EDIT CUSTOMER / EDIT SUPPLIER for the party the form was opened with
// (`opened`: its contact and name then). Validates; finds in the stored list
// the first party whose contact equals opened.contact exactly and whose name
// equals opened.name letter case aside; refuses a contact that any other party
// has (letter case aside); then sets the four texts of that one record (and a
// customer's flag; a supplier keeps its id and flag) and writes the list in
// its stored order. On success, and when the record is no longer stored, the
// list in AppData is the stored list sorted by name and the filtered list the
// same.
SaveResult<CustomerListModel> editCustomer(const Fields &opened, const Fields &fields);
SaveResult<SupplierListModel> editSupplier(const Fields &opened, const Fields &fields);

} // namespace PartyForm
