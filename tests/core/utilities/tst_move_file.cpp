// A finished file put in the place of another: by a rename on one file
// system, by a copy across two; the place holds the old file or the new one,
// and what stays behind on each outcome.
#include "core/utilities/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
}

// True only when the file opened and every byte was written. WriteOnly truncates, so an existing
// file ends up holding just these bytes.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestMoveFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Two renames inside one temporary folder, with and without a file already at the target, and
    // one copy over an old file from another file system.
    void theFileTakesThePlace_data()
    {
        QTest::addColumn<bool>("otherFileSystem");
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("renamed over an old file") << false << true;
        QTest::newRow("renamed to a new name") << false << false;
        QTest::newRow("copied from another file system") << true << true;
    }

    void theFileTakesThePlace()
    {
        QFETCH(bool, otherFileSystem);
        QFETCH(bool, oldFile);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        std::unique_ptr<QTemporaryDir> other;
        if (otherFileSystem) {
            // /dev/shm is normally a separate memory file system. If it cannot be used, or lies on
            // the same device as dir, the move would only be a rename, so the row is skipped.
            other = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/tindrel-move-XXXXXX"));
            if (!other->isValid() || QStorageInfo(other->path()).device() == QStorageInfo(dir.path()).device())
                QSKIP("no second file system to copy from");
        }
        const QString from = (other ? other->path() : dir.path()) + QStringLiteral("/report.pdf.tmp-1a2b");
        // More than one piece of a copy.
        const QByteArray report = QByteArray("%PDF-1.4\n").repeated(200000);
        QVERIFY(put(from, report));
        const QString path = dir.filePath(QStringLiteral("SALES-2024_05_01.pdf"));
        if (oldFile)
            QVERIFY(put(path, "the old report"));

        const Status moved = moveFileAtomically(from, path);
        QVERIFY2(moved.ok(), qPrintable(moved.error()));
        QCOMPARE(contentOf(path), report);
        // Across file systems the source lies in the other folder, so the listing below cannot see
        // it and this check covers that case.
        QVERIFY(!QFile::exists(from));
        // Hidden is included so that a dot-named leftover from a copy would also show up and fail
        // the test.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("SALES-2024_05_01.pdf")});
    }

    // The three rows are: the source is missing, the target is a folder that is not empty, and the
    // target's parent folder does not exist.
    void aFailedMoveLeavesThePlaceAsItWas_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("nothing to move") << "no source";
        QTest::newRow("the place is a folder") << "folder";
        QTest::newRow("no such folder") << "no folder";
    }

    void aFailedMoveLeavesThePlaceAsItWas()
    {
        QFETCH(QString, fault);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral("report.pdf.tmp-1a2b"));
        if (fault != QLatin1String("no source"))
            QVERIFY(put(from, "the new report"));
        QString path = dir.filePath(QStringLiteral("kept.pdf"));
        // kept.pdf is written in every row. With no source it is the target itself; in the other
        // rows it sits next to the target and must still be unchanged after the failure.
        QVERIFY(put(path, "the old report"));
        if (fault == QLatin1String("folder")) {
            path = dir.filePath(QStringLiteral("taken.pdf"));
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("taken.pdf")));
            QVERIFY(put(dir.filePath(QStringLiteral("taken.pdf/inside")), "kept"));
        }
        if (fault == QLatin1String("no folder"))
            path = dir.filePath(QStringLiteral("gone/kept.pdf"));

        // Only the failure is checked here; the error text is not compared.
        QVERIFY(!moveFileAtomically(from, path).ok());
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("kept.pdf"))), QByteArray("the old report"));
        // The file stays for its owner to remove.
        QCOMPARE(QFile::exists(from), fault != QLatin1String("no source"));
    }
};

QTEST_GUILESS_MAIN(TestMoveFile)
#include "tst_move_file.moc"
