#pragma once

#include "core/models/product_models.h"

#include <QHash>
#include <QList>
#include <QString>

// Barcode to product over one catalogue list, so that a scan is one hash
// look-up instead of a walk through the catalogue.
//
// The index keeps a shallow copy of the list it was built from. Any change to
// the list itself (a loader replacing it, an append, a sort in place) makes
// the list detach from that copy, so a look-up notices and builds again. What
// it cannot notice is a record's barcode edited in place; the catalogue's
// edits replace the list instead.
class BarcodeIndex {
public:
    // Where the first product of `products` with exactly `barcode` stands
    // (same characters, same case, blanks count, compared as the store reads
    // it back: textAsStored); -1 when none has it.
    qsizetype indexOf(const QList<ProductRef> &products, const QString &barcode);
    // That product, or nullptr.
    ProductRef find(const QList<ProductRef> &products, const QString &barcode);

    // Builds the index now, so that the first scan does not pay for it.
    void rebuild(const QList<ProductRef> &products);
    bool isBuiltFrom(const QList<ProductRef> &products) const;
    void clear();

private:
    qsizetype lookUp(const QList<ProductRef> &products, const QString &barcode) const;

    QList<ProductRef> m_source;
    QHash<QString, qsizetype> m_first;
    bool m_built = false;
};
