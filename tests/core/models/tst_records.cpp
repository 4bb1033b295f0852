/*
 * Tests the record types' list writers and readers in the shared preferences store. Fixture
 * functions build records whose values reveal a wrong key order, a lost decimal point or a mangled
 * text. readBack maps a store key to its record type, reads the stored text and writes it again,
 * and receiptText stands in for the receipt type, which has no writer. The slots check the exact
 * written text and defaults for absent or null members. They also check that one wrong kind fails
 * the whole list, that empty keys read as no records, and that texts round-trip. Further slots
 * cover the two sales and purchase layouts across appends, the consistency of each field table and
 * the edit maps.
 */
#include "core/models/json_support.h"
#include "core/models/party_models.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/record_fields.h"
#include "core/models/sales_models.h"

#include <QtTest>

#include <optional>

namespace {

// Fixtures with values that show a wrong key order, a lost decimal point or a
// mangled text at once.
ProductsModel milk()
{
    // Real fields get values such as 12.5 and 6.0 so a writer that drops ".0" or rounds would show
    // in the expected text.
    ProductsModel p;
    p.barcode = QStringLiteral("6281007");
    p.item = QString::fromUtf8("Milk \"Fresh\" حليب");
    p.category = QStringLiteral("Dairy");
    p.image = QStringLiteral("0190a1b2c3d4e5f6.jpg");
    p.itemQty = 12.5;
    // pickedQty is set to 3.0, but the expected text writes picked_qty as 0.
    p.pickedQty = 3.0;
    p.reorderPoint = 2.0;
    p.expiryDate = QStringLiteral("2025-12-31");
    p.cost = 4.25;
    p.price = 6.0;
    p.taxRate = 15.0;
    return p;
}

ProductCategoryModel dairy()
{
    ProductCategoryModel c;
    c.categoryCode = 7;
    c.categoryName = QStringLiteral("Dairy");
    return c;
}

CustomerListModel noura()
{
    CustomerListModel c;
    c.name = QStringLiteral("Noura");
    c.address = QStringLiteral("Riyadh");
    c.contactNo = QStringLiteral("0501234567");
    c.taxNo = QStringLiteral("300000000000003");
    // The flag is true, unlike its default, so a dropped flag would show.
    c.thirdPartyInvoice = true;
    return c;
}

SupplierListModel acme()
{
    // thirdPartyInvoice is left at its default; the expected text writes it as false.
    SupplierListModel s;
    s.supplierId = QStringLiteral("0190a1b2c3d4e5f6");
    s.name = QStringLiteral("Acme Foods");
    s.address = QStringLiteral("Jeddah");
    s.contactNo = QStringLiteral("0129876543");
    s.taxNo = QStringLiteral("311111111100003");
    return s;
}

UserListModel sara()
{
    UserListModel u;
    u.name = QStringLiteral("Sara");
    u.address = QStringLiteral("Dammam");
    u.mobile = QStringLiteral("0550000000");
    u.email = QStringLiteral("sara@example.com");
    u.username = QStringLiteral("sara_1");
    u.password = QStringLiteral("$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA");
    u.role = QStringLiteral("Admin");
    u.status = QStringLiteral("Active");
    u.lastLogin = QStringLiteral("2024/05/01 09:15:00 AM");
    u.joinedOn = QStringLiteral("2024/01/02 10:00:00 AM");
    return u;
}

// All fields are set; the sale id, barcode and quantity vary so lines of one sale can differ.
CartListModel cartLine(const QString &salesId, const QString &barcode, double qty)
{
    CartListModel l;
    l.customerName = QStringLiteral("Noura");
    l.contact = QStringLiteral("0501234567");
    l.customerAddress = QStringLiteral("Riyadh");
    l.customerTaxNo = QStringLiteral("300000000000003");
    l.billerName = QStringLiteral("Sara");
    l.salesId = salesId;
    l.invoiceNo = QStringLiteral("0000042");
    l.salesTokenNumber = 5;
    l.shiftId = QStringLiteral("0190a1b2c3d4e5f6");
    l.paymentMethod = QStringLiteral("CARD");
    l.billAmount = 13.8;
    l.barcode = barcode;
    l.category = QStringLiteral("Dairy");
    l.item = QStringLiteral("Milk");
    // An empty image is written as "", not left out.
    l.image = QString();
    l.itemQty = qty;
    // onHandQty appears only in the basket layout; the sold-line reader drops it.
    l.onHandQty = 10.5;
    l.cost = 4.25;
    l.price = 6.0;
    l.discountRate = 0.0;
    l.profit = 1.75;
    l.taxRate = 15.0;
    l.salesDate = QStringLiteral("2024-05-01 09:20:00");
    l.taxInclusive = QStringLiteral("true");
    l.thirdPartyInvoice = true;
    return l;
}

// Like cartLine, but for purchases; its image and on-hand quantity appear only in the basket
// layout.
PurchaseCartListModel purchaseLine(const QString &purchaseId, const QString &barcode, double qty)
{
    PurchaseCartListModel l;
    l.purchaseId = purchaseId;
    l.invoiceNo = QStringLiteral("0000000123");
    l.supplierName = QStringLiteral("Acme Foods");
    l.vatNumber = QStringLiteral("311111111100003");
    l.paymentMethod = QStringLiteral("CASH");
    l.billAmount = 120.75;
    l.barcode = barcode;
    l.item = QStringLiteral("Milk");
    l.itemQty = qty;
    l.onHandQty = 10.5;
    l.cost = 4.25;
    l.price = 6.0;
    l.taxRate = 15.0;
    l.purchaseDate = QStringLiteral("2024-05-01");
    l.image = QStringLiteral("0190a1b2c3d4e5f6.jpg");
    return l;
}

// The receipt type is never written; this lays its fields out in their
// declared order so a table can compare whole records as text.
QString receiptText(const ReceiptPrintModel &r)
{
    // Keys go in the type's declared order; the expected receipt text in absentMembersTakeDefaults
    // is written in this same order.
    Json o = Json::object();
    o["customer_name"] = toUtf8String(r.customerName);
    o["contact"] = toUtf8String(r.contact);
    o["customer_address"] = toUtf8String(r.customerAddress);
    o["customer_tax_no"] = toUtf8String(r.customerTaxNo);
    o["sales_id"] = toUtf8String(r.salesId);
    o["biller_name"] = toUtf8String(r.billerName);
    o["invoice_no"] = toUtf8String(r.invoiceNo);
    o["payment_method"] = toUtf8String(r.paymentMethod);
    o["barcode"] = toUtf8String(r.barcode);
    o["category"] = toUtf8String(r.category);
    o["item"] = toUtf8String(r.item);
    o["sales_date"] = toUtf8String(r.salesDate);
    o["tax_inclusive"] = toUtf8String(r.taxInclusive);
    o["third_party_invoice"] = r.thirdPartyInvoice;
    // The cast gives the token the whole-number kind, so it is written without a decimal point.
    o["sales_token_number"] = std::int64_t(r.salesTokenNumber);
    o["item_qty"] = r.itemQty;
    o["cost"] = r.cost;
    o["price"] = r.price;
    o["discount_rate"] = r.discountRate;
    o["tax_rate"] = r.taxRate;
    o["bill_amount"] = r.billAmount;
    return encodeJsonText(o);
}

// Reads with the type's reader and writes the list back with its writer, so a comparison shows
// both what was read and in what order it is written.
template <typename T>
QString rewrite(const std::optional<QString> &stored)
{
    // The stored text is optional; absent, empty or "[]" all read as an empty list.
    Result<QList<T>> list = T::listFromText(stored);
    if (!list)
        return QStringLiteral("FAILED: ") + list.error();
    return T::listToText(*list);
}

// Reads a stored list as the type kept under the key and writes it again;
// "FAILED: ..." when the read fails.
QString readBack(const QString &key, const std::optional<QString> &stored)
{
    // Each store key selects one record type; note that purchases are kept under "purchase".
    if (key == QLatin1String("products"))
        return rewrite<ProductsModel>(stored);
    if (key == QLatin1String("categories"))
        return rewrite<ProductCategoryModel>(stored);
    if (key == QLatin1String("customers"))
        return rewrite<CustomerListModel>(stored);
    if (key == QLatin1String("suppliers"))
        return rewrite<SupplierListModel>(stored);
    if (key == QLatin1String("users"))
        return rewrite<UserListModel>(stored);
    if (key == QLatin1String("sales"))
        return rewrite<SalesModel>(stored);
    if (key == QLatin1String("purchase"))
        return rewrite<PurchaseModel>(stored);
    // The receipt has no listToText, so each record goes through receiptText and the results are
    // joined inside brackets.
    if (key == QLatin1String("last_print")) {
        Result<QList<ReceiptPrintModel>> list = ReceiptPrintModel::listFromText(stored);
        if (!list)
            return QStringLiteral("FAILED: ") + list.error();
        QStringList parts;
        for (const ReceiptPrintModel &r : *list)
            parts.append(receiptText(r));
        return QLatin1Char('[') + parts.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    // qFatal aborts on a key no row uses; the return after it is never reached.
    qFatal("unknown key");
    return {};
}

// Expected texts are raw UTF-8 literals with non-Latin letters, so they are decoded as UTF-8
// rather than Latin-1.
QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// What is wrong with a record type's field table: a member named twice, or a
// member that is read or written without the field of its kind.
template <typename T>
QString tableProblem()
{
    using ListCheck::Kind;
    using ListCheck::Use;
    // Names seen so far, so a second use of a name is caught.
    QSet<QByteArray> names;
    for (const ListCheck::Field<T> &f : T::fields()) {
        if (names.contains(f.name))
            return QStringLiteral("%1 is named twice").arg(QLatin1String(f.name));
        names.insert(f.name);
        // A field counts as present when the member pointer matching its kind is set: text for
        // Text, whole for Whole, real for Real and flag for Flag.
        const bool hasField = (f.kind == Kind::Text && f.text) || (f.kind == Kind::Whole && f.whole)
                              || (f.kind == Kind::Real && f.real) || (f.kind == Kind::Flag && f.flag);
        // Kept and required members, and any member an edit form uses, must have that pointer.
        const bool needsField = f.use == Use::Kept || f.use == Use::Required || f.edited;
        if (needsField && !hasField)
            return QStringLiteral("%1 has no field of its kind").arg(QLatin1String(f.name));
        // A Checked member is only validated, so it must name no field and must not be edited.
        if (f.use == Use::Checked && (hasField || f.edited))
            return QStringLiteral("%1 is only checked but names a field").arg(QLatin1String(f.name));
    }
    // An empty string means the table has no problem.
    return {};
}

} // namespace

class TestRecords : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesKeysInOrder_data();
    void writesKeysInOrder();
    void absentMembersTakeDefaults_data();
    void absentMembersTakeDefaults();
    void wrongKindFailsWholeList_data();
    void wrongKindFailsWholeList();
    void emptyOrAbsentKeyGivesNoRecords_data();
    void emptyOrAbsentKeyGivesNoRecords();
    void textsSurviveAnyContent();
    void salesKeepBothLayoutsReadable();
    void purchasesKeepBothLayoutsReadable();
    void unreadableStoredListBlocksAppend_data();
    void unreadableStoredListBlocksAppend();
    void fieldTablesNameEachMemberOnceWithItsField();
    void editMapsGiveBackTheEditedMembers();
};

