#include "core/settings/business_settings_data.h"

#include "core/start/first_run.h"
#include "core/global/global_currency.h"
#include "core/global/global_printer.h"
#include "core/global/global_values.h"
#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/debug_log.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

QString key(const char *name)
{
    return QString::fromLatin1(name);
}

// A key holding another kind than expected reads as absent: the form then
// shows its default and the next save writes the right kind.
template <typename T>
std::optional<T> readOrAbsent(const char *name, Result<std::optional<T>> read)
{
    if (read.ok())
        return read.value();
    DebugLog::write(QStringLiteral("Business settings: %1 ignored: %2").arg(key(name), read.error()));
    return std::nullopt;
}

std::optional<QString> readText(const char *name)
{
    return readOrAbsent(name, SharedPreferencesHelper::getString(key(name)));
}

std::optional<qint64> readWhole(const char *name)
{
    return readOrAbsent(name, SharedPreferencesHelper::getInt(key(name)));
}

std::optional<bool> readFlag(const char *name)
{
    return readOrAbsent(name, SharedPreferencesHelper::getBool(key(name)));
}

// An empty number field stands for 0.
std::optional<qint64> wholeNumberOrZero(const QString &text)
{
    if (text.isEmpty())
        return qint64(0);
    return BusinessSettingsData::wholeNumber(text);
}

bool hasPrinter(const std::optional<QString> &name)
{
    return name.has_value() && !name->isEmpty();
}

QString pick(bool arabic, const char *english, const char *arabicText)
{
    return arabic ? QString::fromUtf8(arabicText) : QString::fromUtf8(english);
}

// The kitchen printer's name and its index always move together.
void setKotPrinter(const QString &name)
{
    GlobalPrinters &printers = globalPrinters();
    printers.kotPrinterName = name;
    printers.kotPrinterIndex = findPrinterByName(printers.kotPrinterList, name);
    if (!name.isEmpty()) {
        DebugLog::write(QStringLiteral("Kot printer: ") + name);
        DebugLog::write(QStringLiteral("Kot printer index: ") + QString::number(printers.kotPrinterIndex));
    }
}

} // namespace

QString BusinessSettingsData::defaultFooterText2()
{
    return AppDataFields().footerText2;
}

Status BusinessSettingsData::storeDefaultFooterText2IfAbsent()
{
    const auto present = SharedPreferencesHelper::getString(key(Keys::footerText2));
    // A value of another kind is not the business's own text: the credit line replaces it.
    if (present.ok() && present.value().has_value())
        return {};
    if (!present.ok() && !SharedPreferencesHelper::initialize().ok())
        return Status::failure(present.error());
    return SharedPreferencesHelper::setString(key(Keys::footerText2), defaultFooterText2());
}

Result<BusinessSettingsForm> BusinessSettingsData::load()
{
    if (const Status loaded = SharedPreferencesHelper::initialize(); !loaded)
        return Result<BusinessSettingsForm>::failure(loaded.error());

    const AppData &app = appData();
    BusinessSettingsForm form;
    form.businessName = readText(Keys::businessName).value_or(QString());
    form.businessType = readText(Keys::businessType).value_or(QString());
    form.businessAddress = readText(Keys::businessAddress).value_or(QString());
    form.contactNumber = readText(Keys::contactNumber).value_or(QString());
    form.businessEmail = readText(Keys::businessEmail).value_or(QString());
    form.businessWebsite = readText(Keys::businessWebsite).value_or(QString());
    form.businessTaxNumber = readText(Keys::businessTaxNumber).value_or(QString());
    form.commonTaxRate = readText(Keys::commonTaxRate).value_or(QString());
    form.businessCrNumber = readText(Keys::businessCrNumber).value_or(QString());
    form.countryCode = readText(Keys::countryCode).value_or(QStringLiteral("966"));
    form.headerLogoPath = readText(Keys::headerLogoPath).value_or(QString());
    form.invoiceNumber = readText(Keys::invoiceNumber).value_or(QStringLiteral("1"));
    form.tokenNumber = QString::number(readWhole(Keys::tokenNumber).value_or(0));
    form.footerText1 = readText(Keys::footerText1).value_or(app.footerText1);
    form.footerText2 = readText(Keys::footerText2).value_or(app.footerText2);
    form.receiptPrintCopies = QString::number(readWhole(Keys::receiptPrintCopies).value_or(1));
    form.kotPrinterName = readText(Keys::selectedKotPrinterName);
    form.kotPrintCopies = QString::number(readWhole(Keys::kotPrintCopies).value_or(0));
    form.categorisedKotPrinting = readFlag(Keys::categorisedKotPrinting).value_or(false);
    form.smartCheckout = readFlag(Keys::smartCheckout).value_or(true);
    form.autoPrint = readFlag(Keys::autoPrint).value_or(true);
    return form;
}

