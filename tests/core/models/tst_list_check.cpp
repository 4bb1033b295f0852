#include "core/models/list_check.h"
#include "core/models/product_models.h"
#include "core/models/sales_models.h"
#include "core/shared_preferences/store_codec.h"

#include <QtTest>

namespace {

// A text as the store keeps it: a JSON string literal, here cut in pieces
// where a store may cut it.
QList<QByteArray> literalOf(const QByteArray &text)
{
    QByteArray literal;
    appendJsonString(literal, text);
    if (literal.size() > 8)
        return {literal.left(3), literal.mid(3, literal.size() - 5), literal.right(2)};
    return {literal};
}

bool salesCheck(const QByteArray &text, bool onlyKnown = false)
{
    return ListCheck::readable(literalOf(text), SalesModel::memberRules(), onlyKnown);
}

bool salesReader(const QByteArray &text)
{
    return SalesModel::listFromText(QString::fromUtf8(text)).ok();
}

} // namespace

class TestListCheck : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The rules are the readers' own: every member with each kind of value is
    // taken by the check exactly when the record's reader takes it.
    void theRulesAreTheReadersRules()
    {
        const QByteArrayList values{R"("x")", "7", "-0", "7.5", "1e300", "true", "null"};
        for (const ListCheck::Rule &rule : SalesModel::memberRules()) {
            for (const QByteArray &value : values) {
                const QByteArray text = "[{\"" + QByteArray(rule.name) + "\":" + value + "}]";
                QVERIFY2(salesCheck(text) == salesReader(text), text.constData());
            }
        }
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
        line.item = QString::fromUtf8("Tea \"Gold\" شاي\n");
        const QByteArray history = SalesModel::listToText({line, line}).toUtf8();
        QVERIFY(salesCheck(history, true));
    }

    // The check may give up on a list the reader takes, never the other way.
    void whatTheReaderRefusesTheCheckRefuses_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("readerTakes");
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
        QTest::newRow("other member, nested deep")
            << QByteArray("[{\"x\":" + QByteArray(70, '[') + QByteArray(70, ']') + "}]") << false;
        QTest::newRow("other member, shallow") << QByteArray(R"([{"x":[1,{"y":2}]}])") << true;
        QTest::newRow("duplicate member, last wrong") << QByteArray(R"([{"price":1,"price":"a"}])") << false;
        QTest::newRow("duplicate member, first wrong") << QByteArray(R"([{"price":"a","price":1}])") << true;
        QTest::newRow("big whole number") << QByteArray(R"([{"sales_token_number":99999999999999999999}])") << false;
        QTest::newRow("null list") << QByteArray("null") << false;
    }
    void whatTheReaderRefusesTheCheckRefuses()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, readerTakes);
        QCOMPARE(salesReader(text), readerTakes);
        if (!readerTakes)
            QVERIFY(!salesCheck(text));
    }

    void aMemberTheWriterDoesNotWriteMakesTheStrictCheckGiveUp()
    {
        const QByteArray basketLayout = R"([{"item":"a","on_hand_qty":3.0}])";
        QVERIFY(salesReader(basketLayout));
        QVERIFY(salesCheck(basketLayout));
        QVERIFY(!salesCheck(basketLayout, true));
    }

    void theIndexGivesEachRecordWithItsKey()
    {
        const QByteArray plain = QByteArray("[{\"barcode\":\"A\",\"item\":\"x}{\\\"]\"},  {\"item\":\"no code\"},"
                                            "{\"barcode\":null},{\"barcode\":\"B\\u00e9\"}]");
        const QList<QByteArray> text = literalOf(plain);
        const auto elements = ListCheck::readableIndexed(text, ProductsModel::memberRules(), "barcode");
        QVERIFY(elements.has_value());
        QCOMPARE(elements->size(), 4);
        const QByteArrayList records{"{\"barcode\":\"A\",\"item\":\"x}{\\\"]\"}", R"({"item":"no code"})",
                                     R"({"barcode":null})", "{\"barcode\":\"B\\u00e9\"}"};
        const QByteArrayList keys{"A", "", "", "B\xc3\xa9"};
        for (qsizetype i = 0; i < 4; ++i) {
            QCOMPARE(plain.mid(elements->at(i).from, elements->at(i).length), records[i]);
            QByteArray literal;
            appendJsonString(literal, records[i]);
            QCOMPARE(text.join().mid(elements->at(i).literalFrom, elements->at(i).literalLength),
                     literal.mid(1).chopped(1));
            QCOMPARE(elements->at(i).key, keys[i]);
        }
        // A record with its barcode twice is left to the reader.
        QVERIFY(!ListCheck::readableIndexed(literalOf(R"([{"barcode":"A","barcode":"B"}])"),
                                            ProductsModel::memberRules(), "barcode"));
    }
};

QTEST_GUILESS_MAIN(TestListCheck)
#include "tst_list_check.moc"