// Each row has a store key, the writer's text, the exact expected text and the members the reader
// drops on purpose.
void TestRecords::writesKeysInOrder_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QStringList>("dropped");
    const QStringList none;

    // picked_qty is written as 0 whatever the record holds.
    QTest::newRow("product, picked_qty always 0")
        << "products" << ProductsModel::listToText({milk()})
        << u8(R"([{"barcode":"6281007","item":"Milk \"Fresh\" حليب","category":"Dairy",)"
              R"("image":"0190a1b2c3d4e5f6.jpg","item_qty":12.5,"picked_qty":0,"reorder_point":2.0,)"
              R"("expiry_date":"2025-12-31","cost":4.25,"price":6.0,"tax_rate":15.0}])")
        << none;
    QTest::newRow("category") << "categories" << ProductCategoryModel::listToText({dairy()})
                              << u8(R"([{"category_code":7,"category_name":"Dairy"}])") << none;
    QTest::newRow("customer") << "customers" << CustomerListModel::listToText({noura()})
                              << u8(R"([{"name":"Noura","address":"Riyadh","contact_no":"0501234567",)"
                                    R"("tax_no":"300000000000003","third_party_invoice":true}])")
                              << none;
    // The supplier's flag is written false from its default.
    QTest::newRow("supplier")
        << "suppliers" << SupplierListModel::listToText({acme()})
        << u8(R"([{"supplier_id":"0190a1b2c3d4e5f6","name":"Acme Foods","address":"Jeddah",)"
              R"("contact_no":"0129876543","tax_no":"311111111100003","third_party_invoice":false}])")
        << none;
    QTest::newRow("user")
        << "users" << UserListModel::listToText({sara()})
        << u8(R"([{"name":"Sara","address":"Dammam","mobile":"0550000000","email":"sara@example.com",)"
              R"("username":"sara_1","password":"$argon2id$v=19$m=65536,t=2,p=1$c2FsdA$aGFzaA",)"
              R"("role":"Admin","status":"Active","last_login":"2024/05/01 09:15:00 AM",)"
              R"("joined_on":"2024/01/02 10:00:00 AM"}])")
        << none;

    // In the basket layout biller_name comes before sales_id and stock follows bill_amount; the
    // sold-line layout orders these differently.
    const QString basketLine =
        u8(R"({"customer_name":"Noura","contact":"0501234567","customer_address":"Riyadh",)"
           R"("customer_tax_no":"300000000000003","biller_name":"Sara","sales_id":"1234567890",)"
           R"("invoice_no":"0000042","sales_token_number":5,"shift_id":"0190a1b2c3d4e5f6",)"
           R"("payment_method":"CARD","bill_amount":13.8,"barcode":"6281007","category":"Dairy",)"
           R"("item":"Milk","image":"","item_qty":2.0,"on_hand_qty":10.5,"cost":4.25,"price":6.0,)"
           R"("discount_rate":0.0,"profit":1.75,"tax_rate":15.0,"sales_date":"2024-05-01 09:20:00",)"
           R"("tax_inclusive":"true","third_party_invoice":true})");
    // A basket line has no reader of its own: it is read back as a sold line
    // (without its stock) and as a receipt line.
    QTest::newRow("basket line, read as sold line")
        << "sales"
        << CartListModel::listToText({cartLine(QStringLiteral("1234567890"), QStringLiteral("6281007"), 2.0)})
        << QLatin1Char('[') + basketLine + QLatin1Char(']') << QStringList{QStringLiteral("on_hand_qty")};

    // A sold line is made from a basket line and then given a return date, so sales_return_date is
    // written with a value.
    SalesModel returned =
        SalesModel::fromCartLine(cartLine(QStringLiteral("1234567890"), QStringLiteral("6281007"), 2.0));
    returned.salesReturnDate = QStringLiteral("2024-05-02 10:00:00");
    QTest::newRow("sold line")
        << "sales" << SalesModel::listToText({returned})
        << u8(R"([{"customer_name":"Noura","contact":"0501234567","customer_address":"Riyadh",)"
              R"("customer_tax_no":"300000000000003","sales_id":"1234567890","biller_name":"Sara",)"
              R"("invoice_no":"0000042","sales_token_number":5,"shift_id":"0190a1b2c3d4e5f6",)"
              R"("payment_method":"CARD","barcode":"6281007","category":"Dairy","item":"Milk",)"
              R"("image":"","item_qty":2.0,"sales_date":"2024-05-01 09:20:00",)"
              R"("sales_return_date":"2024-05-02 10:00:00","price":6.0,"discount_rate":0.0,)"
              R"("cost":4.25,"profit":1.75,"tax_rate":15.0,"bill_amount":13.8,)"
              R"("tax_inclusive":"true","third_party_invoice":true}])")
        << none;

    // A purchase basket line is read as a purchase line, which drops both on_hand_qty and image.
    QTest::newRow("purchase basket line, read as purchase line")
        << "purchase"
        << PurchaseCartListModel::listToText(
               {purchaseLine(QStringLiteral("9876543210"), QStringLiteral("6281007"), 24.0)})
        << u8(R"([{"purchase_id":"9876543210","invoice_no":"0000000123","supplier_name":"Acme Foods",)"
              R"("vat_number":"311111111100003","payment_method":"CASH","bill_amount":120.75,)"
              R"("barcode":"6281007","item":"Milk","item_qty":24.0,"on_hand_qty":10.5,"cost":4.25,)"
              R"("price":6.0,"tax_rate":15.0,"purchase_date":"2024-05-01",)"
              R"("image":"0190a1b2c3d4e5f6.jpg"}])")
        << QStringList{QStringLiteral("on_hand_qty"), QStringLiteral("image")};

    PurchaseModel purchaseReturned =
        PurchaseModel::fromCartLine(purchaseLine(QStringLiteral("9876543210"), QStringLiteral("6281007"), 24.0));
    purchaseReturned.purchaseReturnDate = QStringLiteral("2024-05-03 08:00:00");
    QTest::newRow("purchase line")
        << "purchase" << PurchaseModel::listToText({purchaseReturned})
        << u8(R"([{"purchase_id":"9876543210","invoice_no":"0000000123","supplier_name":"Acme Foods",)"
              R"("vat_number":"311111111100003","payment_method":"CASH","barcode":"6281007",)"
              R"("item":"Milk","item_qty":24.0,"purchase_date":"2024-05-01",)"
              R"("purchase_return_date":"2024-05-03 08:00:00","price":6.0,"cost":4.25,)"
              R"("tax_rate":15.0,"bill_amount":120.75}])")
        << none;

    // Two records must come back in the order given, not sorted by code.
    QTest::newRow("records stay in list order")
        << "categories"
        << ProductCategoryModel::listToText({dairy(), ProductCategoryModel{2, QStringLiteral("Bakery")}})
        << u8(R"([{"category_code":7,"category_name":"Dairy"},{"category_code":2,"category_name":"Bakery"}])") << none;
}

