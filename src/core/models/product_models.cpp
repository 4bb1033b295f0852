/*
 * Reads and writes catalogue products and product categories as JSON through each type's field
 * table. fromJson() and toJson() hand that table to RecordFields::read and RecordFields::write.
 * The list helpers apply the same per-record code to a whole stored text. The table's order is the
 * order of the written members, and its marks choose what the edit form gets and what is forced to
 * zero on writing. toProductRefs() turns a plain list into the shared references the catalogue
 * lists hold.
 */
#include "core/models/product_models.h"

#include "core/models/json_lists.h"
#include "core/models/record_fields.h"

Result<ProductsModel> ProductsModel::fromJson(const Json &object)
{
    return RecordFields::read<ProductsModel>(object);
}

std::span<const ListCheck::Field<ProductsModel>> ProductsModel::fields()
{
    using ListCheck::field;
    using M = ProductsModel;
    // Built once, on the first call, and the returned span points into this static array, so it
    // stays valid for the program's whole run.
    static const ListCheck::Field<ProductsModel> table[] = {
        field("barcode", &M::barcode).inEditMap(),
        field("item", &M::item).inEditMap(),
        field("category", &M::category).inEditMap(),
        field("image", &M::image).inEditMap(),
        field("item_qty", &M::itemQty).inEditMap(),
        // A picked quantity never survives a reload.
        field("picked_qty", &M::pickedQty).writtenAsZero(),
        field("reorder_point", &M::reorderPoint).inEditMap(),
        field("expiry_date", &M::expiryDate).inEditMap(),
        field("cost", &M::cost).inEditMap(),
        field("price", &M::price).inEditMap(),
        field("tax_rate", &M::taxRate).inEditMap(),
    };
    return table;
}

std::span<const ListCheck::Rule> ProductsModel::memberRules()
{
    // Derived from fields() once, on the first call, and kept in a static so the returned span
    // stays valid after the call returns.
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json ProductsModel::toJson() const
{
    return RecordFields::write(*this);
}

Json ProductsModel::encodeToJson(const QList<ProductsModel> &records)
{
    return encodeList(records);
}

Json ProductsModel::encodeToJson(const QList<std::shared_ptr<ProductsModel>> &records)
{
    // Starts as an empty array, so an empty list, or one holding only null entries, still writes
    // [] and never a null value.
    Json array = Json::array();
    for (const auto &record : records) {
        if (record)
            array.push_back(record->toJson());
    }
    return array;
}

Result<QList<ProductsModel>> ProductsModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<ProductsModel>(storedText);
}

QString ProductsModel::listToText(const QList<ProductsModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}

QList<ProductRef> toProductRefs(const QList<ProductsModel> &records)
{
    QList<ProductRef> refs;
    refs.reserve(records.size());
    // make_shared copies the record, so a change made through a reference never reaches the input
    // list, and no two returned references share a record.
    for (const ProductsModel &record : records)
        refs.append(std::make_shared<ProductsModel>(record));
    return refs;
}

Result<ProductCategoryModel> ProductCategoryModel::fromJson(const Json &object)
{
    return RecordFields::read<ProductCategoryModel>(object);
}

std::span<const ListCheck::Field<ProductCategoryModel>> ProductCategoryModel::fields()
{
    using ListCheck::field;
    using M = ProductCategoryModel;
    // required() makes RecordFields::read call reader.required("category_code") before the
    // whole-number read of that member.
    static const ListCheck::Field<ProductCategoryModel> table[] = {
        field("category_code", &M::categoryCode).required().inEditMap(),
        field("category_name", &M::categoryName).inEditMap(),
    };
    return table;
}

Json ProductCategoryModel::toJson() const
{
    return RecordFields::write(*this);
}

Json ProductCategoryModel::encodeToJson(const QList<ProductCategoryModel> &records)
{
    return encodeList(records);
}

Result<QList<ProductCategoryModel>> ProductCategoryModel::listFromText(const std::optional<QString> &storedText)
{
    return decodeStoredList<ProductCategoryModel>(storedText);
}

QString ProductCategoryModel::listToText(const QList<ProductCategoryModel> &records)
{
    return encodeJsonText(encodeToJson(records));
}
