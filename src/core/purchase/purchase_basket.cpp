/*
 * Wraps one process-wide BasketEngine for the purchase side. PurchaseBasket passes scans, picks
 * and line edits to the engine and fills each new line from the purchase header and AppData's
 * purchase area. It calls notifyChanged on that area after changes; edits made through told()
 * notify only when they went through. Clearing empties the engine and the header and draws a new
 * purchase id. After a stored purchase, the shown stock is set from the stored quantities adjusted
 * by the sales basket's quantities. Purchase-side searches, quantity checks and cost and tax
 * arithmetic also live here.
 */
#include "core/purchase/purchase_basket.h"

#include "core/basket/scan_text.h"
#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/basket.h"
#include "core/sales/sales_search.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

#include <cmath>

namespace {

using Engine = BasketEngine<PurchaseSide>;

// Process-wide like the basket it serves.
Engine &engine()
{
    // A function-local static is built on first use, and one instance serves the whole process.
    static Engine instance;
    return instance;
}

void changed()
{
    appData().purchase.notifyChanged();
}

// An edit that went through is told; a refused one is not.
template <typename Outcome>
Outcome told(Outcome outcome)
{
    // The outcome converts to bool, and only a true one notifies listeners.
    if (outcome)
        changed();
    return outcome;
}

// The header copies and the supplier field; the screen empties its own fields.
void clearHeader()
{
    PurchaseArea &purchase = appData().purchase;
    // The purchase id is not touched here; the clearing functions draw a new one after this.
    purchase.supplierFieldController.clear();
    purchase.purchaseDate.clear();
    purchase.purchaseInvoiceNo.clear();
    purchase.purchaseSupplierName.clear();
    purchase.purchaseSupplierVat.clear();
}

} // namespace

// ---- texts -----------------------------------------------------------------

LocalText PurchaseBasket::fillSupplierDetails()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "FILL SUPPLIER DETAILS")};
}

LocalText PurchaseBasket::invalidBarcode()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "INVALID BARCODE")};
}

LocalText PurchaseBasket::cantFindItem()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "CAN'T FIND THIS ITEM")};
}

LocalText PurchaseBasket::AddResult::message() const
{
    switch (outcome) {
    case AddOutcome::Invalid:
        return invalidBarcode();
    case AddOutcome::Unknown:
        return cantFindItem();
    case AddOutcome::MissingSupplier:
        return fillSupplierDetails();
    case AddOutcome::Dropped:
    case AddOutcome::Added:
        break;
    }
    return {};
}

// ---- header and supplier ---------------------------------------------------

PurchaseBasket::Header PurchaseBasket::Header::fromAppData()
{
    const AppData &data = appData();
    return {data.purchase.purchaseDate, data.purchase.purchaseInvoiceNo};
}

QString PurchaseBasket::dateChosen(const QDate &date)
{
    // The stored text is also returned, so the screen shows exactly what was saved.
    const QString text = date.toString(dateFormat);
    appData().purchase.purchaseDate = text;
    changed();
    return text;
}

void PurchaseBasket::invoiceEdited(const QString &text)
{
    appData().purchase.purchaseInvoiceNo = text;
    changed();
}

bool PurchaseBasket::supplierDetailsFilled(const Header &header)
{
    // All three must be non-empty. The supplier name is set by chooseSupplier and cleared by
    // supplierFieldTapped.
    return !header.date.isEmpty() && !header.invoiceNo.isEmpty() && !appData().purchase.purchaseSupplierName.isEmpty();
}

QString PurchaseBasket::chooseSupplier(const SupplierListModel &supplier)
{
    AppData &data = appData();
    data.purchase.purchaseSupplierName = supplier.name;
    data.purchase.purchaseSupplierVat = supplier.taxNo;
    // The field shows "name - contact", while new lines take the name and tax-number copies set
    // above.
    const QString text = supplier.name + QStringLiteral(" - ") + supplier.contactNo;
    data.purchase.supplierFieldController.setText(text);
    changed();
    return text;
}

void PurchaseBasket::supplierFieldTapped()
{
    // Only the name is cleared, so supplierDetailsFilled() is false until a supplier is chosen
    // again; the field text and tax number stay.
    appData().purchase.purchaseSupplierName.clear();
    changed();
}

