#include "core/catalogue/stock_deltas.h"

#include "core/catalogue/product_ops.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/bounded_json.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace StockDeltas {

namespace {

using ChangeResult = Result<std::optional<SharedPreferencesHelper::Change>>;

// "products" as last checked: its text, where each product lies in it and
// the first product of each barcode. A sale changes a few products of tens of
// thousands, so only those are decoded and written again; the list is read in
// full only when another writer changed it.
struct ProductIndex {
    quint64 generation = 0;
    bool empty = true;
    QList<ListCheck::Element> elements;
    // Keyed by the text the readers give for a barcode, as every list reads it.
    QHash<QString, qsizetype> firstOf;
};

struct IndexState {
    QMutex lock;
    ProductIndex checked;
    // What the index becomes once the last edit handed out is written.
    ProductIndex afterEdit;
};

IndexState &indexState()
{
    static IndexState s;
    return s;
}

// The whole list decoded, moved and encoded again: for a text the check
// could not vouch for.
ChangeResult wholeListChange(const QList<Delta> &deltas, QList<Delta> *storedStock)
{
    bool textUnreadable = false;
    Result<ProductCatalogue::StoredList> stored = ProductCatalogue::readStored(&textUnreadable);
    if (!stored) {
        if (textUnreadable)
            return ChangeResult::failure(QStringLiteral("the stored products cannot be read: ") + stored.error());
        return ChangeResult::failure(stored.error());
    }
    if (!stored->present)
        return std::optional<SharedPreferencesHelper::Change>();

    QList<ProductsModel> &products = stored->records;
    QHash<QString, qsizetype> firstOf;
    for (qsizetype i = products.size() - 1; i >= 0; --i)
        firstOf.insert(products.at(i).barcode, i);
    for (const Delta &delta : deltas) {
        const auto found = firstOf.constFind(textAsStored(delta.barcode));
        if (found != firstOf.constEnd())
            products[*found].itemQty += delta.qty;
    }
    if (storedStock) {
        QMap<qsizetype, bool> moved;
        for (const Delta &delta : deltas) {
            const auto found = firstOf.constFind(textAsStored(delta.barcode));
            if (found != firstOf.constEnd())
                moved.insert(*found, true);
        }
        for (auto it = moved.cbegin(); it != moved.cend(); ++it)
            storedStock->append({products.at(it.key()).barcode, products.at(it.key()).itemQty});
    }
    return std::optional<SharedPreferencesHelper::Change>(SharedPreferencesHelper::Change{
        QLatin1String(StoreKeys::products), StoreValue(ProductsModel::listToText(products))});
}

// False when the stored text is not a list the check vouches for.
bool indexStored(ProductIndex &index, quint64 generation, const std::optional<QList<QByteArray>> &literal)
{
    index = ProductIndex();
    index.generation = generation;
    if (!literal || (literal->size() == 1 && literal->first() == "\"\""))
        return true;
    std::optional<QList<ListCheck::Element>> elements =
        ListCheck::readableIndexed(*literal, ProductsModel::memberRules(), "barcode");
    if (!elements)
        return false;
    index.empty = false;
    index.elements = std::move(*elements);
    index.firstOf.reserve(index.elements.size());
    for (qsizetype i = index.elements.size() - 1; i >= 0; --i)
        index.firstOf.insert(QString::fromUtf8(index.elements.at(i).key), i);
    return true;
}

// One stored product, from its bytes in the string literal.
Result<ProductsModel> productAt(const QList<QByteArray> &literal, const ListCheck::Element &element)
{
    const Result<Json> json = ListCheck::elementValue(literal, element);
    if (!json)
        return Result<ProductsModel>::failure(json.error());
    return ProductsModel::fromJson(*json);
}

} // namespace

