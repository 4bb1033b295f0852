/*
 * Moves the business settings form between the key-value store and the in-memory app data
 * (appData().business and the global printers). load() reads each key, using the key's default or
 * the current app value when a key is absent or holds another kind. validate() produces one
 * message per failing field. save() checks every number first, then writes all keys in one apply,
 * and only after that write succeeds mirrors the values into appData and notifies listeners. The
 * flag toggles and resetTaxRate follow the same order: store first, memory second.
 */
#include "core/settings/business_settings_data.h"

#include "core/backup/store_history.h"
#include "core/global/global_currency.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/start/first_run.h"
#include "core/utilities/debug_log.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

// A key holding another kind than expected reads as absent: the form then
// shows its default and the next save writes the right kind.
template <typename T>
std::optional<T> readOrAbsent(const StoreKey<T> &key)
{
    Result<std::optional<T>> read = key.read();
    if (read.ok())
        return read.value();
    // The failure is only logged; the caller gets the same std::nullopt as for a key that was
    // never stored.
    DebugLog::write(QStringLiteral("Business settings: %1 ignored: %2").arg(key.key(), read.error()));
    return std::nullopt;
}

// As stored, or the key's default when absent or of another kind.
template <typename T>
T readOrDefault(const StoreKey<T> &key)
{
    return readOrAbsent(key).value_or(key.defaultValue());
}

// An empty number field stands for 0.
std::optional<qint64> wholeNumberOrZero(const QString &text)
{
    if (text.isEmpty())
        return qint64(0);
    // Only the empty text is mapped to 0; any other non-digit text still gives std::nullopt, so ""
    // saves as 0 while "x" refuses the whole save.
    return BusinessSettingsData::wholeNumber(text);
}

bool hasPrinter(const std::optional<QString> &name)
{
    // A stored but empty name counts as no printer, the same as an absent one.
    return name.has_value() && !name->isEmpty();
}

LocalText message(const char *source)
{
    return {"BusinessSettingsData", source};
}

// The kitchen printer's name and its index always move together.
void setKotPrinter(const QString &name)
{
    // The index is whatever findPrinterByName gives for the name in the current kitchen printer
    // list, so an empty name also resets the index. Listeners are notified only after both fields
    // are set, so they never see a new name beside an old index.
    GlobalPrinters &printers = globalPrinters();
    printers.kotPrinterName = name;
    printers.kotPrinterIndex = findPrinterByName(printers.kotPrinterList, name);
    if (!name.isEmpty()) {
        DebugLog::write(QStringLiteral("Kot printer: ") + name);
        DebugLog::write(QStringLiteral("Kot printer index: ") + QString::number(printers.kotPrinterIndex));
    }
    printers.notifyChanged();
}

} // namespace

QString BusinessSettingsData::defaultFooterText2()
{
    // Taken from a freshly built BusinessFields, not from the stored or in-memory business, so it
    // is always the built-in text.
    return BusinessFields().footerText2;
}

Status BusinessSettingsData::storeDefaultFooterText2IfAbsent()
{
    // A value that is present and of the right kind is kept. A read error triggers one store
    // initialization; if that also fails, the read's own error is returned. Otherwise the default
    // is written, over a wrong-kind value too.
    const auto present = StoreKeys::footerText2.read();
    // A value of another kind is not the business's own text: the credit line replaces it.
    if (present.ok() && present.value().has_value())
        return {};
    if (!present.ok() && !SharedPreferencesHelper::initialize().ok())
        return Status::failure(present.error());
    return StoreKeys::footerText2.write(defaultFooterText2());
}

Result<BusinessSettingsForm> BusinessSettingsData::load()
{
    // The store must be initialized before any key is read; on failure no form is returned at all.
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded)
        return Result<BusinessSettingsForm>::failure(loaded.error());

    const AppData &app = appData();
    BusinessSettingsForm form;
    form.businessName = readOrDefault(StoreKeys::businessName);
    form.businessType = readOrDefault(StoreKeys::businessType);
    form.businessAddress = readOrDefault(StoreKeys::businessAddress);
    form.contactNumber = readOrDefault(StoreKeys::contactNumber);
    form.businessEmail = readOrDefault(StoreKeys::businessEmail);
    form.businessWebsite = readOrDefault(StoreKeys::businessWebsite);
    form.businessTaxNumber = readOrDefault(StoreKeys::businessTaxNumber);
    form.commonTaxRate = readOrDefault(StoreKeys::commonTaxRate);
    form.businessCrNumber = readOrDefault(StoreKeys::businessCrNumber);
    form.countryCode = readOrDefault(StoreKeys::countryCode);
    form.headerLogoPath = readOrDefault(StoreKeys::headerLogoPath);
    form.invoiceNumber = readOrDefault(StoreKeys::invoiceNumber);
    // The token is stored as a number but edited as text, so it is converted here and parsed back
    // in save().
    form.tokenNumber = QString::number(readOrDefault(StoreKeys::tokenNumber));
    // Both footers fall back to the texts currently in appData, not to the keys' defaults.
    form.footerText1 = readOrAbsent(StoreKeys::footerText1).value_or(app.business.footerText1);
    form.footerText2 = readOrAbsent(StoreKeys::footerText2).value_or(app.business.footerText2);
    form.receiptPrintCopies = QString::number(readOrDefault(StoreKeys::receiptPrintCopies));
    // Left optional: std::nullopt here means no kitchen printer was ever chosen.
    form.kotPrinterName = readOrAbsent(StoreKeys::selectedKotPrinterName);
    form.kotPrintCopies = QString::number(readOrDefault(StoreKeys::kotPrintCopies));
    form.categorisedKotPrinting = readOrDefault(StoreKeys::categorisedKotPrinting);
    form.smartCheckout = readOrDefault(StoreKeys::smartCheckout);
    form.autoPrint = readOrDefault(StoreKeys::autoPrint);
    return form;
}