void BusinessSettingsData::applyOpening(const BusinessSettingsForm &form)
{
    AppData &app = appData();
    app.headerLogoPath = form.headerLogoPath;
    app.currency = globalCurrencyCodeEnglish(app.countryCode);
    app.receiptPrintCopies = wholeNumber(form.receiptPrintCopies).value_or(1);
    app.kotPrintCopies = wholeNumber(form.kotPrintCopies).value_or(0);
    app.categorisedKotPrinting = form.categorisedKotPrinting;
    app.smartCheckout = form.smartCheckout;
    app.autoPrint = form.autoPrint;
    setKotPrinter(form.kotPrinterName.value_or(QString()));
}

BusinessSettingsForm BusinessSettingsData::preparedForUpdate(BusinessSettingsForm form)
{
    if (form.kotPrintCopies.isEmpty())
        form.kotPrintCopies = QStringLiteral("0");
    return form;
}

BusinessSettingsMessages BusinessSettingsData::validate(const BusinessSettingsForm &form, bool firstRun, bool arabic)
{
    using F = BusinessSettingsField;
    BusinessSettingsMessages messages;

    if (firstRun && form.businessName.size() < 2)
        messages.insert(F::BusinessName, pick(arabic, "Please enter your business name", "الرجاء إدخال اسم عملك."));
    if (firstRun && form.businessType.size() < 2)
        messages.insert(F::BusinessType, pick(arabic, "Enter business type", "أدخل نوع العمل"));
    if (firstRun && form.businessAddress.size() < 5)
        messages.insert(F::BusinessAddress, pick(arabic, "Please enter business address", "الرجاء إدخال عنوان العمل."));
    const bool contactRequired = firstRun || !form.contactNumber.isEmpty();
    if (contactRequired && form.contactNumber.size() < 10)
        messages.insert(F::ContactNumber, pick(arabic, "Enter a valid mobile number", "أدخل رقم هاتف محمول صالح"));
    if (firstRun && form.businessEmail.isEmpty())
        messages.insert(F::BusinessEmail, pick(arabic, "Business email", "بريد العمل"));
    if (form.countryCode.isEmpty())
        messages.insert(F::CountryCode, pick(arabic, "Enter your country code", "أدخل رمز بلدك"));
    // The next sale takes this number, so it must be a whole number of at least 1.
    if (wholeNumber(form.invoiceNumber).value_or(0) < 1)
        messages.insert(F::InvoiceNumber, pick(arabic, "Enter starting invoice number", "أدخل رقم فاتورة البداية"));
    if (wholeNumber(form.receiptPrintCopies).value_or(0) < 1)
        messages.insert(F::ReceiptPrintCopies, QStringLiteral("Minimum value should be 1 or above"));
    const BusinessSettingsForm prepared = preparedForUpdate(form);
    if (wholeNumber(prepared.kotPrintCopies).value_or(0) > 0 && !hasPrinter(form.kotPrinterName))
        messages.insert(F::KotPrintCopies, QStringLiteral("Please select KOT Printer"));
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
    if (wholeNumber(form.invoiceNumber).value_or(0) < 1)
        return Status::failure(QStringLiteral("the invoice number is not a whole number of at least 1"));

    const QString businessName = form.businessName.toUpper();

    Status failed;
    auto step = [&failed](const char *name, const Status &written) {
        if (failed.ok() && !written.ok())
            failed = Status::failure(QStringLiteral("cannot store %1: %2").arg(key(name), written.error()));
        return failed.ok();
    };
    auto text = [&step](const char *name, const QString &value) {
        return step(name, SharedPreferencesHelper::setString(key(name), value));
    };
    auto whole = [&step](const char *name, qint64 value) {
        return step(name, SharedPreferencesHelper::setInt(key(name), value));
    };

    const bool written = text(Keys::businessName, businessName)
        && text(Keys::businessType, form.businessType)
        && text(Keys::businessAddress, form.businessAddress)
        && text(Keys::contactNumber, form.contactNumber)
        && text(Keys::businessEmail, form.businessEmail)
        && text(Keys::businessWebsite, form.businessWebsite)
        && text(Keys::businessTaxNumber, form.businessTaxNumber)
        && text(Keys::countryCode, form.countryCode)
        && text(Keys::headerLogoPath, form.headerLogoPath)
        && text(Keys::invoiceNumber, form.invoiceNumber)
        && whole(Keys::tokenNumber, *token)
        && text(Keys::businessCrNumber, form.businessCrNumber)
        && text(Keys::commonTaxRate, form.commonTaxRate)
        && text(Keys::footerText1, form.footerText1)
        && text(Keys::footerText2, form.footerText2)
        && whole(Keys::receiptPrintCopies, *receiptCopies)
        && whole(Keys::kotPrintCopies, *kotCopies)
        && (hasPrinter(form.kotPrinterName)
                ? text(Keys::selectedKotPrinterName, *form.kotPrinterName)
                : step(Keys::selectedKotPrinterName,
                       SharedPreferencesHelper::remove(key(Keys::selectedKotPrinterName))))
        && step(FirstRun::key, FirstRun::markCompleted());
    if (!written)
        return failed;

    // The currency is left alone: it follows the country code at the next opening.
    AppData &app = appData();
    app.businessName = businessName;
    app.businessType = form.businessType;
    app.businessAddress = form.businessAddress;
    app.contactNumber = form.contactNumber;
    app.businessEmail = form.businessEmail;
    app.businessWebsite = form.businessWebsite;
    app.businessTaxNumber = form.businessTaxNumber;
    app.countryCode = form.countryCode;
    app.headerLogoPath = form.headerLogoPath;
    app.invoiceNumber = form.invoiceNumber;
    app.tokenNumber = *token;
    app.businessCrNumber = form.businessCrNumber;
    app.commonTaxRate = form.commonTaxRate;
    app.footerText1 = form.footerText1;
    app.footerText2 = form.footerText2;
    app.receiptPrintCopies = *receiptCopies;
    app.kotPrintCopies = *kotCopies;
    setKotPrinter(hasPrinter(form.kotPrinterName) ? *form.kotPrinterName : QString());
    return {};
}

