#include "core/utilities/debug_log.h"

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
DebugLog::Sink g_sink = nullptr;

// Set from silenceToolkit() until toolkitStarted(); the messages of that time.
std::atomic<const char *> toolkitStartHint = nullptr;
QMutex toolkitStartMutex;
QStringList toolkitStartMessages;

void printToolkitLine(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

void discardToolkitMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    DebugLog::write(msg);
    const QString line = qFormatLogMessage(type, context, msg);
    const char *hint = toolkitStartHint.load();
    if (hint) {
        const QMutexLocker locker(&toolkitStartMutex);
        if (type != QtFatalMsg) {
            toolkitStartMessages.append(line);
            return;
        }
        // The toolkit could not start (no display, most often): the
        // machine's set-up is at fault, not the program, so it says why and
        // leaves with a failure rather than an abort.
        for (const QString &earlier : std::as_const(toolkitStartMessages))
            printToolkitLine(earlier);
        printToolkitLine(line);
        printToolkitLine(QString::fromLocal8Bit(hint));
        std::_Exit(EXIT_FAILURE);
    }
    // A fatal message ends the process: it is the one the user must see.
    if (type == QtFatalMsg)
        printToolkitLine(line);
}
} // namespace

void DebugLog::write(const QString &line)
{
    if (g_sink)
        g_sink(line);
}

void DebugLog::setSink(Sink sink)
{
    g_sink = sink;
}

void DebugLog::silenceToolkit(const char *startHint)
{
    toolkitStartHint = startHint;
    qInstallMessageHandler(discardToolkitMessage);
}

void DebugLog::toolkitStarted()
{
    toolkitStartHint = nullptr;
    const QMutexLocker locker(&toolkitStartMutex);
    toolkitStartMessages.clear();
}
