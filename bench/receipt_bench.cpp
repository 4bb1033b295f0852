// Building the 80 mm receipt of a 30-line sale, the work a print job does
// before it sends anything. Target: under 12 ms (median).
#include "core/utilities/process_memory.h"
#include "documents/receipt/receipt_document.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

// Every third line has an Arabic item name, so the receipt mixes two scripts; every fifth takes a
// 10% discount; quantities run from 1 to 4.
QList<ReceiptPrintModel> thirtyLines()
{
    QList<ReceiptPrintModel> lines;
    for (int i = 0; i < 30; ++i) {
        ReceiptPrintModel l;
        l.item = i % 3 == 0 ? QStringLiteral("قهوة عربية %1").arg(i) : QStringLiteral("Item number %1").arg(i);
        l.price = 3.5 + i;
        l.itemQty = 1 + i % 4;
        l.discountRate = i % 5 == 0 ? 10 : 0;
        l.taxRate = 15;
        // The tax flag is kept as text, not as a bool.
        l.taxInclusive = QStringLiteral("true");
        l.invoiceNo = QStringLiteral("0000123");
        l.salesDate = QStringLiteral("2024-01-02 03:04:05");
        l.billerName = QStringLiteral("Mona");
        l.paymentMethod = QStringLiteral("CASH");
        l.salesTokenNumber = 12;
        l.customerName = QStringLiteral("Layla Stores");
        lines.append(l);
    }
    return lines;
}

ReceiptContext context()
{
    ReceiptContext c;
    c.businessName = QStringLiteral("Harbour Grocer");
    c.businessType = QStringLiteral("Grocery");
    c.businessAddress = QStringLiteral("12 Quay Street");
    c.contactNumber = QStringLiteral("0111222333");
    c.businessTaxNumber = QStringLiteral("300000000000003");
    c.businessCrNumber = QStringLiteral("1010101010");
    c.countryCode = QStringLiteral("966");
    c.currency = QStringLiteral("SAR");
    c.footerText1 = QStringLiteral("THANK YOU");
    c.tokenNumber = 1;
    c.page = ReceiptPageSettings::forPrint(0, 0, 0, 0);
    return c;
}

// Each iteration builds the whole document again from the same lines and context; DoNotOptimize
// keeps the result from being dropped.
void BM_BuildReceiptPdf30Lines(benchmark::State &state)
{
    const QList<ReceiptPrintModel> lines = thirtyLines();
    const ReceiptContext c = context();
    for (auto _ : state) {
        Result<QByteArray> pdf = buildReceiptPdf(lines, c);
        if (!pdf.ok())
            state.SkipWithError("the receipt could not be built");
        benchmark::DoNotOptimize(pdf);
    }
}
BENCHMARK(BM_BuildReceiptPdf30Lines)->Unit(benchmark::kMillisecond);

} // namespace

// The order matters: the allocator is set before anything allocates, the platform is chosen before
// the GUI application exists, and that application exists before any receipt is built.
int main(int argc, char **argv)
{
    // The allocator as the application's main() sets it.
    ProcessMemory::settle();
    // Fonts need a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Constructed before benchmark::Initialize, so Qt takes its own arguments out of argc and argv
    // first and the benchmark library sees only what is left.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Any argument neither Qt nor the library took ends the run with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
