/*
 * Builds the sale being rung up at the counter on top of a shared BasketEngine<SaleSide>, which
 * keeps the line sums, stock steps and the catalogue snapshot. All state lives in appData(): the
 * cart and held lines, the running totals, the selected customer, and the catalogue with its
 * drawer copy. Almost every method that changes the sale ends with changed(), so the sale area
 * notifies its views. After a line's quantity changes, setPickedQty copies it into the product's
 * catalogue record and drawer record, so the drawer shows how much is already in the basket.
 * BasketEdits holds the checks the line-edit dialogs use on typed text.
 */
#include "core/sales/basket.h"

#include "core/basket/scan_text.h"
#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "core/global/global_values.h"
#include "core/sales/sales_search.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/time_ordered_id.h"

#include <QHash>
#include <QSet>

#include <utility>

#include <cmath>

namespace {

// Each cart line's salesDate is the injected clock's time in this 24-hour format, so lines added
// one after another carry their own second.
const QString salesDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// The customer, the back-dating and the sales id of the sale being built.
void resetSaleHeader()
{
    SaleArea &sale = appData().sale;
    sale.thirdPartyInvoice = false;
    sale.customerFieldController.clear();
    sale.selectedCustomerName.clear();
    sale.selectedCustomerContact.clear();
    sale.selectedCustomerAddress.clear();
    sale.selectedCustomerTaxNo.clear();
    sale.salesDateShort.clear();
    sale.salesDateTime.clear();
    sale.salesId.clear();
    // Each reset starts a new sale id, and lines added later take it through addUnit.
    sale.salesId = newSalesId();
}

// A record that takes a line's quantity shows it as picked.
void markPicked(const ProductRef &record, const CartListModel &line)
{
    // Used as the per-record step of applyTo and reapplyIfReplaced, so each matching record shows
    // the line's quantity.
    record->pickedQty = line.itemQty;
}

} // namespace

SalesBasket::SalesBasket(Clock clock) : m_clock(std::move(clock))
{
    // An empty clock falls back to the system time; passing a fixed clock makes every salesDate
    // predictable.
    if (!m_clock)
        m_clock = [] { return QDateTime::currentDateTime(); };
    // The engine starts from the catalogue as it is now; every method here that replaces or
    // restocks products calls this again.
    m_engine.rememberCatalogue();
}

void SalesBasket::changed()
{
    appData().sale.notifyChanged();
}

// ---- adding ----------------------------------------------------------------

SalesBasket::AddResult SalesBasket::handleScan(const QString &text, const LineSource &source)
{
    // The engine reads the scan text and hands each code it finds to findBarcodeItem, which adds a
    // unit through addUnit.
    return BasketEngine<SaleSide>::handleScan(text, [&](const QString &code) { return findBarcodeItem(code, source); });
}

SalesBasket::AddResult SalesBasket::findBarcodeItem(const QString &code, const LineSource &source)
{
    const AddResult result =
        m_engine.findBarcodeItem(code, [&](const ProductsModel &product) { return addUnit(product, source); });
    // A known code has already notified inside addUnit, so only an unknown one needs its own
    // notification.
    if (result.outcome == ScanOutcome::Unknown)
        changed();
    return result;
}

SalesBasket::AddResult SalesBasket::addItem(const ProductsModel &product, const LineSource &source)
{
    // Adds a product chosen from a list, with no barcode lookup.
    return addUnit(product, source);
}