void TestRecords::writesKeysInOrder()
{
    QFETCH(QString, key);
    QFETCH(QString, written);
    QFETCH(QString, expected);

    // The written text must match byte for byte, key order and number formats included.
    QCOMPARE(written, expected);

    // Reading the text back loses nothing but what the reader drops on purpose.
    QFETCH(QStringList, dropped);
    // An absent or failing read would start with FAILED, which is checked first.
    const QString reread = readBack(key, written);
    QVERIFY2(!reread.startsWith(QLatin1String("FAILED")), qPrintable(reread));
    // With nothing dropped, rewriting must reproduce the text exactly. When members are dropped
    // the layout differs, so only their absence is checked, by looking for "name": in the rewrite.
    if (dropped.isEmpty()) {
        QCOMPARE(reread, written);
    } else {
        for (const QString &member : dropped)
            QVERIFY2(!reread.contains(QLatin1Char('"') + member + QLatin1String("\":")), qPrintable(reread));
    }
}

// Each row gives a stored list and the text its type writes after reading it.
void TestRecords::absentMembersTakeDefaults_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");

    QTest::newRow("product: nothing")
        << "products"
        << "[{}]"
        << R"([{"barcode":"","item":"","category":"","image":"","item_qty":0.0,"picked_qty":0,)"
           R"("reorder_point":0.0,"expiry_date":"","cost":0.0,"price":0.0,"tax_rate":0.0}])";
    // Whole numbers in real fields come back with ".0". The largest unsigned 64-bit value is read
    // as a double and written 1.8446744073709552e+19, and a text picked_qty is tolerated and
    // written as 0.
    QTest::newRow("product: integers in real fields, any picked_qty")
        << "products"
        << R"([{"item":"Tea","item_qty":5,"picked_qty":"lots","cost":-2,"price":18446744073709551615}])"
        << R"([{"barcode":"","item":"Tea","category":"","image":"","item_qty":5.0,"picked_qty":0,)"
           R"("reorder_point":0.0,"expiry_date":"","cost":-2.0,"price":1.8446744073709552e+19,"tax_rate":0.0}])";
    // A real picked_qty is accepted but still written as 0.
    QTest::newRow("product: picked_qty of 4.5 is not kept")
        << "products"
        << R"([{"item":"Tea","picked_qty":4.5}])"
        << R"([{"barcode":"","item":"Tea","category":"","image":"","item_qty":0.0,"picked_qty":0,)"
           R"("reorder_point":0.0,"expiry_date":"","cost":0.0,"price":0.0,"tax_rate":0.0}])";
    // Null reads as absent, and an unknown member such as colour is dropped rather than refused.
    QTest::newRow("product: null counts as absent, unknown members dropped")
        << "products"
        << R"([{"item":null,"price":null,"colour":"red"}])"
        << R"([{"barcode":"","item":"","category":"","image":"","item_qty":0.0,"picked_qty":0,)"
           R"("reorder_point":0.0,"expiry_date":"","cost":0.0,"price":0.0,"tax_rate":0.0}])";
    QTest::newRow("category: code only") << "categories"
                                         << R"([{"category_code":-3}])"
                                         << R"([{"category_code":-3,"category_name":""}])";
    // The largest signed 64-bit code survives the round trip unchanged.
    QTest::newRow("category: largest code") << "categories"
                                            << R"([{"category_code":9223372036854775807,"category_name":"X"}])"
                                            << R"([{"category_code":9223372036854775807,"category_name":"X"}])";
    // A text customer_id is accepted and not written back; the customer writer has no such member.
    QTest::newRow("customer: text id dropped, flag false")
        << "customers"
        << R"([{"customer_id":"c-1","name":"Ali"}])"
        << R"([{"name":"Ali","address":"","contact_no":"","tax_no":"","third_party_invoice":false}])";
    QTest::newRow("supplier: nothing")
        << "suppliers"
        << "[{}]"
        << R"([{"supplier_id":"","name":"","address":"","contact_no":"","tax_no":"","third_party_invoice":false}])";
    QTest::newRow("user: login only")
        << "users"
        << R"([{"username":"ali","password":"secret"}])"
        << R"([{"name":"","address":"","mobile":"","email":"","username":"ali","password":"secret",)"
           R"("role":"","status":"","last_login":"","joined_on":""}])";
    // Absent members of a sold line take non-empty defaults: biller N/A, payment CASH and
    // tax_inclusive "false".
    QTest::newRow("sold line: biller N/A, CASH, not tax inclusive")
        << "sales"
        << R"([{"item":"Tea"}])"
        << R"([{"customer_name":"","contact":"","customer_address":"","customer_tax_no":"",)"
           R"("sales_id":"","biller_name":"N/A","invoice_no":"","sales_token_number":0,"shift_id":"",)"
           R"("payment_method":"CASH","barcode":"","category":"","item":"Tea","image":"","item_qty":0.0,)"
           R"("sales_date":"","sales_return_date":"","price":0.0,"discount_rate":0.0,"cost":0.0,)"
           R"("profit":0.0,"tax_rate":0.0,"bill_amount":0.0,"tax_inclusive":"false","third_party_invoice":false}])";
    // A receipt line reads the same gaps as empty texts, and its on_hand_qty is accepted but not
    // part of receiptText.
    QTest::newRow("receipt line: the same gaps read as empty")
        << "last_print"
        << R"([{"item":"Tea","on_hand_qty":7}])"
        << R"([{"customer_name":"","contact":"","customer_address":"","customer_tax_no":"",)"
           R"("sales_id":"","biller_name":"","invoice_no":"","payment_method":"","barcode":"",)"
           R"("category":"","item":"Tea","sales_date":"","tax_inclusive":"","third_party_invoice":false,)"
           R"("sales_token_number":0,"item_qty":0.0,"cost":0.0,"price":0.0,"discount_rate":0.0,)"
           R"("tax_rate":0.0,"bill_amount":0.0}])";
    QTest::newRow("purchase line: nothing")
        << "purchase"
        << "[{}]"
        << R"([{"purchase_id":"","invoice_no":"","supplier_name":"","vat_number":"",)"
           R"("payment_method":"","barcode":"","item":"","item_qty":0.0,"purchase_date":"",)"
           R"("purchase_return_date":"","price":0.0,"cost":0.0,"tax_rate":0.0,"bill_amount":0.0}])";
}

