/*
 * Flows a sequence of items (whole blocks, vertical spaces and tables) down pages of a fixed size
 * between an optional header and footer, then paints the result to images or a PDF. PagedLayout
 * only collects items; layOut measures every table once and runs a flow pass for a guessed page
 * count, running it again with the count it found, because header and footer blocks are asked for
 * with the page count. A block taller than a page is cut into BlockSlices at its pageBreakAt
 * points, and a table into TableFragments that repeat its heading rows and may cut a tall row.
 * PagedDocument keeps the placed blocks of each page and the outline entries noted during the
 * flow, writes the pages with writePdf, then has PdfOutline finish the file with the outline and
 * the exact page size.
 */
#include "documents/layout/paged_layout.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>
#include <variant>

namespace Layout {

// Rounding of the measures must not push a block that just fits onto the next page.
constexpr double fitSlack = 0.01;

// One entry of the flow, held as shared_ptr<const Item> in m_items so that every pass reads the
// same items.
struct PagedLayout::Item {
    struct Whole {
        BlockPtr block;
        QString outlineTitle;
        int outlineLevel = 1;
        // Set only by addTitle: the flow moves such a block to the next page rather than leave it
        // at a page's foot apart from what follows it (titledHeight).
        bool keepWithNext = false;
    };
    struct Space {
        double height = 0;
    };
    std::variant<Whole, Space, PagedTable> content;
};

namespace {

// Stored rows plus made rows; madeRowCount counts only when makeRow is set, and a negative count
// counts as none. For example 3 stored rows, makeRow set and madeRowCount 10 give 13.
int rowCount(const PagedTable &table)
{
    return int(table.rows.size()) + (table.makeRow ? std::max(0, table.madeRowCount) : 0);
}

// A table measured once for a width: its column widths and row heights.
// Made rows keep only their heights; their blocks are made again to paint.
struct MeasuredTable {
    QList<QList<Cell>> rows;
    std::function<QList<Cell>(int)> makeRow;
    QList<double> columnWidths;
    QList<double> rowHeights;
    QPen pen;

    // Indices below the stored rows pick a stored row; later ones go to makeRow counted from the
    // first made row, so with 3 stored rows row(5) calls makeRow(2).
    QList<Cell> row(int r) const { return r < rows.size() ? rows[r] : makeRow(r - int(rows.size())); }
    // Where a page may end inside row `r`, at most `y` down it.
    double rowBreakAt(int r, double y) const { return Layout::rowBreakAt(row(r), columnWidths, rowHeights[r], y); }
};

// A row of a table on a page: the whole row, or the stretch `from` down it
// and `height` high of a row taller than a page.
struct RowPiece {
    int row = 0;
    double from = 0;
    double height = 0;
};

// Widths come from the table's fractions of `width` when it has them, otherwise from columnWidths
// over the stored rows only, made rows taking no part in the fit. A row is as high as its tallest
// cell at that cell's column width; cells beyond the last column and cells without content are
// ignored, so such a row is 0 high.
std::shared_ptr<const MeasuredTable> measure(const PagedTable &table, double width)
{
    auto m = std::make_shared<MeasuredTable>();
    m->rows = table.rows;
    m->makeRow = table.makeRow;
    m->pen = table.borderPen;
    if (table.fractions.isEmpty()) {
        m->columnWidths = columnWidths(table.rows, width, ColumnFit{table.wrapColumn, {}});
    } else {
        for (double f : table.fractions)
            m->columnWidths.append(width * f);
    }
    const int count = rowCount(table);
    m->rowHeights.reserve(count);
    for (int r = 0; r < count; ++r) {
        const QList<Cell> row = m->row(r);
        double h = 0;
        for (qsizetype c = 0; c < row.size() && c < m->columnWidths.size(); ++c) {
            if (row[c].content)
                h = std::max(h, row[c].content->height(m->columnWidths[c]));
        }
        m->rowHeights.append(h);
        // rowMeasured hears of each made row once it is measured, with its index among the made
        // rows.
        if (table.rowMeasured && r >= m->rows.size())
            table.rowMeasured(r - int(m->rows.size()));
    }
    return m;
}

// The rows of one table that stand on one page, heading rows included.
class TableFragment final : public Block {
public:
    TableFragment(std::shared_ptr<const MeasuredTable> table, QList<RowPiece> rows)
        : m_table(std::move(table)), m_rows(std::move(rows))
    {
    }

