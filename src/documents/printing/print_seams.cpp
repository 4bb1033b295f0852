/*
 * Holds one shared set of test replacements; reset() restores the defaults.
 */
#include "documents/printing/print_seams.h"

void PrintSeams::reset()
{
    *this = PrintSeams();
}

PrintSeams &PrintSeams::current()
{
    static PrintSeams seams;
    return seams;
}
