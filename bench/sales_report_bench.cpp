// The sales reports over a long list, the work a report job does after its
// 250 ms pause. Targets: the A4 sales report of 10,000 lines under 2 s; the
// collection slip of 100,000 lines (its sums and its one page) under 100 ms.
#include "core/sales_records/sales_report.h"
#include "documents/reports/collection_slip.h"
#include "documents/reports/sales_report_document.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
