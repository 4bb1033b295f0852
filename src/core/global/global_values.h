#pragma once

#include "core/global/app_data_area.h"
#include "core/global/text_controller.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/store_keys.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

// Business settings and numbering, mirrored from the store.
struct BusinessFields {
    QString businessName;
    QString businessType;
    QString businessAddress;
    QString contactNumber;
    QString businessEmail;
    QString businessWebsite;
    QString businessTaxNumber;
    QString businessCrNumber;
    QString headerLogoPath;
    QString countryCode;
    // Derived from countryCode, never stored.
    QString currency;
    QString invoiceNumber;
    // 0 means tokens are off.
    qint64 tokenNumber = 0;
    QString commonTaxRate;
    QString footerText1 = StoreKeys::footerText1.defaultValue();
    QString footerText2 = StoreKeys::footerText2.defaultValue();
    qint64 receiptPrintCopies = StoreKeys::receiptPrintCopies.defaultValue();
    // 0 means no kitchen tickets.
    qint64 kotPrintCopies = 0;
    bool categorisedKotPrinting = false;
    bool smartCheckout = true;
    bool autoPrint = true;
    bool taxInclusivePrice = false;
    double marginLeft = 0.0;
    double marginRight = 0.0;
    double marginTop = 0.0;
    double marginBottom = 0.0;
};

// The sale being built.
struct SaleFields {
    QList<CartListModel> cartList;
    QList<CartListModel> heldSales;
    QString salesId;
    QString selectedCustomerName;
    QString selectedCustomerContact;
    QString selectedCustomerAddress;
    QString selectedCustomerTaxNo;
    bool thirdPartyInvoice = false;
    QString salesDateShort;
    // "" means the sale is stamped with the time of checkout.
    QString salesDateTime;
    int paymentMethodIndex = -1;
    QString unknownBarcode;
    bool lastPrintAvailable = false;
    bool productsReloaded = false;
    QList<ReceiptPrintModel> lastPrint;
    double globalSalesAmount = 0.0;
    double globalSalesAmountWithTax = 0.0;
    double globalSalesQuantity = 0.0;
    double globalDiscountAmount = 0.0;
};

// The purchase being entered.
struct PurchaseFields {
    QList<PurchaseCartListModel> purchaseCartList;
    QString purchaseId;
    QString purchaseDate;
    QString purchaseInvoiceNo;
    QString purchaseSupplierName;
    QString purchaseSupplierVat;
    double globalPurchaseAmount = 0.0;
    double globalPurchaseAmountWithTax = 0.0;
    double globalPurchaseQuantity = 0.0;
};

// Login and shift.
struct SessionFields {
    QString shiftId;
    bool firstRun = false;
    QString currentUserName;
    QString currentUsername;
    // The logged-in user's stored password value (a hash), never a typed password.
    QString currentUserPassword;
    QString currentUserRole = QStringLiteral("Admin");
};

// The catalogue and the views of it that the screens show.
struct CatalogueFields {
    QList<ProductRef> products;
    QList<ProductRef> filteredProducts;
    QList<ProductRef> drawerProducts;
    QList<ProductCategoryModel> categories;
    QList<ProductCategoryModel> filteredCategories;
};

// Record lists and their shown views; loaders replace them wholesale.
struct RecordListFields {
    QList<SalesModel> sales;
    QList<SalesModel> filteredSales;
    QList<SalesModel> selectedSales;
    QList<SalesModel> userSales;
    QList<SalesModel> salesReturns;
    QList<SalesModel> filteredSalesReturns;
    QList<PurchaseModel> purchases;
    QList<PurchaseModel> filteredPurchases;
    QList<PurchaseModel> selectedPurchases;
    QList<PurchaseModel> purchaseReturns;
    QList<PurchaseModel> filteredPurchaseReturns;
    QList<CustomerListModel> customers;
    QList<CustomerListModel> filteredCustomers;
    QList<SupplierListModel> suppliers;
    QList<SupplierListModel> filteredSuppliers;
    QList<UserListModel> users;
    QList<UserListModel> filteredUsers;
};

class SaleArea : public AppDataAreaOf<SaleFields> {
public:
    // The customer search text survives the screen; a reset empties it, the
    // object stays (screens may hold it).
    TextController customerFieldController;
};

class PurchaseArea : public AppDataAreaOf<PurchaseFields> {
public:
    // The supplier search text; kept like the customer's.
    TextController supplierFieldController;
};

// The state every screen shares, by area. One instance for the whole run, used
// on the UI thread only; nothing in it saves itself.
class AppData {
public:
    AppData(const AppData &) = delete;
    AppData &operator=(const AppData &) = delete;

    AppDataAreaOf<BusinessFields> business;
    SaleArea sale;
    PurchaseArea purchase;
    AppDataAreaOf<SessionFields> session;
    AppDataAreaOf<CatalogueFields> catalogue;
    AppDataAreaOf<RecordListFields> lists;

    // Input filters of the forms. The anchored ones match the empty text or
    // the whole text.
    static inline const QString amountPattern = QStringLiteral("^$|^(0|([1-9][0-9]{0,8}))(\\.[0-9]{0,2})?$");
    static inline const QString amountPattern4 = QStringLiteral("^$|^(0|([1-9][0-9]{0,8}))(\\.[0-9]{0,4})?$");
    static inline const QString shortAmountPattern = QStringLiteral("^$|^(0|([1-9][0-9]{0,4}))(\\.[0-9]{0,2})?$");
    static inline const QString quantityPattern = QStringLiteral("^$|^(0|([1-9][0-9]{0,4}))(\\.[0-9]{0,3})?$");
    // One allowed character of a username.
    static inline const QString usernameCharPattern = QStringLiteral("[a-zA-Z0-9_]");
    static inline const QString twoDigitPattern = QStringLiteral("^\\d{1,2}$");

    // Set by the home screen so that other screens can switch its tab;
    // empties itself when the home screen goes.
    QPointer<QObject> bottomBarKey;

    // Puts every value back to its default, empties both search texts and
    // tells every area. The controllers stay the same objects (screens may
    // hold them) and bottomBarKey is left alone: it belongs to the living
    // home screen.
    void resetToDefaults();

    // Every area, for a caller that follows all of them.
    QList<AppDataArea *> areas();

private:
    AppData() = default;
    friend AppData &appData();
};

// The one AppData, created with its defaults on the first call.
AppData &appData();