SalesBasket::AddResult SalesBasket::addUnit(const ProductsModel &values, const LineSource &source)
{
    // The engine calls this only when it needs a new line; the line takes the customer, biller,
    // shift, invoice and token in force now, so choosing a customer later leaves lines already in
    // the cart unchanged.
    const AddResult result = m_engine.addUnit(values, [&](const ProductsModel &product, const ProductRef &) {
        const AppData &data = appData();
        CartListModel line = BasketEngine<SaleSide>::lineFor(product, source);
        line.customerName = data.sale.selectedCustomerName;
        line.contact = data.sale.selectedCustomerContact;
        line.customerAddress = data.sale.selectedCustomerAddress;
        line.customerTaxNo = data.sale.selectedCustomerTaxNo;
        line.billerName = data.session.currentUserName;
        line.salesId = data.sale.salesId;
        line.invoiceNo = data.business.invoiceNumber;
        line.salesTokenNumber = data.business.tokenNumber;
        line.shiftId = data.session.shiftId;
        line.category = product.category;
        line.onHandQty = product.itemQty;
        line.discountRate = 0.0;
        // Profit is per unit: a price of 12.5 and a cost of 9 give 3.5.
        line.profit = product.price - product.cost;
        line.salesDate = m_clock().toString(salesDateFormat);
        // Stored as the text "true" or "false", not as a bool.
        line.taxInclusive = data.business.taxInclusivePrice ? QStringLiteral("true") : QStringLiteral("false");
        line.thirdPartyInvoice = data.sale.thirdPartyInvoice;
        return line;
    });
    // result.code is the barcode the unit went to, so the drawer's count for that product follows
    // the new quantity.
    setPickedQty(result.code);
    changed();
    return result;
}

// ---- line edits ------------------------------------------------------------

Status SalesBasket::afterLineEdit(Status status, int index)
{
    // A refused edit returns its failure as is, with no drawer update and no notification; a
    // success means index passed the engine's check, so at(index) below is in range.
    if (!status)
        return status;
    // The drawer's picked quantity follows even when the edit was refused.
    setPickedQty(appData().sale.cartList.at(index).barcode);
    changed();
    return {};
}

Status SalesBasket::updateQuantity(int index, double q)
{
    return afterLineEdit(m_engine.updateQuantity(index, q), index);
}

Status SalesBasket::increaseQuantity(int index)
{
    // Steps one unit up; decreaseQuantity steps one down through the same engine call.
    return afterLineEdit(m_engine.stepQuantity(index, +1.0), index);
}

Status SalesBasket::decreaseQuantity(int index)
{
    return afterLineEdit(m_engine.stepQuantity(index, -1.0), index);
}

Status SalesBasket::updatePrice(int index, double price)
{
    if (Status s = m_engine.checkIndex(index); !s)
        return s;
    SaleArea &sale = appData().sale;
    CartListModel &line = sale.cartList[index];
    // k is how far the line's total falls: price 10 to 8 at quantity 3 with tax 5 gives k = 6, so
    // the plain total drops by 6 and the taxed total by 6.3; a raised price makes k negative and
    // both totals grow.
    const double k = (line.price - price) * line.itemQty;
    sale.globalSalesAmount -= k;
    sale.globalSalesAmountWithTax -= k + k * line.taxRate / 100.0;
    line.price = price;
    changed();
    return {};
}

Status SalesBasket::updateName(int index, const QString &name)
{
    if (Status s = m_engine.checkIndex(index); !s)
        return s;
    appData().sale.cartList[index].item = name;
    changed();
    return {};
}

Result<bool> SalesBasket::removeItem(int index)
{
    // The barcode is read before the engine drops the line, since it can no longer be found
    // afterwards.
    const QList<CartListModel> &lines = appData().sale.cartList;
    const bool known = index >= 0 && index < lines.size();
    const QString barcode = known ? lines.at(index).barcode : QString();
    // An out-of-range index still goes to the engine, so its own failure is what the caller gets.
    const Result<bool> emptied = m_engine.removeLine(index);
    // A failed removal, or an index that matched no line, returns the engine's result without
    // touching the drawer or notifying.
    if (!emptied || !known)
        return emptied;
    // Another line of the same barcode (a basket put back from the sold-items
    // list may hold one) keeps the drawer's count.
    setPickedQty(barcode);
    changed();
    return emptied;
}

// ---- held baskets ----------------------------------------------------------

