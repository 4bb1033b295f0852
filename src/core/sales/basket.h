#pragma once

#include "core/basket/basket_engine.h"
#include "core/catalogue/stock_deltas.h"
#include "core/l10n/local_text.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/utilities/result.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// What the sales basket's lines are and how a unit counts.
struct SaleSide {
    using Line = CartListModel;
    static QList<Line> &lines() { return appData().sale.cartList; }
    static BasketSums sums()
    {
        SaleArea &sale = appData().sale;
        return {&sale.globalSalesAmount, &sale.globalSalesAmountWithTax, &sale.globalSalesQuantity,
                &sale.globalDiscountAmount};
    }
    static double unitValue(const Line &line) { return line.price; }
    static double unitDiscount(const Line &line) { return line.price * line.discountRate / 100.0; }
    // A unit sold leaves the shown stock.
    static constexpr double stockStep = -1.0;
    // The screen takes a replaced catalogue again when it shows itself.
    static constexpr bool reapplyBeforeChange = false;
    static constexpr const char *lineWord = "basket line";
};

// The sales basket in AppData: adding scanned and picked products, the line
// edits, held baskets, clearing, and the four running sums.
//
// The sums (globalSalesAmount S, globalSalesAmountWithTax G,
// globalSalesQuantity N, globalDiscountAmount D) are kept by increments, never
// recomputed from the lines, and are exactly 0 whenever the basket is emptied.
// For a unit of price p at tax rate t: S += p, G += p + p * t / 100, N += 1.
//
// Stock moves here only in memory (AppData::products), for display; nothing
// here writes the store. Clearing reads "products" again, which gives back
// what an unsold basket took.
//
// Every operation that takes a basket position checks it first: a position
// out of range is a failure with a message and changes nothing. Every change
// is told through AppData's sale area.
class SalesBasket {
public:
    using Clock = std::function<QDateTime()>;

    // What a new basket line takes from the sales screen's own state.
    struct LineSource {
        // The payment method chosen last on the screen ("Cash" at first).
        QString paymentMethod = QStringLiteral("Cash");
        // The number in the checkout dialog's total field ("0.00" at first).
        double billAmount = 0.0;
    };

    // Why a scanned text was or was not added (never MissingSupplier here).
    using ScanOutcome = BasketOutcome;
    using AddResult = BasketAddResult;

    // One button of the held-sales row: a run of held lines with one sales id.
    struct HeldSale {
        QString salesId;
        // The bill amount the hold wrote on the run's first line.
        double amount = 0.0;
        // The currency, a blank and the amount with 2 decimals ("SAR 23.50").
        QString label;
    };

    // The clock of the lines' sales date; the system's local time when empty.
    explicit SalesBasket(Clock clock = {});

    // ---- adding ------------------------------------------------------------

    // One text from the scan field: "Enter" removed, then refused when it is
    // not a number, else looked up by its exact text (007 stays 007) and
    // added. An unknown code goes into AppData::unknownBarcode.
    AddResult handleScan(const QString &text, const LineSource &source);

    // Looks `code` up among the products and adds one unit of the first
    // product that has it (a drawer tile passes its barcode this way).
    AddResult findBarcodeItem(const QString &code, const LineSource &source);

    // Adds one unit of a product picked in the item search, with its values.
    AddResult addItem(const ProductsModel &product, const LineSource &source);

    // ---- line edits (Status failures: a position out of range) -------------

    // Applies quantity `q` to line `index`: above 0 it moves the line, the
    // product's stock and the sums by the change; 0 or below changes nothing.
    // The drawer's picked quantity follows either way.
    Status updateQuantity(int index, double q);
    // The row's plus button: quantity + 1.
    Status increaseQuantity(int index);
    // The row's minus button: quantity - 1, only while the quantity is above 1.
    Status decreaseQuantity(int index);
    // Sets the line's price (the dialogs pass only prices above 0) and takes
    // the difference off S and G; the catalogue keeps its price.
    Status updatePrice(int index, double price);
    // Renames the line, as typed; the catalogue keeps its name.
    Status updateName(int index, const QString &name);
    // Takes the line out and gives its quantity back to the product's stock.
    // Gives true when the basket is now empty (the sums are then exactly 0);
    // the caller then also zeroes the sale's discount rate and refills the drawer.
    Result<bool> removeItem(int index);

    // ---- held baskets ------------------------------------------------------

