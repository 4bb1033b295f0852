#pragma once

#include "core/basket/basket_engine.h"
#include "core/catalogue/stock_deltas.h"
#include "core/l10n/local_text.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/utilities/result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// What the purchase basket's lines are and how a unit counts.
struct PurchaseSide {
    using Line = PurchaseCartListModel;
    static QList<Line> &lines() { return appData().purchase.purchaseCartList; }
    static BasketSums sums()
    {
        PurchaseArea &purchase = appData().purchase;
        return {&purchase.globalPurchaseAmount, &purchase.globalPurchaseAmountWithTax, &purchase.globalPurchaseQuantity,
                nullptr};
    }
    static double unitValue(const Line &line) { return line.cost; }
    static double unitDiscount(const Line &) { return 0.0; }
    // A unit bought raises the shown stock.
    static constexpr double stockStep = 1.0;
    // The catalogue may be read again behind the basket's back at any time.
    static constexpr bool reapplyBeforeChange = true;
    static constexpr const char *lineWord = "purchase line";
};

// The purchase being entered, kept in AppData so that it outlives the
// Purchase tab: the lines (AppData::purchaseCartList), the three running sums,
// the purchase id, the header copies (purchaseDate, purchaseInvoiceNo,
// purchaseSupplierName, purchaseSupplierVat), the supplier field's text
// (AppData::supplierFieldController) and the last unknown barcode.
//
// The sums (globalPurchaseAmount A, globalPurchaseAmountWithTax W,
// globalPurchaseQuantity N) are kept by increments, never recomputed from the
// lines, and are exactly 0 whenever the basket is emptied. For a unit of cost
// c at tax rate t: A += c, W += c + c * t / 100, N += 1.
//
// Every unit in the basket raises the stock of its product in
// AppData::products, in memory only, for display; nothing here writes the
// store (the checkout raises the stored stock by the lines' quantities). When
// AppData::products is replaced by records read from the store again (the
// Products tab, the add-product form), the basket raises the new records
// again before its next change, so the shown stock keeps the basket's units.
//
// Every operation that takes a basket position checks it first: a position
// out of range is a failure with a message and changes nothing.
//
// Every change is told through AppData's purchase area. Everything is static:
// the basket lives in AppData, not in a screen.
class PurchaseBasket {
public:
    // The header fields of the screen as they stand. They can differ from the
    // AppData copies: a tap on the supplier field empties the two fields on
    // screen but keeps purchaseDate and purchaseInvoiceNo.
    struct Header {
        // The Date field, "yyyy-MM-dd" as the picker wrote it.
        QString date;
        // The Invoice# field, as typed.
        QString invoiceNo;

        // The header the AppData copies give (the fields at screen start).
        static Header fromAppData();
    };

    // What a new line takes from the screen besides the product and AppData.
    struct LineSource {
        Header header;
        // The payment method chosen last on the screen ("Cash" at first).
        QString paymentMethod = QStringLiteral("Cash");
        // The number in the checkout dialog's total field (0 at first).
        double billAmount = 0.0;
    };

    // Why a scanned or picked product was or was not added. Dropped: no
    // rebuild; Invalid: empty the item search too; Unknown: unknownBarcode
    // set; MissingSupplier: an item search pick without date, invoice or
    // supplier.
    using AddOutcome = BasketOutcome;

    struct AddResult : BasketAddResult {
        AddResult() = default;
        AddResult(const BasketAddResult &result) : BasketAddResult(result) {}

        // The red toast of the outcome (2 s for scans, 1 s for the missing
        // supplier); empty for Dropped and Added.
        LocalText message() const;
    };

    // ---- texts -------------------------------------------------------------

    // "FILL SUPPLIER DETAILS".
    static LocalText fillSupplierDetails();
    // "INVALID BARCODE".
    static LocalText invalidBarcode();
    // "CAN'T FIND THIS ITEM".
    static LocalText cantFindItem();

    // ---- header and supplier -----------------------------------------------

    // The stored and shown form of a purchase date: "yyyy-MM-dd".
    static inline const QString dateFormat = QStringLiteral("yyyy-MM-dd");
    // The date picker offers no day before this one.
    static QDate earliestDate() { return QDate(2020, 1, 1); }
    // A confirmed date: its text, also put in AppData::purchaseDate.
    static QString dateChosen(const QDate &date);
    // Every edit of the Invoice# field: copied whole to AppData::purchaseInvoiceNo.
    static void invoiceEdited(const QString &text);

    // The precondition of the item search and of ADD PURCHASE: the Date and
    // Invoice# fields hold text and a supplier is picked
    // (AppData::purchaseSupplierName is not "").
    static bool supplierDetailsFilled(const Header &header);

    // A supplier picked in the supplier field: purchaseSupplierName and
    // purchaseSupplierVat are set and the field (supplierFieldController)
    // shows "name - contact", which is also given back.
    static QString chooseSupplier(const SupplierListModel &supplier);
    // A pointer tap on the supplier field: the supplier name is forgotten
    // (the VAT number, date and invoice copies stay). The screen empties its
    // Date and Invoice# fields and, after the frame, the supplier field.
    static void supplierFieldTapped();

    // ---- adding ------------------------------------------------------------

