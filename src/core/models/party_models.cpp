#include "core/models/party_models.h"

Result<CustomerListModel> CustomerListModel::fromJson(const Json &object)
{
    CustomerListModel record;
    JsonRecordReader reader(object);
    reader.checkText("customer_id")
        .text("name", record.name)
        .text("address", record.address)
        .text("contact_no", record.contactNo)
        .text("tax_no", record.taxNo)
        .flag("third_party_invoice", record.thirdPartyInvoice);
    return reader.finish(std::move(record));
}

Json CustomerListModel::toJson() const
{
    Json object = Json::object();
    object["name"] = toUtf8String(name);
    object["address"] = toUtf8String(address);
    object["contact_no"] = toUtf8String(contactNo);
    object["tax_no"] = toUtf8String(taxNo);
    object["third_party_invoice"] = thirdPartyInvoice;
    return object;
}

Json CustomerListModel::encodeToJson(const QList<CustomerListModel> &records)
{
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
    SupplierListModel record;
    JsonRecordReader reader(object);
    reader.text("supplier_id", record.supplierId)
        .text("name", record.name)
        .text("address", record.address)
        .text("contact_no", record.contactNo)
        .text("tax_no", record.taxNo)
        .flag("third_party_invoice", record.thirdPartyInvoice);
    return reader.finish(std::move(record));
}

Json SupplierListModel::toJson() const
{
    Json object = Json::object();
    object["supplier_id"] = toUtf8String(supplierId);
    object["name"] = toUtf8String(name);
    object["address"] = toUtf8String(address);
    object["contact_no"] = toUtf8String(contactNo);
    object["tax_no"] = toUtf8String(taxNo);
    object["third_party_invoice"] = thirdPartyInvoice;
    return object;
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
    UserListModel record;
    JsonRecordReader reader(object);
    reader.text("name", record.name)
        .text("address", record.address)
        .text("mobile", record.mobile)
        .text("email", record.email)
        .text("username", record.username)
        .text("password", record.password)
        .text("role", record.role)
        .text("status", record.status)
        .text("last_login", record.lastLogin)
        .text("joined_on", record.joinedOn);
    return reader.finish(std::move(record));
}

Json UserListModel::toJson() const
{
    Json object = Json::object();
    object["name"] = toUtf8String(name);
    object["address"] = toUtf8String(address);
    object["mobile"] = toUtf8String(mobile);
    object["email"] = toUtf8String(email);
    object["username"] = toUtf8String(username);
    object["password"] = toUtf8String(password);
    object["role"] = toUtf8String(role);
    object["status"] = toUtf8String(status);
    object["last_login"] = toUtf8String(lastLogin);
    object["joined_on"] = toUtf8String(joinedOn);
    return object;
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
