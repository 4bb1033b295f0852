#pragma once

#include "core/global/global_printer.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

#include <optional>

// The receipt printer, its paper and the margins of roll pages, without the
// screen that chooses them.
namespace PrinterSelection {

// A margin larger than this (in millimetres) is taken as this.
inline constexpr double maxMarginMm = 20.0;

struct Margins {
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;

    bool operator==(const Margins &) const = default;
};

// Stores the printer at `index` of `listed` with its paper in one store write
// (printer_index, printer_name exactly as listed, printer80mm), then makes it
// the receipt printer of GlobalPrinters. An index outside the list, or a
// failed write, changes nothing.
Status selectReceiptPrinter(const QList<PrinterInfo> &listed, int index, bool is80mm);

// One margin as typed: no value when it is empty, not a number or below 0;
// a value above the maximum becomes the maximum.
std::optional<double> readMargin(const QString &text);

// A stored margin held to what the fields take, for a page being built: a
// hand-edited or restored store may hold anything. Below 0 or not a number
// is 0, above the maximum the maximum.
double heldMargin(double millimetres);

// The margins typed in the four fields: no value when any of them cannot be
// read (readMargin).
std::optional<Margins> parseMargins(const QString &left, const QString &right, const QString &top,
                                    const QString &bottom);

// Stores the four margins as real numbers in one write, then copies them into
// AppData. A failed write leaves AppData as it was.
Status storeMargins(const Margins &margins);

// The current margins of AppData.
Margins currentMargins();

// A margin as its field shows it: always with a decimal (0 -> "0.0",
// 12.5 -> "12.5").
QString marginText(double millimetres);

} // namespace PrinterSelection