bool SalesBasket::hold()
{
    SaleArea &sale = appData().sale;
    // An empty cart holds nothing and reports false.
    if (sale.cartList.isEmpty())
        return false;
    // Every held line carries the whole basket total, so heldSales can label a button from any
    // line of that basket; the cart itself is left as it is.
    const double total = basketTotal();
    for (CartListModel &line : sale.cartList) {
        line.billAmount = total;
        sale.heldSales.append(line);
    }
    changed();
    return true;
}

QList<SalesBasket::HeldSale> SalesBasket::heldSales(const QString &currency)
{
    QList<HeldSale> buttons;
    QString previous;
    // A new button starts whenever a line's salesId differs from the line before it, taking that
    // line's billAmount.
    for (const CartListModel &line : std::as_const(appData().sale.heldSales)) {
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
    SaleArea &sale = appData().sale;
    // Restoring needs an empty cart, so held lines never mix with a basket in progress.
    if (!sale.cartList.isEmpty())
        return Status::failure(QStringLiteral("the basket is not empty"));
    QList<CartListModel> restored;
    QList<CartListModel> kept;
    for (const CartListModel &line : std::as_const(sale.heldSales))
        (line.salesId == salesId ? restored : kept).append(line);
    if (restored.isEmpty())
        return Status::failure(QStringLiteral("no held basket has the sales id %1").arg(salesId));

    sale.cartList = restored;
    sale.salesId = salesId;
    for (const CartListModel &line : restored) {
        // The sale's third-party flag ends up as the last restored line's flag.
        sale.thirdPartyInvoice = line.thirdPartyInvoice;
        // Adds each line's quantity back into the running totals, and stock moves by
        // SaleSide::stockStep per unit, the same step putBackInvoice applies when it adds a line.
        BasketEngine<SaleSide>::moveSums(line, line.itemQty);
        // A product deleted while its basket was held moves no stock.
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty += SaleSide::stockStep * line.itemQty;
        setPickedQty(line.barcode);
    }
    sale.heldSales = kept;
    m_engine.rememberCatalogue();
    changed();
    return {};
}

// ---- a listed invoice -------------------------------------------------------

void SalesBasket::putBackInvoice(const QList<SalesModel> &lines)
{
    // First takes the current cart's stock step back out and notes its barcodes, so after the
    // engine empties the basket each one's picked count is rewritten with no line to match.
    AppData &data = appData();
    QList<QString> replaced;
    for (const CartListModel &line : std::as_const(data.sale.cartList)) {
        if (const ProductRef product = productOf(line.barcode))
            product->itemQty -= SaleSide::stockStep * line.itemQty;
        replaced.append(line.barcode);
    }
    m_engine.empty();
    for (const QString &barcode : std::as_const(replaced))
        setPickedQty(barcode);

    const QString now = m_clock().toString(salesDateFormat);
    // Each invoice line becomes its own cart line of quantity 1 under the current sales id and
    // today's time; two invoice lines of one barcode stay two cart lines.
    for (const SalesModel &l : lines) {
        CartListModel line;
        line.customerName = l.customerName;
        line.contact = l.contact;
        line.customerAddress = l.customerAddress;
        line.customerTaxNo = l.customerTaxNo;
        line.thirdPartyInvoice = l.thirdPartyInvoice;
        // The sale is rung up again by whoever is at the counter now.
        line.billerName = data.session.currentUserName;
        line.salesId = data.sale.salesId;
        line.shiftId = data.session.shiftId;
        line.invoiceNo = l.invoiceNo;
        line.salesTokenNumber = l.salesTokenNumber;
        line.paymentMethod = l.paymentMethod;
        line.barcode = l.barcode;
        line.category = l.category;
        line.item = l.item;
        line.image = l.image;
        line.itemQty = 1.0;
        line.cost = l.cost;
        line.price = l.price;
        line.profit = l.profit;
        line.taxRate = l.taxRate;
        line.billAmount = l.billAmount;
        line.discountRate = 0.0;
        line.salesDate = now;
        line.taxInclusive = l.taxInclusive;
        const ProductRef product = productOf(l.barcode);
        // onHandQty is the stock before this line's own step; a product no longer in the catalogue
        // shows 0 and moves no stock.
        line.onHandQty = product ? product->itemQty : 0.0;
        data.sale.cartList.append(line);
        data.sale.thirdPartyInvoice = l.thirdPartyInvoice;
        BasketEngine<SaleSide>::moveSums(line, 1.0);
        if (product)
            product->itemQty += SaleSide::stockStep;
        setPickedQty(l.barcode);
    }
    m_engine.rememberCatalogue();
    // Stock quantities changed above, so the catalogue notifies as well as the sale.
    data.catalogue.notifyChanged();
    changed();
}

// ---- clearing --------------------------------------------------------------

Status SalesBasket::clearBasket()
{
    m_engine.empty();
    appData().lists.sales.clear();
    resetSaleHeader();
    clearDrawerQty();

    // Reads the products again from storage; only a successful read is remembered and announced,
    // while the emptied basket is announced either way and a failed read is returned.
    const Status reloaded = BasketEngine<SaleSide>::reloadCatalogue();
    if (reloaded) {
        m_engine.rememberCatalogue();
        appData().catalogue.notifyChanged();
    }
    changed();
    return reloaded;
}

void SalesBasket::clearAfterSale(const QList<StockDeltas::Delta> &storedStock)
{
    m_engine.empty();
    appData().lists.sales.clear();
    resetSaleHeader();
    clearDrawerQty();
    // The stored quantities are set as they are, not added; a barcode missing from the catalogue
    // is skipped.
    for (const StockDeltas::Delta &stock : storedStock) {
        if (const ProductRef product = productOf(stock.barcode))
            product->itemQty = stock.qty;
    }
    m_engine.rememberCatalogue();
    appData().catalogue.notifyChanged();
    changed();
}

void SalesBasket::resetState()
{
    // Unlike the two clearings above, leaves the drawer counts and the catalogue untouched.
    m_engine.empty();
    appData().lists.sales.clear();
    resetSaleHeader();
    changed();
}

// ---- picked quantities -----------------------------------------------------

void SalesBasket::setPickedQty(const QString &barcode)
{
    AppData &data = appData();
    // The picked quantity is that of the line lineIndexOf finds for the barcode, or 0 when the
    // cart has no line for it.
    const int line = lineIndexOf(barcode);
    const double picked = line < 0 ? 0.0 : data.sale.cartList.at(line).itemQty;
    // The catalogue's record too: after a clearing read the products again,
    // the drawer shows its old records until its refill makes it the catalogue.
    if (const ProductRef stock = productOf(barcode))
        stock->pickedQty = picked;
    // When the drawer and the catalogue are the same list, the record set above already serves
    // both.
    if (ProductCatalogue::isSameList(data.catalogue.drawerProducts, data.catalogue.products))
        return;
    if (const ProductRef record = m_drawer.find(data.catalogue.drawerProducts, barcode))
        record->pickedQty = picked;
}

void SalesBasket::clearDrawerQty()
{
    for (const ProductRef &p : std::as_const(appData().catalogue.drawerProducts)) {
        // Null entries are skipped, and only records showing a positive count are rewritten.
        if (p && p->pickedQty > 0.0)
            p->pickedQty = 0.0;
    }
}

void SalesBasket::reloadPickedQty()
{
    AppData &data = appData();
    // Runs once per reload: the flag must be set beforehand, and it is cleared here so a second
    // call does nothing.
    if (!data.sale.productsReloaded)
        return;
    m_engine.applyTo(data.catalogue.drawerProducts, markPicked);
    data.sale.productsReloaded = false;
    m_engine.rememberCatalogue();
}

bool SalesBasket::reapplyIfReplaced()
{
    return m_engine.reapplyIfReplaced(markPicked);
}

void SalesBasket::refillDrawer()
{
    AppData &data = appData();
    // The catalogue is sorted by name in place before the drawer becomes that same list.
    ProductCatalogue::sortByName(data.catalogue.products);
    data.catalogue.drawerProducts = data.catalogue.products;
    m_engine.rememberCatalogue();
}

// ---- customer --------------------------------------------------------------

QString SalesBasket::chooseCustomer(const CustomerListModel &customer)
{
    AppData &data = appData();
    data.sale.selectedCustomerName = customer.name;
    data.sale.selectedCustomerContact = customer.contactNo;
    data.sale.selectedCustomerAddress = customer.address;
    data.sale.selectedCustomerTaxNo = customer.taxNo;
    // The sale's third-party flag follows the customer; the returned text is what the customer
    // field shows.
    data.sale.thirdPartyInvoice = customer.thirdPartyInvoice;
    changed();
    return SalesSearch::customerFieldText(customer);
}

void SalesBasket::clearCustomerChoice()
{
    AppData &data = appData();
    data.sale.selectedCustomerName.clear();
    data.sale.selectedCustomerContact.clear();
    data.sale.selectedCustomerAddress.clear();
    data.sale.selectedCustomerTaxNo.clear();
    // Clearing the customer also turns the third-party flag off.
    data.sale.thirdPartyInvoice = false;
    changed();
}

// ---- reading ---------------------------------------------------------------

int SalesBasket::lineIndexOf(const QString &barcode)
{
    return BasketEngine<SaleSide>::lineIndexOf(barcode);
}

ProductRef SalesBasket::productOf(const QString &barcode)
{
    return m_engine.productOf(barcode);
}

double SalesBasket::basketTotal()
{
    const AppData &data = appData();
    // With tax-inclusive prices the plain amount is the total; otherwise the amount with tax added
    // is.
    return data.business.taxInclusivePrice ? data.sale.globalSalesAmount : data.sale.globalSalesAmountWithTax;
}

QString SalesBasket::heldSaleLabel(const QString &currency, double amount)
{
    // The currency, a space, then the amount written by fixedText with two decimals.
    return currency + QLatin1Char(' ') + fixedText(amount, 2);
}

void SalesBasket::warmIndex()
{
    m_engine.warmIndex();
}

bool SalesBasket::isIndexWarm()
{
    return BasketEngine<SaleSide>::isIndexWarm();
}

// ---- edit dialogs ----------------------------------------------------------

namespace BasketEdits {

LocalText enterValidNumber()
{
    // QT_TRANSLATE_NOOP only marks the text for translation under the "Basket" context; it is
    // translated where the LocalText is shown.
    return {"Basket", QT_TRANSLATE_NOOP("Basket", "Enter valid number")};
}

LocalText enterValidName()
{
    return {"Basket", QT_TRANSLATE_NOOP("Basket", "Enter a valid name")};
}

std::optional<double> validQuantity(const QString &text)
{
    const std::optional<double> q = readNumber(text);
    // Text that is not a number, zero and negative values are all rejected.
    if (!q || *q <= 0.0)
        return std::nullopt;
    return q;
}

std::optional<double> validPrice(const QString &text)
{
    // A price follows the same rule as a quantity: any number above zero.
    return validQuantity(text);
}

bool validName(const QString &text)
{
    // Any non-empty text passes, spaces alone included.
    return !text.isEmpty();
}

std::optional<QString> quantityForAmount(const QString &amountText, double price)
{
    const std::optional<double> amount = readNumber(amountText);
    // A zero price is rejected so the division below never divides by zero; an amount of 50 at a
    // price of 20 gives 2.5, written with three decimals.
    if (!amount || price == 0.0)
        return std::nullopt;
    return fixedText(*amount / price, 3);
}

std::optional<double> rowQuantity(const QString &text)
{
    // Unlike validQuantity, any number is accepted here, zero and negative values included.
    return readNumber(text);
}

} // namespace BasketEdits