QString BusinessSettingsData::flagKey(BusinessSettingsFlag flag)
{
    switch (flag) {
    case BusinessSettingsFlag::CategorisedKotPrinting:
        return key(Keys::categorisedKotPrinting);
    case BusinessSettingsFlag::SmartCheckout:
        return key(Keys::smartCheckout);
    case BusinessSettingsFlag::AutoPrint:
        return key(Keys::autoPrint);
    }
    return {};
}

namespace {

bool &flagField(BusinessSettingsFlag flag)
{
    AppData &app = appData();
    switch (flag) {
    case BusinessSettingsFlag::CategorisedKotPrinting:
        return app.categorisedKotPrinting;
    case BusinessSettingsFlag::SmartCheckout:
        return app.smartCheckout;
    case BusinessSettingsFlag::AutoPrint:
        break;
    }
    return app.autoPrint;
}

} // namespace

bool BusinessSettingsData::flagValue(BusinessSettingsFlag flag)
{
    return flagField(flag);
}

Result<bool> BusinessSettingsData::toggleFlag(BusinessSettingsFlag flag)
{
    const bool turned = !flagField(flag);
    if (const Status st = SharedPreferencesHelper::setBool(flagKey(flag), turned); !st)
        return Result<bool>::failure(st.error());
    flagField(flag) = turned;
    return turned;
}

std::optional<qint64> BusinessSettingsData::wholeNumber(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
        const int digit = c.unicode() - '0';
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

bool BusinessSettingsData::tokenTicked(const QString &tokenText)
{
    return wholeNumber(tokenText).value_or(0) > 0;
}

QString BusinessSettingsData::tokenAfterTick(const QString &tokenText)
{
    return tokenTicked(tokenText) ? QStringLiteral("0") : QStringLiteral("1");
}

bool BusinessSettingsData::invoiceNumberTypable(const QString &invoiceText)
{
    return invoiceText == QLatin1String("1");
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
    return !kotCopiesText.isEmpty() && kotCopiesText != QLatin1String("0");
}

Result<BusinessSettingsData::TaxResetOutcome> BusinessSettingsData::resetTaxRate(const QString &rateText)
{
    using R = Result<TaxResetOutcome>;
    const auto stored = SharedPreferencesHelper::getString(QStringLiteral("products"));
    if (!stored.ok())
        return R::failure(stored.error());
    if (!stored.value().has_value() || stored.value()->isEmpty())
        return TaxResetOutcome::NoProducts;
    // A list that cannot be read is left exactly as it is.
    Result<QList<ProductsModel>> products = ProductsModel::listFromText(stored.value());
    if (!products.ok())
        return R::failure(QStringLiteral("the stored products cannot be read: ") + products.error());

    QList<ProductsModel> list = products.value();
    if (!list.isEmpty()) {
        bool ok = false;
        const double rate = QLocale::c().toDouble(rateText, &ok);
        if (!ok || !std::isfinite(rate))
            return TaxResetOutcome::NotANumber;
        for (ProductsModel &product : list)
            product.taxRate = rate;
    }

    const Status written = SharedPreferencesHelper::apply({
        {QStringLiteral("products"), StoreValue(ProductsModel::listToText(list))},
        {key(Keys::commonTaxRate), StoreValue(rateText)},
    });
    if (!written)
        return R::failure(written.error());
    AppData &app = appData();
    app.products = toProductRefs(list);
    app.commonTaxRate = rateText;
    DebugLog::write(QStringLiteral("Reset tax rate ") + rateText);
    return TaxResetOutcome::Stored;
}
