// libFuzzer's entry: every input goes through storeInputProblem, and a
// problem stops the run like a crash, so that libFuzzer keeps the input.

#include "store_input_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // No copy: the sanitizers see every read past the end of the input.
    const QByteArray input = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString problem = storeInputProblem(input);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "store_fuzzer: %s\n", qUtf8Printable(problem));
        std::abort();
    }
    return 0;
}
