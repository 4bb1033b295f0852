/*
 * Reads what the splash screen needs from the store before a login: the users list, sorted by
 * joined_on, goes into AppData, the business and print settings go into AppData, and the kitchen
 * printer name goes into GlobalPrinters. The settings are read through a KeyReader, so every key
 * is read and checked before any field is assigned. Two absent keys, country code and invoice
 * number, get defaults that are written to the store before AppData shows them. getData either
 * writes them itself or, for _getDataWithoutDefaults, only reports which are due, so the caller
 * can run storeDefaults and then showDefaults. isFirstRunStart adds the stored users to the
 * first-run answer.
 */
#include "core/start/startup_loader.h"

#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/utilities/debug_log.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>

namespace {

// Reads keys one after the other and keeps the first failure, so that a whole
// table is read first and checked once before anything is assigned.
class KeyReader {
public:
    // Once a read has failed, later reads return nullopt without touching the store, so only the
    // first error is kept. A read that succeeds on an absent key also returns nullopt; ok() is
    // what tells the two apart.
    template <typename T>
    std::optional<T> read(const StoreKey<T> &key)
    {
        if (m_error)
            return std::nullopt;
        Result<std::optional<T>> result = key.read();
        if (!result) {
            m_error = result.error();
            return std::nullopt;
        }
        return result.value();
    }

    // error() is an empty string while ok() holds.
    bool ok() const { return !m_error; }
    QString error() const { return m_error.value_or(QString()); }

private:
    // The first failure message; empty while every read so far succeeded.
    std::optional<QString> m_error;
};

} // namespace

void StartupLoader::sortByJoinedOn(QList<UserListModel> &users)
{
    // QString's ordering compares UTF-16 code units, which is the order wanted.
    std::stable_sort(users.begin(), users.end(),
                     [](const UserListModel &a, const UserListModel &b) { return a.joinedOn < b.joinedOn; });
}

// Sorting happens only on success; a failed parse comes back unchanged with its error.
Result<QList<UserListModel>> StartupLoader::_parseUsersJson(const QString &text)
{
    Result<QList<UserListModel>> users = UserListModel::listFromText(text);
    if (users)
        sortByJoinedOn(users.value());
    return users;
}

Result<QList<UserListModel>> StartupLoader::readStoredUsers()
{
    const Result<std::optional<QString>> stored = SharedPreferencesHelper::getString(StoreKeys::users);
    if (!stored)
        return Result<QList<UserListModel>>::failure(stored.error());
    // Absent and "" are treated alike, so no parse is tried on an empty text.
    if (!stored.value() || stored.value()->isEmpty())
        return QList<UserListModel>();
    return _parseUsersJson(*stored.value());
}

// Reads the same way as readStoredUsers, but each failure is logged here. AppData::users is
// assigned only after a successful parse.
Status StartupLoader::_getUsers()
{
    const Result<std::optional<QString>> stored = SharedPreferencesHelper::getString(StoreKeys::users);
    if (!stored) {
        DebugLog::write(QStringLiteral("_getUsers error: ") + stored.error());
        return Status::failure(stored.error());
    }
    if (!stored.value() || stored.value()->isEmpty())
        return {};
    Result<QList<UserListModel>> users = _parseUsersJson(*stored.value());
    if (!users) {
        // The message names the member at fault, never the users' values.
        DebugLog::write(QStringLiteral("_getUsers error: ") + users.error());
        return Status::failure(users.error());
    }
    appData().lists.users = std::move(users).value();
    return {};
}

