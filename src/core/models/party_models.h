#pragma once

#include "core/models/json_support.h"

#include <QList>
#include <QString>

#include <optional>

// One customer, key "customers".
class CustomerListModel {
public:
    QString name;
    QString address;
    QString contactNo;
    QString taxNo;
    bool thirdPartyInvoice = false;

    // A stored "customer_id" must be a text; it is not kept and never written.
    static Result<CustomerListModel> fromJson(const Json &object);
    // Every member, in the order toJson() writes them, and what the edit form
    // is opened with.
    static std::span<const ListCheck::Field<CustomerListModel>> fields();
    // The members' rules for the one-pass read of a stored list.
    static std::span<const ListCheck::Rule> memberRules();
    Json toJson() const;
    static Json encodeToJson(const QList<CustomerListModel> &records);

    static Result<QList<CustomerListModel>> listFromText(const std::optional<QString> &storedText);
    static QString listToText(const QList<CustomerListModel> &records);

    bool operator==(const CustomerListModel &) const = default;
};

// One supplier, key "suppliers".
class SupplierListModel {
public:
    QString supplierId;
    QString name;
    QString address;
    QString contactNo;
    QString taxNo;
    bool thirdPartyInvoice = false;

    static Result<SupplierListModel> fromJson(const Json &object);
    // Every member, in the order toJson() writes them, and what the edit form
    // is opened with.
    static std::span<const ListCheck::Field<SupplierListModel>> fields();
    // The members' rules for the one-pass read of a stored list.
    static std::span<const ListCheck::Rule> memberRules();
    Json toJson() const;
    static Json encodeToJson(const QList<SupplierListModel> &records);

    static Result<QList<SupplierListModel>> listFromText(const std::optional<QString> &storedText);
    static QString listToText(const QList<SupplierListModel> &records);

    bool operator==(const SupplierListModel &) const = default;
};

// One user account, key "users". Every field is a text.
class UserListModel {
public:
    QString name;
    QString address;
    QString mobile;
    QString email;
    QString username;
    // The stored password value: a hash, or a plain password not yet rehashed.
    QString password;
    QString role;
    QString status;
    QString lastLogin;
    QString joinedOn;

    static Result<UserListModel> fromJson(const Json &object);
    // Every member, in the order toJson() writes them, and what the edit form
    // is opened with.
    static std::span<const ListCheck::Field<UserListModel>> fields();
    Json toJson() const;
    static Json encodeToJson(const QList<UserListModel> &records);

    static Result<QList<UserListModel>> listFromText(const std::optional<QString> &storedText);
    static QString listToText(const QList<UserListModel> &records);

    bool operator==(const UserListModel &) const = default;
};
