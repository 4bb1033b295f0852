#include "core/backup/manual_backup.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/start/running_copy_lock.h"
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <memory>

// A restore killed at any instant leaves the data folder whole: the old data
// or the restored data, never a mixture, and a store the next start loads;
// that start clears what the restore left, and a copy of the replaced data
// kept beside the backup is whole. The test runs itself as the restoring child.
namespace {

constexpr const char *childFlag = "--restore-child";
constexpr int kills = 120;
constexpr int pictures = 16;

using Tree = QMap<QString, QByteArray>;

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

Tree snapshot(const QString &root)
{
    Tree entries;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(root).relativeFilePath(path);
        if (relative == QLatin1String(RunningCopyLock::fileName))
            continue;
        entries.insert(relative, it.fileInfo().isDir() ? QByteArray("folder") : readFile(path));
    }
    return entries;
}

bool plant(const QString &root, const Tree &tree)
{
    for (auto it = tree.cbegin(); it != tree.cend(); ++it) {
        const QString path = root + QLatin1Char('/') + it.key();
        if (it.value() == "folder") {
            if (!QDir().mkpath(path))
                return false;
            continue;
        }
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(it.value()) != it.value().size())
            return false;
    }
    return true;
}

// A data folder of `shop`: its store, pictures and logo.
Tree dataOf(const QByteArray &shop)
{
    Tree tree;
    tree.insert(QStringLiteral("tindrel_store.json"),
                R"({"tindrel.business_name":")" + shop + R"(","tindrel.products":"[]"})");
    tree.insert(QStringLiteral("backup"), "folder");
    tree.insert(QStringLiteral("backup/tindrel_store_backup.json"), R"({"tindrel.business_name":"EARLIER"})");
    tree.insert(QStringLiteral("product_images"), "folder");
    tree.insert(QStringLiteral("header_logo"), "folder");
    tree.insert(QStringLiteral("header_logo/logo.jpg"), shop + QByteArray(4000, 'L'));
    for (int i = 0; i < pictures; ++i)
        tree.insert(QStringLiteral("product_images/%1.jpg").arg(i, 3, 10, QLatin1Char('0')),
                    shop + QByteArray(8000 + i, char('a' + i % 26)));
    return tree;
}

// What a stopped restore may leave anywhere under root: unfinished writes,
// the swap folder and the copy of the replaced data before it has its name.
QStringList debrisUnder(const QString &root)
{
    QStringList found;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.contains(QLatin1String(".tmp-")) || name.endsWith(QLatin1String(".restore-swap"))
            || name.endsWith(QLatin1String(".restore-keep")))
            found.append(QDir(root).relativeFilePath(path));
    }
    return found;
}

int runChild(const QString &data, const QString &documents)
{
    AppPaths::setDataFolderOverride(data);
    AppPaths::setDocumentsFolderOverride(documents);
    RunningCopyLock lock;
    if (lock.take() != RunningCopyLock::Outcome::Taken || !SharedPreferencesHelper::initialize())
        return 2;
    return ManualBackup::restoreFromDocuments(QDateTime::currentDateTime()) ? 0 : 1;
}

} // namespace

class RestoreCrashTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_data;
    QString m_documents;

    QProcess *startChild()
    {
        auto *child = new QProcess(this);
        child->setProgram(QCoreApplication::applicationFilePath());
        child->setArguments({QString::fromLatin1(childFlag), m_data, m_documents});
        child->setProcessChannelMode(QProcess::ForwardedChannels);
        child->start();
        return child;
    }

    // The data folder back to the old data, and what the last child left
    // beside the backup gone, as before a new restore.
    void startAgain(const Tree &old)
    {
        QVERIFY(QDir(m_data).removeRecursively());
        QVERIFY(plant(m_data, old));
        const QStringList kept =
            QDir(m_documents).entryList({QStringLiteral("Tindrel.replaced-*")}, QDir::Dirs | QDir::Hidden);
        for (const QString &name : kept)
            QVERIFY(QDir(m_documents + QLatin1Char('/') + name).removeRecursively());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        m_data = m_root.filePath(QStringLiteral("share/Kestrune Enterprises/Tindrel"));
        m_documents = m_root.filePath(QStringLiteral("home/Documents"));
        AppPaths::setDataFolderOverride(m_data);
        AppPaths::setDocumentsFolderOverride(m_documents);
    }

    void aKilledRestoreLeavesTheOldDataOrTheNewWhole()
    {
        const Tree old = dataOf("OLD SHOP");
        const Tree restored = dataOf("BACKED-UP SHOP");
        QVERIFY(plant(m_documents + QStringLiteral("/Tindrel"), restored));

        // How long a whole restore takes, child start included.
        startAgain(old);
        QElapsedTimer clock;
        clock.start();
        QProcess *whole = startChild();
        QVERIFY(whole->waitForFinished(60000));
        const qint64 wholeUs = qMax<qint64>(clock.nsecsElapsed() / 1000, 1000);
        QCOMPARE(whole->exitCode(), 0);
        QCOMPARE(snapshot(m_data), restored);

        int oldSeen = 0;
        int newSeen = 0;
        int debrisSeen = 0;
        int copiesSeen = 0;
        for (int i = 0; i < kills; ++i) {
            startAgain(old);
            const qint64 delayUs = QRandomGenerator::global()->bounded(wholeUs + wholeUs / 10);
            clock.restart();
            QProcess *child = startChild();
            QVERIFY(child->waitForStarted(10000));
            while (clock.nsecsElapsed() / 1000 < delayUs && child->state() == QProcess::Running)
                QThread::usleep(50);
            ::kill(pid_t(child->processId()), SIGKILL);
            QVERIFY(child->waitForFinished(10000));
            delete child;

            const Tree now = snapshot(m_data);
            const bool isOld = now == old;
            QVERIFY2(isOld || now == restored, qPrintable(QStringLiteral("kill %1 after %2 us").arg(i).arg(delayUs)));
            ++(isOld ? oldSeen : newSeen);

            debrisSeen += debrisUnder(m_root.path()).isEmpty() ? 0 : 1;

            // The next start: the lock of the killed child is taken over and
            // the store loads, with the values of the data that is there.
            RunningCopyLock lock;
            QCOMPARE(lock.take(), RunningCopyLock::Outcome::Taken);
            // It cleared what the restore left and nothing else: the data is
            // as it was, and every copy kept beside the backup is the old
            // data whole. Once the restored data is in place, one is there.
            QVERIFY2(debrisUnder(m_root.path()).isEmpty(),
                     qPrintable(QStringLiteral("kill %1 after %2 us left %3")
                                    .arg(i)
                                    .arg(delayUs)
                                    .arg(debrisUnder(m_root.path()).join(QLatin1Char(' ')))));
            QCOMPARE(snapshot(m_data), now);
            const QStringList kept =
                QDir(m_documents).entryList({QStringLiteral("Tindrel.replaced-*")}, QDir::AllEntries | QDir::Hidden);
            for (const QString &name : kept)
                QVERIFY2(snapshot(m_documents + QLatin1Char('/') + name) == old,
                         qPrintable(QStringLiteral("kill %1 after %2 us: %3 is not the old data whole")
                                        .arg(i)
                                        .arg(delayUs)
                                        .arg(name)));
            QVERIFY(kept.size() <= 1);
            if (!isOld)
                QCOMPARE(kept.size(), 1);
            copiesSeen += int(kept.size());
            SharedPreferencesHelper::discardLoaded();
            QVERIFY(SharedPreferencesHelper::initialize().ok());
            const Result<std::optional<QString>> name =
                SharedPreferencesHelper::getString(QStringLiteral("business_name"));
            QVERIFY(name && name.value());
            QCOMPARE(*name.value(), isOld ? QStringLiteral("OLD SHOP") : QStringLiteral("BACKED-UP SHOP"));
            SharedPreferencesHelper::discardLoaded();
        }
        qInfo("after %d kills: %d times the old data, %d times the restored data; %d left debris for the start, "
              "%d left a whole copy of the old data",
              kills, oldSeen, newSeen, debrisSeen, copiesSeen);
        QCOMPARE(oldSeen + newSeen, kills);
    }

    void cleanupTestCase()
    {
        AppPaths::setDataFolderOverride(QString());
        AppPaths::setDocumentsFolderOverride(QString());
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 4 && qstrcmp(argv[1], childFlag) == 0)
        return runChild(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    RestoreCrashTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_restore_crash.moc"
