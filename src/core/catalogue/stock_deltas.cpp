#include "core/catalogue/stock_deltas.h"

#include "core/catalogue/product_ops.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/bounded_json.h"

#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>
#include <atomic>
#include <string_view>

namespace StockDeltas {

namespace {

using ChangeResult = Result<std::optional<SharedPreferencesHelper::Change>>;

// A list that grows a block at a time: made while the start's memory is at
// its highest, it never copies itself to grow and keeps at most one block of
// spare room. A copy shares the blocks until one is changed.
template <typename T>
class Blocks {
public:
    static constexpr qsizetype blockSize = 4096;

    void append(const T &value)
    {
        if (m_size % blockSize == 0)
            m_blocks.emplaceBack().reserve(blockSize);
        m_blocks.last().append(value);
        ++m_size;
    }
    // Once the last element is in: no spare room is kept.
    void squeeze()
    {
        if (!m_blocks.isEmpty())
            m_blocks.last().squeeze();
    }
    const T &at(qsizetype i) const { return m_blocks.at(i / blockSize).at(i % blockSize); }
    T &operator[](qsizetype i) { return m_blocks[i / blockSize][i % blockSize]; }
    qsizetype size() const { return m_size; }

private:
    QList<QList<T>> m_blocks;
    qsizetype m_size = 0;
};

// A product's barcode hash and its place in the stored list.
struct BarcodeAt {
    quint64 hash = 0;
    qsizetype element = 0;
};

quint64 usualBarcodeHash(QByteArrayView utf8)
{
    return quint64(qHash(utf8, 0));
}

std::atomic<BarcodeHash> &barcodeHash()
{
    static std::atomic<BarcodeHash> hash = &usualBarcodeHash;
    return hash;
}

// "products" as last checked: where each product lies in its text, and the
// products by barcode hash. A sale changes a few products of tens of
// thousands, so only those are decoded and written again; the list is read in
// full only when another writer changed it. The barcodes themselves are not
// kept: a product found by its hash is decoded to compare its barcode.
struct ProductIndex {
    quint64 generation = 0;
    bool empty = true;
    Blocks<ListCheck::Place> places;
    // The hash the barcodes were filed under.
    BarcodeHash hash = nullptr;
    // In order of hash, and of place among equal hashes, so the first product
    // of a barcode is the first of its hash that has it. A move changes no
    // barcode, so the index after an edit shares it.
    QList<BarcodeAt> byHash;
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
    const BarcodeHash hash = barcodeHash();
    index.hash = hash;
    Blocks<quint64> hashes;
    const bool readable =
        ListCheck::readableEach(*literal, ProductsModel::memberRules(), "barcode",
                                [&index, &hashes, hash](const ListCheck::Place &place, std::string_view barcode) {
                                    // Hashed as the readers give the text: they drop a leading byte order mark.
                                    constexpr std::string_view mark("\xEF\xBB\xBF");
                                    if (barcode.starts_with(mark))
                                        barcode.remove_prefix(mark.size());
                                    index.places.append(place);
                                    hashes.append(hash(QByteArrayView(barcode.data(), qsizetype(barcode.size()))));
                                });
    if (!readable) {
        index = ProductIndex();
        return false;
    }
    index.empty = false;
    index.places.squeeze();
    index.byHash.reserve(hashes.size());
    for (qsizetype i = 0; i < hashes.size(); ++i)
        index.byHash.append({hashes.at(i), i});
    hashes = {};
    std::sort(index.byHash.begin(), index.byHash.end(), [](const BarcodeAt &a, const BarcodeAt &b) {
        return a.hash < b.hash || (a.hash == b.hash && a.element < b.element);
    });
    return true;
}

// One stored product, from its bytes in the string literal.
Result<ProductsModel> productAt(const QList<QByteArray> &literal, const ListCheck::Place &place)
{
    const Result<Json> json = ListCheck::elementValue(literal, place);
    if (!json)
        return Result<ProductsModel>::failure(json.error());
    return ProductsModel::fromJson(*json);
}

struct Found {
    qsizetype element = 0;
    ProductsModel product;
};

// The first stored product whose barcode reads as `barcode` does, decoded;
// nothing when none has it.
Result<std::optional<Found>> firstWith(const ProductIndex &index, const QList<QByteArray> &literal,
                                       const QString &barcode)
{
    const QString wanted = textAsStored(barcode);
    const quint64 hash = index.hash(wanted.toUtf8());
    auto it = std::lower_bound(index.byHash.cbegin(), index.byHash.cend(), hash,
                               [](const BarcodeAt &a, quint64 h) { return a.hash < h; });
    for (; it != index.byHash.cend() && it->hash == hash; ++it) {
        Result<ProductsModel> product = productAt(literal, index.places.at(it->element));
        if (!product)
            return Result<std::optional<Found>>::failure(product.error());
        if (product->barcode == wanted)
            return std::optional<Found>(Found{it->element, std::move(*product)});
    }
    return std::optional<Found>();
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

    // Each product moved, with its moves added in the order given, as the
    // whole list would take them.
    QMap<qsizetype, ProductsModel> moved;
    for (const Delta &delta : deltas) {
        Result<std::optional<Found>> found = firstWith(index, **literal, delta.barcode);
        if (!found)
            return ChangeResult::failure(QStringLiteral("the stored products cannot be read: ") + found.error());
        if (!found->has_value())
            continue;
        auto it = moved.find((*found)->element);
        if (it == moved.end())
            it = moved.insert((*found)->element, std::move((*found)->product));
        it->itemQty += delta.qty;
    }
    if (moved.isEmpty())
        return std::optional<SharedPreferencesHelper::Change>();

    StoreTextEdit edit;
    edit.basedOn = index.generation;
    edit.result = SharedPreferencesHelper::newGeneration();
    ProductIndex after = index;
    after.generation = edit.result;
    qsizetype shift = 0;
    qsizetype literalShift = 0;
    qsizetype nextShifted = 0;
    for (auto it = moved.cbegin(); it != moved.cend(); ++it) {
        const ListCheck::Place &place = index.places.at(it.key());
        const ProductsModel &product = it.value();
        if (storedStock)
            storedStock->append({product.barcode, product.itemQty});
        const std::string dumped = product.toJson().dump(-1, ' ', false, Json::error_handler_t::replace);
        const QByteArray bytes(dumped.data(), qsizetype(dumped.size()));
        QByteArray escaped;
        appendJsonString(escaped, bytes);
        edit.replaced.append({place.from, place.length, bytes, place.literalFrom, place.literalLength});

        for (; nextShifted < it.key(); ++nextShifted) {
            after.places[nextShifted].from += shift;
            after.places[nextShifted].literalFrom += literalShift;
        }
        ListCheck::Place &movedPlace = after.places[it.key()];
        movedPlace.from += shift;
        movedPlace.literalFrom += literalShift;
        movedPlace.length = bytes.size();
        movedPlace.literalLength = escaped.size() - 2;
        shift += bytes.size() - place.length;
        literalShift += escaped.size() - 2 - place.literalLength;
        nextShifted = it.key() + 1;
    }
    for (; nextShifted < after.places.size(); ++nextShifted) {
        after.places[nextShifted].from += shift;
        after.places[nextShifted].literalFrom += literalShift;
    }
    s.afterEdit = std::move(after);

    SharedPreferencesHelper::Change change{key, std::nullopt};
    change.edit = std::move(edit);
    return std::optional<SharedPreferencesHelper::Change>(std::move(change));
}

void useBarcodeHash(BarcodeHash hash)
{
    IndexState &s = indexState();
    QMutexLocker locker(&s.lock);
    barcodeHash() = hash ? hash : &usualBarcodeHash;
    s.checked = ProductIndex();
    s.afterEdit = ProductIndex();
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