    // The width is ignored: the rows were measured at the table's width, so the fragment is as
    // high as its pieces together.
    double height(double) const override
    {
        double h = 0;
        for (const RowPiece &piece : m_rows)
            h += piece.height;
        return h;
    }
    // The sum of the column widths, also the width of the clip and of the frame in paint.
    double naturalWidth() const override
    {
        double w = 0;
        for (double c : m_table->columnWidths)
            w += c;
        return w;
    }
    // Pieces are painted top to bottom; each row's cells are laid out as if the whole row started
    // `from` above the piece's top. Borders come last, over the cells: a frame around all pieces,
    // a line at the top of every piece after the first, and lines between columns down the full
    // height.
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const QList<double> &widths = m_table->columnWidths;
        double y = box.top();
        QList<double> rowTops;
        for (const RowPiece &piece : m_rows) {
            rowTops.append(y);
            const double rh = m_table->rowHeights[piece.row];
            // A stretch of a taller row: the row painted whole, clipped to the stretch.
            const bool stretch = piece.from > 0 || piece.height < rh;
            if (stretch) {
                painter.save();
                // Intersecting with a clip already set keeps the piece inside it, for example a
                // BlockSlice's clip around this fragment.
                painter.setClipRect(QRectF(box.left(), y, naturalWidth(), piece.height),
                                    painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
            }
            // A piece `from` 40 down its row at y 100 paints the row from 60, so the row's upper
            // 40 points fall outside the clip.
            const double rowTop = y - piece.from;
            const QList<Cell> row = m_table->row(piece.row);
            double x = box.left();
            for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
                const Cell &cell = row[c];
                if (cell.content) {
                    const double h = cell.content->height(widths[c]);
                    // Centred in the whole row, not the piece: a cell 12 high in a row 30 high
                    // starts 9 below the row's top.
                    const double top = cell.top ? rowTop : rowTop + (rh - h) / 2;
                    cell.content->paint(painter, QRectF(x, top, widths[c], h));
                }
                x += widths[c];
            }
            if (stretch)
                painter.restore();
            y += piece.height;
        }
        // A NoPen border pen means a table without lines.
        if (m_table->pen.style() == Qt::NoPen)
            return;
        const QRectF frame(box.left(), box.top(), naturalWidth(), y - box.top());
        painter.save();
        painter.setPen(m_table->pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(frame);
        // The frame already draws the top and bottom edges, so lines are drawn only at the tops of
        // the second and later pieces.
        for (qsizetype r = 1; r < rowTops.size(); ++r)
            painter.drawLine(QPointF(frame.left(), rowTops[r]), QPointF(frame.right(), rowTops[r]));
        double x = frame.left();
        for (qsizetype c = 0; c + 1 < widths.size(); ++c) {
            x += widths[c];
            painter.drawLine(QPointF(x, frame.top()), QPointF(x, frame.bottom()));
        }
        painter.restore();
    }

private:
    std::shared_ptr<const MeasuredTable> m_table;
    QList<RowPiece> m_rows;
};

// An inner block inset by `m_inside` and optionally outlined by `m_pen`, with `m_below` points of
// empty space under the frame; the frame's own height leaves `m_below` out.
class FramedBlock final : public Block {
public:
    FramedBlock(BlockPtr inner, QPen pen, Padding inside, double below)
        : m_inner(std::move(inner)), m_pen(std::move(pen)), m_inside(inside), m_below(below)
    {
    }