void BusinessSettingsData::applyOpening(const BusinessSettingsForm &form)
{
    AppData &app = appData();
    app.business.headerLogoPath = form.headerLogoPath;
    // The currency is derived from the country code already in appData, not from form.countryCode.
    app.business.currency = globalCurrencyCodeEnglish(app.business.countryCode);
    // Copy texts that are not whole numbers, including "", fall back to the key default here,
    // whereas save() turns "" into 0.
    app.business.receiptPrintCopies =
        wholeNumber(form.receiptPrintCopies).value_or(StoreKeys::receiptPrintCopies.defaultValue());
    app.business.kotPrintCopies = wholeNumber(form.kotPrintCopies).value_or(StoreKeys::kotPrintCopies.defaultValue());
    app.business.categorisedKotPrinting = form.categorisedKotPrinting;
    app.business.smartCheckout = form.smartCheckout;
    app.business.autoPrint = form.autoPrint;
    // An absent printer becomes "", which clears both the printer name and its index.
    setKotPrinter(form.kotPrinterName.value_or(QString()));
    app.business.notifyChanged();
}

BusinessSettingsForm BusinessSettingsData::preparedForUpdate(BusinessSettingsForm form)
{
    // An empty KOT copies field means printing is off; any other text, even a non-number, is
    // passed through unchanged.
    if (form.kotPrintCopies.isEmpty())
        form.kotPrintCopies = QStringLiteral("0");
    return form;
}