void TestRecords::absentMembersTakeDefaults()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, expected);

    QCOMPARE(readBack(key, stored), expected);
}

// named is a member the error must quote; it is empty for texts refused before any record is
// walked.
void TestRecords::wrongKindFailsWholeList_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("named");

    // Each bad record follows a good one: the good one must not be taken alone.
    QTest::newRow("quantity as text") << "products"
                                      << R"([{"item":"Tea"},{"item_qty":"5"}])"
                                      << "item_qty";
    QTest::newRow("flag where a text belongs") << "customers"
                                               << R"([{"name":"A"},{"name":true}])"
                                               << "name";
    QTest::newRow("text where a whole number belongs") << "categories"
                                                       << R"([{"category_code":1},{"category_code":"7"}])"
                                                       << "category_code";
    // A token written as 3.0 is a real, and a whole member refuses it.
    QTest::newRow("real token number") << "sales"
                                       << R"([{},{"sales_token_number":3.0}])"
                                       << "sales_token_number";
    QTest::newRow("tax mode as a flag") << "sales"
                                        << R"([{},{"tax_inclusive":true}])"
                                        << "tax_inclusive";
    // customer_id is dropped when it is a text, yet a number there fails the list.
    QTest::newRow("customer id as a number") << "customers"
                                             << R"([{},{"customer_id":7}])"
                                             << "customer_id";
    // category_code is required: leaving it out, or giving it as null, fails the list.
    QTest::newRow("category without code") << "categories"
                                           << R"([{"category_code":1},{"category_name":"Dairy"}])"
                                           << "category_code";
    QTest::newRow("category with null code") << "categories"
                                             << R"([{"category_code":1},{"category_code":null}])"
                                             << "category_code";
    // One more than the largest signed 64-bit value is refused for a whole member.
    QTest::newRow("code beyond 64 bits") << "categories"
                                         << R"([{"category_code":9223372036854775808}])"
                                         << "category_code";
    // The receipt's on_hand_qty is still kind-checked though its value is not kept.
    QTest::newRow("receipt stock as text") << "last_print"
                                           << R"([{},{"on_hand_qty":"10"}])"
                                           << "on_hand_qty";
    QTest::newRow("third party flag as text") << "suppliers"
                                              << R"([{},{"third_party_invoice":"true"}])"
                                              << "third_party_invoice";
    QTest::newRow("user role as number") << "users"
                                         << R"([{},{"role":1}])"
                                         << "role";
    QTest::newRow("purchase cost as text") << "purchase"
                                           << R"([{},{"cost":"4.25"}])"
                                           << "cost";
    // A real inside an array is not a real.
    QTest::newRow("real as an array") << "products"
                                      << R"([{"price":[6]}])"
                                      << "price";

    QTest::newRow("not JSON") << "products"
                              << R"([{"item":"Tea"})"
                              << "";
    QTest::newRow("not an array") << "products"
                                  << R"({"item":"Tea"})"
                                  << "";
    QTest::newRow("element not an object") << "users"
                                           << R"([{},"sara"])"
                                           << "";
    // Blank text is not treated as an empty key; only a truly empty text reads as no records.
    QTest::newRow("blank text") << "sales"
                                << "  "
                                << "";
    // Texts the reader refuses before anything walks them.
    QTest::newRow("price out of range") << "products"
                                        << R"([{"item":"Tea"},{"price":1e500}])"
                                        << "";
    QTest::newRow("extra member out of range") << "users"
                                               << R"([{},{"note":[-1e400]}])"
                                               << "";
    // Deep nesting inside an unknown member must be refused rather than walked.
    QTest::newRow("nested 100000 levels") << "sales"
                                          << QStringLiteral("[{\"extra\":") + QString(100000, QLatin1Char('['))
                                                 + QString(100000, QLatin1Char(']')) + QStringLiteral("}]")
                                          << "";
}

