#include "documents/printing/print_jobs_under_way.h"

#include <QEventLoop>

PrintJobsUnderWay &PrintJobsUnderWay::instance()
{
    // Never destroyed: jobs let go of it while the application is taken down.
    static auto *jobs = new PrintJobsUnderWay;
    return *jobs;
}

void PrintJobsUnderWay::hold(QObject *job)
{
    PrintJobsUnderWay &jobs = instance();
    if (!job || jobs.m_jobs.contains(job))
        return;
    jobs.m_jobs.insert(job);
    // A job that goes without ending (the application taken down) is let go too.
    connect(job, &QObject::destroyed, &jobs, [job] { letGo(job); });
}

void PrintJobsUnderWay::letGo(QObject *job)
{
    PrintJobsUnderWay &jobs = instance();
    if (!jobs.m_jobs.remove(job))
        return;
    disconnect(job, nullptr, &jobs, nullptr);
    if (jobs.m_jobs.isEmpty())
        Q_EMIT jobs.allEnded();
}

qsizetype PrintJobsUnderWay::count()
{
    return instance().m_jobs.size();
}

void PrintJobsUnderWay::finishAll()
{
    if (count() == 0)
        return;
    QEventLoop loop;
    connect(&instance(), &PrintJobsUnderWay::allEnded, &loop, &QEventLoop::quit);
    loop.exec();
}
