#pragma once

// Crash tests: a child process of the test binary writes the store in a loop
// and is killed with SIGKILL at a random moment, round after round; after
// each kill the test reads the store as the next start would.

#include "core/models/product_models.h"
#include "core/shared_preferences/shared_prefs_manager.h"
#include "core/utilities/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>
#include <QThread>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <sys/types.h>

namespace KillRounds {

struct Kill {
    bool crashed = false;  // the SIGKILL ended it, not the child itself
    bool midWrite = false; // a temporary file was left: the kill came during a write
};

// Starts this binary with `args`, waits for the child's first output (it is
// running), lets it work up to `maxSleepMs` and kills it. With
// `removeTemporaries`, what a write left half-made is removed as the next start
// would remove it.
inline Kill killOnce(const QStringList &args, const QString &folder, int maxSleepMs, bool removeTemporaries,
                     int readyTimeoutMs = 10000)
{
    Kill kill;
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), args);
    if (!child.waitForStarted() || !child.waitForReadyRead(readyTimeoutMs)) {
        child.kill();
        child.waitForFinished();
        return kill;
    }
    QTest::qSleep(int(QRandomGenerator::global()->bounded(0, maxSleepMs)));
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();
    kill.crashed = child.exitStatus() == QProcess::CrashExit;
    const QStringList temps = QDir(folder).entryList({QStringLiteral("*.tmp-*")}, QDir::Files);
    kill.midWrite = !temps.isEmpty();
    if (removeTemporaries) {
        for (const QString &t : temps)
            QFile::remove(folder + QLatin1Char('/') + t);
    }
    return kill;
}

// The child of returnRounds(), run as `--return-child <historyKey> <folder>`
// (the key tells a test of both sides which one to return): returns one
// or two stored lines at a time through `returnLines` (true when it stored
// them) until no line is left, then idles until it is killed.
template <typename Line, typename ReturnLines>
int returnChild(const QString &folder, const char *historyKey, ReturnLines returnLines)
{
    AppPaths::setDataFolderOverride(folder);
    if (!SharedPreferencesHelper::initialize())
        return 2;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    auto *rng = QRandomGenerator::global();
    for (;;) {
        const auto text = SharedPreferencesHelper::getString(QLatin1String(historyKey)).value().value_or(QString());
        const QList<Line> lines = Line::listFromText(text).value();
        if (lines.isEmpty()) {
            QThread::msleep(1000);
            continue;
        }
        QList<Line> picked{lines.at(rng->bounded(int(lines.size())))};
        if (lines.size() > 1 && rng->bounded(2) == 0) {
            const Line other = lines.at(rng->bounded(int(lines.size())));
            if (!(other == picked.first()))
                picked.append(other);
        }
        if (!returnLines(picked))
            return 3;
    }
}

// A return test's rounds: `lines` stored lines, each with an item name of its
// own, 20 products holding `stock` each; a child returns lines until killed.
// After every kill each line is in exactly one of the two lists, the stock
// moved by exactly the returned quantities times `stockSign`, and no return
// was lost. Gives the number of lines returned in the end.
template <typename Line>
qsizetype returnRounds(const QString &folder, const char *historyKey, const char *returnKey, double stockSign,
                       qsizetype lines, double stock)
{
    const auto stored = [](const char *key) {
        const auto text = SharedPreferencesHelper::getString(QLatin1String(key)).value().value_or(QString());
        return Line::listFromText(text).value();
    };
    int kills = 0;
    int midWrite = 0;
    qsizetype lastReturned = 0;
    for (int round = 0; round < 200; ++round) {
        // Long enough for a few returns on a busy machine, short enough to hit writes.
        const Kill kill =
            killOnce({QStringLiteral("--return-child"), QLatin1String(historyKey), folder}, folder, 80, true);
        if (!kill.crashed) {
            QTest::qFail("the child was not ended by the kill", __FILE__, __LINE__);
            return 0;
        }
        ++kills;
        midWrite += kill.midWrite ? 1 : 0;

        SharedPreferencesHelper::discardLoaded();
        if (!SharedPreferencesHelper::initialize().ok()) {
            QTest::qFail("the store does not parse after a kill", __FILE__, __LINE__);
            return 0;
        }
        const QList<Line> left = stored(historyKey);
        const QList<Line> returned = stored(returnKey);
        QSet<QString> seen;
        QHash<QString, double> back;
        for (const Line &l : left)
            seen.insert(l.item);
        for (const Line &l : returned) {
            if (seen.contains(l.item)) {
                QTest::qFail(qPrintable(l.item + QStringLiteral(" is in both lists")), __FILE__, __LINE__);
                return 0;
            }
            seen.insert(l.item);
            back[l.barcode] += l.itemQty;
        }
        if (left.size() + returned.size() != lines || seen.size() != lines) {
            QTest::qFail("a line was lost or doubled", __FILE__, __LINE__);
            return 0;
        }
        const QList<ProductsModel> products =
            ProductsModel::listFromText(SharedPreferencesHelper::getString(QStringLiteral("products")).value()).value();
        for (const ProductsModel &p : products) {
            if (p.itemQty != stock + stockSign * back.value(p.barcode)) {
                QTest::qFail(qPrintable(p.barcode + QStringLiteral(": the stock does not match the returns")), __FILE__,
                             __LINE__);
                return 0;
            }
        }
        if (returned.size() < lastReturned) {
            QTest::qFail("a return was lost", __FILE__, __LINE__);
            return 0;
        }
        lastReturned = returned.size();
    }
    qInfo("%lld lines returned across %d kills, %d of them during a write", qlonglong(lastReturned), kills, midWrite);
    return lastReturned;
}

} // namespace KillRounds