void TestRecords::wrongKindFailsWholeList()
{
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, named);

    const QString result = readBack(key, stored);
    // Any failure makes the whole list fail; a good first record is not returned alone.
    QVERIFY2(result.startsWith(QLatin1String("FAILED: ")), qPrintable(result));
    // The member is looked for in quotes, so a name that appears only inside another name does not
    // count.
    if (!named.isEmpty())
        QVERIFY2(result.contains(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(result));
}

void TestRecords::emptyOrAbsentKeyGivesNoRecords_data()
{
    QTest::addColumn<QString>("key");
    // Every key readBack knows, receipt included.
    for (const char *key :
         {"products", "categories", "customers", "suppliers", "users", "sales", "last_print", "purchase"})
        QTest::newRow(key) << QString::fromLatin1(key);
}

void TestRecords::emptyOrAbsentKeyGivesNoRecords()
{
    QFETCH(QString, key);
    // Absent, empty and "[]" each read as an empty list and write back as "[]".
    QCOMPARE(readBack(key, std::nullopt), QStringLiteral("[]"));
    QCOMPARE(readBack(key, QString()), QStringLiteral("[]"));
    QCOMPARE(readBack(key, QStringLiteral("[]")), QStringLiteral("[]"));
}

void TestRecords::textsSurviveAnyContent()
{
    // Control characters, quotes, backslashes and Arabic come back unchanged.
    UserListModel user;
    // Quotes, a backslash, a newline, a tab and a raw control character must be escaped and read
    // back unchanged.
    user.name = QString::fromUtf8("سارة \"S\\A\"\n\t\x01");
    user.password = QStringLiteral("p\u00e4ss");
    Result<QList<UserListModel>> back = UserListModel::listFromText(UserListModel::listToText({user}));
    QVERIFY2(back.ok(), qPrintable(back.error()));
    QCOMPARE(back->size(), 1);
    QCOMPARE(back->first(), user);

    // Text that is not valid UTF-8 is replaced instead of throwing.
    const Json broken = std::string("ok\xff\xfe");
    // Each bad byte becomes U+FFFD, written as its three UTF-8 bytes, instead of the encode
    // throwing.
    QCOMPARE(encodeJsonText(broken), QString::fromUtf8("\"ok\xEF\xBF\xBD\xEF\xBF\xBD\""));
    ProductsModel lone;
    // A lone surrogate cannot be encoded as UTF-8; the written text must still read back.
    lone.item = QString(QChar(0xD800));
    QVERIFY(ProductsModel::listFromText(ProductsModel::listToText({lone})).ok());
}

