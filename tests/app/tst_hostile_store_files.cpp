// Hostile and damaged store files under the real executable: none crashes the
// start, each ends where the rules say (the restore offer, the first run or
// the login), and a file that cannot be read is kept byte for byte.

#include "support/app_launcher.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <algorithm>
#include <grp.h>
#include <memory>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using AppLauncher::Home;
using AppLauncher::readFile;
using AppLauncher::setUpStore;

namespace {

// What the store says on its standard output when it cannot read the file;
// the splash then offers the restore.
const QByteArray unreadableLine = "the store failed to initialise";

// How a run is judged to have arrived: Run::reachedItsEnd tests it while waiting, and the fault
// loop demands the unreadable line on standard output exactly when a case expects RestoreOffer.
enum class End {
    RestoreOffer,
    FirstRun,
    Login
};
// What stands at the store path before the start. File writes Case::store as given; the folder and
// pipe setups ignore it; the read-only and leftover setups write it and then change its
// surroundings.
enum class Setup {
    File,
    FolderInItsPlace,
    PipeInItsPlace,
    ReadOnlyFolder,
    LeftoversOfKilledWrites
};

// One start of the executable. For the folder and pipe setups `store` stays empty, and the final
// checks look at the folder or pipe rather than comparing bytes.
struct Case {
    QString name;
    QByteArray store;
    End end;
    Setup setup = Setup::File;
};

// Gives `levels` opening brackets followed by as many closing ones, so nested(3) is "[[[]]]". The
// cases use 100000 levels and expect the restore offer.
QByteArray nested(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// A sale whose invoice text is `invoiceNo`, as "last_print" holds it.
QString lastPrintWith(const QString &invoiceNo)
{
    QJsonObject line;
    line.insert(QStringLiteral("invoice_no"), invoiceNo);
    line.insert(QStringLiteral("sales_date"), QStringLiteral("2024-05-01 10:00:00"));
    line.insert(QStringLiteral("item"), QStringLiteral("Tea"));
    line.insert(QStringLiteral("item_qty"), 1.5);
    // The array is turned into compact text and returned as a string, so the store holds it as one
    // quoted value rather than as nested JSON.
    return QString::fromUtf8(QJsonDocument(QJsonArray{line}).toJson(QJsonDocument::Compact));
}

QList<Case> cases()
{
    // The cases below depend on the last byte of this valid store being its closing brace.
    const QByteArray good = setUpStore();
    const QByteArray open = good.left(good.size() - 1); // the same without its closing brace
    QJsonObject names;
    // Unusual invoice texts (".", and 300 sevens) sit in values under these keys; the case expects
    // the login with the file left unchanged.
    names.insert(QStringLiteral("tindrel.last_print"), lastPrintWith(QStringLiteral(".")));
    names.insert(QStringLiteral("tindrel.sales"), lastPrintWith(QString(300, QLatin1Char('7'))));
    // Each entry is name, bytes, expected end, and optionally the setup, which defaults to File.
    return {
        {QStringLiteral("not an object"), "[1,2,3]", End::RestoreOffer},
        {QStringLiteral("a number out of range"), open + ",\"tindrel.margin_left\":1e500}", End::RestoreOffer},
        {QStringLiteral("out of range without the prefix"), open + ",\"other\":{\"x\":[1e500]}}", End::RestoreOffer},
        {QStringLiteral("nested 100000 levels"), open + ",\"tindrel.deep\":" + nested(100000) + "}", End::RestoreOffer},
        {QStringLiteral("nested 100000 levels without the prefix"), open + ",\"other\":" + nested(100000) + "}",
         End::RestoreOffer},
        {QStringLiteral("cut short"), good.left(good.size() / 2), End::RestoreOffer},
        {QStringLiteral("invalid UTF-8"), open + ",\"tindrel.business_name\":\"caf\xe9\"}", End::RestoreOffer},
        {QStringLiteral("0 bytes"), QByteArray(), End::FirstRun},
        {QStringLiteral("a folder in its place"), QByteArray(), End::RestoreOffer, Setup::FolderInItsPlace},
        {QStringLiteral("a pipe in its place"), QByteArray(), End::RestoreOffer, Setup::PipeInItsPlace},
        {QStringLiteral("read-only folder"), good, End::Login, Setup::ReadOnlyFolder},
        {QStringLiteral("left over by killed writes"), good, End::Login, Setup::LeftoversOfKilledWrites},
        {QStringLiteral("names from data"), setUpStore(names), End::Login},
    };
}

// Both names match the "*.tmp-*" pattern that unfinishedWritesIn looks for. The second one lies in
// a subfolder, which is why that search goes into subdirectories.
const QStringList leftovers = {
    QStringLiteral("tindrel_store.json.tmp-3fa9c01"),
    QStringLiteral("backup/tindrel_store_backup.json.tmp-ab12"),
};

// Walks the whole tree, hidden files included, and returns full paths; an empty list means no
// write was left unfinished.
QStringList unfinishedWritesIn(const QString &folder)
{
    QStringList found;
    for (QDirIterator it(folder, {QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        found.append(it.next());
    return found;
}

// Root writes into read-only folders: such a start runs as nobody.
struct Nobody {
    // Used when getpwnam finds no entry for the name.
    uid_t uid = 65534;
    gid_t gid = 65534;
    Nobody()
    {
        if (const passwd *pw = ::getpwnam("nobody")) {
            uid = pw->pw_uid;
            gid = pw->pw_gid;
        }
    }
    // The folder is changed first, then each entry below it. lchown changes links themselves, not
    // what they point to. Failures are ignored.
    void own(const QString &folder) const
    {
        (void)::chown(QFile::encodeName(folder).constData(), uid, gid);
        for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                             QDirIterator::Subdirectories);
             it.hasNext();)
            (void)::lchown(QFile::encodeName(it.next()).constData(), uid, gid);
    }
    // uid and gid are copied into the closure, so it does not refer back to this object. The order
    // matters: once setuid gives up root, the setgid and setgroups calls would be refused. If any
    // call fails, the process ends with 126 instead of going on with root's rights.
    std::function<void()> becomeIt() const
    {
        const uid_t u = uid;
        const gid_t g = gid;
        return [u, g] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(g) != 0 || ::setuid(u) != 0)
                ::_exit(126);
        };
    }
};

// Home and QProcess are held through unique_ptr because a QProcess, like any QObject, cannot be
// moved, while Run is moved into a vector.
struct Run {
    Case c;
    std::unique_ptr<Home> home;
    std::unique_ptr<QProcess> process;
    QByteArray output;

