#include "core/sales/basket.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/basket_lines.h"
#include "core/sales/sales_search.h"
#include "core/sales/scan_text.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/time_ordered_id.h"

#include <QHash>
#include <QSet>

#include <utility>

#include <cmath>

namespace {

const QString salesDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

void zeroSums()
{
    AppData &data = appData();
    data.globalSalesAmount = 0.0;
    data.globalSalesAmountWithTax = 0.0;
    data.globalSalesQuantity = 0.0;
    data.globalDiscountAmount = 0.0;
}

// The customer, the back-dating and the sales id of the sale being built.
void resetSaleHeader()
{
    AppData &data = appData();
    data.thirdPartyInvoice = false;
    data.customerFieldController.clear();
    data.selectedCustomerName.clear();
    data.selectedCustomerContact.clear();
    data.selectedCustomerAddress.clear();
    data.selectedCustomerTaxNo.clear();
    data.salesDateShort.clear();
    data.salesDateTime.clear();
    data.salesId.clear();
    data.salesId = newSalesId();
}

// Takes every basket line's quantity off the records of `products` with its
// barcode and marks it picked, records and lines both in list order. With
// `only`, just the barcodes it holds.
void applyBasketTo(const QList<ProductRef> &products, const QSet<QString> *only = nullptr)
{
    const QList<CartListModel> &basket = appData().cartList;
    if (basket.isEmpty())
        return;
    QHash<QString, QList<qsizetype>> linesOf;
    for (qsizetype i = 0; i < basket.size(); ++i) {
        if (!only || only->contains(basket.at(i).barcode))
            linesOf[basket.at(i).barcode].append(i);
    }
    if (linesOf.isEmpty())
        return;
    for (const ProductRef &p : products) {
        if (!p)
            continue;
        const auto it = linesOf.constFind(p->barcode);
        if (it == linesOf.cend())
            continue;
        for (qsizetype line : it.value()) {
            p->pickedQty = basket.at(line).itemQty;
            p->itemQty -= basket.at(line).itemQty;
        }
    }
}

} // namespace

SalesBasket::SalesBasket(Clock clock) : m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    rememberCatalogue();
}

// ---- adding ----------------------------------------------------------------

SalesBasket::AddResult SalesBasket::handleScan(const QString &text, const LineSource &source)
{
    return BasketLines::handleScan<AddResult>(text, [&](const QString &code) { return findBarcodeItem(code, source); });
}

SalesBasket::AddResult SalesBasket::findBarcodeItem(const QString &code, const LineSource &source)
{
    const ProductRef product = m_products.find(appData().products, code);
    if (!product) {
        appData().unknownBarcode = code;
        AddResult result;
        result.outcome = ScanOutcome::Unknown;
        result.code = code;
        return result;
    }
    return addUnit(*product, source);
}

SalesBasket::AddResult SalesBasket::addItem(const ProductsModel &product, const LineSource &source)
{
    return addUnit(product, source);
}

