#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QList>
#include <QSizeF>
#include <QString>

// Qt's PDF writer knows nothing of outlines (the bookmarks a viewer lists
// beside the pages), and its page sizes are whole points. These touch up the
// finished bytes instead.
namespace PdfOutline {

// One bookmark: its text, the page it opens (0 = the first page), how far
// below the top of that page it points (points), and its depth: an entry
// goes under the nearest earlier entry of a smaller level, or at the top.
struct Entry {
    QString title;
    int pageIndex = 0;
    double top = 0;
    int level = 1;

    bool operator==(const Entry &) const = default;
};

// `pdf` with the entries added as its outline (replacing any it had), in the
// order given. Entries whose page does not exist fail the call. When
// `mediaBox` is not empty every page's media box becomes exactly that size
// (points), keeping the page's top left corner where it was, so whatever was
// drawn from the top stays in place. The document is written compressed.
Result<QByteArray> finish(const QByteArray &pdf, const QList<Entry> &entries, QSizeF mediaBox = {});

// The same from the file at `input` (read as it is needed, not whole) to the
// file at `output`, which is replaced atomically: on failure it is left as it
// was and no temporary file stays.
Status finishFile(const QString &input, const QString &output, const QList<Entry> &entries, QSizeF mediaBox = {});

// The outline of `pdf` as a flat list in reading order, with levels from 1;
// for tests and checks.
Result<QList<Entry>> read(const QByteArray &pdf);

} // namespace PdfOutline
