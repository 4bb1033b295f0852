#include "documents/printing/printing_service.h"

#include "documents/printing/cups_printing_service.h"
#include "documents/printing/print_seams.h"

PrintingService &PrintingService::instance()
{
    static CupsPrintingService cups;
    PrintingService *installed = PrintSeams::current().printing;
    return installed ? *installed : cups;
}
