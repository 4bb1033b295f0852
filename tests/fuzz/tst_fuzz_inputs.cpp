// Every seed of the fuzz target and every input it stopped on, through the
// same check as under the fuzzer: nothing crashes, and what is read and written
// back reads the same.

#include "store_input_check.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestFuzzInputs : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyInputPassesTheCheck_data()
    {
        QTest::addColumn<QString>("path");
        int count = 0;
        for (const char *folder : {"corpus", "crashers"}) {
            const QDir dir(QStringLiteral(TINDREL_FUZZ_DIR "/") + QLatin1String(folder));
            for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden, QDir::Name)) {
                QTest::newRow(qPrintable(QLatin1String(folder) + QLatin1Char('/') + name)) << dir.filePath(name);
                ++count;
            }
        }
        QVERIFY2(count > 0, "no inputs found under " TINDREL_FUZZ_DIR);
    }
    void everyInputPassesTheCheck()
    {
        QFETCH(QString, path);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString problem = storeInputProblem(file.readAll());
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
};

QTEST_GUILESS_MAIN(TestFuzzInputs)
#include "tst_fuzz_inputs.moc"
