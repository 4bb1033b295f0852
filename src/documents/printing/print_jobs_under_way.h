#pragma once

#include <QObject>
#include <QSet>

// The print jobs under way: a sale's receipt copies and kitchen tickets, an
// A4 invoice. A sale's last pieces go out seconds after it (each receipt copy
// is followed by its wait), so the window may close before they have; the
// application sends them before it ends (MyApp::run).
class PrintJobsUnderWay : public QObject {
    Q_OBJECT
public:
    // Counts `job` as under way until it is let go or destroyed.
    static void hold(QObject *job);
    static void letGo(QObject *job);
    static qsizetype count();

    // Runs the event loop until no job is under way; returns at once when
    // none is. Nothing else waits: the jobs keep their own waits.
    static void finishAll();

    static PrintJobsUnderWay &instance();

Q_SIGNALS:
    // The last job under way has been let go.
    void allEnded();

private:
    QSet<QObject *> m_jobs;
};
