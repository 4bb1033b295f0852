#include "core/models/product_models.h"

Result<ProductsModel> ProductsModel::fromJson(const Json &object)
{
    ProductsModel record;
    JsonRecordReader reader(object);
    // "picked_qty" is deliberately not read: a picked quantity never survives a reload.
    reader.text("barcode", record.barcode)
        .text("item", record.item)
        .text("category", record.category)
        .text("image", record.image)
        .real("item_qty", record.itemQty)
        .real("reorder_point", record.reorderPoint)
        .text("expiry_date", record.expiryDate)
        .real("cost", record.cost)
        .real("price", record.price)
        .real("tax_rate", record.taxRate);
    return reader.finish(std::move(record));
}

std::span<const ListCheck::Field<ProductsModel>> ProductsModel::fields()
{
    using ListCheck::field;
    using M = ProductsModel;
    static const ListCheck::Field<ProductsModel> table[] = {
        field("barcode", &M::barcode),
        field("item", &M::item),
        field("category", &M::category),
        field("image", &M::image),
        field("item_qty", &M::itemQty),
        field("reorder_point", &M::reorderPoint),
        field("expiry_date", &M::expiryDate),
        field("cost", &M::cost),
        field("price", &M::price),
        field("tax_rate", &M::taxRate),
    };
    return table;
}

std::span<const ListCheck::Rule> ProductsModel::memberRules()
{
    static const std::vector<ListCheck::Rule> rules = ListCheck::rulesOf(fields());
    return rules;
}

Json ProductsModel::toJson() const
{
    Json object = Json::object();
    object["barcode"] = toUtf8String(barcode);
    object["item"] = toUtf8String(item);
    object["category"] = toUtf8String(category);
    object["image"] = toUtf8String(image);
    object["item_qty"] = itemQty;
    object["picked_qty"] = 0;
    object["reorder_point"] = reorderPoint;
    object["expiry_date"] = toUtf8String(expiryDate);
    object["cost"] = cost;
    object["price"] = price;
    object["tax_rate"] = taxRate;
    return object;
}

Json ProductsModel::encodeToJson(const QList<ProductsModel> &records)
{
    return encodeList(records);
}

Json ProductsModel::encodeToJson(const QList<std::shared_ptr<ProductsModel>> &records)
{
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
    for (const ProductsModel &record : records)
        refs.append(std::make_shared<ProductsModel>(record));
    return refs;
}

Result<ProductCategoryModel> ProductCategoryModel::fromJson(const Json &object)
{
    ProductCategoryModel record;
    JsonRecordReader reader(object);
    reader.requiredWhole("category_code", record.categoryCode).text("category_name", record.categoryName);
    return reader.finish(std::move(record));
}

Json ProductCategoryModel::toJson() const
{
    Json object = Json::object();
    object["category_code"] = std::int64_t(categoryCode);
    object["category_name"] = toUtf8String(categoryName);
    return object;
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
