#pragma once

#include "core/utilities/result.h"
#include "documents/layout/layout_kit.h"
#include "documents/layout/pdf_outline.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPen>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>

class QPainter;

// Multi-page documents (A4 invoices, lists, reports) on top of the block kit.
//
// A document is a flow of body items that fill pages from the top margin down:
//   - blocks (addBlock): placed whole; one that does not fit on the rest of a
//     page moves to the next page; one taller than a whole page (a stored
//     text of many lines) starts where it is and goes on over as many pages
//     as it takes, each ending where the block may break (Block::pageBreakAt:
//     between lines of text), or at the foot of a page where it has no such
//     place;
//   - spaces (addSpace): a gap that is dropped where it would fall at a page break;
//   - titles (addTitle): blocks that head what follows them (a section's name,
//     a table's title); one never ends a page: it moves to the next page unless
//     the first row of what follows fits after it (or unless, with that row,
//     it would not fit on the next page either);
//   - tables (addTable): split between rows; a row taller than a page goes
//     on over the pages as such a block does, its cells broken between their
//     lines (Layout::rowBreakAt). The first `headingRows` rows are repeated at
//     the top of every page the table goes on to, and a table never starts on
//     a page that holds no row after its headings (`leadingRows`).
// Around the flow, every page can carry a header (from the second page, or on
// every page) and a footer (on every page, standing on the bottom margin). Both
// are made per page by a function of the page number (from 1) and the page
// count, so "Page x of y" is known: the body is laid out, the page count taken,
// and the layout is repeated until the header and footer heights settle.
//
// Blocks handed over are shared, not copied; all sizes are points (1 mm =
// Layout::pointsPerMm) and all positions are from the top left corner.
//
// Typical use:
//   Layout::PagedLayout doc;                       // A4, 10 mm margins
//   doc.setHeader([&](int, int) { return boxedNumberRow; });
//   doc.setFooter([&](int page, int pages) { return footerFor(page, pages); });
//   doc.addBlock(titleBlock);
//   doc.addTable(items);
//   doc.addSpace(10);
//   doc.addBlock(signature, QStringLiteral("For Shop"), 2);
//   Result<QByteArray> pdf = doc.toPdf(QStringLiteral("TAX INVOICE"));
namespace Layout {

// A4 portrait in points.
QSizeF a4PageSize();

struct PageSetup {
    QSizeF size = a4PageSize();
    // Points; 10 mm on every side unless set.
    QMarginsF margins{10 * pointsPerMm, 10 * pointsPerMm, 10 * pointsPerMm, 10 * pointsPerMm};
    // Landscape on upright sheets: the document is laid out on the page's long
    // side by its short side (the margins taken in that frame) and drawn
    // turned a quarter turn clockwise, its top along the sheet's right-hand
    // edge. The sheets stay `size`, with no rotation entry, so a printer
    // feeds them as it feeds any upright page.
    bool turned = false;

