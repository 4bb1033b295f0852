#pragma once

// Every key the program keeps in the store. The store file names each member
// with SharedPreferencesHelper::keyPrefix in front of the key; the keys here
// are without it. A key is written to the file as it is spelled here, so a
// change of spelling loses what older files hold.
namespace StoreKeys {

// Business settings, all texts: the profile the documents show and the
// settings form's other fields.
// The business name, in capitals.
inline constexpr const char *businessName = "business_name";
inline constexpr const char *businessType = "business_type";
inline constexpr const char *businessAddress = "business_address";
inline constexpr const char *contactNumber = "contact_number";
inline constexpr const char *businessEmail = "business_email";
inline constexpr const char *businessWebsite = "business_website";
// The VAT number.
inline constexpr const char *businessTaxNumber = "business_tax_number";
// The commercial registration number.
inline constexpr const char *businessCrNumber = "business_cr_number";
// The country's calling code, which also picks the currency; "966" by default.
inline constexpr const char *countryCode = "country_code";
// The logo file the documents head with; "" for none.
inline constexpr const char *headerLogoPath = "header_logo_path";
// The tax rate a new product takes.
inline constexpr const char *commonTaxRate = "common_tax_rate";
// The receipt's first footer line.
inline constexpr const char *footerText1 = "footer_text1";
// The second footer line, on every document.
inline constexpr const char *footerText2 = "footer_text2";

// Numbering.
// The invoice number the next sale takes, as a text.
inline constexpr const char *invoiceNumber = "invoice_number";
// The token number, a whole number moved on at each sale; below 1: no tokens.
inline constexpr const char *tokenNumber = "token_number";

// Sales and printing options.
// Flag: prices include the tax.
inline constexpr const char *taxInclusivePrice = "tax_inclusive_price";
// The copies of each receipt.
inline constexpr const char *receiptPrintCopies = "receipt_print_copies";
// The copies of each kitchen ticket; 0: no kitchen tickets.
inline constexpr const char *kotPrintCopies = "kot_print_copies";
// Flag: one kitchen ticket per category.
inline constexpr const char *categorisedKotPrinting = "categorised_kot_printing";
// Flag: the smart checkout is on.
inline constexpr const char *smartCheckout = "smart_checkout";
// Flag: a stored sale prints its receipt at once, without asking.
inline constexpr const char *autoPrint = "auto_print";

// Printers.
// The kitchen printer's name; absent when none is chosen.
inline constexpr const char *selectedKotPrinterName = "selected_kot_printer_name";
// The receipt printer's place in the list of printers.
inline constexpr const char *printerIndex = "printer_index";
// The receipt printer's name, as listed.
inline constexpr const char *printerName = "printer_name";
// Flag: the receipt printer takes the 80 mm roll.
inline constexpr const char *printer80mm = "printer80mm";
// The extra millimetres of the roll pages' margins (reals).
inline constexpr const char *marginLeft = "margin_left";
inline constexpr const char *marginRight = "margin_right";
inline constexpr const char *marginTop = "margin_top";
inline constexpr const char *marginBottom = "margin_bottom";

// Session.
// Flag: business settings were saved once, so later starts are not first runs.
inline constexpr const char *firstRunCompleted = "first_run_completed";
// The shift the last login opened.
inline constexpr const char *shiftId = "shift_id";

// Lists, each one JSON text of records.
inline constexpr const char *users = "users";
inline constexpr const char *products = "products";
inline constexpr const char *categories = "categories";
inline constexpr const char *customers = "customers";
inline constexpr const char *suppliers = "suppliers";
// The sales history: every line sold.
inline constexpr const char *sales = "sales";
// The sold lines taken back from customers, each with its return time.
inline constexpr const char *salesReturn = "sales_return";
// The purchase history: every line bought.
inline constexpr const char *purchase = "purchase";
// The purchase lines sent back to suppliers, each with its return time.
inline constexpr const char *purchaseReturn = "purchase_return";
// The lines of the last sale, read back to print it.
inline constexpr const char *lastPrint = "last_print";

} // namespace StoreKeys
