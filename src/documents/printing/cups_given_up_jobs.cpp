/*
 * Per-server registries are kept in one global map, and each one guards its list and last-asked
 * time with its own mutex, so any thread may call any member.
 */
#include "documents/printing/cups_given_up_jobs.h"

#include <QHash>

CupsGivenUpJobs &CupsGivenUpJobs::of(const QByteArray &server)
{
    static std::mutex serversMutex;
    static auto *servers = new QHash<QByteArray, CupsGivenUpJobs *>;
    const std::lock_guard lock(serversMutex);
    // operator[] inserts a null entry for a new server, so the first caller creates its registry
    // and every later caller gets the same one.
    CupsGivenUpJobs *&jobs = (*servers)[server];
    if (!jobs)
        jobs = new CupsGivenUpJobs;
    return *jobs;
}

void CupsGivenUpJobs::remember(const Job &job)
{
    const std::lock_guard lock(m_mutex);
    // Equality compares all four fields, so a job already remembered is not added twice.
    if (m_jobs.contains(job))
        return;
    m_jobs.append(job);
    // With kept at 500, a 501st distinct job gives remove(0, 1), which drops the oldest.
    if (m_jobs.size() > kept)
        m_jobs.remove(0, m_jobs.size() - kept);
}

QList<CupsGivenUpJobs::Job> CupsGivenUpJobs::all() const
{
    const std::lock_guard lock(m_mutex);
    return m_jobs;
}

void CupsGivenUpJobs::forget(const QList<Job> &settled)
{
    const std::lock_guard lock(m_mutex);
    m_jobs.removeIf([&settled](const Job &job) { return settled.contains(job); });
}

qsizetype CupsGivenUpJobs::count() const
{
    const std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void CupsGivenUpJobs::asked()
{
    const std::lock_guard lock(m_mutex);
    m_lastAsked = std::chrono::steady_clock::now();
}

std::chrono::steady_clock::time_point CupsGivenUpJobs::lastAsked() const
{
    const std::lock_guard lock(m_mutex);
    return m_lastAsked;
}