    double height(double width) const override { return boxHeight(width) + m_below; }
    double naturalWidth() const override
    {
        const double inner = m_inner ? m_inner->naturalWidth() : 0;
        // An inner block that fills its width (natural width 0) leaves the frame filling too,
        // rather than a width of padding alone.
        return inner > 0 ? inner + m_inside.left + m_inside.right : 0;
    }
    double minimumWidth() const override
    {
        const double inner = m_inner ? m_inner->minimumWidth() : 0;
        return inner > 0 ? inner + m_inside.left + m_inside.right : 0;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const double h = boxHeight(box.width());
        if (m_inner) {
            const double innerWidth = std::max(0.0, box.width() - m_inside.left - m_inside.right);
            m_inner->paint(painter, QRectF(box.left() + m_inside.left, box.top() + m_inside.top, innerWidth,
                                           m_inner->height(innerWidth)));
        }
        if (m_pen.style() == Qt::NoPen)
            return;
        painter.save();
        painter.setPen(m_pen);
        painter.setBrush(Qt::NoBrush);
        // The rule's middle on the box edge would put half of it outside: keep it inside.
        const double half = m_pen.widthF() / 2;
        // With a pen 1 wide in a box 100 wide the rectangle starts 0.5 in and is 99 wide, so the
        // stroke's outer edge lies on the box edge.
        painter.drawRect(QRectF(box.left() + half, box.top() + half, box.width() - 2 * half, h - 2 * half));
        painter.restore();
    }

private:
    double boxHeight(double width) const
    {
        const double innerWidth = std::max(0.0, width - m_inside.left - m_inside.right);
        return (m_inner ? m_inner->height(innerWidth) : 0) + m_inside.top + m_inside.bottom;
    }

    BlockPtr m_inner;
    QPen m_pen;
    Padding m_inside;
    double m_below;
};

// A stretch of a block taller than a page, `from` down it and `height` high:
// the block painted whole, clipped to the stretch (its texts draw only the
// lines that fall in it).
class BlockSlice final : public Block {
public:
    // `wholeHeight` is the block's height at the layout's width: the block is painted at its real
    // height, shifted up by `from`.
    BlockSlice(BlockPtr whole, double from, double height, double wholeHeight)
        : m_whole(std::move(whole)), m_from(from), m_height(height), m_wholeHeight(wholeHeight)
    {
    }

