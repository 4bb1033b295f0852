#pragma once

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/result.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// How a stored purchase or sale moves the stored stock. The moves are worked
// out on "products" as it is stored now, never on AppData::products, so an
// open basket or a catalogue reload cannot change what is written.
namespace StockDeltas {

// `qty` added to the stock of the first product that has `barcode`.
struct Delta {
    QString barcode;
    double qty = 0.0;
};

// Each line's quantity as a move, times `sign` (+1 raises, -1 lowers).
template <typename Line>
QList<Delta> ofLines(const QList<Line> &lines, double sign)
{
    QList<Delta> deltas;
    deltas.reserve(lines.size());
    for (const Line &line : lines)
        deltas.append({line.barcode, sign * line.itemQty});
    return deltas;
}

// The write of "products" that the stored list with every move applied
// makes, to go into the same store write as the record it belongs to;
// nothing when no products are stored. A barcode no product has moves nothing.
// `storedStock` takes each moved product's barcode and the stock it then has,
// once each, in stored order.
Result<std::optional<SharedPreferencesHelper::Change>> storedChange(const QList<Delta> &deltas,
                                                                    QList<Delta> *storedStock = nullptr);

// Indexes "products" as storedChange() would, so that its first call after a
// start finds the index made; safe on any thread.
void indexAhead();

// The hash the index of "products" files a barcode's UTF-8 bytes under, for
// a test to make barcodes collide; nullptr gives back the usual one. Drops
// the index made.
using BarcodeHash = quint64 (*)(QByteArrayView utf8);
void useBarcodeHash(BarcodeHash hash);

// Why saveWithStock() wrote nothing.
struct SaveFailure {
    // The stored products cannot be read (otherwise the store refused the write).
    bool unreadable = false;
    QString detail;
};

// Writes `changes` and after them "products" moved by `deltas` in ONE store
// write, so the store holds the record and its stock or neither. Once
// written, `storedStock` takes the stock each moved product now has.
std::optional<SaveFailure> saveWithStock(QList<SharedPreferencesHelper::Change> changes, const QList<Delta> &deltas,
                                         QList<Delta> *storedStock = nullptr);

} // namespace StockDeltas
