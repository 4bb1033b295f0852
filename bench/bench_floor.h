#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <vector>

// One safe write of `bytes` to `target` and nothing else: write, fsync, rename
// and an fsync of `folder`.
inline void writeFloorOnce(const QByteArray &bytes, const QByteArray &target, const QByteArray &folder)
{
    const QByteArray temp = target + ".floor";
    const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t w = ::write(fd, p, size_t(left));
        if (w <= 0)
            break;
        p += w;
        left -= w;
    }
    ::fsync(fd);
    ::close(fd);
    ::rename(temp.constData(), target.constData());
    const int dfd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY);
    ::fsync(dfd);
    ::close(dfd);
}

// The floor of any safe store write: the bytes of the store file written again
// with write, fsync, rename and an fsync of the folder, nothing else.
inline void measureWriteFloor(benchmark::State &state, const QString &storeFile, const QString &folderPath)
{
    QFile file(storeFile);
    (void)file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    const QByteArray target = QFile::encodeName(storeFile);
    const QByteArray folder = QFile::encodeName(folderPath);
    for (auto _ : state)
        writeFloorOnce(bytes, target, folder);
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The median of a run's rounds.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0;
}

// An operation paired with its floor, measured alternating in one process:
// the medians, their ratio, and the spreads that say how far to trust it.
inline void reportPaired(benchmark::State &state, const std::vector<double> &op, const std::vector<double> &floor)
{
    const double m = median(op);
    const double f = median(floor);
    state.counters["op_ms"] = m;
    state.counters["floor_ms"] = f;
    state.counters["ratio"] = m / f;
    state.counters["slowest_ratio"] = *std::max_element(op.begin(), op.end()) / f;
    // The machine's own spread: the slowest floor against the median one.
    state.counters["slowest_floor"] = *std::max_element(floor.begin(), floor.end()) / f;
    std::vector<double> sorted = op;
    std::sort(sorted.begin(), sorted.end());
    state.counters["p95_ratio"] = sorted[size_t(double(sorted.size() - 1) * 0.95)] / f;
    state.counters["rounds"] = double(op.size());
}
