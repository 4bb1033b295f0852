/*
 * Matches the stored receipt and kitchen-ticket printer choices against the printers the system
 * lists, and keeps the results in the shared GlobalPrinters record. getAvailablePrinter replaces
 * the listed printers and runs setPrinterIndex. setPrinterIndex reads the stored choice through
 * getSavedPrinter, then finds the receipt printer by name. setKotPrinterList does the same search
 * for the kitchen list. Read failures do not stop the lookup: each one is collected as a line of
 * text and all are returned as one status at the end.
 */
#include "core/settings/printer_lookup.h"

#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"

#include <QStringList>

#include <climits>
#include <optional>

namespace {

// Reads one key into `value` and returns true; an absent key is still a success, with no value. On
// failure `value` keeps what it held, a line naming the key is appended to `failures`, and false
// is returned.
template <typename T>
bool readKey(const StoreKey<T> &key, std::optional<T> &value, QStringList &failures)
{
    Result<std::optional<T>> read = key.read();
    if (!read) {
        failures.append(QStringLiteral("cannot read \"%1\": %2").arg(key.key(), read.error()));
        return false;
    }
    value = *read;
    return true;
}

// An empty list is success; otherwise every failure line goes into one message, one per line.
Status combined(const QStringList &failures)
{
    if (failures.isEmpty())
        return {};
    return Status::failure(failures.join(QLatin1Char('\n')));
}

} // namespace

Status PrinterLookup::getAvailablePrinter(const QList<PrinterInfo> &listed)
{
    // The list is replaced first because setPrinterIndex searches printerList.
    globalPrinters().printerList = listed;
    return setPrinterIndex();
}

void PrinterLookup::setKotPrinterList(const QList<PrinterInfo> &listed)
{
    GlobalPrinters &printers = globalPrinters();
    printers.kotPrinterList = listed;
    // With no running kitchen printer named, kotPrinterIndex keeps its old value.
    if (!printers.kotPrinterName.isEmpty())
        printers.kotPrinterIndex = findPrinterByName(printers.kotPrinterList, printers.kotPrinterName);
    printers.notifyChanged();
}

Status PrinterLookup::setPrinterIndex()
{
    // The stored choice is read first so the name search below uses the stored name. When the keys
    // cannot be read, the search still runs with the name GlobalPrinters already held, and the
    // read failures are returned after it.
    const Status saved = getSavedPrinter();
    GlobalPrinters &printers = globalPrinters();
    printers.receiptPrinterIndex = findPrinterByName(printers.printerList, printers.receiptPrinterName);
    printers.notifyChanged();
    return saved;
}

Status PrinterLookup::getSavedPrinter()
{
    GlobalPrinters &printers = globalPrinters();
    QStringList failures;

    std::optional<qint64> index;
    std::optional<QString> name;
    std::optional<bool> is80mm;
    // All three are read, so that every unreadable key is reported.
    bool receiptRead = readKey(StoreKeys::printerIndex, index, failures);
    // readKey stands left of && so it still runs after an earlier key failed.
    receiptRead = readKey(StoreKeys::printerName, name, failures) && receiptRead;
    receiptRead = readKey(StoreKeys::printer80mm, is80mm, failures) && receiptRead;
    if (receiptRead && index && name) {
        // The stored position is only a first guess; the caller finds the
        // printer by name. One that does not fit an int is no position at all.
        printers.receiptPrinterIndex = (*index >= 0 && *index <= INT_MAX) ? int(*index) : -1;
        printers.receiptPrinterName = *name;
        printers.is80mmPrinter = is80mm.value_or(StoreKeys::printer80mm.defaultValue());
    }

    std::optional<QString> kotName;
    // The stored name has to be present, but the search uses the name GlobalPrinters already
    // holds; kotName itself only goes to the log.
    if (readKey(StoreKeys::selectedKotPrinterName, kotName, failures) && kotName
        && !printers.kotPrinterName.isEmpty()) {
        printers.kotPrinterIndex = findPrinterByName(printers.kotPrinterList, printers.kotPrinterName);
        DebugLog::write(QStringLiteral("Kot printer: ") + *kotName);
        DebugLog::write(QStringLiteral("Kot printer index: ") + QString::number(printers.kotPrinterIndex));
    }

    return combined(failures);
}
