#pragma once

// A print made as the window makes it, through a CUPS service of the test's
// own, and the answer the window got.

#include "documents/printing/cups_printing_service.h"

#include "support/cups_jobs.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTest>

struct PrintAnswer {
    bool came = false;
    Status printed;
    // From the print's start.
    qint64 afterMs = 0;
};

// Prints a stand-in PDF titled `title` on `queue` through `cups`, and waits
// up to `waitMs` for its answer.
inline PrintAnswer printAndWait(CupsPrintingService &cups, const QString &queue, const QString &title, int waitMs)
{
    QObject context;
    PrintAnswer answer;
    QElapsedTimer asked;
    asked.start();
    cups.printPdfAsync(queue, CupsJobs::standInPdf(title), title, QPageSize(QPageSize::A4), &context,
                       [&](const Status &printed) { answer = {true, printed, asked.elapsed()}; });
    (void)QTest::qWaitFor([&] { return answer.came; }, waitMs);
    return answer;
}
