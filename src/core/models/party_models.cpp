/*
 * Defines the customer, supplier and user record types through one member table each. Each
 * fields() table lists a type's members in written order, and the header's comment has that table
 * drive the type's reader, writer, rules and edit map. Here fromJson and toJson delegate to
 * RecordFields, and the list methods delegate to the shared list helpers. The tables and rule
 * vectors are function-local statics, so the spans returned stay valid for the program's life.
 */
#include "core/models/party_models.h"

#include "core/models/json_lists.h"
#include "core/models/record_fields.h"

Result<CustomerListModel> CustomerListModel::fromJson(const Json &object)
{
    return RecordFields::read<CustomerListModel>(object);
}

std::span<const ListCheck::Field<CustomerListModel>> CustomerListModel::fields()
{
    using ListCheck::field;
    using M = CustomerListModel;
    // customer_id has Use::Checked, so isWritten() is false for it. It must be text, absent or
    // null, but it fills no field. The other five members are kept and marked for the edit form.
    static const ListCheck::Field<CustomerListModel> table[] = {
        ListCheck::checked<M>("customer_id", ListCheck::Kind::Text),
        field("name", &M::name).inEditMap(),
        field("address", &M::address).inEditMap(),
        field("contact_no", &M::contactNo).inEditMap(),
        field("tax_no", &M::taxNo).inEditMap(),
        field("third_party_invoice", &M::thirdPartyInvoice).inEditMap(),
    };
    return table;
}

std::span<const ListCheck::Rule> CustomerListModel::memberRules()
{
    // Built once, on the first call. rulesOf drops only WrittenAsZero members, and this table has
    // none, so all six members become rules in table order. customer_id is rule 0 and
    // third_party_invoice is rule 5.
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json CustomerListModel::toJson() const
{
    return RecordFields::write(*this);
}

Json CustomerListModel::encodeToJson(const QList<CustomerListModel> &records)
{
    // The list's JSON comes from encodeList over the records. listToText below turns that same
    // JSON into the stored text.
    return encodeList(records);
}

Result<QList<CustomerListModel>> CustomerListModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<CustomerListModel>(storedText);
}

QString CustomerListModel::listToText(const QList<CustomerListModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

Result<SupplierListModel> SupplierListModel::fromJson(const Json &object)
{
    return RecordFields::read<SupplierListModel>(object);
}

std::span<const ListCheck::Field<SupplierListModel>> SupplierListModel::fields()
{
    using ListCheck::field;
    using M = SupplierListModel;
    // Unlike customer_id, supplier_id is a kept field: its kind comes from the member type of
    // supplierId. It is written back but not marked for the edit form.
    static const ListCheck::Field<SupplierListModel> table[] = {
        field("supplier_id", &M::supplierId),      field("name", &M::name).inEditMap(),
        field("address", &M::address).inEditMap(), field("contact_no", &M::contactNo).inEditMap(),
        field("tax_no", &M::taxNo).inEditMap(),    field("third_party_invoice", &M::thirdPartyInvoice).inEditMap(),
    };
    return table;
}

std::span<const ListCheck::Rule> SupplierListModel::memberRules()
{
    // As with customers, every member is read, so there are six rules and supplier_id is rule 0.
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json SupplierListModel::toJson() const
{
    return RecordFields::write(*this);
}

Json SupplierListModel::encodeToJson(const QList<SupplierListModel> &records)
{
    return encodeList(records);
}

Result<QList<SupplierListModel>> SupplierListModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<SupplierListModel>(storedText);
}

QString SupplierListModel::listToText(const QList<SupplierListModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

Result<UserListModel> UserListModel::fromJson(const Json &object)
{
    return RecordFields::read<UserListModel>(object);
}

std::span<const ListCheck::Field<UserListModel>> UserListModel::fields()
{
    using ListCheck::field;
    using M = UserListModel;
    // There are ten kept members. last_login and joined_on are read and written but left out of
    // the edit map; the other eight are opened in the edit form.
    static const ListCheck::Field<UserListModel> table[] = {
        field("name", &M::name).inEditMap(),         field("address", &M::address).inEditMap(),
        field("mobile", &M::mobile).inEditMap(),     field("email", &M::email).inEditMap(),
        field("username", &M::username).inEditMap(), field("password", &M::password).inEditMap(),
        field("role", &M::role).inEditMap(),         field("status", &M::status).inEditMap(),
        field("last_login", &M::lastLogin),          field("joined_on", &M::joinedOn),
    };
    return table;
}

Json UserListModel::toJson() const
{
    return RecordFields::write(*this);
}

Json UserListModel::encodeToJson(const QList<UserListModel> &records)
{
    return encodeList(records);
}

Result<QList<UserListModel>> UserListModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<UserListModel>(storedText);
}

QString UserListModel::listToText(const QList<UserListModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}
