/*
 * Builds a lower-case search text from a product list and answers substring queries over it.
 * rebuild() writes each product's name, barcode and category into m_keys, each ended by the
 * separator, and records where each product's keys start and how long its name is. search() and
 * cancelFilter() read only that text and those entries, so rebuild() must run again after the list
 * changes. search() makes one matcher pass and maps each hit's offset back to its product.
 */
#include "core/catalogue/product_search.h"

#include "core/catalogue/product_ops.h"

#include <QStringMatcher>

namespace {

// Ends every key. A typed text holding it falls back to comparing key by key.
constexpr QChar separator(u'\u0001');

} // namespace

void ProductSearchIndex::rebuild(const QList<ProductRef> &products)
{
    m_source = products;
    m_entries.clear();
    m_entries.reserve(size_t(products.size()));
    m_keys.clear();
    for (const ProductRef &p : products) {
        const QString name = p->item.toLower();
        // start is taken before appending, so it points at the product's first character in
        // m_keys.
        m_entries.push_back({p, m_keys.size(), name.size()});
        m_keys += name;
        m_keys += separator;
        m_keys += p->barcode.toLower();
        m_keys += separator;
        m_keys += p->category.toLower();
        m_keys += separator;
    }
    m_keys.squeeze();
}

bool ProductSearchIndex::isBuiltFrom(const QList<ProductRef> &products) const
{
    return ProductCatalogue::isSameList(m_source, products);
}

QList<ProductRef> ProductSearchIndex::search(const QString &text) const
{
    QList<ProductRef> found;
    if (text.isEmpty()) {
        found.reserve(qsizetype(m_entries.size()));
        for (const Entry &e : m_entries)
            found.append(e.product);
        return found;
    }

    const QString needle = text.toLower();
    const size_t count = m_entries.size();
    if (needle.contains(separator)) {
        // Only a key that itself holds the separator could match; compare key by key.
        for (const Entry &e : m_entries) {
            const ProductsModel &p = *e.product;
            if (p.item.toLower().contains(needle) || p.barcode.toLower().contains(needle)
                || p.category.toLower().contains(needle))
                found.append(e.product);
        }
        return found;
    }

    // One scan of all keys: after a match, go on at the next product's keys.
    const QStringMatcher matcher(needle, Qt::CaseSensitive);
    size_t i = 0;
    qsizetype from = 0;
    while (i < count) {
        const qsizetype at = matcher.indexIn(QStringView(m_keys), from);
        if (at < 0)
            break;
        // Steps to the last entry starting at or before the hit; with starts 0 and 7, a hit at 8
        // gives the second product.
        while (i + 1 < count && m_entries[i + 1].start <= at)
            ++i;
        found.append(m_entries[i].product);
        ++i;
        // Resuming at the next product's start lists each product once, even when its keys match
        // several times.
        if (i < count)
            from = m_entries[i].start;
    }
    return found;
}

QList<ProductRef> ProductSearchIndex::cancelFilter(const QString &text) const
{
    const QString lowered = text.toLower();
    QList<ProductRef> found;
    for (const Entry &e : m_entries) {
        // The name comes from m_keys, already lower case; the barcode is compared case-sensitively
        // with the text as typed.
        if (QStringView(m_keys).mid(e.start, e.nameLength).contains(QStringView(lowered))
            || e.product->barcode.contains(text))
            found.append(e.product);
    }
    return found;
}
