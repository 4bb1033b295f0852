#pragma once

#include "core/sales/scan_text.h"
#include "core/utilities/result.h"

#include <QList>
#include <QString>

// What the sales and the purchase baskets do alike with their lines.
namespace BasketLines {

// The first line with `barcode`, -1 when none.
template <typename Line>
int indexOf(const QList<Line> &lines, const QString &barcode)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines.at(i).barcode == barcode)
            return int(i);
    }
    return -1;
}

// A failure with a message when `index` is not a position of a basket of
// `size` lines; `what` names a line in it ("basket line").
inline Status checkPosition(int index, qsizetype size, const QString &what)
{
    if (index < 0 || index >= size)
        return Status::failure(QStringLiteral("%1 %2 is out of range (the basket has %3 lines)")
                                   .arg(what, QString::number(index), QString::number(size)));
    return {};
}

// The plus (`step` +1) and minus (`step` -1) buttons of line `index`:
// `update` gets the quantity moved by one; the minus button does nothing at a
// quantity of 1 or below. `check` tests the position first.
template <typename Line, typename Check, typename Update>
Status stepQuantity(const QList<Line> &lines, int index, double step, Check check, Update update)
{
    if (Status s = check(index); !s)
        return s;
    const double q = lines.at(index).itemQty;
    if (step < 0.0 && q <= 1.0)
        return {};
    return update(index, q + step);
}

// One text from the scan field, by the scanner's rule (ScanText::read): a
// code goes to `find`; a dropped or refused text gives an AddResult of its
// own, with the code as read.
template <typename AddResult, typename Find>
AddResult handleScan(const QString &text, Find find)
{
    const ScanText::Scan scan = ScanText::read(text);
    if (scan.kind == ScanText::ScanKind::Code)
        return find(scan.code);
    AddResult result;
    result.code = scan.code;
    if (scan.kind == ScanText::ScanKind::Invalid)
        result.outcome = decltype(result.outcome)::Invalid;
    return result;
}

} // namespace BasketLines
