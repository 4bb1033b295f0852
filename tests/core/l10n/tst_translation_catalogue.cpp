// The Arabic catalogue (translations/tindrel_ar.ts) against the sources: every
// text the interface shows through tr() or QT_TRANSLATE_NOOP has its Arabic
// form, and the catalogue holds nothing the sources no longer use.

#include "core/l10n/catalogue.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace {

// Built from the source directory macro, so the test reads the catalogue in the source tree, not a
// copy in the build directory.
const QString catalogueFile = QStringLiteral(TINDREL_SOURCE_DIR "/translations/tindrel_ar.ts");

// One message of the .ts file, together with the name of the context it sits in.
struct Entry {
    QString context;
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished", "obsolete" or empty
};

// Walks the start elements in document order. A context's name element sets the context for the
// messages that follow it, a message element starts a new entry, and the entry is appended when
// its translation is read, so a message without a translation is never listed.
QList<Entry> readCatalogue(const QString &path)
{
    QList<Entry> entries;
    QFile file(path);
    // A file that cannot be opened gives an empty list, which the first and last tests fail on.
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    QXmlStreamReader xml(&file);
    QString context;
    Entry entry;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entry = Entry{context, {}, {}, {}};
        } else if (xml.name() == QLatin1String("source")) {
            entry.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            entry.type = xml.attributes().value(QLatin1String("type")).toString();
            entry.translation = xml.readElementText();
            entries << entry;
        }
    }
    // A parse error ends the loop where it occurred; the entries read up to that point are still
    // returned.
    if (xml.hasError())
        qWarning() << path << xml.errorString();
    return entries;
}

// The key used to compare catalogues and to report entries, for example Basket: "Pay". The
// translation is not part of it, so a retranslated text does not count as an added one.
QString describe(const Entry &entry)
{
    return entry.context + QStringLiteral(": \"") + entry.source + QLatin1Char('"');
}

} // namespace

class TestTranslationCatalogue : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyEntryHasItsArabicForm()
    {
        const QList<Entry> entries = readCatalogue(catalogueFile);
        QVERIFY2(!entries.isEmpty(), qPrintable(catalogueFile));
        QStringList unfinished;
        for (const Entry &entry : entries) {
            // A translation is finished only when it has no type attribute and is not empty.
            if (!entry.type.isEmpty() || entry.translation.isEmpty())
                unfinished << describe(entry);
        }
        QVERIFY2(unfinished.isEmpty(), qPrintable(QStringLiteral("Entries without their Arabic form:\n")
                                                  + unfinished.join(QLatin1Char('\n'))));
    }

    // lupdate over the sources, into a copy of the catalogue: a text it adds is
    // one the committed catalogue lacks; one it drops is one no source uses.
    void theSourcesHoldNoTextTheCatalogueLacks()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // lupdate rewrites the copy, so running the test never changes the committed catalogue.
        const QString copy = dir.filePath(QStringLiteral("tindrel_ar.ts"));
        QVERIFY(QFile::copy(catalogueFile, copy));

        QProcess lupdate;
        lupdate.setProcessChannelMode(QProcess::MergedChannels);
        // -no-obsolete drops the texts no source uses and -locations none keeps file positions
        // out, so the copy differs from the committed file only in texts added or dropped.
        lupdate.start(QStringLiteral(TINDREL_LUPDATE),
                      {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                       QStringLiteral("-no-obsolete"), QStringLiteral("-extensions"), QStringLiteral("h,cpp"),
                       QStringLiteral(TINDREL_SOURCE_DIR "/src"), QStringLiteral("-ts"), copy});
        // Waits at most 120000 ms, two minutes, for lupdate to finish.
        QVERIFY2(lupdate.waitForFinished(120000), "lupdate did not finish");
        const QString output = QString::fromUtf8(lupdate.readAll());
        QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0, qPrintable(output));
        // lupdate warns of a tr() it cannot file (no Q_OBJECT, no context): such a text would never be translated.
        QVERIFY2(output.trimmed().isEmpty(), qPrintable(output));

        // Entries are compared only by context and source, so a text counts as added only if that
        // pair is new.
        QSet<QString> committed;
        for (const Entry &entry : readCatalogue(catalogueFile))
            committed << describe(entry);
        QStringList added;
        QSet<QString> current;
        for (const Entry &entry : readCatalogue(copy)) {
            current << describe(entry);
            if (!committed.contains(describe(entry)))
                added << describe(entry);
        }
        QStringList dropped;
        for (const QString &entry : committed) {
            if (!current.contains(entry))
                dropped << entry;
        }
        // The set gives no fixed order, so the dropped entries are sorted to make the report
        // stable; the added ones keep the file's order.
        dropped.sort();
        QVERIFY2(added.isEmpty(), qPrintable(QStringLiteral("Texts in the sources that the catalogue lacks "
                                                            "(cmake --build build --target update_translations, "
                                                            "then translate them):\n")
                                             + added.join(QLatin1Char('\n'))));
        QVERIFY2(dropped.isEmpty(),
                 qPrintable(QStringLiteral("Catalogue entries no source uses:\n") + dropped.join(QLatin1Char('\n'))));
    }

    void theBuiltInCatalogueSpeaksArabic()
    {
        const QList<Entry> entries = readCatalogue(catalogueFile);
        // Takes the first finished entry whose translation differs from its source, so a lookup
        // that gave back the source could not pass by accident.
        const auto finished = std::find_if(entries.cbegin(), entries.cend(), [](const Entry &e) {
            return e.type.isEmpty() && !e.translation.isEmpty() && e.translation != e.source;
        });
        QVERIFY(finished != entries.cend());
        const Entry &entry = *finished;
        const QByteArray context = entry.context.toUtf8();
        const QByteArray source = entry.source.toUtf8();

        // A full locale name is accepted and is expected to be reduced to the language "ar".
        QVERIFY(Catalogue::install(QStringLiteral("ar_SA.UTF-8")));
        QCOMPARE(Catalogue::installedLanguage(), QStringLiteral("ar"));
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), entry.translation);
        QCOMPARE(Catalogue::arabic(context.constData(), source.constData()), entry.translation);

        // An unsupported language is refused and leaves Arabic installed.
        QVERIFY(!Catalogue::install(QStringLiteral("fr")));
        QCOMPARE(Catalogue::installedLanguage(), QStringLiteral("ar"));

        // With English installed, translate gives back the source, while Catalogue::arabic still
        // gives the Arabic form, whatever language is installed.
        QVERIFY(Catalogue::install(QStringLiteral("en")));
        QCOMPARE(QCoreApplication::translate(context.constData(), source.constData()), entry.source);
        QCOMPARE(Catalogue::arabic(context.constData(), source.constData()), entry.translation);
    }
};

QTEST_GUILESS_MAIN(TestTranslationCatalogue)
#include "tst_translation_catalogue.moc"