BusinessSettingsMessages BusinessSettingsData::validate(const BusinessSettingsForm &form, bool firstRun)
{
    using F = BusinessSettingsField;
    BusinessSettingsMessages messages;

    // Name, type, address and email are required only on the first run. Sizes count characters, so
    // an address of exactly 5 characters passes.
    if (firstRun && form.businessName.size() < 2)
        messages.insert(F::BusinessName,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Please enter your business name")));
    if (firstRun && form.businessType.size() < 2)
        messages.insert(F::BusinessType, message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Enter business type")));
    if (firstRun && form.businessAddress.size() < 5)
        messages.insert(F::BusinessAddress,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Please enter business address")));
    // After the first run, contact is checked only when typed: "" passes, while "123" fails
    // because 3 < 10.
    const bool contactRequired = firstRun || !form.contactNumber.isEmpty();
    if (contactRequired && form.contactNumber.size() < 10)
        messages.insert(F::ContactNumber,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Enter a valid mobile number")));
    if (firstRun && form.businessEmail.isEmpty())
        messages.insert(F::BusinessEmail, message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Business email")));
    if (form.countryCode.isEmpty())
        messages.insert(F::CountryCode, message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Enter your country code")));
    // The next sale takes this number, so it must be a whole number of at least 1.
    if (wholeNumber(form.invoiceNumber).value_or(0) < 1)
        messages.insert(F::InvoiceNumber,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Enter starting invoice number")));
    // Both "0" and "abc" give 0 through value_or and get the message.
    if (wholeNumber(form.receiptPrintCopies).value_or(0) < 1)
        messages.insert(F::ReceiptPrintCopies,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Minimum value should be 1 or above")));
    const BusinessSettingsForm prepared = preparedForUpdate(form);
    // "" becomes "0" and needs no printer; "2" without a chosen printer gets the message.
    if (wholeNumber(prepared.kotPrintCopies).value_or(0) > 0 && !hasPrinter(form.kotPrinterName))
        messages.insert(F::KotPrintCopies,
                        message(QT_TRANSLATE_NOOP("BusinessSettingsData", "Please select KOT Printer")));
    return messages;
}

Status BusinessSettingsData::save(const BusinessSettingsForm &form)
{
    // Every conversion is settled before the first write, so a refused form
    // leaves the store untouched.
    const std::optional<qint64> token = wholeNumberOrZero(form.tokenNumber);
    const std::optional<qint64> receiptCopies = wholeNumberOrZero(form.receiptPrintCopies);
    const std::optional<qint64> kotCopies = wholeNumberOrZero(form.kotPrintCopies);
    if (!token)
        return Status::failure(QStringLiteral("the token number is not a whole number"));
    if (!receiptCopies || !kotCopies)
        return Status::failure(QStringLiteral("the number of copies is not a whole number"));
    // The invoice number is only checked here; it is stored as the text the user typed.
    if (wholeNumber(form.invoiceNumber).value_or(0) < 1)
        return Status::failure(QStringLiteral("the invoice number is not a whole number of at least 1"));

    // The name is upper-cased once and the same text goes to the store and to appData.
    const QString businessName = form.businessName.toUpper();
    // Asked before this form's own fields make it one.
    const bool heldAShop = StoreHistory::loadedStoreHoldsData();

    // One write for the whole form: a crash leaves the old form or the new
    // one, never a new name beside an old tax number.
    namespace K = StoreKeys;
    QList<SharedPreferencesHelper::Change> changes{
        K::businessName.change(businessName),
        K::businessType.change(form.businessType),
        K::businessAddress.change(form.businessAddress),
        K::contactNumber.change(form.contactNumber),
        K::businessEmail.change(form.businessEmail),
        K::businessWebsite.change(form.businessWebsite),
        K::businessTaxNumber.change(form.businessTaxNumber),
        K::countryCode.change(form.countryCode),
        K::headerLogoPath.change(form.headerLogoPath),
        K::invoiceNumber.change(form.invoiceNumber),
        K::tokenNumber.change(*token),
        K::businessCrNumber.change(form.businessCrNumber),
        K::commonTaxRate.change(form.commonTaxRate),
        K::footerText1.change(form.footerText1),
        K::footerText2.change(form.footerText2),
        K::receiptPrintCopies.change(*receiptCopies),
        K::kotPrintCopies.change(*kotCopies),
        hasPrinter(form.kotPrinterName) ? K::selectedKotPrinterName.change(*form.kotPrinterName)
                                        : K::selectedKotPrinterName.removal(),
    };
    // The first-run completion changes ride in the same write, so completion is recorded only
    // together with the form.
    changes.append(FirstRun::completionChanges(heldAShop));
    if (const Status written = SharedPreferencesHelper::apply(changes); !written)
        return Status::failure(QStringLiteral("cannot store the business settings: ") + written.error());

    // The currency is left alone: it follows the country code at the next opening.
    AppData &app = appData();
    // appData is touched only after the write succeeded, so a failed save leaves memory matching
    // the store.
    app.business.businessName = businessName;
    app.business.businessType = form.businessType;
    app.business.businessAddress = form.businessAddress;
    app.business.contactNumber = form.contactNumber;
    app.business.businessEmail = form.businessEmail;
    app.business.businessWebsite = form.businessWebsite;
    app.business.businessTaxNumber = form.businessTaxNumber;
    app.business.countryCode = form.countryCode;
    app.business.headerLogoPath = form.headerLogoPath;
    app.business.invoiceNumber = form.invoiceNumber;
    app.business.tokenNumber = *token;
    app.business.businessCrNumber = form.businessCrNumber;
    app.business.commonTaxRate = form.commonTaxRate;
    app.business.footerText1 = form.footerText1;
    app.business.footerText2 = form.footerText2;
    app.business.receiptPrintCopies = *receiptCopies;
    app.business.kotPrintCopies = *kotCopies;
    setKotPrinter(hasPrinter(form.kotPrinterName) ? *form.kotPrinterName : QString());
    app.business.notifyChanged();
    return {};
}

// Maps each flag to its store key; a value outside the enum gives an empty key.
QString BusinessSettingsData::flagKey(BusinessSettingsFlag flag)
{
    switch (flag) {
    case BusinessSettingsFlag::CategorisedKotPrinting:
        return StoreKeys::categorisedKotPrinting.key();
    case BusinessSettingsFlag::SmartCheckout:
        return StoreKeys::smartCheckout.key();
    case BusinessSettingsFlag::AutoPrint:
        return StoreKeys::autoPrint.key();
    }
    return {};
}

namespace {

// Returns a reference into appData so that toggleFlag can both read the field and assign it.
// AutoPrint, and any value outside the enum, fall through to autoPrint.
bool &flagField(BusinessSettingsFlag flag)
{
    AppData &app = appData();
    switch (flag) {
    case BusinessSettingsFlag::CategorisedKotPrinting:
        return app.business.categorisedKotPrinting;
    case BusinessSettingsFlag::SmartCheckout:
        return app.business.smartCheckout;
    case BusinessSettingsFlag::AutoPrint:
        break;
    }
    return app.business.autoPrint;
}

} // namespace

bool BusinessSettingsData::flagValue(BusinessSettingsFlag flag)
{
    return flagField(flag);
}

Result<bool> BusinessSettingsData::toggleFlag(BusinessSettingsFlag flag)
{
    // The new value is written to the store first; memory flips only after that succeeds, so a
    // failure leaves both at the old value.
    const bool turned = !flagField(flag);
    if (const Status st = SharedPreferencesHelper::setBool(flagKey(flag), turned); !st)
        return Result<bool>::failure(st.error());
    flagField(flag) = turned;
    appData().business.notifyChanged();
    return turned;
}

// Accepts ASCII digits only: no sign, space or separator, and "" is refused. Leading zeros are
// allowed, so "007" gives 7.
std::optional<qint64> BusinessSettingsData::wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        // Guards value * 10 + digit <= max. With value 922337203685477580, a final digit 7 gives
        // (max - 7) / 10 = 922337203685477580, which is not greater, so it passes. A final digit 8
        // gives 922337203685477579, which is less than value, so the text is refused.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool BusinessSettingsData::tokenTicked(const QString &tokenText)
{
    // "", "0" and "abc" all read as unticked.
    return wholeNumber(tokenText).value_or(0) > 0;
}

QString BusinessSettingsData::tokenAfterTick(const QString &tokenText)
{
    return tokenTicked(tokenText) ? QStringLiteral("0") : QStringLiteral("1");
}

bool BusinessSettingsData::invoiceNumberTypable(const QString &invoiceText)
{
    // The field is editable only while its text still equals the key's default value.
    return invoiceText == StoreKeys::invoiceNumber.defaultValue();
}

bool BusinessSettingsData::categorisedKotPrintingEnabled(const QString &kotCopiesText, const QString &kotPrinterName)
{
    return wholeNumber(kotCopiesText).value_or(0) > 0 && !kotPrinterName.isEmpty();
}

QString BusinessSettingsData::kotCopiesAfterTick(const QString &kotCopiesText)
{
    // The number counts here, not the text: "00" is off and turns on.
    return wholeNumber(kotCopiesText).value_or(0) > 0 ? QStringLiteral("0") : QStringLiteral("1");
}

bool BusinessSettingsData::kotPrinterListShown(const QString &kotCopiesText)
{
    // Compares the text, not the number: any non-empty text other than "0", such as "2" or "00",
    // shows the list.
    return !kotCopiesText.isEmpty() && kotCopiesText != QLatin1String("0");
}

Result<BusinessSettingsData::TaxResetOutcome> BusinessSettingsData::resetTaxRate(const QString &rateText)
{
    using R = Result<TaxResetOutcome>;
    // If the stored products are absent or empty, the method returns NoProducts and writes
    // nothing, not even the common rate.
    const auto stored = SharedPreferencesHelper::getString(StoreKeys::products);
    if (!stored.ok())
        return R::failure(stored.error());
    if (!stored.value().has_value() || stored.value()->isEmpty())
        return TaxResetOutcome::NoProducts;
    // A list that cannot be read is left exactly as it is.
    Result<QList<ProductsModel>> products = ProductsModel::listFromText(stored.value());
    // Parse errors abort before any write, so the stored products stay byte for byte as they were.
    if (!products.ok())
        return R::failure(QStringLiteral("the stored products cannot be read: ") + products.error());

    QList<ProductsModel> list = products.value();
    // An empty but readable list skips parsing the rate, so the rate text is stored as the common
    // rate without being checked.
    if (!list.isEmpty()) {
        bool ok = false;
        // Parsed in the C locale, so "5.5" reads the same whatever the interface language;
        // infinite or NaN results are refused without writing.
        const double rate = QLocale::c().toDouble(rateText, &ok);
        if (!ok || !std::isfinite(rate))
            return TaxResetOutcome::NotANumber;
        for (ProductsModel &product : list)
            product.taxRate = rate;
    }

    // The products and the common rate go in one write, so neither is stored without the other.
    const Status written = SharedPreferencesHelper::apply({
        {StoreKeys::products, StoreValue(ProductsModel::listToText(list))},
        StoreKeys::commonTaxRate.change(rateText),
    });
    if (!written)
        return R::failure(written.error());
    AppData &app = appData();
    // The in-memory catalogue is rebuilt from the rewritten list only after the store accepted it.
    app.catalogue.products = toProductRefs(list);
    app.business.commonTaxRate = rateText;
    DebugLog::write(QStringLiteral("Reset tax rate ") + rateText);
    return TaxResetOutcome::Stored;
}