// ---- adding ----------------------------------------------------------------

PurchaseBasket::AddResult PurchaseBasket::handleScan(const QString &text, const LineSource &source)
{
    return Engine::handleScan(text, [&](const QString &code) { return findBarcodeItem(code, source); });
}

PurchaseBasket::AddResult PurchaseBasket::findBarcodeItem(const QString &code, const LineSource &source)
{
    const AddResult result =
        engine().findBarcodeItem(code, [&](const ProductsModel &product) { return addItem(product, source); });
    // Additions through addItem notify there; an Unknown code is notified here as well.
    if (result.outcome == AddOutcome::Unknown)
        changed();
    return result;
}

PurchaseBasket::AddResult PurchaseBasket::pickItem(const ProductsModel &product, const LineSource &source)
{
    // A pick with the date, invoice number or supplier name missing adds nothing and returns
    // MissingSupplier with the product's barcode.
    if (!supplierDetailsFilled(source.header)) {
        AddResult result;
        result.outcome = AddOutcome::MissingSupplier;
        result.code = product.barcode;
        return result;
    }
    return addItem(product, source);
}

PurchaseBasket::AddResult PurchaseBasket::addItem(const ProductsModel &values, const LineSource &source)
{
    // The engine calls this to build the new line. The supplier values and purchase id are read
    // from AppData at that moment; the date and invoice number come from the caller's header.
    const AddResult result = engine().addUnit(values, [&](const ProductsModel &product, const ProductRef &stock) {
        const PurchaseArea &purchase = appData().purchase;
        PurchaseCartListModel line = Engine::lineFor(product, source);
        line.purchaseId = purchase.purchaseId;
        line.invoiceNo = source.header.invoiceNo;
        line.supplierName = purchase.purchaseSupplierName;
        line.vatNumber = purchase.purchaseSupplierVat;
        // The stock before this line raised it; from the catalogue when the
        // product is there, since the caller's copy may be an old one.
        line.onHandQty = stock ? stock->itemQty : product.itemQty;
        line.purchaseDate = source.header.date;
        return line;
    });
    // This notifies whatever the outcome.
    changed();
    return result;
}

// ---- line edits ------------------------------------------------------------

Status PurchaseBasket::updateQuantity(int index, double q)
{
    return told(engine().updateQuantity(index, q));
}

Status PurchaseBasket::increaseQuantity(int index)
{
    return told(engine().stepQuantity(index, +1.0));
}

Status PurchaseBasket::decreaseQuantity(int index)
{
    return told(engine().stepQuantity(index, -1.0));
}

Result<bool> PurchaseBasket::removeItem(int index)
{
    return told(engine().removeLine(index));
}

// ---- clearing --------------------------------------------------------------

Status PurchaseBasket::clearBasket()
{
    // The engine and header are emptied and the id is replaced before the catalogue is reloaded,
    // so a failed reload still leaves an empty basket.
    engine().empty();
    clearHeader();
    generatePurchaseId();

    // The flag chooses which log prefix describes the failure.
    bool textUnreadable = false;
    const Status reloaded = Engine::reloadCatalogue(&textUnreadable);
    // On failure the catalogue is not notified, but the purchase area still is and the failure is
    // returned.
    if (!reloaded) {
        DebugLog::write(
            (textUnreadable ? QStringLiteral("_parseProductsJson error: ") : QStringLiteral("_getProducts error: "))
            + reloaded.error());
    } else {
        appData().catalogue.notifyChanged();
    }
    changed();
    return reloaded;
}

void PurchaseBasket::clearAfterPurchase(const QList<StockDeltas::Delta> &storedStock)
{
    engine().empty();
    clearHeader();
    AppData &data = appData();
    data.lists.purchases.clear();
    generatePurchaseId();
    // Each stored stock change whose barcode the engine knows is applied; unknown barcodes are
    // skipped.
    for (const StockDeltas::Delta &stock : storedStock) {
        const ProductRef product = engine().productOf(stock.barcode);
        if (!product)
            continue;
        // The sales basket's units stay off the shown stock, as it moved them.
        double sold = 0.0;
        // The quantities of every sales line with this barcode are summed. With a stored quantity
        // of 10 and sales lines of 1 and 2, the stock becomes 10 + SaleSide::stockStep × 3.
        for (const CartListModel &line : std::as_const(data.sale.cartList)) {
            if (line.barcode == product->barcode)
                sold += line.itemQty;
        }
        product->itemQty = stock.qty + SaleSide::stockStep * sold;
    }
    data.catalogue.notifyChanged();
    changed();
}