SalesBasket::AddResult SalesBasket::addUnit(const ProductsModel &values, const LineSource &source)
{
    AppData &data = appData();
    // Copied first: `values` may be the stock record itself.
    const ProductsModel product = values;
    const ProductRef stock = m_products.find(data.products, product.barcode);

    AddResult result;
    result.outcome = ScanOutcome::Added;
    result.code = product.barcode;
    result.line = lineIndexOf(product.barcode);

    if (result.line < 0) {
        CartListModel line;
        line.customerName = data.selectedCustomerName;
        line.contact = data.selectedCustomerContact;
        line.customerAddress = data.selectedCustomerAddress;
        line.customerTaxNo = data.selectedCustomerTaxNo;
        line.billerName = data.currentUserName;
        line.salesId = data.salesId;
        line.invoiceNo = data.invoiceNumber;
        line.salesTokenNumber = data.tokenNumber;
        line.shiftId = data.shiftId;
        line.paymentMethod = source.paymentMethod;
        line.billAmount = source.billAmount;
        line.barcode = product.barcode;
        line.category = product.category;
        line.item = product.item;
        line.image = product.image;
        line.itemQty = 1.0;
        line.onHandQty = product.itemQty;
        line.cost = product.cost;
        line.price = product.price;
        line.discountRate = 0.0;
        line.profit = product.price - product.cost;
        line.taxRate = product.taxRate;
        line.salesDate = m_clock().toString(salesDateFormat);
        line.taxInclusive = data.taxInclusivePrice ? QStringLiteral("true") : QStringLiteral("false");
        line.thirdPartyInvoice = data.thirdPartyInvoice;
        data.cartList.append(line);
        result.line = int(data.cartList.size() - 1);
        result.newLine = true;

        const double p = product.price;
        const double t = product.taxRate;
        data.globalSalesAmount += p;
        data.globalSalesAmountWithTax += p + (p * t) / 100.0;
        data.globalSalesQuantity += 1.0;
        if (stock)
            stock->itemQty -= 1.0;
    } else {
        CartListModel &line = data.cartList[result.line];
        const double p = line.price;
        const double t = line.taxRate;
        data.globalSalesAmount += p;
        data.globalSalesAmountWithTax += p + (p * t) / 100.0;
        data.globalSalesQuantity += 1.0;
        if (stock)
            stock->itemQty -= 1.0;
        line.itemQty += 1.0;
    }
    setPickedQty(product.barcode);
    return result;
}

// ---- line edits ------------------------------------------------------------

Status SalesBasket::checkIndex(int index) const
{
    return BasketLines::checkPosition(index, appData().cartList.size(), QStringLiteral("basket line"));
}

void SalesBasket::applyQuantityChange(const CartListModel &line, double change)
{
    AppData &data = appData();
    const double p = line.price;
    const double t = line.taxRate;
    data.globalSalesQuantity += change;
    data.globalSalesAmount += p * change;
    data.globalSalesAmountWithTax += (p + p * t / 100.0) * change;
}

Status SalesBasket::updateQuantity(int index, double q)
{
    if (Status s = checkIndex(index); !s)
        return s;
    AppData &data = appData();
    CartListModel &line = data.cartList[index];
    if (q > 0.0 && std::isfinite(q)) {
        const double old = line.itemQty;
        // A line whose product is gone moves no stock; the line and the sums still move.
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty = product->itemQty + old - q;
        line.itemQty = q;
        applyQuantityChange(line, q - old);
    }
    setPickedQty(line.barcode);
    return {};
}

Status SalesBasket::increaseQuantity(int index)
{
    return stepQuantity(index, +1.0);
}

Status SalesBasket::decreaseQuantity(int index)
{
    return stepQuantity(index, -1.0);
}

Status SalesBasket::stepQuantity(int index, double step)
{
    return BasketLines::stepQuantity(
        appData().cartList, index, step, [this](int i) { return checkIndex(i); },
        [this](int i, double q) { return updateQuantity(i, q); });
}

Status SalesBasket::updatePrice(int index, double price)
{
    if (Status s = checkIndex(index); !s)
        return s;
    AppData &data = appData();
    CartListModel &line = data.cartList[index];
    const double k = (line.price - price) * line.itemQty;
    data.globalSalesAmount -= k;
    data.globalSalesAmountWithTax -= k + k * line.taxRate / 100.0;
    line.price = price;
    return {};
}

Status SalesBasket::updateName(int index, const QString &name)
{
    if (Status s = checkIndex(index); !s)
        return s;
    appData().cartList[index].item = name;
    return {};
}

