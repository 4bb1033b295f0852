#pragma once

#include "core/models/json_support.h"
#include "core/models/list_check.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

// One product of the catalogue, key "products".
class ProductsModel {
public:
    QString barcode;
    QString item;
    QString category;
    QString image;
    double itemQty = 0.0;
    // In memory only: what the product drawer has picked. Stored as 0 and
    // read as 0 whatever the store holds.
    double pickedQty = 0.0;
    double reorderPoint = 0.0;
    QString expiryDate;
    double cost = 0.0;
    double price = 0.0;
    double taxRate = 0.0;

    static Result<ProductsModel> fromJson(const Json &object);
    // Every member, in the order toJson() writes them: the one list of
    // what is read, written and given to the edit form.
    static std::span<const ListCheck::Field<ProductsModel>> fields();
    static std::span<const ListCheck::Rule> memberRules();
    Json toJson() const;
    static Json encodeToJson(const QList<ProductsModel> &records);
    // Null entries are skipped.
    static Json encodeToJson(const QList<std::shared_ptr<ProductsModel>> &records);

    // Absent or "" gives no products; anything unreadable fails the whole list.
    static Result<QList<ProductsModel>> listFromText(const std::optional<QString> &storedText);
    static QString listToText(const QList<ProductsModel> &records);

    bool operator==(const ProductsModel &) const = default;
};
// Texts and numbers only: a long list grows and sorts by moving bytes.
Q_DECLARE_TYPEINFO(ProductsModel, Q_RELOCATABLE_TYPE);

// The catalogue lists share their records, so that a change made through one
// list (a stock move, a picked quantity) shows in the others.
using ProductRef = std::shared_ptr<ProductsModel>;

// Wraps each record in a shared reference of its own.
QList<ProductRef> toProductRefs(const QList<ProductsModel> &records);

// One product category, key "categories".
class ProductCategoryModel {
public:
    // A stored category must carry its code.
    qint64 categoryCode = 0;
    QString categoryName;

    static Result<ProductCategoryModel> fromJson(const Json &object);
    // Every member, in the order toJson() writes them. No memberRules(): a
    // stored category must carry its code, which the one-pass read does not check.
    static std::span<const ListCheck::Field<ProductCategoryModel>> fields();
    Json toJson() const;
    static Json encodeToJson(const QList<ProductCategoryModel> &records);

    static Result<QList<ProductCategoryModel>> listFromText(const std::optional<QString> &storedText);
    static QString listToText(const QList<ProductCategoryModel> &records);

    bool operator==(const ProductCategoryModel &) const = default;
};