namespace {

// The mode depends on absent. When absent is non-null, the defaults are only reported. When it is
// null, storeDefaults runs here, and AppData takes the defaults only after that write succeeds.
// *defaultWriteFailed is reset first, so it reads false on every return except a failed defaults
// write.
Status getData(bool *defaultWriteFailed, StartupLoader::Defaults *absent)
{
    if (defaultWriteFailed)
        *defaultWriteFailed = false;
    // All 27 keys go through one reader. If, say, shiftId fails, the 15 reads after it return
    // nullopt without reading, and the check below stops the load.
    KeyReader r;
    const auto businessName = r.read(StoreKeys::businessName);
    const auto businessType = r.read(StoreKeys::businessType);
    const auto businessAddress = r.read(StoreKeys::businessAddress);
    const auto contactNumber = r.read(StoreKeys::contactNumber);
    const auto businessEmail = r.read(StoreKeys::businessEmail);
    const auto businessWebsite = r.read(StoreKeys::businessWebsite);
    const auto businessTaxNumber = r.read(StoreKeys::businessTaxNumber);
    const auto countryCode = r.read(StoreKeys::countryCode);
    const auto headerLogoPath = r.read(StoreKeys::headerLogoPath);
    const auto invoiceNumber = r.read(StoreKeys::invoiceNumber);
    const auto tokenNumber = r.read(StoreKeys::tokenNumber);
    const auto shiftId = r.read(StoreKeys::shiftId);
    const auto businessCrNumber = r.read(StoreKeys::businessCrNumber);
    const auto commonTaxRate = r.read(StoreKeys::commonTaxRate);
    const auto footerText1 = r.read(StoreKeys::footerText1);
    const auto footerText2 = r.read(StoreKeys::footerText2);
    const auto taxInclusivePrice = r.read(StoreKeys::taxInclusivePrice);
    const auto receiptPrintCopies = r.read(StoreKeys::receiptPrintCopies);
    const auto kotPrintCopies = r.read(StoreKeys::kotPrintCopies);
    const auto categorisedKotPrinting = r.read(StoreKeys::categorisedKotPrinting);
    const auto kotPrinterName = r.read(StoreKeys::selectedKotPrinterName);
    const auto smartCheckout = r.read(StoreKeys::smartCheckout);
    const auto autoPrint = r.read(StoreKeys::autoPrint);
    const auto marginLeft = r.read(StoreKeys::marginLeft);
    const auto marginRight = r.read(StoreKeys::marginRight);
    const auto marginTop = r.read(StoreKeys::marginTop);
    const auto marginBottom = r.read(StoreKeys::marginBottom);
    // This returns before AppData is touched and before the scope guard exists, so a failed read
    // sends no change notification.
    if (!r.ok()) {
        DebugLog::write(QStringLiteral("_getData error: ") + r.error());
        return Status::failure(r.error());
    }

    AppData &d = appData();
    // Told once, whichever way the defaults below end.
    const auto tell = qScopeGuard([&d] {
        d.business.notifyChanged();
        d.session.notifyChanged();
        globalPrinters().notifyChanged();
    });
    // An absent text key clears its field to "". Keys with a StoreKeys default (token number,
    // print copies, margins and the flags) take that default in memory only; it is not written.
    d.business.businessName = businessName.value_or(QString());
    d.business.businessType = businessType.value_or(QString());
    d.business.businessAddress = businessAddress.value_or(QString());
    d.business.contactNumber = contactNumber.value_or(QString());
    d.business.businessEmail = businessEmail.value_or(QString());
    d.business.businessWebsite = businessWebsite.value_or(QString());
    d.business.businessTaxNumber = businessTaxNumber.value_or(QString());
    d.business.countryCode = countryCode.value_or(QString());
    d.business.headerLogoPath = headerLogoPath.value_or(QString());
    d.business.invoiceNumber = invoiceNumber.value_or(QString());
    d.business.tokenNumber = tokenNumber.value_or(StoreKeys::tokenNumber.defaultValue());
    d.session.shiftId = shiftId.value_or(QString());
    d.business.businessCrNumber = businessCrNumber.value_or(QString());
    d.business.commonTaxRate = commonTaxRate.value_or(QString());
    // The footers are assigned only when stored, so an absent footer keeps whatever AppData
    // already holds instead of being cleared.
    if (footerText1)
        d.business.footerText1 = *footerText1;
    if (footerText2)
        d.business.footerText2 = *footerText2;
    d.business.taxInclusivePrice = taxInclusivePrice.value_or(StoreKeys::taxInclusivePrice.defaultValue());
    d.business.receiptPrintCopies = receiptPrintCopies.value_or(StoreKeys::receiptPrintCopies.defaultValue());
    d.business.kotPrintCopies = kotPrintCopies.value_or(StoreKeys::kotPrintCopies.defaultValue());
    d.business.categorisedKotPrinting =
        categorisedKotPrinting.value_or(StoreKeys::categorisedKotPrinting.defaultValue());
    globalPrinters().kotPrinterName = kotPrinterName.value_or(QString());
    d.business.smartCheckout = smartCheckout.value_or(StoreKeys::smartCheckout.defaultValue());
    d.business.autoPrint = autoPrint.value_or(StoreKeys::autoPrint.defaultValue());
    d.business.marginLeft = marginLeft.value_or(StoreKeys::marginLeft.defaultValue());
    d.business.marginRight = marginRight.value_or(StoreKeys::marginRight.defaultValue());
    d.business.marginTop = marginTop.value_or(StoreKeys::marginTop.defaultValue());
    d.business.marginBottom = marginBottom.value_or(StoreKeys::marginBottom.defaultValue());

    // In this mode countryCode and invoiceNumber stay "" (from value_or above), and absent records
    // which are due. Nothing is written.
    if (absent) {
        absent->countryCode = !countryCode;
        absent->invoiceNumber = !invoiceNumber;
        return {};
    }
    // The defaults reach AppData only once stored, so memory never claims what
    // the store does not hold.
    const StartupLoader::Defaults due{.countryCode = !countryCode, .invoiceNumber = !invoiceNumber};
    // Example: the store holds invoice_number but no country_code. due becomes {true, false} and
    // only the country code is written. On success AppData::countryCode takes the default; on
    // failure it stays "" and *defaultWriteFailed is set.
    if (const Status st = StartupLoader::storeDefaults(due); !st) {
        if (defaultWriteFailed)
            *defaultWriteFailed = true;
        return st;
    }
    if (due.countryCode)
        d.business.countryCode = StoreKeys::countryCode.defaultValue();
    if (due.invoiceNumber)
        d.business.invoiceNumber = StoreKeys::invoiceNumber.defaultValue();
    return {};
}

} // namespace