    // Appends the basket, each line's bill amount set to its total (S when
    // prices include tax, else G), to AppData::heldSales. False, and nothing
    // held, for an empty basket. The caller clears the basket afterwards.
    bool hold();
    // The buttons of the held-sales row, oldest hold first.
    static QList<HeldSale> heldSales(const QString &currency);
    // Takes the held basket `salesId` back into an empty basket: the lines,
    // the sales id, the sums, the stock and the picked quantities. Refused
    // (nothing changes) while the basket has lines or when no line holds the id.
    Status restoreHeld(const QString &salesId);

    // ---- a listed invoice ----------------------------------------------------

    // Replaces the basket by `lines` (a sale shown in the sold-items list),
    // one unit each with no discount, stamped now and with the current sales
    // id, biller and shift; the sums are those of the new lines. The basket
    // replaced gives its stock back first; then each line takes one unit of
    // its product's stock (its on-hand quantity is the stock before) and the
    // drawer shows it picked. A line whose product is gone is put back with
    // no stock figures. Nothing is stored.
    void putBackInvoice(const QList<SalesModel> &lines);

    // ---- clearing ----------------------------------------------------------

    // Empties the basket with the sums, the customer, a back-dating and the
    // sales id (a new one is made), then reads "products" again. A stored list
    // that cannot be read is a failure; the basket is cleared all the same and
    // the catalogue in memory stays as it was. Held baskets stay.
    Status clearBasket();
    // As clearBasket() after a stored sale: the sold products take the stock
    // the store now has for them (CompleteSale::Outcome::storedStock), and
    // the rest of the catalogue, which the sale did not change, stays.
    void clearAfterSale(const QList<StockDeltas::Delta> &storedStock);
    // The reset for the next sale after a stored sale: the basket, the sums,
    // the customer, the back-dating and the sales id (a new one is made);
    // the products are not read here.
    void resetState();

    // ---- the drawer's picked quantities ------------------------------------

    // The first drawer record with `barcode` (and the first catalogue record,
    // when the drawer still shows an older list) takes the quantity of the
    // first basket line with that barcode, or 0.
    void setPickedQty(const QString &barcode);
    // Every picked quantity back to 0 (the caller refills the drawer).
    void clearDrawerQty();
    // After the Products tab read the stored products again: the basket's
    // quantities are taken off the drawer's records again and picked. Only
    // while AppData::productsReloaded is set, which it clears.
    void reloadPickedQty();
    // Takes the basket's quantities off AppData::products again where its
    // records were replaced by records read from the store since the basket
    // last touched them (e.g. a product added from the sales screen shares
    // the stored list). True when it did.
    bool reapplyIfReplaced();
    // The drawer's refill: AppData::products sorted by name in place, and the
    // drawer shows that very list.
    void refillDrawer();

    // ---- customer ----------------------------------------------------------

    // Makes `customer` the sale's customer; gives the field's new text.
    static QString chooseCustomer(const CustomerListModel &customer);
    // A tap on the customer field: the whole choice goes, flag included.
    static void clearCustomerChoice();

    // ---- reading -----------------------------------------------------------

    // The first basket line with `barcode`, -1 when none.
    static int lineIndexOf(const QString &barcode);
    // The product of a line: the first product with its barcode, or nullptr.
    ProductRef productOf(const QString &barcode);
    // The bar's total T0: S when prices include tax, else G.
    static double basketTotal();
    // The held-sale label: the currency, a blank, the amount with 2 decimals.
    static QString heldSaleLabel(const QString &currency, double amount);

    // Builds the barcode index now rather than at the first scan. The index
    // is one for every sales basket, so a new screen finds it built.
    void warmIndex();
    static bool isIndexWarm();

private:
    AddResult addUnit(const ProductsModel &values, const LineSource &source);
    Status afterLineEdit(Status status, int index);
    static void changed();

    Clock m_clock;
    BasketEngine<SaleSide> m_engine;
    BarcodeIndex m_drawer;
};

// The checks of the basket's edit dialogs.
namespace BasketEdits {

// "Enter valid number" / "Enter a valid name".
LocalText enterValidNumber();
LocalText enterValidName();

// EDIT QUANTITY: a finite number above 0, or nothing.
std::optional<double> validQuantity(const QString &text);
// CHANGE PRICE: a number above 0, or nothing.
std::optional<double> validPrice(const QString &text);
// PRODUCT NAME: any text but the empty one.
bool validName(const QString &text);
// The amount field of EDIT QUANTITY: the amount divided by the price, with 3
// decimals; nothing for an empty or unreadable amount or a price of 0.
std::optional<QString> quantityForAmount(const QString &amountText, double price);
// A row's quantity field on Enter or when it loses the focus: the number to
// apply, or nothing (empty text: the quantity stays).
std::optional<double> rowQuantity(const QString &text);

} // namespace BasketEdits