Result<bool> SalesBasket::removeItem(int index)
{
    AppData &data = appData();
    if (data.cartList.isEmpty())
        return false;
    if (Status s = checkIndex(index); !s)
        return Result<bool>::failure(s.error());

    CartListModel &line = data.cartList[index];
    const double n = line.itemQty;
    const double p = line.price;
    const double t = line.taxRate;
    const double u = p * line.discountRate / 100.0;
    const double e = p - u;
    data.globalSalesAmount -= e * n;
    data.globalSalesAmountWithTax -= (e + e * t / 100.0) * n;
    data.globalSalesQuantity -= n;
    if (const ProductRef product = productOf(line.barcode))
        product->itemQty += n;
    data.globalDiscountAmount -= u * n;

    const QString barcode = line.barcode;
    line.itemQty = 0.0;
    data.cartList.removeAt(index);
    // Another line of the same barcode (a basket put back from the sold-items
    // list may hold one) keeps the drawer's count.
    setPickedQty(barcode);

    if (data.cartList.isEmpty()) {
        zeroSums();
        return true;
    }
    return false;
}

// ---- held baskets ----------------------------------------------------------

bool SalesBasket::hold()
{
    AppData &data = appData();
    if (data.cartList.isEmpty())
        return false;
    const double total = basketTotal();
    for (CartListModel &line : data.cartList) {
        line.billAmount = total;
        data.heldSales.append(line);
    }
    return true;
}

QList<SalesBasket::HeldSale> SalesBasket::heldSales(const QString &currency)
{
    QList<HeldSale> buttons;
    QString previous;
    for (const CartListModel &line : std::as_const(appData().heldSales)) {
        if (line.salesId != previous)
            buttons.append({line.salesId, line.billAmount, heldSaleLabel(currency, line.billAmount)});
        previous = line.salesId;
    }
    return buttons;
}

Status SalesBasket::restoreHeld(const QString &heldId)
{
    // A copy: the caller may pass a held line's own id, and the held list changes below.
    const QString salesId = heldId;
    AppData &data = appData();
    if (!data.cartList.isEmpty())
        return Status::failure(QStringLiteral("the basket is not empty"));
    QList<CartListModel> restored;
    QList<CartListModel> kept;
    for (const CartListModel &line : std::as_const(data.heldSales))
        (line.salesId == salesId ? restored : kept).append(line);
    if (restored.isEmpty())
        return Status::failure(QStringLiteral("no held basket has the sales id %1").arg(salesId));

    data.cartList = restored;
    data.salesId = salesId;
    for (const CartListModel &line : restored) {
        const double p = line.price;
        const double t = line.taxRate;
        const double n = line.itemQty;
        data.thirdPartyInvoice = line.thirdPartyInvoice;
        data.globalSalesAmount += p * n;
        data.globalSalesAmountWithTax += (p + p * t / 100.0) * n;
        data.globalSalesQuantity += n;
        // A product deleted while its basket was held moves no stock.
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty -= n;
        setPickedQty(line.barcode);
    }
    data.heldSales = kept;
    return {};
}

// ---- clearing --------------------------------------------------------------

Status SalesBasket::clearBasket()
{
    AppData &data = appData();
    zeroSums();
    data.sales.clear();
    data.cartList.clear();
    resetSaleHeader();
    clearDrawerQty();

    const Result<ProductCatalogue::StoredList> stored = ProductCatalogue::readStored();
    if (!stored)
        return Status::failure(stored.error());
    if (stored->present)
        data.products = toProductRefs(stored->records);
    rememberCatalogue();
    return {};
}

void SalesBasket::resetState()
{
    AppData &data = appData();
    zeroSums();
    data.cartList.clear();
    data.sales.clear();
    resetSaleHeader();
}

// ---- picked quantities -----------------------------------------------------

void SalesBasket::setPickedQty(const QString &barcode)
{
    AppData &data = appData();
    const int line = lineIndexOf(barcode);
    const double picked = line < 0 ? 0.0 : data.cartList.at(line).itemQty;
    // The catalogue's record too: after a clearing read the products again,
    // the drawer shows its old records until its refill makes it the catalogue.
    const ProductRef stock = m_products.find(data.products, barcode);
    if (stock)
        stock->pickedQty = picked;
    if (ProductCatalogue::isSameList(data.drawerProducts, data.products))
        return;
    if (const ProductRef record = m_drawer.find(data.drawerProducts, barcode))
        record->pickedQty = picked;
}

