// What the process gives back to the system once blocks are freed, as the
// application's main() sets the allocator. Figures are resident memory, which
// does not depend on the machine's load.
#include "core/utilities/process_memory.h"

#include <QFile>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

constexpr size_t MiB = size_t(1) << 20;

// Resident memory of this process in MiB.
double residentMiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// Blocks of `size` bytes, each written over so that its pages are resident.
std::vector<void *> touchedBlocks(size_t count, size_t size)
{
    std::vector<void *> blocks;
    for (size_t i = 0; i < count; ++i) {
        void *block = std::malloc(size);
        std::memset(block, 1, size);
        blocks.push_back(block);
    }
    return blocks;
}

void freeAll(std::vector<void *> &blocks)
{
    for (void *block : blocks)
        std::free(block);
    blocks.clear();
}

} // namespace

class TestProcessMemory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
#ifndef __GLIBC__
        QSKIP("the allocator's settings are glibc's");
#endif
        QVERIFY(ProcessMemory::settle());
    }

    void theSettingsAreAppliedOnce()
    {
        QVERIFY(ProcessMemory::settled());
        QVERIFY(!ProcessMemory::settle());
        QVERIFY(ProcessMemory::settled());
    }

    // Each receipt's PDF writer takes two blocks of 16 MiB on the window's
    // thread, and the window keeps small things made meanwhile (the PDF's
    // bytes, a toast). Left to itself glibc then serves the next receipt's
    // blocks from its heap, where those small blocks keep them resident: a
    // day of receipts grows the process. It does so once a larger block was
    // freed (a file read whole at the start, say).
    void aWritersLargeBlocksGoBack()
    {
        std::vector<void *> larger = touchedBlocks(1, 24 * MiB);
        freeAll(larger);
        ProcessMemory::giveBack();
        const double before = residentMiB();
        std::vector<void *> kept;
        for (int receipt = 0; receipt < 4; ++receipt) {
            std::vector<void *> blocks = touchedBlocks(2, 16 * MiB);
            QVERIFY(residentMiB() > before + 30);
            kept.push_back(touchedBlocks(1, 4096).front());
            freeAll(blocks);
            ProcessMemory::giveBack();
            const double after = residentMiB();
            QVERIFY2(after < before + 4, qPrintable(QStringLiteral("receipt %1: %2 MiB resident after it, %3 before")
                                                        .arg(receipt)
                                                        .arg(after)
                                                        .arg(before)));
        }
        freeAll(kept);
    }

    // A store write leaves its pool of small blocks freed between blocks
    // that stay (the store's texts, a list kept by a screen): the heap's end
    // cannot shrink past them, so only pages inside the heap can go back.
    void freedSmallBlocksBetweenKeptOnesGoBack()
    {
        ProcessMemory::giveBack();
        const double before = residentMiB();
        std::vector<void *> freed;
        std::vector<void *> kept;
        for (int i = 0; i < 1024; ++i) {
            std::vector<void *> one = touchedBlocks(1, 64 * 1024);
            freed.push_back(one.front());
            std::vector<void *> pin = touchedBlocks(1, 64);
            kept.push_back(pin.front());
        }
        QVERIFY(residentMiB() > before + 60);
        freeAll(freed);
        ProcessMemory::giveBack();
        const double after = residentMiB();
        freeAll(kept);
        QVERIFY2(after < before + 8,
                 qPrintable(QStringLiteral("%1 MiB resident with the pins kept, %2 before").arg(after).arg(before)));
    }

    // The store's jobs and the loaders run on threads of their own, and the
    // window frees what a loader made (a list closed). glibc gives each
    // thread a heap of its own, and malloc_trim shrinks only the main heap's
    // end: what gathers at the end of another thread's heap would stay.
    void blocksFreedOnAnotherThreadGoBack()
    {
        ProcessMemory::giveBack();
        const double before = residentMiB();
        double made = 0;
        // Made and freed on the worker, as a job's texts and a loader's
        // passing copies are.
        std::thread worker([&made] {
            std::vector<void *> blocks = touchedBlocks(480, 64 * 1024);
            made = residentMiB();
            freeAll(blocks);
        });
        worker.join();
        QVERIFY(made > before + 25);
        ProcessMemory::giveBack();
        const double after = residentMiB();
        QVERIFY2(after < before + 4, qPrintable(QStringLiteral("%1 MiB resident after, %2 with the blocks, %3 before")
                                                    .arg(after)
                                                    .arg(made)
                                                    .arg(before)));
    }

    // A store's bytes are shared: by the texts cut from them, by a list
    // handed to another thread. Letting go of one holder gives pages back
    // only when no other one is left to read them.
    void releaseLeavesWhatOthersHoldWhole_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::addColumn<QString>("other");
        for (const qsizetype size : {qsizetype(40 * MiB), qsizetype(4096)}) {
            const QString tag = size > qsizetype(MiB) ? QStringLiteral("large, ") : QStringLiteral("small, ");
            QTest::newRow(qPrintable(tag + QStringLiteral("none"))) << size << QStringLiteral("none");
            QTest::newRow(qPrintable(tag + QStringLiteral("a copy"))) << size << QStringLiteral("copy");
            QTest::newRow(qPrintable(tag + QStringLiteral("a slice"))) << size << QStringLiteral("slice");
            QTest::newRow(qPrintable(tag + QStringLiteral("a text"))) << size << QStringLiteral("text");
        }
    }

    void releaseLeavesWhatOthersHoldWhole()
    {
        QFETCH(qsizetype, size);
        QFETCH(QString, other);
        if (other == QLatin1String("text")) {
            QString text(size, QLatin1Char('x'));
            QString copy = text;
            ProcessMemory::release(text);
            QVERIFY(text.isNull());
            QCOMPARE(copy.count(QLatin1Char('x')), size);
            ProcessMemory::release(copy);
            QVERIFY(copy.isNull());
            return;
        }
        QByteArray bytes(size, 'x');
        QByteArray held;
        if (other == QLatin1String("copy")) {
            held = bytes;
        } else if (other == QLatin1String("slice")) {
            // As the store cuts its texts from the file's bytes: the block is
            // shared, and the slice starts pages into it.
            QByteArray::DataPointer shared = bytes.data_ptr();
            shared.ptr += size / 2;
            shared.size = size / 4;
            held = QByteArray(std::move(shared));
        }
        ProcessMemory::release(bytes);
        QVERIFY(bytes.isNull());
        QCOMPARE(held.count('x'), held.size());
        ProcessMemory::release(held);
        QVERIFY(held.isNull());
    }
};

QTEST_GUILESS_MAIN(TestProcessMemory)
#include "tst_process_memory.moc"
