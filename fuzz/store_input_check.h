#pragma once

#include <QByteArray>
#include <QString>

// What the fuzz target asks of one input, whatever its bytes: read as a store
// file, as the text of every record list and as data for a file name, nothing
// crashes, and whatever is read and written back reads the same. Gives ""
// when all holds, otherwise what went wrong.
//
// The fuzzer (store_fuzzer.cpp) stops at the first problem; the normal build
// runs the same check over fuzz/corpus and fuzz/crashers (tests/fuzz).
QString storeInputProblem(const QByteArray &input);
