/*
 * Checks and stores the receipt printer choice and the four roll-page margins, then copies each
 * into the shared in-memory records. Every store step writes all of its keys in one
 * SharedPreferencesHelper::apply call. GlobalPrinters or AppData::business change, and notify,
 * only after that write succeeds. Margin text is read and printed with the C locale, so a point is
 * the decimal sign in every language.
 */
#include "core/settings/printer_selection.h"

#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace PrinterSelection {

Status selectReceiptPrinter(const QList<PrinterInfo> &listed, int index, bool is80mm)
{
    // Checked before the write so the store never names a printer outside the list; with 3
    // printers listed, index 3 fails.
    if (index < 0 || index >= listed.size())
        return Status::failure(QStringLiteral("printer %1 is not among the %2 listed").arg(index).arg(listed.size()));
    const QString name = listed.at(index).name;
    // Index, name and paper describe one choice: they reach the disk together.
    const Status stored = SharedPreferencesHelper::apply({
        StoreKeys::printerIndex.change(index),
        StoreKeys::printerName.change(name),
        StoreKeys::printer80mm.change(is80mm),
    });
    if (!stored)
        return stored;
    // Memory follows only once the disk holds the choice, so a failed write leaves the previous
    // printer in place.
    GlobalPrinters &printers = globalPrinters();
    printers.receiptPrinterIndex = index;
    printers.receiptPrinterName = name;
    printers.is80mmPrinter = is80mm;
    printers.notifyChanged();
    return {};
}

std::optional<double> readMargin(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The fields take Latin digits and a point whatever the language.
    const double value = QLocale::c().toDouble(text, &ok);
    // Refuses text that is not a number, infinite or NaN results, and negatives; "-0.5" gives no
    // value.
    if (!ok || !std::isfinite(value) || value < 0.0)
        return std::nullopt;
    // "25" gives 20.0 and "3.5" stays 3.5.
    return value > maxMarginMm ? maxMarginMm : value;
}

double heldMargin(double millimetres)
{
    // Written as !(x > 0) so NaN, which fails every comparison, also becomes 0.
    if (!(millimetres > 0.0))
        return 0.0;
    return std::min(millimetres, maxMarginMm);
}

std::optional<Margins> parseMargins(const QString &left, const QString &right, const QString &top,
                                    const QString &bottom)
{
    const auto l = readMargin(left);
    const auto r = readMargin(right);
    const auto t = readMargin(top);
    const auto b = readMargin(bottom);
    // One unreadable field refuses all four; a partly filled Margins is never returned.
    if (!l || !r || !t || !b)
        return std::nullopt;
    return Margins{*l, *r, *t, *b};
}

Status storeMargins(const Margins &margins)
{
    // All four keys go in one write, so the file never holds old and new margins mixed.
    const Status stored = SharedPreferencesHelper::apply({
        StoreKeys::marginLeft.change(margins.left),
        StoreKeys::marginRight.change(margins.right),
        StoreKeys::marginTop.change(margins.top),
        StoreKeys::marginBottom.change(margins.bottom),
    });
    if (!stored)
        return stored;
    AppData &app = appData();
    app.business.marginLeft = margins.left;
    app.business.marginRight = margins.right;
    app.business.marginTop = margins.top;
    app.business.marginBottom = margins.bottom;
    app.business.notifyChanged();
    // Logged only after the store and AppData both hold the new margins.
    DebugLog::write(QStringLiteral("Margins: %1 %2 %3 %4")
                        .arg(margins.left)
                        .arg(margins.right)
                        .arg(margins.top)
                        .arg(margins.bottom));
    return {};
}

Margins currentMargins()
{
    const AppData &app = appData();
    return {app.business.marginLeft, app.business.marginRight, app.business.marginTop, app.business.marginBottom};
}

QString marginText(double millimetres)
{
    // The shortest text that reads back as the same double; whole numbers come out without a point
    // ("0", "12"), hence the ".0" added below. Exponent forms are left as they are.
    QString text = QLocale::c().toString(millimetres, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace PrinterSelection