    bool reachedItsEnd()
    {
        // Each read returns only what has arrived since the previous one, so output is added up
        // across calls.
        output += process->readAllStandardOutput();
        switch (c.end) {
        case End::RestoreOffer:
            return output.contains(unreadableLine);
        case End::FirstRun:
            // Business settings store the default second footer as they open.
            return readFile(home->storeFile()).contains("tindrel.footer_text2");
        case End::Login:
            // A read-only folder counts as arrived at once. Every other case must find the lock
            // naming the process that was started.
            return c.setup == Setup::ReadOnlyFolder || home->lockHolder() == process->processId();
        }
        return false;
    }
};

} // namespace

class TestHostileStoreFiles : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // All cases are started before any is waited on, so the slow starts overlap.
    void noneCrashesAndEachEndsWhereTheRulesSay()
    {
        const Nobody nobody;
        std::vector<Run> runs;
        for (const Case &c : cases()) {
            Run run{c, std::make_unique<Home>(), std::make_unique<QProcess>(), {}};
            QVERIFY(run.home->open());
            const QString store = run.home->storeFile();
            std::function<void()> asChild;
            switch (c.setup) {
            case Setup::File:
                QVERIFY(AppLauncher::writeFile(store, c.store));
                break;
            case Setup::FolderInItsPlace:
                QVERIFY(AppLauncher::writeFile(store + QStringLiteral("/inside"), "kept"));
                break;
            case Setup::PipeInItsPlace:
                // Opening a pipe waits for a writer that never comes.
                QCOMPARE(::mkfifo(QFile::encodeName(store).constData(), 0600), 0);
                break;
            case Setup::ReadOnlyFolder:
                QVERIFY(AppLauncher::writeFile(store, c.store));
                // Root ignores permission bits, so as root the folder would not really be
                // read-only. The home is handed to nobody instead, and the child runs as that
                // user.
                if (::geteuid() == 0) {
                    nobody.own(run.home->path());
                    asChild = nobody.becomeIt();
                }
                // Leaves read and search for the owner and others, and no write for anyone.
                QVERIFY(QFile::setPermissions(run.home->dataFolder(),
                                              QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther));
                break;
            case Setup::LeftoversOfKilledWrites:
                QVERIFY(AppLauncher::writeFile(store, c.store));
                for (const QString &name : leftovers) {
                    // The data folder gets a cut-off key and the documents copy gets a lone brace;
                    // neither of these is valid JSON.
                    QVERIFY(AppLauncher::writeFile(run.home->dataFolder() + QLatin1Char('/') + name, "{\"tindrel.us"));
                    QVERIFY(AppLauncher::writeFile(run.home->documentsCopy() + QLatin1Char('/') + name, "{"));
                }
                break;
            }
            // asChild is empty unless root set up the read-only case.
            run.home->start(*run.process, QStringLiteral("en"), asChild);
            runs.push_back(std::move(run));
        }
        for (Run &run : runs)
            QVERIFY2(run.process->waitForStarted(), qPrintable(run.c.name));

        // Starts are slow on a busy machine: each is checked once all are under way.
        const bool allGotThere = QTest::qWaitFor(
            [&runs] { return std::all_of(runs.begin(), runs.end(), [](Run &r) { return r.reachedItsEnd(); }); }, 30000);
        // The restore offer opens 2 s after the store failed, the login 3 s after the start.
        QTest::qWait(3500);

        // Every case is looked at, so that one report names all that went wrong.
        QStringList faults;
        for (Run &run : runs) {
            auto fault = [&](const QString &what) { faults.append(run.c.name + QStringLiteral(": ") + what); };
            // When allGotThere is true every run has arrived. Otherwise each run is asked again,
            // so only the ones still short of their end are named.
            if (!allGotThere && !run.reachedItsEnd())
                fault(QStringLiteral("never got to its end"));
            if (run.process->state() != QProcess::Running)
                fault(QStringLiteral("ended (status %1, code %2) %3")
                          .arg(run.process->exitStatus())
                          .arg(run.process->exitCode())
                          .arg(QString::fromUtf8(run.process->readAllStandardError())));
            // For example, "0 bytes" expects FirstRun, so the unreadable line must be absent from
            // its output.
            if (run.output.contains(unreadableLine) != (run.c.end == End::RestoreOffer))
                fault(run.c.end == End::RestoreOffer ? QStringLiteral("the store read the file")
                                                     : QStringLiteral("the store could not read the file"));
            if (run.c.setup == Setup::FolderInItsPlace) {
                if (readFile(run.home->storeFile() + QStringLiteral("/inside")) != "kept")
                    fault(QStringLiteral("the folder changed"));
            } else if (run.c.setup == Setup::PipeInItsPlace) {
                struct stat st {};
                if (::lstat(QFile::encodeName(run.home->storeFile()).constData(), &st) != 0 || !S_ISFIFO(st.st_mode))
                    fault(QStringLiteral("the pipe changed"));
            } else if (run.c.end != End::FirstRun && readFile(run.home->storeFile()) != run.c.store) {
                fault(QStringLiteral("the file changed"));
            }
            // The search runs a second time only to list the files for the report.
            if (run.c.setup != Setup::ReadOnlyFolder && !unfinishedWritesIn(run.home->path()).isEmpty())
                fault(QStringLiteral("left ") + unfinishedWritesIn(run.home->path()).join(QLatin1Char(' ')));
        }
        // Every copy is stopped, and the owner gets write access to the data folder again; that
        // access was taken away only in the read-only case.
        for (Run &run : runs) {
            AppLauncher::stop(*run.process);
            QFile::setPermissions(run.home->dataFolder(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }
};

// The test process itself opens no GUI; only the started executables do.
QTEST_GUILESS_MAIN(TestHostileStoreFiles)
#include "tst_hostile_store_files.moc"
