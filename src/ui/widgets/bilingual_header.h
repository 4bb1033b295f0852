#pragma once

#include <QString>

// A table header shown in both languages at once, whatever the interface's
// language: the English source over its Arabic form from the catalogue. The
// English line of a header that sorts ends in " ^". A line that ends in "^" or
// "%" gets its language's direction mark, so that the sign stays at the end of
// its own line's reading in either layout.
QString bilingualHeader(const char *context, const char *source, bool sorts = false);
