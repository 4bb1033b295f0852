#pragma once

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <fcntl.h>
#include <unistd.h>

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
