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

const QString countryCodeDefault = QStringLiteral("966");
const QString invoiceNumberDefault = QStringLiteral("1");

// Reads keys one after the other and keeps the first failure, so that a whole
// table is read first and checked once before anything is assigned.
class KeyReader {
public:
    std::optional<QString> text(const char *key) { return read(&SharedPreferencesHelper::getString, key); }
    std::optional<qint64> whole(const char *key) { return read(&SharedPreferencesHelper::getInt, key); }
    std::optional<bool> flag(const char *key) { return read(&SharedPreferencesHelper::getBool, key); }
    std::optional<double> real(const char *key) { return read(&SharedPreferencesHelper::getDouble, key); }

    bool ok() const { return !m_error; }
    QString error() const { return m_error.value_or(QString()); }

private:
    template <typename T>
    std::optional<T> read(Result<std::optional<T>> (*getter)(const QString &), const char *key)
    {
        if (m_error)
            return std::nullopt;
        Result<std::optional<T>> result = getter(QString::fromLatin1(key));
        if (!result) {
            m_error = result.error();
            return std::nullopt;
        }
        return result.value();
    }

    std::optional<QString> m_error;
};

} // namespace

void StartupLoader::sortByJoinedOn(QList<UserListModel> &users)
{
    // QString's ordering compares UTF-16 code units, which is the order wanted.
    std::stable_sort(users.begin(), users.end(),
                     [](const UserListModel &a, const UserListModel &b) { return a.joinedOn < b.joinedOn; });
}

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
    if (!stored.value() || stored.value()->isEmpty())
        return QList<UserListModel>();
    return _parseUsersJson(*stored.value());
}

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

Status getData(bool *defaultWriteFailed, StartupLoader::Defaults *absent)
{
    if (defaultWriteFailed)
        *defaultWriteFailed = false;
    KeyReader r;
    const auto businessName = r.text(StoreKeys::businessName);
    const auto businessType = r.text(StoreKeys::businessType);
    const auto businessAddress = r.text(StoreKeys::businessAddress);
    const auto contactNumber = r.text(StoreKeys::contactNumber);
    const auto businessEmail = r.text(StoreKeys::businessEmail);
    const auto businessWebsite = r.text(StoreKeys::businessWebsite);
    const auto businessTaxNumber = r.text(StoreKeys::businessTaxNumber);
    const auto countryCode = r.text(StoreKeys::countryCode);
    const auto headerLogoPath = r.text(StoreKeys::headerLogoPath);
    const auto invoiceNumber = r.text(StoreKeys::invoiceNumber);
    const auto tokenNumber = r.whole(StoreKeys::tokenNumber);
    const auto shiftId = r.text(StoreKeys::shiftId);
    const auto businessCrNumber = r.text(StoreKeys::businessCrNumber);
    const auto commonTaxRate = r.text(StoreKeys::commonTaxRate);
    const auto footerText1 = r.text(StoreKeys::footerText1);
    const auto footerText2 = r.text(StoreKeys::footerText2);
    const auto taxInclusivePrice = r.flag(StoreKeys::taxInclusivePrice);
    const auto receiptPrintCopies = r.whole(StoreKeys::receiptPrintCopies);
    const auto kotPrintCopies = r.whole(StoreKeys::kotPrintCopies);
    const auto categorisedKotPrinting = r.flag(StoreKeys::categorisedKotPrinting);
    const auto kotPrinterName = r.text(StoreKeys::selectedKotPrinterName);
    const auto smartCheckout = r.flag(StoreKeys::smartCheckout);
    const auto autoPrint = r.flag(StoreKeys::autoPrint);
    const auto marginLeft = r.real(StoreKeys::marginLeft);
    const auto marginRight = r.real(StoreKeys::marginRight);
    const auto marginTop = r.real(StoreKeys::marginTop);
    const auto marginBottom = r.real(StoreKeys::marginBottom);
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
    d.business.tokenNumber = tokenNumber.value_or(0);
    d.session.shiftId = shiftId.value_or(QString());
    d.business.businessCrNumber = businessCrNumber.value_or(QString());
    d.business.commonTaxRate = commonTaxRate.value_or(QString());
    if (footerText1)
        d.business.footerText1 = *footerText1;
    if (footerText2)
        d.business.footerText2 = *footerText2;
    d.business.taxInclusivePrice = taxInclusivePrice.value_or(true);
    d.business.receiptPrintCopies = receiptPrintCopies.value_or(1);
    d.business.kotPrintCopies = kotPrintCopies.value_or(0);
    d.business.categorisedKotPrinting = categorisedKotPrinting.value_or(false);
    globalPrinters().kotPrinterName = kotPrinterName.value_or(QString());
    d.business.smartCheckout = smartCheckout.value_or(true);
    d.business.autoPrint = autoPrint.value_or(true);
    d.business.marginLeft = marginLeft.value_or(0.0);
    d.business.marginRight = marginRight.value_or(0.0);
    d.business.marginTop = marginTop.value_or(0.0);
    d.business.marginBottom = marginBottom.value_or(0.0);

    // The defaults reach AppData only once stored, so memory never claims what
    // the store does not hold.
    const auto storeDefault = [&](const char *key, const QString &value, QString &field) {
        const Status st = SharedPreferencesHelper::setString(QString::fromLatin1(key), value);
        if (!st) {
            DebugLog::write(QStringLiteral("_getData error: ") + st.error());
            if (defaultWriteFailed)
                *defaultWriteFailed = true;
            return st;
        }
        field = value;
        return st;
    };
    if (absent) {
        absent->countryCode = !countryCode;
        absent->invoiceNumber = !invoiceNumber;
        return {};
    }
    if (!countryCode) {
        if (const Status st = storeDefault(StoreKeys::countryCode, countryCodeDefault, d.business.countryCode); !st)
            return st;
    }
    if (!invoiceNumber) {
        if (const Status st = storeDefault(StoreKeys::invoiceNumber, invoiceNumberDefault, d.business.invoiceNumber);
            !st)
            return st;
    }
    return {};
}

} // namespace

Status StartupLoader::_getData(bool *defaultWriteFailed)
{
    return getData(defaultWriteFailed, nullptr);
}

Status StartupLoader::_getDataWithoutDefaults(Defaults *absent)
{
    *absent = {};
    return getData(nullptr, absent);
}

Status StartupLoader::storeDefaults(const Defaults &absent)
{
    QList<SharedPreferencesHelper::Change> changes;
    if (absent.countryCode)
        changes.append({QString::fromLatin1(StoreKeys::countryCode), StoreValue(countryCodeDefault)});
    if (absent.invoiceNumber)
        changes.append({QString::fromLatin1(StoreKeys::invoiceNumber), StoreValue(invoiceNumberDefault)});
    if (changes.isEmpty())
        return {};
    const Status st = SharedPreferencesHelper::apply(changes);
    if (!st)
        DebugLog::write(QStringLiteral("_getData error: ") + st.error());
    return st;
}

void StartupLoader::showDefaults(const Defaults &stored)
{
    AppData &d = appData();
    if (stored.countryCode)
        d.business.countryCode = countryCodeDefault;
    if (stored.invoiceNumber)
        d.business.invoiceNumber = invoiceNumberDefault;
    if (stored.any())
        d.business.notifyChanged();
}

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
