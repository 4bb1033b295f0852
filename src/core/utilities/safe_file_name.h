#pragma once

#include <QString>

// A file name built from data (a stored picture name, a document title) with
// everything removed that could lead it out of its folder or that a file
// system refuses: path separators, "..", control characters and
// \ / : * ? " < > |. What is left may be "": callers treat that as no name.
QString safeFileName(const QString &name);
