#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <string>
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

// An operation and its floor measured in turns in one process: each round
// runs both, the operation first in one round and the floor first in the
// next, so that neither always pays for coming first (after a load, the first
// of two writes can cost up to twice the second on the development machine).
struct PairedRounds {
    std::vector<double> op, floor;
    std::vector<bool> opFirst;

    // `runOp` and `runFloor` each run once and give their time in ms.
    template <typename Op, typename Floor>
    void round(Op runOp, Floor runFloor)
    {
        const bool first = op.size() % 2 == 0;
        double o = 0;
        double f = 0;
        if (first) {
            o = runOp();
            f = runFloor();
        } else {
            f = runFloor();
            o = runOp();
        }
        op.push_back(o);
        floor.push_back(f);
        opFirst.push_back(first);
    }
};

// The medians of the rounds of each order and their ratio, as counters
// "<prefix>op_first_..." where the operation ran first and
// "<prefix>floor_first_..." where the floor did.
inline void reportOrders(benchmark::State &state, const PairedRounds &rounds, const std::string &prefix = {})
{
    for (const bool first : {true, false}) {
        std::vector<double> op, floor;
        for (size_t i = 0; i < rounds.op.size(); ++i) {
            if (rounds.opFirst[i] == first) {
                op.push_back(rounds.op[i]);
                floor.push_back(rounds.floor[i]);
            }
        }
        if (op.empty())
            continue;
        const std::string order = prefix + (first ? "op_first_" : "floor_first_");
        state.counters[order + "op_ms"] = median(op);
        state.counters[order + "floor_ms"] = median(floor);
        state.counters[order + "ratio"] = median(op) / median(floor);
    }
}

// reportPaired over all the rounds, and reportOrders.
inline void reportPaired(benchmark::State &state, const PairedRounds &rounds)
{
    reportPaired(state, rounds.op, rounds.floor);
    reportOrders(state, rounds);
}