// ---- purchase id -----------------------------------------------------------

void PurchaseBasket::generatePurchaseId()
{
    appData().purchase.purchaseId = newPurchaseId();
}

void PurchaseBasket::ensurePurchaseId()
{
    // An existing id is kept; a new one is drawn only when it is empty.
    if (appData().purchase.purchaseId.isEmpty())
        generatePurchaseId();
}

// ---- the shown stock -------------------------------------------------------

bool PurchaseBasket::reapplyIfReplaced()
{
    return engine().reapplyIfReplaced();
}

// ---- reading ---------------------------------------------------------------

int PurchaseBasket::lineIndexOf(const QString &barcode)
{
    return Engine::lineIndexOf(barcode);
}

ProductRef PurchaseBasket::productOf(const QString &barcode)
{
    return engine().productOf(barcode);
}

double PurchaseBasket::unitCostWithTax(double cost, double taxRate)
{
    // For example, cost 10 at 5% tax gives 10.5.
    return cost + cost * taxRate / 100.0;
}

double PurchaseBasket::lineTax(const PurchaseCartListModel &line)
{
    // For example, cost 10, tax 5% and quantity 3 give 10 × 5 / 100 × 3 = 1.5.
    return line.cost * line.taxRate / 100.0 * line.itemQty;
}

double PurchaseBasket::lineTotal(const PurchaseCartListModel &line)
{
    // For example, 10.5 × 3 = 31.5; this equals the cost times the quantity plus lineTax().
    return unitCostWithTax(line.cost, line.taxRate) * line.itemQty;
}

QString PurchaseBasket::totalText(const QString &currency)
{
    // This uses the purchase area's running total rather than summing the lines.
    return currency + QLatin1Char(' ') + fixedText(appData().purchase.globalPurchaseAmountWithTax, 2);
}

std::optional<QString> PurchaseBasket::quantityBadge()
{
    const double n = appData().purchase.globalPurchaseQuantity;
    // An exact zero gives no badge; any other value shows with 3 decimals.
    if (n == 0.0)
        return std::nullopt;
    return fixedText(n, 3);
}

// ---- searches --------------------------------------------------------------

namespace PurchaseSearch {

using SalesSearch::containsLower;

QList<qsizetype> searchSuppliers(const QList<SupplierListModel> &suppliers, const QString &text)
{
    return SalesSearch::searchParties(suppliers, text);
}

QList<ProductRef> searchItems(const QList<ProductRef> &products, const QString &text)
{
    // A numeric text is matched against barcodes and any other text against item names; null
    // references are skipped.
    const QString needle = text.toLower();
    const bool byBarcode = ScanText::isNumeric(text, false);
    QList<ProductRef> found;
    for (const ProductRef &p : products) {
        if (p && containsLower(byBarcode ? p->barcode : p->item, needle))
            found.append(p);
    }
    return found;
}

LocalText noItemsFound()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "No Items Found!")};
}

} // namespace PurchaseSearch

// ---- quantity checks -------------------------------------------------------

namespace PurchaseEdits {

std::optional<double> validQuantity(const QString &text)
{
    const std::optional<double> q = BasketEdits::validQuantity(text);
    // On top of the basket check, infinite and NaN values are refused.
    if (!q || !std::isfinite(*q))
        return std::nullopt;
    return q;
}

LocalText enterValidQuantity()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "Enter a valid quantity")};
}

LocalText enterQuantity()
{
    return {"PurchaseBasket", QT_TRANSLATE_NOOP("PurchaseBasket", "Enter quantity")};
}

std::optional<double> rowQuantity(const QString &text)
{
    return BasketEdits::rowQuantity(text);
}

} // namespace PurchaseEdits