    // The area the document is laid out on: `size`, or its sides swapped when turned.
    QSizeF layoutSize() const { return turned ? size.transposed() : size; }
};

// A table that may run over several pages.
struct PagedTable {
    // All rows, heading rows first. Cells as in Layout::table: a row is as high
    // as its highest cell; cells are centred vertically unless `top` is set.
    QList<QList<Cell>> rows;
    // A long table's body: `madeRowCount` more rows after `rows`, each made by
    // `makeRow` (from 0) when it is measured and again when its page is
    // painted, so that no more than one row's blocks are kept at a time.
    // Such a table gives its `fractions`.
    int madeRowCount = 0;
    std::function<QList<Cell>(int index)> makeRow;
    // Told each made row's index once the layout has measured it; optional.
    std::function<void(int index)> rowMeasured;
    // How many of the first rows repeat at the top of each continuation.
    int headingRows = 1;
    // How many of the first rows are headings in all (an Arabic and an English
    // row, of which only the first repeats): none of them ever ends a page,
    // they stand on the page of the first row after them. -1: `headingRows`.
    int leadingRows = -1;
    // Column widths as fractions of the width. Empty: as Layout::fitColumns
    // shares the width out by the cells, `wrapColumn` (the item name) the one
    // column whose texts wrap.
    QList<double> fractions;
    int wrapColumn = -1;
    // Rules around and between all cells; Qt::NoPen for none.
    QPen borderPen = dottedPen();
};

// A block inside a rectangle drawn with `pen`, `inside` between the rule and
// the block, and `below` of empty space under the rectangle.
BlockPtr framed(BlockPtr inner, const QPen &pen, Padding inside = {}, double below = 0);

// The finished layout: each page as the blocks placed on it.
struct PlacedBlock {
    BlockPtr block;
    QRectF box;
};
struct LaidOutPage {
    QList<PlacedBlock> blocks; // header, body and footer, in painting order
};
// Told the pages written and the page count: with none written before the
// first page, then after each page; the last call, with both equal, comes
// once the document is whole.
using PageProgress = std::function<void(int pagesDone, int pageCount)>;

struct PagedDocument {
    QSizeF pageSize; // the sheet, upright
    // Laid out across the long side and drawn turned (PageSetup::turned).
    bool turned = false;
    QList<LaidOutPage> pages;
    // Outline entries of the blocks added with a title, in flow order.
    QList<PdfOutline::Entry> outline;

    // Paints page `index` with one unit = one point, origin at the page's top
    // left; a turned document is painted turned, as it is printed.
    void paintPage(QPainter &painter, int index) const;
    // Page `index` as the reader holds it: a turned document the right way up.
    Result<QImage> renderReadingPage(int index, int dpi) const;
    // Page `index` as a white image at `dpi`; fails for a page that does not exist.
    Result<QImage> renderPage(int index, int dpi) const;
    // The PDF bytes: every page at exactly `pageSize`, outline added when there
    // is one, streams compressed. `title` goes into the document information.
    // Pages are painted one after the other, each from its own blocks.
    Result<QByteArray> toPdf(const QString &title, const PageProgress &progress = {}) const;
    // The same document written to the file at `path` rather than held: the
    // pages go to a file beside it as they are painted, and the finished
    // document replaces `path` atomically. On failure `path` is as it was and
    // nothing is left beside it.
    Status writePdfFile(const QString &path, const QString &title, const PageProgress &progress = {}) const;
};

// A name beside `path` for a file being made, "<path>.tmp-<hex>": the name of
// an unfinished write, which no backup copies and the next start removes.
QString unfinishedFileBeside(const QString &path);

class PagedLayout {
public:
    // A block for page `pageNumber` (from 1) of `pageCount`; nullptr for none.
    using PageBlock = std::function<BlockPtr(int pageNumber, int pageCount)>;

    explicit PagedLayout(PageSetup setup = {});

    const PageSetup &setup() const { return m_setup; }
    // The width between the margins, which every body block gets.
    double contentWidth() const;

    // The header above the body; by default only from the second page on.
    void setHeader(PageBlock header, bool onFirstPageToo = false);
    // The footer at the bottom of every page.
    void setFooter(PageBlock footer);

    void addBlock(BlockPtr block);
    // The same, and an outline entry with `outlineTitle` at `outlineLevel`
    // pointing at the top of the block on the page it lands on.
    void addBlock(BlockPtr block, const QString &outlineTitle, int outlineLevel = 1);
    // A block that heads what follows it: placed whole, and on the page of the
    // first row of the next block or table (titles in a row go together).
    void addTitle(BlockPtr block);
    void addSpace(double height);
    void addTable(PagedTable table);

    // Places everything. Fails on a table's headings taller than the room on
    // an empty page, and on margins, a header or a footer that leave no room.
    Result<PagedDocument> layOut() const;
    // layOut() and PagedDocument::toPdf in one.
    Result<QByteArray> toPdf(const QString &title, const PageProgress &progress = {}) const;

    struct Item; // one body item, defined in the source

private:
    PageSetup m_setup;
    PageBlock m_header;
    bool m_headerOnFirstPage = false;
    PageBlock m_footer;
    QList<std::shared_ptr<const Item>> m_items;
};

} // namespace Layout
