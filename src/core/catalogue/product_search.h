#pragma once

#include "core/models/product_models.h"

#include <QList>
#include <QString>

#include <vector>

// The Products tab's search over a list of products. The lower-case keys of
// every product are made once per list and kept in one text, so that a
// keystroke is one scan of that text: with 50,000 products it stays well
// within one frame.
class ProductSearchIndex {
public:
    ProductSearchIndex() = default;
    explicit ProductSearchIndex(const QList<ProductRef> &products) { rebuild(products); }

    // Takes the list's records in its order. Call again after the list was
    // replaced, reordered or a name, barcode or category changed.
    void rebuild(const QList<ProductRef> &products);

    // Whether the index was built from this very list (see ProductCatalogue::isSameList).
    bool isBuiltFrom(const QList<ProductRef> &products) const;

    // The products, in order, whose name, barcode or category contains `text`,
    // all compared in lower case. An empty text gives every product.
    QList<ProductRef> search(const QString &text) const;

    // The search field's cancel: the products whose name in lower case contains
    // `text` in lower case, or whose barcode contains `text` exactly as typed.
    QList<ProductRef> cancelFilter(const QString &text) const;

    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Entry {
        ProductRef product;
        // Where the product's keys start in m_keys, and how long its name is there.
        qsizetype start = 0;
        qsizetype nameLength = 0;
    };

    // Every product's name, barcode and category in lower case, each followed
    // by the separator, one product after the other.
    QString m_keys;
    std::vector<Entry> m_entries;
    QList<ProductRef> m_source;
};
