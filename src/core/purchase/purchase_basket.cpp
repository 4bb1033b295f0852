#include "core/purchase/purchase_basket.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/barcode_index.h"
#include "core/sales/basket.h"
#include "core/sales/basket_lines.h"
#include "core/sales/sales_search.h"
#include "core/sales/scan_text.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

#include <QHash>

#include <cmath>
#include <memory>

namespace {

// Barcode look-ups over AppData::products; rebuilds itself when the list changes.
BarcodeIndex &catalogueIndex()
{
    static BarcodeIndex index;
    return index;
}

// The catalogue record each basket barcode last raised. A record that is not
// the one found now was read from the store since, without the raise.
QHash<QString, std::weak_ptr<ProductsModel>> &raisedRecords()
{
    static QHash<QString, std::weak_ptr<ProductsModel>> records;
    return records;
}

void zeroSums()
{
    AppData &data = appData();
    data.globalPurchaseAmount = 0.0;
    data.globalPurchaseAmountWithTax = 0.0;
    data.globalPurchaseQuantity = 0.0;
}

// The header copies and the supplier field; the screen empties its own fields.
void clearHeader()
{
    AppData &data = appData();
    data.supplierFieldController.clear();
    data.purchaseDate.clear();
    data.purchaseInvoiceNo.clear();
    data.purchaseSupplierName.clear();
    data.purchaseSupplierVat.clear();
}

void emptyBasket()
{
    appData().purchaseCartList.clear();
    raisedRecords().clear();
}

Status checkIndex(int index)
{
    return BasketLines::checkPosition(index, appData().purchaseCartList.size(), QStringLiteral("purchase line"));
}

void moveSums(const PurchaseCartListModel &line, double change)
{
    AppData &data = appData();
    data.globalPurchaseQuantity += change;
    data.globalPurchaseAmount += line.cost * change;
    data.globalPurchaseAmountWithTax += PurchaseBasket::unitCostWithTax(line.cost, line.taxRate) * change;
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
    return {data.purchaseDate, data.purchaseInvoiceNo};
}

QString PurchaseBasket::dateChosen(const QDate &date)
{
    const QString text = date.toString(dateFormat);
    appData().purchaseDate = text;
    return text;
}

void PurchaseBasket::invoiceEdited(const QString &text)
{
    appData().purchaseInvoiceNo = text;
}

bool PurchaseBasket::supplierDetailsFilled(const Header &header)
{
    return !header.date.isEmpty() && !header.invoiceNo.isEmpty() && !appData().purchaseSupplierName.isEmpty();
}

QString PurchaseBasket::chooseSupplier(const SupplierListModel &supplier)
{
    AppData &data = appData();
    data.purchaseSupplierName = supplier.name;
    data.purchaseSupplierVat = supplier.taxNo;
    const QString text = supplier.name + QStringLiteral(" - ") + supplier.contactNo;
    data.supplierFieldController.setText(text);
    return text;
}

void PurchaseBasket::supplierFieldTapped()
{
    appData().purchaseSupplierName.clear();
}

// ---- adding ----------------------------------------------------------------

PurchaseBasket::AddResult PurchaseBasket::handleScan(const QString &text, const LineSource &source)
{
    return BasketLines::handleScan<AddResult>(text, [&](const QString &code) { return findBarcodeItem(code, source); });
}

PurchaseBasket::AddResult PurchaseBasket::findBarcodeItem(const QString &code, const LineSource &source)
{
    const ProductRef product = productOf(code);
    if (!product) {
        appData().unknownBarcode = code;
        AddResult result;
        result.outcome = AddOutcome::Unknown;
        result.code = code;
        return result;
    }
    return addItem(*product, source);
}

PurchaseBasket::AddResult PurchaseBasket::pickItem(const ProductsModel &product, const LineSource &source)
{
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
    reapplyIfReplaced();
    AppData &data = appData();
    // Copied first: `values` may be the catalogue record itself, raised below.
    const ProductsModel product = values;
    const ProductRef stock = productOf(product.barcode);

    AddResult result;
    result.outcome = AddOutcome::Added;
    result.code = product.barcode;
    result.line = lineIndexOf(product.barcode);

    if (result.line < 0) {
        PurchaseCartListModel line;
        line.purchaseId = data.purchaseId;
        line.invoiceNo = source.header.invoiceNo;
        line.supplierName = data.purchaseSupplierName;
        line.vatNumber = data.purchaseSupplierVat;
        line.paymentMethod = source.paymentMethod;
        line.billAmount = source.billAmount;
        line.barcode = product.barcode;
        line.item = product.item;
        line.itemQty = 1.0;
        // The stock before this line raised it; from the catalogue when the
        // product is there, since the caller's copy may be an old one.
        line.onHandQty = stock ? stock->itemQty : product.itemQty;
        line.cost = product.cost;
        line.price = product.price;
        line.taxRate = product.taxRate;
        line.purchaseDate = source.header.date;
        line.image = product.image;
        data.purchaseCartList.append(line);
        result.line = int(data.purchaseCartList.size() - 1);
        result.newLine = true;
        moveSums(line, 1.0);
        if (stock)
            raisedRecords().insert(product.barcode, stock);
    } else {
        PurchaseCartListModel &line = data.purchaseCartList[result.line];
        line.itemQty += 1.0;
        moveSums(line, 1.0);
    }
    if (stock)
        stock->itemQty += 1.0;
    return result;
}

// ---- line edits ------------------------------------------------------------

Status PurchaseBasket::updateQuantity(int index, double q)
{
    if (Status s = checkIndex(index); !s)
        return s;
    if (!(q > 0.0) || !std::isfinite(q))
        return {};
    reapplyIfReplaced();
    PurchaseCartListModel &line = appData().purchaseCartList[index];
    const double old = line.itemQty;
    if (const ProductRef product = productOf(line.barcode))
        product->itemQty = product->itemQty - old + q;
    line.itemQty = q;
    moveSums(line, q - old);
    return {};
}

Status PurchaseBasket::increaseQuantity(int index)
{
    return BasketLines::stepQuantity(appData().purchaseCartList, index, +1.0, checkIndex, updateQuantity);
}

Status PurchaseBasket::decreaseQuantity(int index)
{
    return BasketLines::stepQuantity(appData().purchaseCartList, index, -1.0, checkIndex, updateQuantity);
}

Result<bool> PurchaseBasket::removeItem(int index)
{
    AppData &data = appData();
    if (data.purchaseCartList.isEmpty())
        return false;
    if (Status s = checkIndex(index); !s)
        return Result<bool>::failure(s.error());
    reapplyIfReplaced();

    const PurchaseCartListModel line = data.purchaseCartList.at(index);
    moveSums(line, -line.itemQty);
    if (const ProductRef product = productOf(line.barcode))
        product->itemQty -= line.itemQty;
    data.purchaseCartList.removeAt(index);
    if (lineIndexOf(line.barcode) < 0)
        raisedRecords().remove(line.barcode);

    if (data.purchaseCartList.isEmpty()) {
        // Whatever remainder the real additions left.
        zeroSums();
        return true;
    }
    return false;
}

// ---- clearing --------------------------------------------------------------

Status PurchaseBasket::clearBasket()
{
    zeroSums();
    clearHeader();
    emptyBasket();
    generatePurchaseId();

    bool textUnreadable = false;
    const Result<ProductCatalogue::StoredList> stored = ProductCatalogue::readStored(&textUnreadable);
    if (!stored) {
        DebugLog::write(
            (textUnreadable ? QStringLiteral("_parseProductsJson error: ") : QStringLiteral("_getProducts error: "))
            + stored.error());
        return Status::failure(stored.error());
    }
    if (stored->present)
        appData().products = toProductRefs(stored->records);
    return {};
}

void PurchaseBasket::resetState()
{
    zeroSums();
    clearHeader();
    appData().purchases.clear();
    emptyBasket();
    generatePurchaseId();
}

// ---- purchase id -----------------------------------------------------------

void PurchaseBasket::generatePurchaseId()
{
    appData().purchaseId = newPurchaseId();
}

void PurchaseBasket::ensurePurchaseId()
{
    if (appData().purchaseId.isEmpty())
        generatePurchaseId();
}

// ---- the shown stock -------------------------------------------------------

bool PurchaseBasket::reapplyIfReplaced()
{
    bool raised = false;
    auto &records = raisedRecords();
    // Lines in basket order; one barcode has at most one line.
    for (const PurchaseCartListModel &line : std::as_const(appData().purchaseCartList)) {
        const ProductRef now = productOf(line.barcode);
        if (!now)
            continue;
        const auto it = records.constFind(line.barcode);
        if (it != records.constEnd() && it.value().lock() == now)
            continue;
        now->itemQty += line.itemQty;
        records.insert(line.barcode, now);
        raised = true;
    }
    return raised;
}

// ---- reading ---------------------------------------------------------------

int PurchaseBasket::lineIndexOf(const QString &barcode)
{
    return BasketLines::indexOf(appData().purchaseCartList, barcode);
}

ProductRef PurchaseBasket::productOf(const QString &barcode)
{
    return catalogueIndex().find(appData().products, barcode);
}

double PurchaseBasket::unitCostWithTax(double cost, double taxRate)
{
    return cost + cost * taxRate / 100.0;
}

double PurchaseBasket::lineTax(const PurchaseCartListModel &line)
{
    return line.cost * line.taxRate / 100.0 * line.itemQty;
}

double PurchaseBasket::lineTotal(const PurchaseCartListModel &line)
{
    return unitCostWithTax(line.cost, line.taxRate) * line.itemQty;
}

QString PurchaseBasket::totalText(const QString &currency)
{
    return currency + QLatin1Char(' ') + fixedText(appData().globalPurchaseAmountWithTax, 2);
}

std::optional<QString> PurchaseBasket::quantityBadge()
{
    const double n = appData().globalPurchaseQuantity;
    if (n == 0.0)
        return std::nullopt;
    return fixedText(n, 3);
}

// ---- searches --------------------------------------------------------------

namespace PurchaseSearch {

using SalesSearch::containsLower;

QList<qsizetype> searchSuppliers(const QList<SupplierListModel> &suppliers, const QString &text)
{
    const QString needle = text.toLower();
    const bool byContact = ScanText::isNumeric(text, false);
    QList<qsizetype> found;
    for (qsizetype i = 0; i < suppliers.size(); ++i) {
        const SupplierListModel &s = suppliers.at(i);
        if (containsLower(byContact ? s.contactNo : s.name, needle))
            found.append(i);
    }
    return found;
}

QList<ProductRef> searchItems(const QList<ProductRef> &products, const QString &text)
{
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
