#include "core/basket/barcode_index.h"

#include "core/catalogue/product_ops.h"
#include "core/shared_preferences/store_codec.h"

qsizetype BarcodeIndex::indexOf(const QList<ProductRef> &products, const QString &barcode)
{
    if (!isBuiltFrom(products))
        rebuild(products);
    const qsizetype at = lookUp(products, barcode);
    if (at != -2)
        return at;
    // The entry no longer describes the list: build again and trust the answer.
    rebuild(products);
    const qsizetype again = lookUp(products, barcode);
    return again < 0 ? -1 : again;
}

ProductRef BarcodeIndex::find(const QList<ProductRef> &products, const QString &barcode)
{
    const qsizetype at = indexOf(products, barcode);
    return at < 0 ? nullptr : products.at(at);
}

void BarcodeIndex::rebuild(const QList<ProductRef> &products)
{
    m_source = products;
    m_first.clear();
    m_first.reserve(products.size());
    // Walked backwards, so that a barcode ends up at its first position.
    for (qsizetype i = products.size() - 1; i >= 0; --i) {
        const ProductRef &p = products.at(i);
        if (p)
            m_first.insert(p->barcode, i);
    }
    m_built = true;
}

bool BarcodeIndex::isBuiltFrom(const QList<ProductRef> &products) const
{
    return m_built && ProductCatalogue::isSameList(m_source, products);
}

void BarcodeIndex::clear()
{
    m_source.clear();
    m_first.clear();
    m_built = false;
}

// -1: not there; -2: the entry is stale; otherwise the position.
qsizetype BarcodeIndex::lookUp(const QList<ProductRef> &products, const QString &typed) const
{
    // The catalogue holds its barcodes as they read back from the store.
    const QString barcode = textAsStored(typed);
    const auto it = m_first.constFind(barcode);
    if (it == m_first.cend())
        return -1;
    const qsizetype at = it.value();
    if (at < 0 || at >= products.size() || !products.at(at) || products.at(at)->barcode != barcode)
        return -2;
    return at;
}
