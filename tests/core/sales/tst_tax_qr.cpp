/*
 * Checks taxQrPayload, which encodes seller, VAT number, timestamp, total and tax as
 * tag-length-value records and returns them as Base64. The local records() helper reverses that
 * framing so each test can check the tag order and each value's byte length. The tests pin one
 * complete payload, check that lengths count UTF-8 bytes rather than characters, and check that
 * values over 255 bytes are cut at a character boundary without breaking the records after them.
 */
#include "core/sales/tax_qr.h"

#include <QTest>

namespace {

// The five records decoded back: tag, value bytes.
QList<QPair<int, QByteArray>> records(const QByteArray &payload)
{
    // Each record is one tag byte, one length byte, then that many value bytes. Reading both bytes
    // as unsigned char keeps lengths from 128 to 255 positive.
    const QByteArray raw = QByteArray::fromBase64(payload);
    QList<QPair<int, QByteArray>> out;
    qsizetype at = 0;
    while (at + 2 <= raw.size()) {
        const int tag = static_cast<unsigned char>(raw[at]);
        const int length = static_cast<unsigned char>(raw[at + 1]);
        // If a length runs past the end, mid() returns only the bytes that are left and at moves
        // beyond raw.size(), which the check below catches.
        out.append(qMakePair(tag, raw.mid(at + 2, length)));
        at += 2 + length;
    }
    // A leftover byte or an overrun adds a (-1, empty) entry, so a broken framing makes the size-5
    // checks fail instead of passing on a shorter list.
    if (at != raw.size())
        out.append(qMakePair(-1, QByteArray()));
    return out;
}

} // namespace

class TestTaxQr : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void example();
    void lengthsCountUtf8Bytes_data();
    void lengthsCountUtf8Bytes();
    void longValuesCutAtCharacterBoundary_data();
    void longValuesCutAtCharacterBoundary();
};

void TestTaxQr::example()
{
    const QByteArray payload =
        taxQrPayload(QStringLiteral("Shop"), QStringLiteral("123"), QStringLiteral("2024-01-02 03:04:05"),
                     QStringLiteral("115.00"), QStringLiteral("15.00"));
    // The whole Base64 text is pinned, so any change to record order, tags or encoding fails here.
    QCOMPARE(payload, QByteArray("AQRTaG9wAgMxMjMDEzIwMjQtMDEtMDIgMDM6MDQ6MDUEBjExNS4wMAUFMTUuMDA="));
    QCOMPARE(QByteArray::fromBase64(payload).left(6), QByteArray::fromHex("010453686f70"));
}

void TestTaxQr::lengthsCountUtf8Bytes_data()
{
    QTest::addColumn<QString>("seller");
    QTest::addColumn<QString>("vatNumber");
    QTest::addColumn<QString>("total");
    QTest::addColumn<int>("sellerLength");
    QTest::addColumn<int>("vatLength");
    // Each of the three Arabic letters is two UTF-8 bytes, so the seller record is 6 bytes long,
    // not 3.
    QTest::newRow("three Arabic letters") << QStringLiteral("متج") << "300"
                                          << "0.00" << 6 << 3;
    // An empty VAT number still gets a record, of length 0, so the record count stays 5.
    QTest::newRow("no VAT number") << QStringLiteral("Shop") << ""
                                   << "0.00" << 4 << 0;
    // U+1F600 is two UTF-16 units in the QString but four UTF-8 bytes, so "A" plus the emoji gives
    // 5.
    QTest::newRow("emoji outside the BMP") << QStringLiteral("A\U0001F600") << "1"
                                           << "12.50" << 5 << 1;
}

void TestTaxQr::lengthsCountUtf8Bytes()
{
    QFETCH(QString, seller);
    QFETCH(QString, vatNumber);
    QFETCH(QString, total);
    QFETCH(int, sellerLength);
    QFETCH(int, vatLength);
    const auto r =
        records(taxQrPayload(seller, vatNumber, QStringLiteral("2024-01-02 03:04:05"), total, QStringLiteral("0.00")));
    QCOMPARE(r.size(), 5);
    // Tags must run 1 to 5 in order; r[3] below is therefore the total.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(r[i].first, i + 1);
    QCOMPARE(int(r[0].second.size()), sellerLength);
    QCOMPARE(QString::fromUtf8(r[0].second), seller);
    QCOMPARE(int(r[1].second.size()), vatLength);
    QCOMPARE(r[3].second, total.toUtf8());
}

void TestTaxQr::longValuesCutAtCharacterBoundary_data()
{
    QTest::addColumn<QString>("seller");
    QTest::addColumn<int>("expectedBytes");
    // 255 is the largest value a one-byte length can hold.
    QTest::newRow("255 ASCII bytes fit") << QString(255, QLatin1Char('a')) << 255;
    QTest::newRow("300 ASCII bytes cut to 255") << QString(300, QLatin1Char('a')) << 255;
    // 2-byte letters: 127 of them are 254 bytes; the 128th would end at 256.
    QTest::newRow("Arabic cut before a split letter") << QString(200, QChar(0x0645)) << 254;
    // 4-byte characters: 63 make 252, the 64th would end at 256.
    QTest::newRow("surrogate pairs stay whole") << QString::fromUtf8("\xF0\x9F\x98\x80").repeated(70) << 252;
}

void TestTaxQr::longValuesCutAtCharacterBoundary()
{
    QFETCH(QString, seller);
    QFETCH(int, expectedBytes);
    const auto r =
        records(taxQrPayload(seller, QStringLiteral("123"), QString(), QStringLiteral("1.00"), QStringLiteral("0.00")));
    // If the cut miscounted, the seller record would swallow or misalign the records after it.
    QCOMPARE(r.size(), 5); // the later records still parse
    QCOMPARE(int(r[0].second.size()), expectedBytes);
    const QString back = QString::fromUtf8(r[0].second);
    // The decoded text must be a prefix of the input, so the cut only drops characters from the
    // end.
    QVERIFY(seller.startsWith(back));
    // QString::fromUtf8 replaces a broken trailing sequence with U+FFFD, whose encoding would
    // differ from the stored bytes.
    QCOMPARE(back.toUtf8(), r[0].second); // no broken sequence
    QCOMPARE(r[1].second, QByteArray("123"));
}

QTEST_GUILESS_MAIN(TestTaxQr)
#include "tst_tax_qr.moc"
