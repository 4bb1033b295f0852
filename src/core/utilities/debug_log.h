#pragma once

#include <QString>

// The application's debug log. Every line is discarded in every build: failures
// reach the user through toasts and dialogs only. Tests may install a sink to
// see what an operation would have logged.
namespace DebugLog {
using Sink = void (*)(const QString &line);

void write(const QString &line);
// Installs a sink; nullptr restores the discarding one.
void setSink(Sink sink);
// Sends the toolkit's own messages to the discarding log too, all but a fatal
// one: that ends the process, and goes to standard error first. Until
// toolkitStarted(), the toolkit's messages are kept, and a fatal one (no
// display to open, say) prints them, itself and `startHint` (which must live
// as long), then ends the process with EXIT_FAILURE rather than an abort.
void silenceToolkit(const char *startHint);
// The toolkit has its display: the messages kept since silenceToolkit() go.
void toolkitStarted();

// The outcome of an operation that failed for `failure`, its `detail` logged
// after `prefix` (the name the log knows the operation by).
template <typename Outcome, typename Failure>
Outcome failed(const char *prefix, Failure failure, const QString &detail)
{
    write(QLatin1String(prefix) + detail);
    Outcome outcome;
    outcome.failure = failure;
    outcome.detail = detail;
    return outcome;
}
} // namespace DebugLog
