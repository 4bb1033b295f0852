#pragma once

#include "core/l10n/local_text.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/result.h"

#include <QMap>
#include <QString>

#include <optional>

// The business settings form without its widgets: what it shows, what it
// accepts and how it is stored. The screen gathers the texts, these functions
// decide.

// The form's text fields, in screen order (the order of the messages).
enum class BusinessSettingsField {
    BusinessName,
    BusinessType,
    BusinessAddress,
    ContactNumber,
    BusinessEmail,
    BusinessWebsite,
    CountryCode,
    TaxNumber,
    CrNumber,
    CommonTaxRate,
    InvoiceNumber,
    TokenNumber,
    FooterText1,
    FooterText2,
    ReceiptPrintCopies,
    KotPrintCopies,
};

// The three options that are stored the moment their box changes.
enum class BusinessSettingsFlag {
    CategorisedKotPrinting,
    SmartCheckout,
    AutoPrint,
};

// Everything the form holds, as the fields show it: numbers are texts here,
// exactly as typed. The defaults are what an empty store shows.
struct BusinessSettingsForm {
    QString businessName;
    QString businessType;
    QString businessAddress;
    QString contactNumber;
    QString businessEmail;
    QString businessWebsite;
    QString countryCode = StoreKeys::countryCode.defaultValue();
    QString businessTaxNumber;
    QString businessCrNumber;
    QString commonTaxRate;
    QString invoiceNumber = StoreKeys::invoiceNumber.defaultValue();
    QString tokenNumber = QString::number(StoreKeys::tokenNumber.defaultValue());
    QString footerText1;
    QString footerText2;
    QString receiptPrintCopies = QString::number(StoreKeys::receiptPrintCopies.defaultValue());
    QString kotPrintCopies = QString::number(StoreKeys::kotPrintCopies.defaultValue());

    // Not typed in the form, but written back by a save.
    QString headerLogoPath;
    // The kitchen-ticket printer; no value when none is chosen.
    std::optional<QString> kotPrinterName;

    // Shown by the check boxes; a save does not write them.
    bool categorisedKotPrinting = StoreKeys::categorisedKotPrinting.defaultValue();
    bool smartCheckout = StoreKeys::smartCheckout.defaultValue();
    bool autoPrint = StoreKeys::autoPrint.defaultValue();

    bool operator==(const BusinessSettingsForm &) const = default;
};

// The message under each field that failed; fields that passed are absent.
using BusinessSettingsMessages = QMap<BusinessSettingsField, LocalText>;

namespace BusinessSettingsData {

// The credit line that is the second footer until the business sets its own.
QString defaultFooterText2();

// Stores the credit line under footer_text2 when that key is absent. A footer
// the business wrote itself is never replaced.
Status storeDefaultFooterText2IfAbsent();

// The form as the store holds it, with the defaults above for absent keys
// (the footers default to what AppData holds). A key holding another kind
// counts as absent, so the next save repairs it. Fails only when the store
// cannot be read.
Result<BusinessSettingsForm> load();

// What opening the form changes in the running application: the header logo,
// the copies, the three options and the kitchen-ticket printer, whose index is
// looked up by name in the listed printers (-1 when not chosen or gone). The
// currency follows the country code AppData held before, not the loaded one.
void applyOpening(const BusinessSettingsForm &form);

// The form as Update checks it: an empty kitchen-ticket copies field counts as "0".
BusinessSettingsForm preparedForUpdate(BusinessSettingsForm form);

// The checks of Update. On the first run the business profile is demanded.
BusinessSettingsMessages validate(const BusinessSettingsForm &form, bool firstRun);

// Stores every key in one write of the store file, in a fixed order:
// business_name (in capitals), business_type, business_address,
// contact_number, business_email, business_website, business_tax_number,
// country_code, header_logo_path, invoice_number, token_number (whole
// number), business_cr_number, common_tax_rate, footer_text1, footer_text2,
// receipt_print_copies and kot_print_copies (whole numbers), then
// selected_kot_printer_name (removed when none is chosen), and at last marks
// the first run as completed. An empty number field stores 0.
//
// A failed write stores none of it; AppData and GlobalPrinters change only
// once the write succeeded. A form whose number fields do not hold whole
// numbers, or whose invoice number is below 1, is refused before anything is
// written.
Status save(const BusinessSettingsForm &form);

// Turns the option over in AppData and stores it. When the write fails
// nothing changes and the failure is given back; otherwise the new value.
Result<bool> toggleFlag(BusinessSettingsFlag flag);
QString flagKey(BusinessSettingsFlag flag);
bool flagValue(BusinessSettingsFlag flag);

// The number in a field that takes whole numbers: ASCII digits only, no sign,
// no spaces. No value for anything else, the empty text included.
std::optional<qint64> wholeNumber(const QString &text);

// Token# tick box: ticked while the field holds a number above 0 (tokens on).
bool tokenTicked(const QString &tokenText);
// The field's text after a tap on the tick: off becomes "1", on becomes "0".
QString tokenAfterTick(const QString &tokenText);

// Invoice# may be typed in only while it holds the starting number "1", so a
// running invoice number is not changed by a stray keystroke.
bool invoiceNumberTypable(const QString &invoiceText);

// Categorised kitchen tickets make sense only with kitchen tickets on and a
// kitchen printer chosen.
bool categorisedKotPrintingEnabled(const QString &kotCopiesText, const QString &kotPrinterName);

// The kitchen-ticket copies field after a tap on its tick: a number of 0 (or
// nothing) becomes "1", anything above 0 becomes "0".
QString kotCopiesAfterTick(const QString &kotCopiesText);
// The printer list shows only while kitchen tickets are on.
bool kotPrinterListShown(const QString &kotCopiesText);

// What a tax reset did.
enum class TaxResetOutcome {
    // Every stored product now has the rate; products and common_tax_rate are stored.
    Stored,
    // No products are stored: nothing changed.
    NoProducts,
    // The rate is not a number while products are stored: nothing changed.
    NotANumber,
};

// Sets the tax rate of every stored product to `rateText` (read as a real
// number). The list is read anew from the store, so nothing held in memory
// is written over it. products and common_tax_rate land in one write; then
// AppData::products takes the stored list and AppData::commonTaxRate the text.
// An unreadable product list or a failed write is an error and changes nothing.
Result<TaxResetOutcome> resetTaxRate(const QString &rateText);

} // namespace BusinessSettingsData