void TestRecords::salesKeepBothLayoutsReadable()
{
    const QList<CartListModel> firstSale = {
        cartLine(QStringLiteral("1111111111"), QStringLiteral("6281007"), 2.0),
        cartLine(QStringLiteral("1111111111"), QStringLiteral("6281008"), 0.125),
    };
    QList<SalesModel> expectedFirst;
    // The expected sold lines come from fromCartLine, which must keep the biller, leave the return
    // date empty and keep a quantity of 0.125.
    for (const CartListModel &line : firstSale)
        expectedFirst.append(SalesModel::fromCartLine(line));
    QCOMPARE(expectedFirst.first().salesReturnDate, QString());
    QCOMPARE(expectedFirst.first().billerName, QStringLiteral("Sara"));
    QCOMPARE(expectedFirst.last().itemQty, 0.125);

    // First sale on an empty key: the basket's own layout, stock included.
    for (const std::optional<QString> &empty : {std::optional<QString>(), std::optional<QString>(QString())}) {
        Result<StoredSales> first = appendSaleToStoredText(empty, firstSale);
        QVERIFY2(first.ok(), qPrintable(first.error()));
        // The first sale is stored exactly as the basket writes it, stock included and with no
        // return date.
        QCOMPARE(first->text, CartListModel::listToText(firstSale));
        QVERIFY(first->text.contains(QLatin1String("\"on_hand_qty\":10.5")));
        QVERIFY(!first->text.contains(QLatin1String("sales_return_date")));
        QCOMPARE(first->sales, expectedFirst);
    }
    // Used below as the stored text before the second sale and as the receipt text.
    const QString afterFirst = appendSaleToStoredText(std::nullopt, firstSale)->text;
    Result<QList<SalesModel>> readFirst = SalesModel::listFromText(afterFirst);
    QVERIFY2(readFirst.ok(), qPrintable(readFirst.error()));
    QCOMPARE(*readFirst, expectedFirst);

    // Second sale: everything rewritten in the history layout.
    const QList<CartListModel> secondSale = {
        cartLine(QStringLiteral("2222222222"), QStringLiteral("6281009"), 1.0),
    };
    // Once a history exists, appending rewrites every record in the sold-line layout. That leaves
    // no stock, and each of the 3 records carries an empty sales_return_date.
    Result<StoredSales> second = appendSaleToStoredText(afterFirst, secondSale);
    QVERIFY2(second.ok(), qPrintable(second.error()));
    QVERIFY(!second->text.contains(QLatin1String("on_hand_qty")));
    QCOMPARE(second->text.count(QLatin1String("\"sales_return_date\":\"\"")), 3);

    Result<QList<SalesModel>> readSecond = SalesModel::listFromText(second->text);
    QVERIFY2(readSecond.ok(), qPrintable(readSecond.error()));
    QCOMPARE(*readSecond, second->sales);
    QCOMPARE(readSecond->size(), 3);
    // The older records keep their values and order after the rewrite.
    QCOMPARE(readSecond->mid(0, 2), expectedFirst);
    QCOMPARE(readSecond->at(2), SalesModel::fromCartLine(secondSale.first()));

    // "last_print" holds the basket layout and reads with its stock dropped.
    Result<QList<ReceiptPrintModel>> receipt = ReceiptPrintModel::listFromText(afterFirst);
    QVERIFY2(receipt.ok(), qPrintable(receipt.error()));
    QCOMPARE(receipt->size(), 2);
    QCOMPARE(receipt->at(1).itemQty, 0.125);
    QCOMPARE(receipt->at(1).billAmount, 13.8);
    QCOMPARE(receipt->at(1).taxInclusive, QStringLiteral("true"));
    QCOMPARE(receipt->at(1).salesTokenNumber, qint64(5));
}