    // One text from the scan field: "Enter" removed, then refused when it is
    // not a number, else looked up by its exact text and added. The header
    // is not checked: a known code is added whatever it holds.
    static AddResult handleScan(const QString &text, const LineSource &source);
    // Looks `code` up (first product with exactly that barcode) and adds one
    // unit; an unknown code goes into AppData::unknownBarcode. A known code
    // leaves unknownBarcode as it was.
    static AddResult findBarcodeItem(const QString &code, const LineSource &source);
    // A product picked in the item search: refused with MissingSupplier unless
    // supplierDetailsFilled(source.header); else one unit added.
    static AddResult pickItem(const ProductsModel &product, const LineSource &source);
    // One unit of `product`, no header check: a new line (quantity 1, stock on
    // hand the product's stock before the raise) or one more on its line.
    static AddResult addItem(const ProductsModel &product, const LineSource &source);

    // ---- line edits (Status failures: a position out of range) -------------

    // Quantity `q` for line `index`: above 0 (and finite) it moves the line,
    // its product's stock and the sums by the difference; 0 or below changes
    // nothing. A line whose product left the catalogue moves no stock.
    static Status updateQuantity(int index, double q);
    // The plus button: quantity + 1.
    static Status increaseQuantity(int index);
    // The minus button: quantity - 1, only while the quantity is above 1
    // (1.5 gives 0.5; 1 and 0.5 stay).
    static Status decreaseQuantity(int index);
    // Takes the line out and its quantity off its product's stock. Gives true
    // when the basket is now empty (the sums are then exactly 0); otherwise
    // the screen selects the last line. An empty basket gives false, no failure.
    static Result<bool> removeItem(int index);

    // ---- clearing ----------------------------------------------------------

    // The clear-basket button: sums 0, the supplier field and the four header
    // copies emptied, no lines, a new purchase id, then "products" read again
    // into AppData::products (stored order), which takes the basket's unsaved
    // raises back out. Absent or "" leaves the catalogue as it is; a stored
    // list that cannot be read is a failure, with the basket cleared all the
    // same and the catalogue in memory as it was. The screen empties its own
    // fields.
    static Status clearBasket();
    // The one clearing after a stored purchase: sums 0, header copies and
    // supplier field emptied, AppData::purchases emptied, no lines, a new
    // purchase id. The bought products take the stock the store now has for
    // them (PurchaseCheckout::Outcome::storedStock), less what an open sales
    // basket takes of them in memory; the rest of the catalogue, which the
    // purchase did not change, stays as it is, and "products" is not read.
    static void clearAfterPurchase(const QList<StockDeltas::Delta> &storedStock);

    // ---- purchase id -------------------------------------------------------

    // A new 10-digit purchase id into AppData::purchaseId.
    static void generatePurchaseId();
    // Screen start: a new id only when AppData::purchaseId is "".
    static void ensurePurchaseId();

    // ---- the shown stock ---------------------------------------------------

    // Raises the records of AppData::products that were read from the store
    // since the basket last raised them by their lines' quantities. Every
    // change above does it first; a screen calls it when it starts so that
    // the item search shows the raised stock. True when a record was raised.
    static bool reapplyIfReplaced();

    // ---- reading -----------------------------------------------------------

    // The first basket line with `barcode`, -1 when none.
    static int lineIndexOf(const QString &barcode);
    // The product of a barcode: the first product with it, or nullptr.
    static ProductRef productOf(const QString &barcode);
    // The cost of one unit with its tax: cost + cost * tax_rate / 100.
    static double unitCostWithTax(double cost, double taxRate);
    // A line's tax, cost * tax_rate / 100 * qty, and its bill with tax.
    static double lineTax(const PurchaseCartListModel &line);
    static double lineTotal(const PurchaseCartListModel &line);
    // The bar's running total: the currency, a blank, W with 2 decimals ("SAR 1250.00").
    static QString totalText(const QString &currency);
    // The clear-basket badge: N with 3 decimals, nothing while N is 0.
    static std::optional<QString> quantityBadge();
};

// The look-ups of the purchase screen. Each keeps the order of its list; an
// empty text matches everything.
namespace PurchaseSearch {

// The supplier field: for a text that reads as a number, the suppliers whose
// contact number contains it, otherwise those whose name contains it; letter
// case aside. Gives positions in `suppliers`.
QList<qsizetype> searchSuppliers(const QList<SupplierListModel> &suppliers, const QString &text);

// The item search: for a text that reads as a number, the products whose
// barcode contains it, otherwise those whose name contains it; letter case aside.
QList<ProductRef> searchItems(const QList<ProductRef> &products, const QString &text);

// "No Items Found!" (both languages), shown when a search finds nothing.
LocalText noItemsFound();

} // namespace PurchaseSearch

// The checks of the basket's EDIT QUANTITY dialog and quantity fields.
namespace PurchaseEdits {

// A number above 0 (finite), or nothing: the test of DONE and of Enter.
std::optional<double> validQuantity(const QString &text);
// DONE refused: "Enter a valid quantity" (both languages).
LocalText enterValidQuantity();
// Enter refused: "Enter quantity".
LocalText enterQuantity();
// A row's quantity field on Enter or when it loses the focus: the number to
// apply, or nothing (empty text: the quantity stays and the row is rebuilt).
std::optional<double> rowQuantity(const QString &text);

} // namespace PurchaseEdits
