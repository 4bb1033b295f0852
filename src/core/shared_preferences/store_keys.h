#pragma once

#include "core/shared_preferences/store_key.h"

// Every key the program keeps in the store. The store file names each member
// with SharedPreferencesHelper::keyPrefix in front of the key; the keys here
// are without it. A key is written to the file as it is spelled here, so a
// change of spelling loses what older files hold.
namespace StoreKeys {

// Settings: each a StoreKey with its kind and the value an absent key stands
// for (store_key.h), read and written through the key.

// Business settings, all texts: the profile the documents show and the
// settings form's other fields.
// The business name, in capitals.
inline constexpr TextKey businessName{"business_name", ""};
inline constexpr TextKey businessType{"business_type", ""};
inline constexpr TextKey businessAddress{"business_address", ""};
inline constexpr TextKey contactNumber{"contact_number", ""};
inline constexpr TextKey businessEmail{"business_email", ""};
inline constexpr TextKey businessWebsite{"business_website", ""};
// The VAT number.
inline constexpr TextKey businessTaxNumber{"business_tax_number", ""};
// The commercial registration number.
inline constexpr TextKey businessCrNumber{"business_cr_number", ""};
// The country's calling code, which also picks the currency.
inline constexpr TextKey countryCode{"country_code", "966"};
// The logo file the documents head with; "" for none.
inline constexpr TextKey headerLogoPath{"header_logo_path", ""};
// The tax rate a new product takes.
inline constexpr TextKey commonTaxRate{"common_tax_rate", ""};
// The receipt's first footer line.
inline constexpr TextKey footerText1{"footer_text1", "WE VALUE YOUR BUSINESS, AGAIN!"};
// The second footer line, on every document: a credit line until the
// business sets its own.
inline constexpr TextKey footerText2{"footer_text2", "Powered by Kestrune - www.kestrune.com"};

// Numbering.
// The invoice number the next sale takes, as a text.
inline constexpr TextKey invoiceNumber{"invoice_number", "1"};
// The token number, moved on at each sale; below 1: no tokens.
inline constexpr WholeKey tokenNumber{"token_number", 0};

// Sales and printing options.
// Prices include the tax.
inline constexpr FlagKey taxInclusivePrice{"tax_inclusive_price", true};
// The copies of each receipt.
inline constexpr WholeKey receiptPrintCopies{"receipt_print_copies", 1};
// The copies of each kitchen ticket; 0: no kitchen tickets.
inline constexpr WholeKey kotPrintCopies{"kot_print_copies", 0};
// One kitchen ticket per category.
inline constexpr FlagKey categorisedKotPrinting{"categorised_kot_printing", false};
// The smart checkout is on.
inline constexpr FlagKey smartCheckout{"smart_checkout", true};
// A stored sale prints its receipt at once, without asking.
inline constexpr FlagKey autoPrint{"auto_print", true};

// Printers.
// The kitchen printer's name; absent when none is chosen.
inline constexpr TextKey selectedKotPrinterName{"selected_kot_printer_name", ""};
// The receipt printer's place in the list of printers; absent with its name
// when none is chosen.
inline constexpr WholeKey printerIndex{"printer_index", -1};
// The receipt printer's name, as listed.
inline constexpr TextKey printerName{"printer_name", ""};
// The receipt printer takes the 80 mm roll.
inline constexpr FlagKey printer80mm{"printer80mm", false};
// The extra millimetres of the roll pages' margins.
inline constexpr RealKey marginLeft{"margin_left", 0.0};
inline constexpr RealKey marginRight{"margin_right", 0.0};
inline constexpr RealKey marginTop{"margin_top", 0.0};
inline constexpr RealKey marginBottom{"margin_bottom", 0.0};

// Session.
// Business settings were saved once, so later starts are not first runs.
inline constexpr FlagKey firstRunCompleted{"first_run_completed", false};
// The mark of this store's history, written once by the first run and carried
// by every backup copy, so that a backup knows its own copies from those of
// another store (StoreHistory). Absent in a store set up before marks were
// written; such a store backs up as it always did.
inline constexpr TextKey storeHistory{"store_history", ""};
// The shift the last login opened.
inline constexpr TextKey shiftId{"shift_id", ""};

// Lists, each one JSON text of records, read and written by their record
// type (core/models); absent or "" holds no records.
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
