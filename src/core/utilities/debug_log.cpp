#include "core/utilities/debug_log.h"

#include <QtGlobal>

namespace {
DebugLog::Sink g_sink = nullptr;

void discardToolkitMessage(QtMsgType, const QMessageLogContext &, const QString &msg)
{
    DebugLog::write(msg);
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

void DebugLog::silenceToolkit()
{
    qInstallMessageHandler(discardToolkitMessage);
}