    double height(double) const override { return m_height; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        painter.save();
        // Intersecting keeps a clip the caller has set; without one the box alone clips.
        painter.setClipRect(box, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
        m_whole->paint(painter, QRectF(box.left(), box.top() - m_from, box.width(), m_wholeHeight));
        painter.restore();
    }

private:
    BlockPtr m_whole;
    double m_from;
    double m_height;
    double m_wholeHeight;
};

// True only for a QGuiApplication or a subclass of it; a plain QCoreApplication, or none at all,
// gives false.
bool hasGuiApplication()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

// One pass of the flow for a guessed page count.
struct FlowResult {
    // The body blocks of each page in flow order, headers and footers not included; outline
    // entries count pages from 0.
    QList<QList<PlacedBlock>> bodies;
    QList<PdfOutline::Entry> outline;
};

} // namespace

QSizeF a4PageSize()
{
    // A4, 210 by 297 mm, in points (pointsPerMm).
    return QSizeF(595.28, 841.89);
}

BlockPtr framed(BlockPtr inner, const QPen &pen, Padding inside, double below)
{
    return std::make_shared<FramedBlock>(std::move(inner), pen, inside, below);
}

PagedLayout::PagedLayout(PageSetup setup) : m_setup(setup) {}

double PagedLayout::contentWidth() const
{
    // Measured on the layout size, not the sheet's `size`; a turned page is laid out on its layout
    // size.
    return m_setup.layoutSize().width() - m_setup.margins.left() - m_setup.margins.right();
}

void PagedLayout::setHeader(PageBlock header, bool onFirstPageToo)
{
    m_header = std::move(header);
    // headerFor leaves page 1 without a header unless this is set.
    m_headerOnFirstPage = onFirstPageToo;
}

void PagedLayout::setFooter(PageBlock footer)
{
    m_footer = std::move(footer);
}

void PagedLayout::addBlock(BlockPtr block)
{
    addBlock(std::move(block), QString());
}

void PagedLayout::addBlock(BlockPtr block, const QString &outlineTitle, int outlineLevel)
{
    // A null block adds nothing, so a caller may pass a block it may not have made.
    if (!block)
        return;
    m_items.append(std::make_shared<const Item>(Item{Item::Whole{std::move(block), outlineTitle, outlineLevel}}));
}

void PagedLayout::addTitle(BlockPtr block)
{
    if (!block)
        return;
    // A title is level 1 and has no outline entry; only keepWithNext sets it apart from addBlock.
    m_items.append(std::make_shared<const Item>(Item{Item::Whole{std::move(block), QString(), 1, true}}));
}

void PagedLayout::addSpace(double height)
{
    // Zero or negative heights add nothing.
    if (height > 0)
        m_items.append(std::make_shared<const Item>(Item{Item::Space{height}}));
}

void PagedLayout::addTable(PagedTable table)
{
    // Empty tables are dropped here, so measure and firstRowsEnd always see at least one row.
    if (rowCount(table) == 0)
        return;
    // Headings are at most the stored rows; leading rows default to the headings when negative and
    // otherwise lie between the headings and the stored rows. With 2 stored rows, headingRows 5
    // becomes 2 and leadingRows -1 becomes 2.
    table.headingRows = std::clamp(table.headingRows, 0, int(table.rows.size()));
    table.leadingRows = table.leadingRows < 0
                            ? table.headingRows
                            : std::clamp(table.leadingRows, table.headingRows, int(table.rows.size()));
    m_items.append(std::make_shared<const Item>(Item{std::move(table)}));
}

Result<PagedDocument> PagedLayout::layOut() const
{
    using Fail = Result<PagedDocument>;
    // Checked before ensureFonts, which needs a QGuiApplication.
    if (!hasGuiApplication())
        return Fail::failure(QStringLiteral("Documents need a GUI application."));
    ensureFonts();
    const double width = contentWidth();
    const double left = m_setup.margins.left();
    const double pageHeight = m_setup.layoutSize().height();
    // The body's own header and footer are checked later, in each flow pass.
    if (width <= 0 || pageHeight - m_setup.margins.top() - m_setup.margins.bottom() <= 0)
        return Fail::failure(QStringLiteral("The margins leave no room on the page."));

    // Both take a page number from 1 and the page count the pass assumes.
    auto headerFor = [&](int page, int pages) -> BlockPtr {
        if (!m_header || (page == 1 && !m_headerOnFirstPage))
            return nullptr;
        return m_header(page, pages);
    };
    auto footerFor = [&](int page, int pages) -> BlockPtr { return m_footer ? m_footer(page, pages) : nullptr; };
    // A missing header or footer takes no height.
    auto heightOf = [&](const BlockPtr &b) { return b ? b->height(width) : 0.0; };

    // Tables are measured once; every pass splits the same rows.
    QList<std::shared_ptr<const MeasuredTable>> measured;
    // `measured` runs parallel to m_items, null for items that are not tables, so index i serves
    // both.
    for (const auto &item : m_items) {
        if (const auto *t = std::get_if<PagedTable>(&item->content))
            measured.append(measure(*t, width));
        else
            measured.append(nullptr);
    }

    // Where a table first breaks: its headings go with the first row after them.
    auto firstRowsEnd = [&](qsizetype i) {
        const auto &table = std::get<PagedTable>(m_items[i]->content);
        // The last row that must stand on the page where the table starts: its leading rows, never
        // past the last row. With one heading row, leadingRows 1 and 10 rows this is row 1, so the
        // heading goes with the first body row; a table of its heading alone gives row 0.
        return std::min(table.leadingRows, int(measured[i]->rowHeights.size()) - 1);
    };
    // The height from title `i` down to the end of the first row of what it heads.
    auto titledHeight = [&](qsizetype i) {
        // Sums spaces and blocks from `i` while blocks keep with the next item, ending after the
        // first block that does not, or after a table's leading rows. A title 20 high, a space of
        // 6 and a table whose rows 0 and 1 are 15 and 18 high give 59.
        double h = 0;
        for (qsizetype j = i; j < m_items.size(); ++j) {
            const Item &item = *m_items[j];
            if (const auto *space = std::get_if<Item::Space>(&item.content)) {
                h += space->height;
            } else if (const auto *whole = std::get_if<Item::Whole>(&item.content)) {
                h += whole->block->height(width);
                if (!whole->keepWithNext)
                    break;
            } else {
                for (int r = 0; r <= firstRowsEnd(j); ++r)
                    h += measured[j]->rowHeights[r];
                break;
            }
        }
        return h;
    };

    // One pass of the flow, `pageGuess` being the page count given to the header and footer; fails
    // when they leave no body or when a table's headings fill a whole page.
    auto flow = [&](int pageGuess) -> Result<FlowResult> {
        FlowResult out;
        double top = 0, bottom = 0, y = 0;
        bool afterBreak = false;
        // The body's top and bottom on page `page`.
        auto bodyOf = [&](int page) {
            // A page past the guess is told a count no lower than its own number.
            const int pages = std::max(pageGuess, page);
            return std::pair(m_setup.margins.top() + heightOf(headerFor(page, pages)),
                             pageHeight - m_setup.margins.bottom() - heightOf(footerFor(page, pages)));
        };
        auto startPage = [&] {
            out.bodies.append(QList<PlacedBlock>());
            // The page just appended is numbered by the new count, from 1.
            std::tie(top, bottom) = bodyOf(int(out.bodies.size()));
            y = top;
        };
        auto newPage = [&] {
            startPage();
            // afterBreak is set only by breaks the flow makes, not on the first page, so only
            // spaces after a break are dropped at a page's top.
            afterBreak = true;
        };
        auto place = [&](BlockPtr block, double h) {
            out.bodies.last().append(PlacedBlock{std::move(block), QRectF(left, y, width, h)});
            y += h;
            afterBreak = false;
        };
        // Within fitSlack of the top counts as empty, so rounding leaves no page blank.
        auto pageEmpty = [&] { return y <= top + fitSlack; };
        startPage();
        if (bottom <= top)
            return Result<FlowResult>::failure(QStringLiteral("The header and footer leave no room on the page."));

        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const Item &item = *m_items[i];
            if (const auto *space = std::get_if<Item::Space>(&item.content)) {
                // A space never starts a page that a break opened.
                if (afterBreak && pageEmpty())
                    continue;
                // A space too tall for the rest of the page ends the page and is not carried over
                // to the next.
                if (y + space->height > bottom + fitSlack) {
                    newPage();
                    continue;
                }
                y += space->height;
                continue;
            }
            if (const auto *whole = std::get_if<Item::Whole>(&item.content)) {
                const double h = whole->block->height(width);
                // The next page's body: a block taller than that can never fit whole and is split
                // where it stands.
                const auto [nextTop, nextBottom] = bodyOf(int(out.bodies.size()) + 1);
                // Taller than a whole page (a stored text of many lines): it
                // starts where it is and goes on over the pages.
                const bool split = h > nextBottom - nextTop + fitSlack;
                bool moves = !split && y + h > bottom + fitSlack;
                // A title not already at a page's top also moves when it fits but what it heads
                // does not. With the foot at 800, y at 760 and 60 kept together, 820 passes 800,
                // so it moves if 60 fits the next page's body.
                if (!moves && whole->keepWithNext && !pageEmpty()) {
                    const double kept = titledHeight(i);
                    // Too tall with what it heads for the next page too: it stays where it fits.
                    moves = y + kept > bottom + fitSlack && kept <= nextBottom - nextTop + fitSlack;
                }
                // On an empty page moving gains nothing, so the block stays and is cut below.
                if (moves && !pageEmpty())
                    newPage();
                // On a turned sheet the block's height down the page is a
                // distance across it: the entry opens the page at its top.
                auto noteOutline = [&] {
                    if (!whole->outlineTitle.isEmpty())
                        out.outline.append(PdfOutline::Entry{whole->outlineTitle, int(out.bodies.size()) - 1,
                                                             m_setup.turned ? 0.0 : y, whole->outlineLevel});
                };
                if (y + h <= bottom + fitSlack) {
                    noteOutline();
                    place(whole->block, h);
                    continue;
                }
                // Each page ends between two of its lines (Block::pageBreakAt),
                // or, on a page it has to itself, at its foot.
                double from = 0;
                auto placeSlice = [&](double to) {
                    if (from == 0)
                        noteOutline();
                    place(std::make_shared<BlockSlice>(whole->block, from, to - from, h), to - from);
                    from = to;
                };
                // While what is left of the block is taller than the room left on this page.
                while (h - from > bottom - y + fitSlack) {
                    double to = from;
                    // The block's own break no lower than the page's foot; without room `to` stays
                    // at `from`.
                    if (bottom - y > fitSlack)
                        to = whole->block->pageBreakAt(width, from + bottom - y);
                    // No break: a page with something on it is ended and the search runs again on
                    // a fresh page; an empty page is cut at its foot even through a line, and one
                    // without any room fails.
                    if (to <= from + fitSlack) {
                        if (!pageEmpty()) {
                            newPage();
                            continue;
                        }
                        if (bottom - y <= fitSlack)
                            return Result<FlowResult>::failure(
                                QStringLiteral("The header and footer leave no room on the page."));
                        to = from + bottom - y;
                    }
                    placeSlice(to);
                    // Every slice but the last ends its page; the loop then measures the rest
                    // against the new page.
                    newPage();
                }
                // The last stretch, or the whole block when no page needed cutting, fits the page
                // it is on.
                placeSlice(h);
                continue;
            }
            const auto &table = std::get<PagedTable>(item.content);
            const std::shared_ptr<const MeasuredTable> &m = measured[i];
            const int rowCount = int(m->rowHeights.size());
            const int heading = table.headingRows;
            int next = 0;
            // `first` is true until the table's first fragment is placed; only that fragment
            // starts at row 0 and its leading rows.
            double nextFrom = 0; // how far down row `next` the last page ended
            bool first = true;
            while (next < rowCount) {
                QList<RowPiece> rows;
                double h = 0;
                auto add = [&](int r, double from, double to) {
                    rows.append(RowPiece{r, from, to - from});
                    h += to - from;
                };
                // Pages after the first repeat the heading rows whole; on the first page they are
                // among the rows from 0.
                if (!first) {
                    for (int r = 0; r < heading; ++r)
                        add(r, 0, m->rowHeights[r]);
                }
                // The headings never stand alone: they go with the first row after them.
                const int mustReach = first ? firstRowsEnd(i) : next;
                // The headings, plus rows `next` to `mustReach`, less what of row `next` earlier
                // pages showed. Headings 20 high and row 7, 300 high, resumed at 250 need 20 + 50
                // = 70.
                double needed = h - nextFrom;
                for (int r = next; r <= mustReach; ++r)
                    needed += m->rowHeights[r];
                if (y + needed > bottom + fitSlack) {
                    const auto [nextTop, nextBottom] = bodyOf(int(out.bodies.size()) + 1);
                    // Moving helps only when this page has something on it and the next page could
                    // hold what is needed.
                    if (!pageEmpty() && needed <= nextBottom - nextTop + fitSlack) {
                        newPage();
                        continue;
                    }
                    // Taller than a whole page (a stored text of many lines):
                    // the last of these rows starts here and goes on over the
                    // pages, each ending between two of its lines, or at its
                    // foot on a page it has to itself.
                    for (int r = next; r < mustReach; ++r)
                        add(r, r == next ? nextFrom : 0, m->rowHeights[r]);
                    const double from = mustReach == next ? nextFrom : 0;
                    // The room under the headings and the rows already added on this page.
                    const double room = bottom - y - h;
                    double to = room > fitSlack ? m->rowBreakAt(mustReach, from + room) : from;
                    if (to <= from + fitSlack) {
                        if (!pageEmpty()) {
                            newPage();
                            continue;
                        }
                        if (room <= fitSlack)
                            return Result<FlowResult>::failure(
                                QStringLiteral("A table's headings are taller than a whole page."));
                        to = from + room;
                    }
                    add(mustReach, from, to);
                    // `next` stays on the cut row and `nextFrom` at the cut, so the next page
                    // resumes inside that row.
                    place(std::make_shared<TableFragment>(m, rows), h);
                    first = false;
                    next = mustReach;
                    nextFrom = to;
                    newPage();
                    continue;
                }
                // Everything needed fits: the needed rows go in, then as many whole rows as still
                // fit.
                for (int r = next; r <= mustReach; ++r)
                    add(r, r == next ? nextFrom : 0, m->rowHeights[r]);
                next = mustReach + 1;
                nextFrom = 0;
                while (next < rowCount && y + h + m->rowHeights[next] <= bottom + fitSlack) {
                    add(next, 0, m->rowHeights[next]);
                    ++next;
                }
                place(std::make_shared<TableFragment>(m, rows), h);
                first = false;
                // A page ends only while rows remain; the next turn of the loop repeats the
                // headings there.
                if (next < rowCount)
                    newPage();
            }
        }
        return out;
    };

