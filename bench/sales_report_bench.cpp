// The sales reports over a long list, the work a report job does after its
// 250 ms pause. Targets: the A4 sales report of 10,000 lines under 2 s; the
// collection slip of 100,000 lines (its sums and its one page) under 100 ms;
// the A4 sales report of 60,000 lines, built in a process of its own, under
// 300 MB of peak resident memory.
#include "child_process.h"
#include "core/sales_records/sales_report.h"
#include "core/utilities/process_memory.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/sales_report_document.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sales of one to three lines, as a busy counter rings them up.
QList<SalesModel> shownLines(int count)
{
    const char *methods[] = {"CASH", "card", "Credit", "ACCOUNT", "Cash"};
    const char *billers[] = {"Admin", "sara", "Omar"};
    QList<SalesModel> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        const int sale = i / 3;
        SalesModel l;
        l.invoiceNo = QStringLiteral("%1").arg(sale, 7, 10, QLatin1Char('0'));
        l.salesId = QStringLiteral("SID%1").arg(sale);
        l.salesDate = QStringLiteral("2024-05-01 %1:%2:00")
                          .arg(23 - (sale / 60) % 24, 2, 10, QLatin1Char('0'))
                          .arg(59 - sale % 60, 2, 10, QLatin1Char('0'));
        l.billerName = QString::fromLatin1(billers[sale % 3]);
        l.paymentMethod = QString::fromLatin1(methods[sale % 5]);
        l.item = i % 4 == 0 ? QStringLiteral("قهوة عربية %1").arg(i) : QStringLiteral("Item number %1").arg(i);
        l.price = 3.5 + i % 40;
        l.itemQty = 1 + i % 4;
        l.discountRate = i % 5 == 0 ? 10 : 0;
        l.taxRate = 15;
        l.taxInclusive = sale % 2 ? QStringLiteral("true") : QStringLiteral("false");
        l.profit = 1.25;
        lines.append(l);
    }
    return lines;
}

ReportContext context()
{
    ReportContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessType = QStringLiteral("Grocery");
    c.businessAddress = QStringLiteral("12 Quay Street");
    c.contactNumber = QStringLiteral("0111222333");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.currency = QStringLiteral("SAR");
    c.footerText2 = QStringLiteral("Thank you");
    c.printedAt = QDateTime(QDate(2024, 5, 2), QTime(8, 30));
    return c;
}

void BM_SalesReportPdf10000Lines(benchmark::State &state)
{
    const QList<SalesModel> lines = shownLines(10000);
    const ReportContext c = context();
    for (auto _ : state) {
        Result<QByteArray> pdf = SalesReportDocument::buildPdf(lines, c);
        if (!pdf.ok())
            state.SkipWithError("the report could not be built");
        benchmark::DoNotOptimize(pdf);
    }
}
BENCHMARK(BM_SalesReportPdf10000Lines)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CollectionSlipPdf100000Lines(benchmark::State &state)
{
    const QList<SalesModel> lines = shownLines(100000);
    const ReportContext c = context();
    for (auto _ : state) {
        Result<QByteArray> pdf = CollectionSlip::buildPdf(lines, c);
        if (!pdf.ok())
            state.SkipWithError("the slip could not be built");
        benchmark::DoNotOptimize(pdf);
    }
}
BENCHMARK(BM_CollectionSlipPdf100000Lines)->Unit(benchmark::kMillisecond);

const char *childFlag = "--one-report";

// The child's part: the lines made, then one report timed, written to a file
// as the sold-items list writes it (the PDF is never held whole). Prints
// "<peak KiB> <peak KiB before the report> <ms> <pdf bytes> <ms until the page
// count is known> <pages> <peak KiB once the pages are painted>"; with a path, the PDF is left there (to compare two
// builds' documents), else it is written in the current folder and removed.
int oneReport(int count, const QString &pdfPath = {})
{
    const QList<SalesModel> lines = shownLines(count);
    const ReportContext c = context();
    const QString path =
        pdfPath.isEmpty() ? QStringLiteral("one-report-%1.pdf").arg(QCoreApplication::applicationPid()) : pdfPath;
    const long before = ChildProcess::peakResidentKiB();
    QElapsedTimer clock;
    clock.start();
    qint64 laidOutMs = -1;
    int pages = 0;
    long paintedKiB = 0;
    const Status written = SalesReportDocument::writePdf(path, lines, c, [&](int done, int count) {
        if (done == 0)
            laidOutMs = clock.elapsed();
        // The last page is painted before the file is finished.
        if (done == count - 1)
            paintedKiB = ChildProcess::peakResidentKiB();
        pages = count;
    });
    const qint64 ms = clock.elapsed();
    const qint64 size = QFileInfo(path).size();
    if (pdfPath.isEmpty())
        QFile::remove(path);
    if (!written)
        return 1;
    std::printf("%ld %ld %lld %lld %lld %d %ld\n", ChildProcess::peakResidentKiB(), before, static_cast<long long>(ms),
                static_cast<long long>(size), static_cast<long long>(laidOutMs), pages, paintedKiB);
    return 0;
}

// The A4 report of many lines in a fresh process: its time, its peak resident
// memory, the peak the lines alone took before it started, and how long the
// layout took before the first page was written (the screen shows no page
// count until then).
void BM_SalesReportPdfPeakMemory(benchmark::State &state)
{
    double peakMB = 0, linesMB = 0, pdfMB = 0, laidOutMs = 0, pages = 0, paintedMB = 0;
    for (auto _ : state) {
        const std::optional<QByteArray> output =
            ChildProcess::runThisProgram({"sales_report_bench", childFlag, QByteArray::number(state.range(0))});
        if (!output) {
            state.SkipWithError("the report in a process of its own failed");
            break;
        }
        const QList<QByteArray> figures = output->trimmed().split(' ');
        peakMB = figures.value(0).toDouble() / 1024.0;
        linesMB = figures.value(1).toDouble() / 1024.0;
        state.SetIterationTime(figures.value(2).toDouble() / 1000.0);
        pdfMB = figures.value(3).toDouble() / 1e6;
        laidOutMs = figures.value(4).toDouble();
        pages = figures.value(5).toDouble();
        paintedMB = figures.value(6).toDouble() / 1024.0;
    }
    state.counters["peak_MB"] = peakMB;
    state.counters["peak_before_report_MB"] = linesMB;
    state.counters["pdf_MB"] = pdfMB;
    state.counters["pages"] = pages;
    state.counters["pages_known_ms"] = laidOutMs;
    state.counters["peak_pages_painted_MB"] = paintedMB;
}
BENCHMARK(BM_SalesReportPdfPeakMemory)->Arg(60000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    // The allocator as the application's main() sets it.
    ProcessMemory::settle();
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if ((argc == 3 || argc == 4) && std::strcmp(argv[1], childFlag) == 0)
        return oneReport(std::atoi(argv[2]), argc == 4 ? QString::fromLocal8Bit(argv[3]) : QString());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
