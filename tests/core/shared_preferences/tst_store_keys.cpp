/*
 * Checks the typed keys of StoreKeys against SharedPreferencesHelper's string-keyed getters and
 * setters. In each data row, one step writes through a key and the other through the plain setter
 * or apply. Each step runs on its own fresh temporary store, and the resulting file bytes must
 * match. A second test reads keys back, including values stored as the wrong kind, and removes
 * one.
 */
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/shared_preferences/store_key.h"
#include "core/shared_preferences/store_keys.h"

#include "support/store_fixture.h"

#include <QTest>

#include <functional>

using Step = std::function<Status()>;
// Registering the std::function type lets it serve as a QTest data column.
Q_DECLARE_METATYPE(Step)

// A typed key writes the very bytes the store's own setter of its kind
// writes, reads its kind back, and refuses a value of another kind, so that
// moving a caller onto the key changes nothing on disk.
class TestStoreKeys : public QObject {
    Q_OBJECT

private:
    // The store file after `step` ran on an empty store.
    static QByteArray bytesAfter(const Step &step)
    {
        StoreFixture::TempStore store;
        // The failure markers are not JSON, which is what the check on the expected bytes relies
        // on.
        if (!store.open() || !SharedPreferencesHelper::initialize())
            return QByteArrayLiteral("(no store)");
        // A Status tests false when the write failed.
        if (!step())
            return QByteArrayLiteral("(write failed)");
        return StoreFixture::fileBytes();
    }

private Q_SLOTS:
    void writesWhatTheSetterOfItsKindWrites_data()
    {
        QTest::addColumn<Step>("byKey");
        QTest::addColumn<Step>("bySetter");

        // Non-ASCII text with embedded quotes checks that the key and the setter encode and escape
        // it identically.
        QTest::newRow("text, non-ASCII") << Step([] {
            return StoreKeys::businessName.write(QString::fromUtf8("متجر \"النور\""));
        }) << Step([] {
            return SharedPreferencesHelper::setString(QStringLiteral("business_name"),
                                                      QString::fromUtf8("متجر \"النور\""));
        });
        QTest::newRow("whole") << Step([] { return StoreKeys::tokenNumber.write(12); }) << Step([] {
            return SharedPreferencesHelper::setInt(QStringLiteral("token_number"), 12);
        });
        QTest::newRow("flag") << Step([] { return StoreKeys::autoPrint.write(false); }) << Step([] {
            return SharedPreferencesHelper::setBool(QStringLiteral("auto_print"), false);
        });
        // A whole-valued real must come out exactly as setDouble writes it, not as an integer
        // would.
        QTest::newRow("real, whole-valued")
            << Step([] { return StoreKeys::marginTop.write(3.0); })
            << Step([] { return SharedPreferencesHelper::setDouble(QStringLiteral("margin_top"), 3.0); });
        // defaultChange yields a change setting the key to its default, and removal yields a
        // change that drops the key. The row passes only if these equal the hand-written pairs,
        // including text "1" for the invoice number and an integer 1 for the copies.
        QTest::newRow("batch of defaults") << Step([] {
            return SharedPreferencesHelper::apply(
                {StoreKeys::countryCode.defaultChange(), StoreKeys::invoiceNumber.defaultChange(),
                 StoreKeys::receiptPrintCopies.defaultChange(), StoreKeys::printerName.removal()});
        }) << Step([] {
            return SharedPreferencesHelper::apply({
                {QStringLiteral("country_code"), StoreValue(QStringLiteral("966"))},
                {QStringLiteral("invoice_number"), StoreValue(QStringLiteral("1"))},
                {QStringLiteral("receipt_print_copies"), StoreValue(qint64(1))},
                {QStringLiteral("printer_name"), std::nullopt},
            });
        });
    }

    void writesWhatTheSetterOfItsKindWrites()
    {
        QFETCH(Step, byKey);
        QFETCH(Step, bySetter);
        const QByteArray expected = bytesAfter(bySetter);
        // Two steps failing the same way would return equal markers and pass the comparison, so
        // the setter's bytes must first be seen to be a JSON object.
        QVERIFY(expected.startsWith('{'));
        QCOMPARE(bytesAfter(byKey), expected);
    }

    void readsItsKindAndRefusesAnother()
    {
        StoreFixture::TempStore store;
        QVERIFY(store.open());
        QVERIFY(SharedPreferencesHelper::initialize().ok());

        // An absent key reads as success with a nullopt value, not as an error.
        QCOMPARE(StoreKeys::receiptPrintCopies.read().value(), std::nullopt);
        QVERIFY(StoreKeys::receiptPrintCopies.write(3).ok());
        QCOMPARE(StoreKeys::receiptPrintCopies.read().value(), std::optional<qint64>(3));

        // A hand-edited file may hold a text where a number belongs.
        QVERIFY(SharedPreferencesHelper::setString(QStringLiteral("kot_print_copies"), QStringLiteral("2")).ok());
        // Text stored where a whole number belongs makes the read fail rather than convert "2".
        QVERIFY(!StoreKeys::kotPrintCopies.read().ok());
        // A whole number is a real too, as the store reads it.
        QVERIFY(SharedPreferencesHelper::setInt(QStringLiteral("margin_left"), 4).ok());
        QCOMPARE(StoreKeys::marginLeft.read().value(), std::optional<double>(4.0));

        // After removal, the read is back to nullopt.
        QVERIFY(StoreKeys::receiptPrintCopies.remove().ok());
        QCOMPARE(StoreKeys::receiptPrintCopies.read().value(), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(TestStoreKeys)
#include "tst_store_keys.moc"