Result<std::optional<SharedPreferencesHelper::Change>> storedChange(const QList<Delta> &deltas,
                                                                    QList<Delta> *storedStock)
{
    const QString key = QLatin1String(StoreKeys::products);
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    if (!generation)
        return ChangeResult::failure(generation.error());
    if (*generation == 0)
        return wholeListChange(deltas, storedStock); // absent, or not a text

    const auto literal = SharedPreferencesHelper::getLiteral(key);
    if (!literal)
        return ChangeResult::failure(literal.error());

    IndexState &s = indexState();
    QMutexLocker locker(&s.lock);
    if (s.afterEdit.generation == *generation) {
        s.checked = std::move(s.afterEdit);
        s.afterEdit = ProductIndex();
    }
    if (s.checked.generation != *generation && !indexStored(s.checked, *generation, *literal)) {
        s.checked = ProductIndex();
        return wholeListChange(deltas, storedStock);
    }
    const ProductIndex &index = s.checked;
    if (index.empty)
        return std::optional<SharedPreferencesHelper::Change>();

    // The moves of each product in the order given, as the whole list would take them.
    QMap<qsizetype, QList<double>> moves;
    for (const Delta &delta : deltas) {
        const auto found = index.firstOf.constFind(textAsStored(delta.barcode));
        if (found != index.firstOf.constEnd())
            moves[*found].append(delta.qty);
    }
    if (moves.isEmpty())
        return std::optional<SharedPreferencesHelper::Change>();

    StoreTextEdit edit;
    edit.basedOn = index.generation;
    edit.result = SharedPreferencesHelper::newGeneration();
    ProductIndex after = index;
    after.generation = edit.result;
    qsizetype shift = 0;
    qsizetype literalShift = 0;
    qsizetype nextShifted = 0;
    for (auto it = moves.cbegin(); it != moves.cend(); ++it) {
        const ListCheck::Element &element = index.elements.at(it.key());
        Result<ProductsModel> product = productAt(**literal, element);
        if (!product)
            return ChangeResult::failure(QStringLiteral("the stored products cannot be read: ") + product.error());
        for (const double qty : it.value())
            product->itemQty += qty;
        if (storedStock)
            storedStock->append({product->barcode, product->itemQty});
        const std::string dumped = product->toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
        const QByteArray bytes(dumped.data(), qsizetype(dumped.size()));
        QByteArray escaped;
        appendJsonString(escaped, bytes);
        edit.replaced.append({element.from, element.length, bytes, element.literalFrom, element.literalLength});

        for (; nextShifted < it.key(); ++nextShifted) {
            after.elements[nextShifted].from += shift;
            after.elements[nextShifted].literalFrom += literalShift;
        }
        ListCheck::Element &moved = after.elements[it.key()];
        moved.from += shift;
        moved.literalFrom += literalShift;
        moved.length = bytes.size();
        moved.literalLength = escaped.size() - 2;
        shift += bytes.size() - element.length;
        literalShift += escaped.size() - 2 - element.literalLength;
        nextShifted = it.key() + 1;
    }
    for (; nextShifted < after.elements.size(); ++nextShifted) {
        after.elements[nextShifted].from += shift;
        after.elements[nextShifted].literalFrom += literalShift;
    }
    s.afterEdit = std::move(after);

    SharedPreferencesHelper::Change change{key, std::nullopt};
    change.edit = std::move(edit);
    return std::optional<SharedPreferencesHelper::Change>(std::move(change));
}

void indexAhead()
{
    const QString key = QLatin1String(StoreKeys::products);
    const Result<quint64> generation = SharedPreferencesHelper::textGeneration(key);
    if (!generation || *generation == 0)
        return;
    const auto literal = SharedPreferencesHelper::getLiteral(key);
    if (!literal)
        return;
    ProductIndex index;
    if (!indexStored(index, *generation, *literal))
        return;
    // Generations only grow: an index a sale made meanwhile is newer and kept.
    IndexState &s = indexState();
    QMutexLocker locker(&s.lock);
    if (s.checked.generation < index.generation)
        s.checked = std::move(index);
}

std::optional<SaveFailure> saveWithStock(QList<SharedPreferencesHelper::Change> changes, const QList<Delta> &deltas,
                                         QList<Delta> *storedStock)
{
    QList<Delta> stored;
    const auto stock = storedChange(deltas, &stored);
    if (!stock)
        return SaveFailure{true, stock.error()};
    if (stock->has_value())
        changes.append(**stock);
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return SaveFailure{false, written.error()};
    if (storedStock)
        *storedStock = std::move(stored);
    return std::nullopt;
}

} // namespace StockDeltas
