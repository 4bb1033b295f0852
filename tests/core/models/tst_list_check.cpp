/*
 * Tests a list check and two direct decoders for stored JSON lists against each record type's
 * JSON-tree reader. literalOf turns a list's text into the store's quoted literal cut into pieces,
 * and salesCheck and salesReader wrap the check and the reader for sales records.
 * decodesAsTheReader runs decodeListUtf8 over plain text and decodeStoredLiteral over the literal
 * pieces. It requires both to agree with decodeListByReader on success and on values. The slots
 * cover the member rules, the refusals, the decoded values, a round trip of every field, the
 * strict mode and the per-record index with its keys and places.
 */
#include "core/models/json_lists.h"
#include "core/models/list_check.h"
#include "core/models/product_models.h"
#include "core/models/purchase_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/store_codec.h"

#include <QtTest>

namespace {

// A text as the store keeps it: a JSON string literal, here cut in pieces
// where a store may cut it.
QList<QByteArray> literalOf(const QByteArray &text)
{
    // appendJsonString writes the surrounding quotes too; the index test strips them with
    // mid(1).chopped(1).
    QByteArray literal;
    appendJsonString(literal, text);
    // A literal over 8 bytes becomes three pieces: its first 3 bytes, the middle and its last 2.
    // For example, a 12-byte literal gives pieces of 3, 7 and 2 bytes, because mid(3, 12 - 5)
    // takes 7. The readers must therefore join pieces cut inside the text.
    if (literal.size() > 8)
        return {literal.left(3), literal.mid(3, literal.size() - 5), literal.right(2)};
    // Short literals stay whole, so lists such as "[]" are also read from a single piece.
    return {literal};
}

// onlyKnown is passed straight through as the check's third argument; the strict-mode test shows
// that true makes the check give up on a member the writer does not write.
bool salesCheck(const QByteArray &text, bool onlyKnown = false)
{
    return ListCheck::readable(literalOf(text), SalesModel::memberRules(), onlyKnown);
}

// Only the reader's verdict is kept; the records it builds are dropped.
bool salesReader(const QByteArray &text)
{
    return SalesModel::listFromText(QString::fromUtf8(text)).ok();
}

// Both ways of reading a list, over its text and over the store's literal,
// each compared with the JSON tree's reader.
template <typename T>
void decodesAsTheReader(const QByteArray &text)
{
    // The JSON tree's reader is the reference that both direct decoders are held to.
    const Result<QList<T>> reader = decodeListByReader<T>(text);
    const Result<QList<T>> decoded = decodeListUtf8<T>(text);
    // The list text is the failure message, so a failing row names its input.
    QVERIFY2(decoded.ok() == reader.ok(), text.constData());
    // Values are compared only when the reader takes the list; on a refusal, only the matching
    // refusal is required.
    if (reader.ok())
        QVERIFY2(*decoded == *reader, text.constData());

    // The same text goes through the store-literal path, with its pieces cut as literalOf cuts
    // them.
    const Result<QList<T>> fromLiteral = decodeStoredLiteral<T>(literalOf(text));
    QVERIFY2(fromLiteral.ok() == reader.ok(), text.constData());
    if (reader.ok())
        QVERIFY2(*fromLiteral == *reader, text.constData());
}

} // namespace

class TestListCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rules are the readers' own: every member with each kind of value is
    // taken by the check exactly when the record's reader takes it.
    void theRulesAreTheReadersRules()
    {
        // One value of each kind: a text, a whole number, negative zero, a real, a large exponent
        // that still fits a double, a flag and null.
        const QByteArrayList values{R"("x")", "7", "-0", "7.5", "1e300", "true", "null"};
        // Each rule gets a one-member list per value. For example, a rule named price with "7.5"
        // gives [{"price":7.5}], and the check must answer as the reader does.
        for (const ListCheck::Rule &rule : SalesModel::memberRules()) {
            for (const QByteArray &value : values) {
                const QByteArray text = "[{\"" + QByteArray(rule.name) + "\":" + value + "}]";
                QVERIFY2(salesCheck(text) == salesReader(text), text.constData());
            }
        }
        // Product rules are checked the same way, calling readable directly because the helpers
        // above are for sales only.
        for (const ListCheck::Rule &rule : ProductsModel::memberRules()) {
            for (const QByteArray &value : values) {
                const QByteArray text = "[{\"" + QByteArray(rule.name) + "\":" + value + "}]";
                QVERIFY2(ListCheck::readable(literalOf(text), ProductsModel::memberRules(), false)
                             == ProductsModel::listFromText(QString::fromUtf8(text)).ok(),
                         text.constData());
            }
        }
        // A whole history as its writer writes it.
        SalesModel line;
        // A quote, non-Latin letters and a newline all need escaping, so the check must follow the
        // writer's escapes.
        line.item = QString::fromUtf8("Tea \"Gold\" شاي\n");
        const QByteArray history = SalesModel::listToText({line, line}).toUtf8();
        // Strict mode: the writer's own output uses only members the rules know.
        QVERIFY(salesCheck(history, true));
    }

    // The check may give up on a list the reader takes, never the other way.
    void whatTheReaderRefusesTheCheckRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readerTakes");
        // Each row's second column is the reader's verdict, itself checked before the check is
        // tested.
        QTest::newRow("empty list") << QByteArray("[]") << true;
        QTest::newRow("blanks") << QByteArray(" [ {\"item\" : \"a\"} ]\n") << true;
        QTest::newRow("not a list") << QByteArray(R"({"item":"a"})") << false;
        QTest::newRow("element not an object") << QByteArray(R"([{"item":"a"},1])") << false;
        QTest::newRow("trailing text") << QByteArray(R"([{"item":"a"}]x)") << false;
        QTest::newRow("cut short") << QByteArray(R"([{"item":"a"})") << false;
        QTest::newRow("bad escape") << QByteArray("[{\"item\":\"\\q\"}]") << false;
        QTest::newRow("lone surrogate") << QByteArray("[{\"item\":\"\\udc00\"}]") << false;
        QTest::newRow("pair of surrogates") << QByteArray("[{\"item\":\"\\ud83d\\ude00\"}]") << true;
        QTest::newRow("control character") << QByteArray("[{\"item\":\"\x01\"}]") << false;
        QTest::newRow("number out of range") << QByteArray(R"([{"price":1e400}])") << false;
        // Seventy levels of nesting inside an unknown member are refused by the reader, so the
        // check must refuse them too.
        QTest::newRow("other member, nested deep")
            << QByteArray("[{\"x\":" + QByteArray(70, '[') + QByteArray(70, ']') + "}]") << false;
        QTest::newRow("other member, shallow") << QByteArray(R"([{"x":[1,{"y":2}]}])") << true;
        QTest::newRow("duplicate member, last wrong") << QByteArray(R"([{"price":1,"price":"a"}])") << false;
        // With a repeated member the reader keeps the last value, so a wrong first value is taken
        // and a wrong last value is refused.
        QTest::newRow("duplicate member, first wrong") << QByteArray(R"([{"price":"a","price":1}])") << true;
        // Twenty digits do not fit a 64-bit whole member.
        QTest::newRow("big whole number") << QByteArray(R"([{"sales_token_number":99999999999999999999}])") << false;
        QTest::newRow("null list") << QByteArray("null") << false;
        // The escaped name reads as item_qty, so a text value there is the wrong kind even though
        // the raw name differs.
        QTest::newRow("escaped name, wrong kind") << QByteArray(R"([{"item\u005fqty":"x"}])") << false;
        // Text after a NUL byte still counts as trailing text.
        QTest::newRow("NUL byte after the list") << QByteArray("[]") + QByteArray(1, '\0') + QByteArray("[1]") << false;
    }
    void whatTheReaderRefusesTheCheckRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readerTakes);
        // The row's expectation about the reader is verified first, so a wrong row cannot pass
        // silently.
        QCOMPARE(salesReader(text), readerTakes);
        // The check may refuse a list the reader takes, but must refuse every list the reader
        // refuses.
        if (!readerTakes)
            QVERIFY(!salesCheck(text));
    }

    // The decode fills the fields the reader fills, with the same values,
    // or gives the list to the reader.
    void theDecodeGivesWhatTheReaderGives_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("empty list") << QByteArray("[]");
        QTest::newRow("blanks") << QByteArray(" [ {\"item\" : \"a\", \"price\" : 2.5} ]\n");
        QTest::newRow("escapes") << QByteArray("[{\"item\":\"a\\\"b\\\\c\\/\\n\\t\\u00e9\\u0001\"}]");
        QTest::newRow("surrogate pair") << QByteArray(R"([{"item":"\ud83d\ude00"}])");
        QTest::newRow("raw UTF-8") << QByteArray("[{\"item\":\"\xd8\xb4\xd8\xa7\xd9\x8a\"}]");
        // A null member leaves the field at its default, for texts, reals and flags alike.
        QTest::newRow("nulls keep the defaults")
            << QByteArray(R"([{"biller_name":null,"payment_method":null,"price":null,"third_party_invoice":null}])");
        // Whole numbers, negative zero among them, must land in real fields as the reader stores
        // them.
        QTest::newRow("whole numbers in real members") << QByteArray(R"([{"price":-0,"cost":7,"item_qty":-3}])");
        QTest::newRow("reals") << QByteArray(R"([{"price":0.1,"cost":-2.5e-3,"tax_rate":1E2,"bill_amount":-0.0}])");
        QTest::newRow("whole members") << QByteArray(
            R"([{"sales_token_number":-0},{"sales_token_number":999999999999999999}])");
        // The largest signed 64-bit value is taken for a whole member.
        QTest::newRow("big whole number") << QByteArray(R"([{"sales_token_number":9223372036854775807}])");
        QTest::newRow("flags") << QByteArray(R"([{"third_party_invoice":true},{"third_party_invoice":false}])");
        // An unknown member whose value nests arrays and objects must be skipped past without
        // losing the place in the record.
        QTest::newRow("basket layout") << QByteArray(R"([{"item":"a","on_hand_qty":3.0,"extra":[1,{"y":2}]}])");
        QTest::newRow("repeated texts") << QByteArray(
            R"([{"item":"a","biller_name":"b"},{"item":"a","biller_name":""},{"item":"c"}])");
        QTest::newRow("duplicate member, first wrong") << QByteArray(R"([{"price":"a","price":1}])");
        // A later null after a text keeps whatever the reader keeps for a repeated member.
        QTest::newRow("duplicate member, then null") << QByteArray(R"([{"item":"a","item":null}])");
        QTest::newRow("duplicate member, last wrong") << QByteArray(R"([{"price":1,"price":"a"}])");
        QTest::newRow("wrong kind") << QByteArray(R"([{"item":"a"},{"price":true}])");
        QTest::newRow("element not an object") << QByteArray(R"([{"item":"a"},1])");
        QTest::newRow("cut short") << QByteArray(R"([{"item":"a"})");
        QTest::newRow("trailing text") << QByteArray(R"([{"item":"a"}]x)");
        QTest::newRow("control character") << QByteArray("[{\"item\":\"\x01\"}]");
        QTest::newRow("not a list") << QByteArray(R"({"item":"a"})");
        // Names another tool wrote with escapes are the same names to the reader.
        QTest::newRow("escaped text member name") << QByteArray(R"([{"b\u0069ller_name":"ESC"}])");
        QTest::newRow("escaped whole member name") << QByteArray(R"([{"item\u005fqty":5,"sales_token_number":2}])");
        QTest::newRow("escaped name after the plain one") << QByteArray(R"([{"item_qty":1,"item\u005fqty":5}])");
        QTest::newRow("escaped name, wrong kind") << QByteArray(R"([{"item":"a"},{"item\u005fqty":"x"}])");
        // An escaped quote in a name must not end the name early; only the second member is item.
        QTest::newRow("escaped quote in a name") << QByteArray("[{\"it\\\"em\":\"a\",\"item\":\"b\"}]");
        // Both decoders must answer as the reader does, whatever it decides about a leading byte
        // order mark.
        QTest::newRow("byte order mark before the list") << QByteArray("\xef\xbb\xbf[{\"item\":\"a\"}]");
        QTest::newRow("text starting with a byte order mark") << QByteArray("[{\"barcode\":\"\xef\xbb\xbf"
                                                                            "1234\",\"item\":\"\xef\xbb\xbf"
                                                                            "a\"}]");
        QTest::newRow("NUL byte after the list") << QByteArray("[]") + QByteArray(1, '\0') + QByteArray("[1]");
    }
    void theDecodeGivesWhatTheReaderGives()
    {
        QFETCH(QByteArray, text);
        // The same text is decoded as three record types, so the same member names are known to
        // some types and unknown to others.
        decodesAsTheReader<SalesModel>(text);
        decodesAsTheReader<ProductsModel>(text);
        decodesAsTheReader<PurchaseModel>(text);
    }

    // Every field of each table lands in its own member: records with a value
    // of their own in every field come back equal.
    void everyFieldLandsInItsMember()
    {
        // Every field gets its own value, so two members swapped by a decoder would compare
        // unequal.
        SalesModel sale;
        sale.customerName = "cn", sale.contact = "co", sale.customerAddress = "ca", sale.customerTaxNo = "ct";
        sale.salesId = "si", sale.billerName = "bn", sale.invoiceNo = "in", sale.salesTokenNumber = 42;
        sale.shiftId = "sh", sale.paymentMethod = "pm", sale.barcode = "bc", sale.category = "cat";
        sale.item = "it", sale.image = "im", sale.itemQty = 1.5, sale.salesDate = "sd";
        sale.salesReturnDate = "rd", sale.price = 2.25, sale.discountRate = 3.5, sale.cost = 4.75;
        sale.profit = 5.5, sale.taxRate = 6.25, sale.billAmount = 7.75, sale.taxInclusive = "true";
        sale.thirdPartyInvoice = true;
        // A default record between two full ones shows that values do not carry over from one
        // record to the next.
        const QByteArray sales = SalesModel::listToText({sale, SalesModel(), sale}).toUtf8();
        QCOMPARE(decodeListUtf8<SalesModel>(sales).value(), (QList<SalesModel>{sale, SalesModel(), sale}));
        // The writer's own output passes the strict check.
        QVERIFY(ListCheck::readable(literalOf(sales), SalesModel::memberRules(), true));

        ProductsModel product;
        product.barcode = "bc", product.item = "it", product.category = "cat", product.image = "im";
        product.itemQty = 1.5, product.reorderPoint = 2.5, product.expiryDate = "ed", product.cost = 3.5;
        product.price = 4.5, product.taxRate = 5.5;
        const QByteArray products = ProductsModel::listToText({product}).toUtf8();
        QCOMPARE(decodeListUtf8<ProductsModel>(products).value(), QList<ProductsModel>{product});

        PurchaseModel purchase;
        purchase.purchaseId = "pi", purchase.invoiceNo = "in", purchase.supplierName = "sn";
        purchase.vatNumber = "vn", purchase.paymentMethod = "pm", purchase.barcode = "bc", purchase.item = "it";
        purchase.itemQty = 1.5, purchase.purchaseDate = "pd", purchase.purchaseReturnDate = "rd";
        purchase.price = 2.5, purchase.cost = 3.5, purchase.taxRate = 4.5, purchase.billAmount = 5.5;
        const QByteArray purchases = PurchaseModel::listToText({purchase}).toUtf8();
        QCOMPARE(decodeListUtf8<PurchaseModel>(purchases).value(), QList<PurchaseModel>{purchase});
    }

    void aMemberTheWriterDoesNotWriteMakesTheStrictCheckGiveUp()
    {
        // on_hand_qty is a basket member that the sales reader ignores.
        const QByteArray basketLayout = R"([{"item":"a","on_hand_qty":3.0}])";
        QVERIFY(salesReader(basketLayout));
        QVERIFY(salesCheck(basketLayout));
        // With onlyKnown set, the check gives up where the reader and the lenient check accept.
        QVERIFY(!salesCheck(basketLayout, true));
    }

    void theIndexGivesEachRecordWithItsKey()
    {
        const QByteArray plain = QByteArray("[{\"barcode\":\"A\",\"item\":\"x}{\\\"]\"},  {\"item\":\"no code\"},"
                                            "{\"barcode\":null},{\"barcode\":\"B\\u00e9\"}]");
        const QList<QByteArray> text = literalOf(plain);
        QList<ListCheck::Place> places;
        QByteArrayList keys;
        // The callback copies each key into a QByteArray so the list owns its bytes.
        const auto found = [&places, &keys](const ListCheck::Place &place, std::string_view key) {
            places.append(place);
            keys.append(QByteArray(key.data(), qsizetype(key.size())));
        };
        // barcode is the member whose value is handed back as each record's key.
        QVERIFY(ListCheck::readableEach(text, ProductsModel::memberRules(), "barcode", found));
        // One call per record, including records with no key or a null key.
        QCOMPARE(places.size(), 4);
        const QByteArrayList records{"{\"barcode\":\"A\",\"item\":\"x}{\\\"]\"}", R"({"item":"no code"})",
                                     R"({"barcode":null})", "{\"barcode\":\"B\\u00e9\"}"};
        // A missing or null key gives an empty key, and the escaped key comes back decoded to
        // UTF-8 bytes.
        QCOMPARE(keys, (QByteArrayList{"A", "", "", "B\xc3\xa9"}));
        for (qsizetype i = 0; i < 4; ++i) {
            // from and length locate each record in the plain text, braces included.
            QCOMPARE(plain.mid(places.at(i).from, places.at(i).length), records[i]);
            QByteArray literal;
            appendJsonString(literal, records[i]);
            // literalFrom and literalLength locate the same record in the joined literal, where it
            // appears in its escaped form without the outer quotes.
            QCOMPARE(text.join().mid(places.at(i).literalFrom, places.at(i).literalLength), literal.mid(1).chopped(1));
        }
        // A record with its barcode twice is left to the reader.
        QVERIFY(!ListCheck::readableEach(literalOf(R"([{"barcode":"A","barcode":"B"}])"), ProductsModel::memberRules(),
                                         "barcode", found));
    }
};

// The tests run without a GUI application.
QTEST_GUILESS_MAIN(TestListCheck)
#include "tst_list_check.moc"