Status StartupLoader::_getData(bool *defaultWriteFailed)
{
    // A null absent makes getData write the defaults itself.
    return getData(defaultWriteFailed, nullptr);
}

Status StartupLoader::_getDataWithoutDefaults(Defaults *absent)
{
    *absent = {};
    return getData(nullptr, absent);
}

// Builds one change per due default and applies them together in one
// SharedPreferencesHelper::apply call. With nothing due it succeeds without touching the store. It
// logs under the same prefix as getData.
Status StartupLoader::storeDefaults(const Defaults &absent)
{
    QList<SharedPreferencesHelper::Change> changes;
    if (absent.countryCode)
        changes.append(StoreKeys::countryCode.defaultChange());
    if (absent.invoiceNumber)
        changes.append(StoreKeys::invoiceNumber.defaultChange());
    if (changes.isEmpty())
        return {};
    const Status st = SharedPreferencesHelper::apply(changes);
    if (!st)
        DebugLog::write(QStringLiteral("_getData error: ") + st.error());
    return st;
}

// Touches no store. Call it only with flags whose storeDefaults succeeded. It notifies only when
// at least one default was assigned.
void StartupLoader::showDefaults(const Defaults &stored)
{
    AppData &d = appData();
    if (stored.countryCode)
        d.business.countryCode = StoreKeys::countryCode.defaultValue();
    if (stored.invoiceNumber)
        d.business.invoiceNumber = StoreKeys::invoiceNumber.defaultValue();
    if (stored.any())
        d.business.notifyChanged();
}

// A failed first-run answer or a false one is returned as it is; users are read only when the
// answer is true. Example: true with one stored user gives false, and true with "users" absent
// gives true.
Result<bool> StartupLoader::isFirstRunStart()
{
    const Result<bool> firstRun = FirstRun::isFirstRun();
    if (!firstRun || !firstRun.value())
        return firstRun;
    // Users are stored although the setup was never finished (an older store, or
    // a setup cut short after users were added): they still have to log in.
    const Result<QList<UserListModel>> users = readStoredUsers();
    if (!users)
        return Result<bool>::failure(users.error());
    return users.value().isEmpty();
}
