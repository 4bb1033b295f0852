/*
 * Checks safeFileName on stems built from outside data, with a fixed extension and without one.
 * The cases cover dots, path steps, bidirectional control characters, colons and stems too long
 * for maxFileNameBytes. characterEnds lists grapheme boundaries, so the length test can tell
 * whether a cut fell between whole characters or inside one, and whether one more character would
 * still have fitted.
 */
#include "core/utilities/safe_file_name.h"

#include <QList>
#include <QTest>
#include <QTextBoundaryFinder>

namespace {

// Where a reader sees one character end and the next begin.
QList<qsizetype> characterEnds(const QString &text)
{
    // The finder starts at position 0, and each toNextBoundary gives the next grapheme end in
    // UTF-16 units until it returns -1. The list therefore holds every end after the start, the
    // last being text.size().
    QList<qsizetype> ends;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype at = graphemes.toNextBoundary(); at != -1; at = graphemes.toNextBoundary())
        ends.append(at);
    return ends;
}

} // namespace

class TestSafeFileName : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFixedExtensionIsKept_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Sales_Invoice_2024-05-01_0000042"
                               << "Sales_Invoice_2024-05-01_0000042.pdf";
        // The stem's trailing dots are dropped before the extension is added: "_." becomes "_" and
        // "Misc..." becomes "Misc", so each name has exactly one dot before "pdf".
        QTest::newRow("a dot from the data") << "Sales_Invoice_2024-05-01_."
                                             << "Sales_Invoice_2024-05-01_.pdf";
        QTest::newRow("dots at the end") << "Tindrel_Kot_Misc..."
                                         << "Tindrel_Kot_Misc.pdf";
        // Each "../" step is removed together with its slash, so only "etc" survives from the
        // path.
        QTest::newRow("climbing out") << "Tindrel_Kot_../../etc"
                                      << "Tindrel_Kot_etc.pdf";
        // The override, the isolates and the direction marks are all removed, so the name reads as
        // stored and ".pdf" stays the real final extension.
        QTest::newRow("bidirectional controls")
            << QStringLiteral("Sales_\u202Efdp.exe\u202C\u2066\u2069\u200E\u200F\u061C") << "Sales_fdp.exe.pdf";
        // When nothing is left of the stem, the result is empty rather than a bare ".pdf".
        QTest::newRow("nothing left") << "/.."
                                      << "";
    }
    void aFixedExtensionIsKept()
    {
        QFETCH(QString, stem);
        QFETCH(QString, name);
        QCOMPARE(safeFileName(stem, QStringLiteral(".pdf")), name);
    }

    void longNamesAreCutBetweenCharactersToFit255Bytes_data()
    {
        QTest::addColumn<QString>("stem");
        // Prefix plus 300 letters is 314 bytes, so the stem is cut to 251 bytes and the name, with
        // ".pdf", is exactly 255.
        QTest::newRow("300 ASCII characters") << QStringLiteral("Sales_Invoice_") + QString(300, QLatin1Char('x'));
        // Two bytes a letter, each with a mark that must stay with it.
        QTest::newRow("Arabic with marks")
            << QStringLiteral("Sales_Invoice_") + QStringLiteral("\u0628\u064E").repeated(150);
        // Seven code points (25 bytes) that read as one picture.
        QTest::newRow("emoji sequences")
            << QStringLiteral("Kot_")
                   + QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466").repeated(20);
        // Each letter is 4 UTF-8 bytes and a surrogate pair in UTF-16. "Kot_ab" (6 bytes) plus 61
        // letters is 250 bytes; a 62nd would make 254, over the 251 left beside ".pdf".
        QTest::newRow("four-byte letters at the edge")
            << QStringLiteral("Kot_ab") + QStringLiteral("\U00010400").repeated(80);
    }
    void longNamesAreCutBetweenCharactersToFit255Bytes()
    {
        QFETCH(QString, stem);
        const QString name = safeFileName(stem, QStringLiteral(".pdf"));
        QVERIFY(name.endsWith(QLatin1String(".pdf")));
        QVERIFY(name.toUtf8().size() <= maxFileNameBytes);
        // Drops the four characters of ".pdf" to get the stem part that was kept.
        const QString kept = name.chopped(4);
        QVERIFY(stem.startsWith(kept));
        const QList<qsizetype> ends = characterEnds(stem);
        // The kept length must be one of the grapheme ends; indexOf gives -1 when the cut fell
        // inside a character.
        const qsizetype at = ends.indexOf(kept.size());
        QVERIFY2(at >= 0, "cut inside a character");
        // Nothing more would have fitted.
        QVERIFY(stem.left(ends.value(at + 1)).toUtf8().size() + 4 > maxFileNameBytes);

        // Without an extension the whole byte budget goes to the stem, and the cut must still land
        // on a character end.
        const QString plain = safeFileName(stem);
        QVERIFY(plain.toUtf8().size() <= maxFileNameBytes);
        QVERIFY(characterEnds(stem).contains(plain.size()));
    }

    void aNameWithoutAnExtensionLosesTheSame()
    {
        // The same stripping applies without an extension: the direction controls, the colon, the
        // slash and the ".." all go, leaving only "Tindrel_Invoice_1".
        QCOMPARE(safeFileName(QStringLiteral("Tindrel_Invoice_\u202E1\u202C:/..")),
                 QStringLiteral("Tindrel_Invoice_1"));
        // A name that already passes is returned unchanged, keeping its own extension.
        QCOMPARE(safeFileName(QStringLiteral("0190a1b2c3d4e5f6.jpg")), QStringLiteral("0190a1b2c3d4e5f6.jpg"));
    }
};

QTEST_GUILESS_MAIN(TestSafeFileName)
#include "tst_safe_file_name.moc"