void TestRecords::purchasesKeepBothLayoutsReadable()
{
    const QList<PurchaseCartListModel> firstPurchase = {
        purchaseLine(QStringLiteral("1111111111"), QStringLiteral("6281007"), 24.0),
    };
    const PurchaseModel expectedFirst = PurchaseModel::fromCartLine(firstPurchase.first());
    QCOMPARE(expectedFirst.purchaseReturnDate, QString());
    QCOMPARE(expectedFirst.itemQty, 24.0);

    // An empty QString is taken as no earlier purchases, so the basket layout is stored as is.
    Result<StoredPurchases> first = appendPurchaseToStoredText(QString(), firstPurchase);
    QVERIFY2(first.ok(), qPrintable(first.error()));
    QCOMPARE(first->text, PurchaseCartListModel::listToText(firstPurchase));
    QVERIFY(first->text.contains(QLatin1String("\"image\":\"0190a1b2c3d4e5f6.jpg\"")));
    QVERIFY(first->text.contains(QLatin1String("\"on_hand_qty\":10.5")));
    QCOMPARE(first->purchases, QList<PurchaseModel>{expectedFirst});
    Result<QList<PurchaseModel>> readFirst = PurchaseModel::listFromText(first->text);
    QVERIFY2(readFirst.ok(), qPrintable(readFirst.error()));
    QCOMPARE(*readFirst, QList<PurchaseModel>{expectedFirst});

    const QList<PurchaseCartListModel> secondPurchase = {
        purchaseLine(QStringLiteral("2222222222"), QStringLiteral("6281008"), 0.5),
    };
    // The second append rewrites both purchases in the purchase-line layout, without on_hand_qty
    // or image.
    Result<StoredPurchases> second = appendPurchaseToStoredText(first->text, secondPurchase);
    QVERIFY2(second.ok(), qPrintable(second.error()));
    QVERIFY(!second->text.contains(QLatin1String("on_hand_qty")));
    QVERIFY(!second->text.contains(QLatin1String("\"image\"")));
    Result<QList<PurchaseModel>> readSecond = PurchaseModel::listFromText(second->text);
    QVERIFY2(readSecond.ok(), qPrintable(readSecond.error()));
    QCOMPARE(*readSecond, second->purchases);
    QCOMPARE(*readSecond, (QList<PurchaseModel>{expectedFirst, PurchaseModel::fromCartLine(secondPurchase.first())}));
}

