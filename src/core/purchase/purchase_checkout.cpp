#include "core/purchase/purchase_checkout.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/stock_deltas.h"
#include "core/global/global_values.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_keys.h"
#include "core/utilities/debug_log.h"
#include "core/utilities/time_ordered_id.h"

namespace PurchaseCheckout {

namespace {

Outcome failed(Failure failure, const QString &detail)
{
    DebugLog::write(QStringLiteral("_savePurchase error: ") + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}

} // namespace

QString paddedInvoiceNo(const QString &invoiceNo)
{
    return invoiceNo.rightJustified(10, QLatin1Char('0'));
}

// ---- ADD PURCHASE and the dialog --------------------------------------------

AddPurchase addPurchasePressed(const PurchaseBasket::Header &header)
{
    if (!PurchaseBasket::supplierDetailsFilled(header))
        return AddPurchase::FillSupplierDetails;
    if (appData().purchase.purchaseCartList.isEmpty())
        return AddPurchase::EmptyBasket;
    return AddPurchase::OpenDialog;
}

Fields checkoutOpened()
{
    Fields fields;
    fields.totalText = CheckoutMath::moneyText(appData().purchase.globalPurchaseAmountWithTax);
    fields.paidText = fields.totalText;
    fields.balance = 0.0;
    fields.balanceText = {};
    return fields;
}

void paidTapped(Fields &fields)
{
    CheckoutMath::paidCleared(fields);
}

void totalTapped(Fields &fields)
{
    CheckoutMath::totalCopiedToPaid(fields);
}

void balanceAmount(Fields &fields)
{
    CheckoutMath::balanceAmount(fields);
}

std::optional<Payment> methodPressed(Fields &fields, const QString &paymentMethod)
{
    if (fields.paidText.trimmed().isEmpty()) {
        fields.balanceText = {"PurchaseCheckout",
                              QT_TRANSLATE_NOOP("PurchaseCheckout", "Please enter the amount paid")};
        return std::nullopt;
    }
    PurchaseCheckout::balanceAmount(fields);
    return Payment{paymentMethod, readNumber(fields.totalText).value_or(0.0)};
}

// ---- the save --------------------------------------------------------------

LocalText Outcome::message() const
{
    switch (failure) {
    case Failure::None:
        return {};
    case Failure::EmptyBasket:
        return {"PurchaseCheckout", QT_TRANSLATE_NOOP("PurchaseCheckout", "THE BASKET IS EMPTY")};
    case Failure::MissingSupplierDetails:
        return PurchaseBasket::fillSupplierDetails();
    case Failure::StoredDataUnreadable:
        return {"PurchaseCheckout",
                QT_TRANSLATE_NOOP("PurchaseCheckout", "PURCHASE NOT SAVED: THE STORED DATA CANNOT BE READ")};
    case Failure::WriteFailed:
        return {"PurchaseCheckout", QT_TRANSLATE_NOOP("PurchaseCheckout", "PURCHASE NOT SAVED, PLEASE TRY AGAIN")};
    }
    return {};
}

Outcome savePurchase(const PurchaseBasket::Header &header, const Payment &payment)
{
    AppData &app = appData();
    if (app.purchase.purchaseCartList.isEmpty())
        return failed(Failure::EmptyBasket, QStringLiteral("the purchase basket is empty"));
    if (!PurchaseBasket::supplierDetailsFilled(header))
        return failed(Failure::MissingSupplierDetails, QStringLiteral("the date, invoice or supplier is missing"));

    // One id for the whole purchase, whatever the lines were given when added.
    QString purchaseId = app.purchase.purchaseId;
    if (purchaseId.isEmpty())
        purchaseId = newPurchaseId();

    const QString invoiceNo = paddedInvoiceNo(header.invoiceNo);
    QList<PurchaseCartListModel> lines = app.purchase.purchaseCartList;
    for (PurchaseCartListModel &line : lines) {
        line.purchaseId = purchaseId;
        line.supplierName = app.purchase.purchaseSupplierName;
        line.vatNumber = app.purchase.purchaseSupplierVat;
        line.purchaseDate = header.date;
        line.paymentMethod = payment.paymentMethod;
        line.billAmount = payment.billAmount;
        line.invoiceNo = invoiceNo;
    }

    const auto storedPurchases = SharedPreferencesHelper::getString(StoreKeys::purchase);
    if (!storedPurchases)
        return failed(Failure::StoredDataUnreadable, storedPurchases.error());
    Result<StoredPurchases> purchases = appendPurchaseToStoredText(*storedPurchases, lines);
    if (!purchases)
        return failed(Failure::StoredDataUnreadable, purchases.error());

    // Each line raises the first stored product with its barcode, as the basket found it.
    QList<SharedPreferencesHelper::Change> changes;
    changes.append({StoreKeys::purchase, StoreValue(purchases->text)});
    if (const auto error = StockDeltas::saveWithStock(changes, StockDeltas::ofLines(lines, +1.0)))
        return failed(error->unreadable ? Failure::StoredDataUnreadable : Failure::WriteFailed, error->detail);

    Outcome outcome;
    outcome.purchaseId = purchaseId;
    outcome.invoiceNo = invoiceNo;
    outcome.lines = std::move(lines);
    PurchaseBasket::resetState();
    return outcome;
}

} // namespace PurchaseCheckout