    // Header and footer may depend on the page count: repeat until it holds.
    int guess = 1;
    Result<FlowResult> result = flow(guess);
    for (int pass = 0; pass < 6 && result && int(result->bodies.size()) != guess; ++pass) {
        guess = int(result->bodies.size());
        result = flow(guess);
    }
    if (!result)
        return Fail::failure(result.error());

    // Headers and footers are asked for again with the final count: the header at the top margin,
    // the footer standing on the bottom margin at its own height.
    PagedDocument doc;
    // The sheet's size, not the layout size; paintPage turns a turned layout onto it.
    doc.pageSize = m_setup.size;
    doc.turned = m_setup.turned;
    doc.outline = result->outline;
    const int pages = int(result->bodies.size());
    for (int p = 0; p < pages; ++p) {
        LaidOutPage page;
        if (BlockPtr header = headerFor(p + 1, pages))
            page.blocks.append(PlacedBlock{header, QRectF(left, m_setup.margins.top(), width, header->height(width))});
        page.blocks += result->bodies[p];
        if (BlockPtr footer = footerFor(p + 1, pages)) {
            const double h = footer->height(width);
            page.blocks.append(PlacedBlock{footer, QRectF(left, pageHeight - m_setup.margins.bottom() - h, width, h)});
        }
        doc.pages.append(page);
    }
    return doc;
}

Result<QByteArray> PagedLayout::toPdf(const QString &title, const PageProgress &progress) const
{
    Result<PagedDocument> doc = layOut();
    if (!doc)
        return Result<QByteArray>::failure(doc.error());
    return doc->toPdf(title, progress);
}

void PagedDocument::paintPage(QPainter &painter, int index) const
{
    // An index out of range paints nothing.
    if (index < 0 || index >= pages.size())
        return;
    // save and restore leave the caller's transform as it was after the rotation.
    painter.save();
    if (turned) {
        // Clockwise: the layout's top left corner goes to the sheet's top right.
        painter.translate(pageSize.width(), 0);
        painter.rotate(90);
    }
    for (const PlacedBlock &placed : pages[index].blocks)
        placed.block->paint(painter, placed.box);
    painter.restore();
}

Result<QImage> PagedDocument::renderReadingPage(int index, int dpi) const
{
    // A turned document is painted in the layout's own orientation, on the sheet's size transposed
    // and without rotation; otherwise this is renderPage.
    if (!turned)
        return renderPage(index, dpi);
    if (index < 0 || index >= pages.size())
        return Result<QImage>::failure(QStringLiteral("The document has no page %1.").arg(index + 1));
    return paintImage(pageSize.transposed(), dpi, [&](QPainter &painter) {
        for (const PlacedBlock &placed : pages[index].blocks)
            placed.block->paint(painter, placed.box);
    });
}

Result<QImage> PagedDocument::renderPage(int index, int dpi) const
{
    if (index < 0 || index >= pages.size())
        return Result<QImage>::failure(QStringLiteral("The document has no page %1.").arg(index + 1));
    return paintImage(pageSize, dpi, [&](QPainter &painter) { paintPage(painter, index); });
}

namespace {

// Whole points: the writer keeps no fractions; the exact size is set on the finished file.
QSizeF writerPageSize(QSizeF pageSize)
{
    // Rounded to whole points, 595.28 by 841.89 becoming 595 by 842; PdfOutline gets the exact
    // size afterwards.
    return QSizeF(std::round(pageSize.width()), std::round(pageSize.height()));
}

// Paints each page and tells `progress` of it; the last page is done when the file is.
std::function<void(QPainter &, int)> pagesTold(const PagedDocument &doc, const PageProgress &progress)
{
    // The document is held by reference, so the function must not outlive it; `progress` is held
    // by value. Each page but the last is told once painted; the last is told only when the file
    // is finished.
    return [&doc, progress, count = int(doc.pages.size())](QPainter &painter, int page) {
        doc.paintPage(painter, page);
        if (progress && page + 1 < count)
            progress(page + 1, count);
    };
}

} // namespace

Result<QByteArray> PagedDocument::toPdf(const QString &title, const PageProgress &progress) const
{
    // No pages means no file.
    if (pages.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("The document has no pages."));
    const int count = int(pages.size());
    // Told 0 of `count` before the first page is painted.
    if (progress)
        progress(0, count);
    const Result<QByteArray> bytes = writePdf(writerPageSize(pageSize), title, count, pagesTold(*this, progress));
    if (!bytes)
        return bytes;
    // The outline and exact page size are added to the written bytes; the last progress call comes
    // only when that succeeds.
    Result<QByteArray> finished = PdfOutline::finish(*bytes, outline, pageSize);
    if (finished && progress)
        progress(count, count);
    return finished;
}

Status PagedDocument::writePdfFile(const QString &path, const QString &title, const PageProgress &progress) const
{
    if (pages.isEmpty())
        return Status::failure(QStringLiteral("The document has no pages."));
    const int count = int(pages.size());
    if (progress)
        progress(0, count);
    // A new file beside `path`, readable and writable by its owner only; NewOnly makes the open
    // fail rather than reuse a file of that name.
    QFile raw(unfinishedFileBeside(path));
    if (!raw.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return Status::failure(QStringLiteral("cannot create %1: %2").arg(raw.fileName(), raw.errorString()));
    // The unfinished file is removed on every return, after finishFile has read it or after a
    // failure.
    const auto removeRaw = qScopeGuard([&raw] { raw.remove(); });
    const Status written = writePdf(raw, writerPageSize(pageSize), title, count, pagesTold(*this, progress));
    // Closed before finishFile opens it by name.
    raw.close();
    if (!written)
        return written;
    const Status finished = PdfOutline::finishFile(raw.fileName(), path, outline, pageSize);
    if (finished && progress)
        progress(count, count);
    return finished;
}

QString unfinishedFileBeside(const QString &path)
{
    // A random 32-bit number in hex as the suffix, such as ".tmp-1a2b3c4d".
    return path + QStringLiteral(".tmp-") + QString::number(QRandomGenerator::global()->generate(), 16);
}

} // namespace Layout