void SalesBasket::clearDrawerQty()
{
    for (const ProductRef &p : std::as_const(appData().drawerProducts)) {
        if (p && p->pickedQty > 0.0)
            p->pickedQty = 0.0;
    }
}

void SalesBasket::reloadPickedQty()
{
    AppData &data = appData();
    if (!data.productsReloaded)
        return;
    applyBasketTo(data.drawerProducts);
    data.productsReloaded = false;
    rememberCatalogue();
}

bool SalesBasket::reapplyIfReplaced()
{
    AppData &data = appData();
    // A line's stock is already taken when its product is still the record the
    // basket moved; a record read again from the store is another object.
    QSet<QString> renewed;
    for (const CartListModel &line : std::as_const(data.cartList)) {
        const ProductRef now = m_products.find(data.products, line.barcode);
        if (now && now != m_appliedIndex.find(m_appliedTo, line.barcode))
            renewed.insert(line.barcode);
    }
    if (!renewed.isEmpty())
        applyBasketTo(data.products, &renewed);
    rememberCatalogue();
    return !renewed.isEmpty();
}

void SalesBasket::refillDrawer()
{
    AppData &data = appData();
    ProductCatalogue::sortByName(data.products);
    data.drawerProducts = data.products;
    rememberCatalogue();
}

void SalesBasket::rememberCatalogue()
{
    m_appliedTo = appData().products;
    m_appliedIndex.clear();
}

// ---- customer --------------------------------------------------------------

QString SalesBasket::chooseCustomer(const CustomerListModel &customer)
{
    AppData &data = appData();
    data.selectedCustomerName = customer.name;
    data.selectedCustomerContact = customer.contactNo;
    data.selectedCustomerAddress = customer.address;
    data.selectedCustomerTaxNo = customer.taxNo;
    data.thirdPartyInvoice = customer.thirdPartyInvoice;
    return SalesSearch::customerFieldText(customer);
}

void SalesBasket::clearCustomerChoice()
{
    AppData &data = appData();
    data.selectedCustomerName.clear();
    data.selectedCustomerContact.clear();
    data.selectedCustomerAddress.clear();
    data.selectedCustomerTaxNo.clear();
    data.thirdPartyInvoice = false;
}

// ---- reading ---------------------------------------------------------------

int SalesBasket::lineIndexOf(const QString &barcode)
{
    return BasketLines::indexOf(appData().cartList, barcode);
}

ProductRef SalesBasket::productOf(const QString &barcode)
{
    return m_products.find(appData().products, barcode);
}

double SalesBasket::basketTotal()
{
    const AppData &data = appData();
    return data.taxInclusivePrice ? data.globalSalesAmount : data.globalSalesAmountWithTax;
}

QString SalesBasket::heldSaleLabel(const QString &currency, double amount)
{
    return currency + QLatin1Char(' ') + fixedText(amount, 2);
}

void SalesBasket::warmIndex()
{
    AppData &data = appData();
    if (!m_products.isBuiltFrom(data.products))
        m_products.rebuild(data.products);
}

// ---- edit dialogs ----------------------------------------------------------

namespace BasketEdits {

LocalText enterValidNumber()
{
    return {"Basket", QT_TRANSLATE_NOOP("Basket", "Enter valid number")};
}

LocalText enterValidName()
{
    return {"Basket", QT_TRANSLATE_NOOP("Basket", "Enter a valid name")};
}

std::optional<double> validQuantity(const QString &text)
{
    const std::optional<double> q = readNumber(text);
    if (!q || *q <= 0.0)
        return std::nullopt;
    return q;
}

std::optional<double> validPrice(const QString &text)
{
    return validQuantity(text);
}

bool validName(const QString &text)
{
    return !text.isEmpty();
}

std::optional<QString> quantityForAmount(const QString &amountText, double price)
{
    const std::optional<double> amount = readNumber(amountText);
    if (!amount || price == 0.0)
        return std::nullopt;
    return fixedText(*amount / price, 3);
}

std::optional<double> rowQuantity(const QString &text)
{
    return readNumber(text);
}

} // namespace BasketEdits