// Each stored text must stop both appends rather than be overwritten.
void TestRecords::unreadableStoredListBlocksAppend_data()
{
    QTest::addColumn<QString>("stored");
    QTest::newRow("not JSON") << "[{\"item\":";
    QTest::newRow("not an array") << "{}";
    QTest::newRow("one bad line among good ones") << R"([{"item":"Tea"},{"item_qty":"5"}])";
    // A blank text is unreadable, unlike an empty one.
    QTest::newRow("blank") << " ";
}

void TestRecords::unreadableStoredListBlocksAppend()
{
    QFETCH(QString, stored);
    // The appended lines themselves are valid; only the stored text is at fault.
    const Result<StoredSales> sales =
        appendSaleToStoredText(stored, {cartLine(QStringLiteral("1111111111"), QStringLiteral("6281007"), 1.0)});
    QVERIFY(!sales.ok());
    // The error names which list could not be read, before the reader's own message.
    QVERIFY2(sales.error().startsWith(QLatin1String("the stored sales cannot be read: ")), qPrintable(sales.error()));

    const Result<StoredPurchases> purchases = appendPurchaseToStoredText(
        stored, {purchaseLine(QStringLiteral("1111111111"), QStringLiteral("6281007"), 1.0)});
    QVERIFY(!purchases.ok());
    QVERIFY2(purchases.error().startsWith(QLatin1String("the stored purchases cannot be read: ")),
             qPrintable(purchases.error()));
}

// Every record type's table is checked, the basket and receipt types included.
void TestRecords::fieldTablesNameEachMemberOnceWithItsField()
{
    QCOMPARE(tableProblem<ProductsModel>(), QString());
    QCOMPARE(tableProblem<ProductCategoryModel>(), QString());
    QCOMPARE(tableProblem<CustomerListModel>(), QString());
    QCOMPARE(tableProblem<SupplierListModel>(), QString());
    QCOMPARE(tableProblem<UserListModel>(), QString());
    QCOMPARE(tableProblem<CartListModel>(), QString());
    QCOMPARE(tableProblem<SalesModel>(), QString());
    QCOMPARE(tableProblem<ReceiptPrintModel>(), QString());
    QCOMPARE(tableProblem<PurchaseCartListModel>(), QString());
    QCOMPARE(tableProblem<PurchaseModel>(), QString());
}

void TestRecords::editMapsGiveBackTheEditedMembers()
{
    // The members an edit form is not opened with come back as the defaults.
    ProductsModel product = milk();
    // The map carries the record's list index under "index" next to its edited members.
    const QVariantMap productMap = RecordFields::editMap(4, product);
    QCOMPARE(productMap.value(QStringLiteral("index")), QVariant(4));
    QCOMPARE(productMap.value(QStringLiteral("item_qty")), QVariant(12.5));
    // picked_qty is not in the edit map, so reading the map back gives its default of 0.
    product.pickedQty = 0.0;
    QCOMPARE(RecordFields::fromEditMap<ProductsModel>(productMap), product);

    const QVariantMap categoryMap = RecordFields::editMap(0, dairy());
    // A whole code is held as a 64-bit integer, not a double.
    QCOMPARE(categoryMap.value(QStringLiteral("category_code")), QVariant(qint64(7)));
    QCOMPARE(RecordFields::fromEditMap<ProductCategoryModel>(categoryMap), dairy());

    QCOMPARE(RecordFields::fromEditMap<CustomerListModel>(RecordFields::editMap(1, noura())), noura());

    SupplierListModel supplier = acme();
    const QVariantMap supplierMap = RecordFields::editMap(2, supplier);
    // supplier_id is not edited, so it comes back empty.
    QVERIFY(!supplierMap.contains(QStringLiteral("supplier_id")));
    supplier.supplierId.clear();
    QCOMPARE(RecordFields::fromEditMap<SupplierListModel>(supplierMap), supplier);

    UserListModel user = sara();
    const QVariantMap userMap = RecordFields::editMap(3, user);
    // QVariantMap keys are sorted; last_login and joined_on are absent and come back empty.
    QCOMPARE(userMap.keys(),
             (QStringList{"address", "email", "index", "mobile", "name", "password", "role", "status", "username"}));
    user.lastLogin.clear();
    user.joinedOn.clear();
    QCOMPARE(RecordFields::fromEditMap<UserListModel>(userMap), user);
}

QTEST_GUILESS_MAIN(TestRecords)
#include "tst_records.moc"
