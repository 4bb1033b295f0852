#pragma once

#include "core/utilities/result.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPen>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;
class QPainter;
class QPaintDevice;
class QRectF;

// A small layout kit for printed documents: blocks that can measure their
// height for a given width and then paint into that width, so a page whose
// height follows its content is laid out once, measured, and painted.
// Units are points; the painter is expected to map one unit to one point.
namespace Layout {

// Registers the document fonts (compiled into this library) once.
// Needs a QGuiApplication.
void ensureFonts();

// The page font at `size` points: Latin from Noto Sans, Arabic from
// Noto Sans Arabic UI, both embedded in the PDF.
QFont pageFont(double size, bool bold = false);

// The 0.5 point dotted line of tables and rules (1 on, 1 off).
QPen dottedPen(double width = 0.5);

// A device whose logical resolution is 72 dpi, so that font metrics taken on
// it are in points like the page.
QPaintDevice *measureDevice();

// Pages of `pageSize` points (whole points: the writer keeps no fractions)
// as one PDF, `paint` called once per page with the painter in points.
Result<QByteArray> writePdf(QSizeF pageSize, const QString &title, int pageCount,
                            const std::function<void(QPainter &painter, int page)> &paint);
// The same written to `device` (open for writing) as the pages are painted, so
// that a long document is not held in memory.
Status writePdf(QIODevice &device, QSizeF pageSize, const QString &title, int pageCount,
                const std::function<void(QPainter &painter, int page)> &paint);

// One page of `pageSize` points painted into a white image at `dpi`; its
// logical resolution is 72 dpi so fonts measure in points as on the page.
Result<QImage> paintImage(QSizeF pageSize, int dpi, const std::function<void(QPainter &painter)> &paint);

inline constexpr double pointsPerMm = 72.0 / 25.4;

struct Padding {
    double left = 0, top = 0, right = 0, bottom = 0;
};

class Block {
public:
    virtual ~Block() = default;
    virtual double height(double width) const = 0;
    virtual void paint(QPainter &painter, const QRectF &box) const = 0;
    // The width the block would take on one line, padding included; 0 when
    // it simply fills whatever width it gets. Tables size columns by it.
    virtual double naturalWidth() const { return 0; }
    // The least width it takes without breaking a word, or a whole text at
    // all; a block that does not wrap needs its natural width.
    virtual double minimumWidth() const { return naturalWidth(); }
    // The lowest point at most `y` down the block, `width` wide, where a page
    // may end inside it without cutting a line of text in two: between its
    // lines or its parts. 0 where there is none; the whole block's height
    // where it ends above `y`. A block taller than a page is split there.
    virtual double pageBreakAt(double width, double y) const
    {
        const double h = height(width);
        return y >= h ? h : 0;
    }
};
using BlockPtr = std::shared_ptr<Block>;

// How a paragraph may break across lines.
enum class Wrap {
    // Between words, and inside a word longer than the line (item names, addresses).
    Anywhere,
    // Between words only (headings, labels): in a box narrower than its
    // widest word the paragraph is drawn condensed to the box.
    BetweenWords,
    // Never (a number, a date): one line, never elided, drawn condensed to a
    // box narrower than itself.
    Never,
};

// A paragraph. Its direction follows its first strong letter (Arabic right
// to left); a box with `fixedHeight` >= 0 keeps that height whatever the
// text needs, and the text is centred in it vertically. `maxLines` 0 wraps
// as `wrap` says; 1 keeps one line and elides the rest. A line break kept in
// a stored text (an older store's address) starts a new line, a run of them
// with the blanks around it one new line, and a break at either end none; in
// a paragraph of one line (`maxLines` 1, Wrap::Never) a run is a space.
struct TextStyle {
    double size = 12;
    bool bold = false;
    Qt::Alignment align = Qt::AlignRight;
    Padding padding;
    double fixedHeight = -1;
    int maxLines = 0;
    QColor color{Qt::black};
    Wrap wrap = Wrap::Anywhere;
};
BlockPtr text(const QString &text, const TextStyle &style);

// `text` for a row of one line: each run of line breaks in it (line feeds,
// carriage returns, line or paragraph separators) with the blanks around it
// one space, so that the words on either side never run together; a run at
// either end nothing.
QString oneLine(const QString &text);

// The width of a space in the documents' font: the least gap that keeps two
// texts of a row apart as words.
double wordGap(double size, bool bold = false);

// `label` and `value` as one paragraph that may wrap within the label, but
// never within the value: where the line is too short the value starts the
// next line whole ("Print Date:" above its date and time). The value is one
// line (oneLine).
BlockPtr labelledValue(const QString &label, const QString &value, const TextStyle &style);

// Texts of their own sizes side by side, centred as a group; where the line
// is too short they go on to the next line whole, and a text longer than a
// whole line wraps between its words (InlineRow). Each text is one line
// (oneLine) before it wraps.
struct Span {
    QString text;
    double size = 12;
    bool bold = false;
};
BlockPtr centredRow(const QList<Span> &spans, double fixedHeight = -1);

// One text at the left edge and one at the right edge, each one line
// (oneLine); the left one wraps in the room the right one leaves. Where that
// room is narrower than a word of the left text, the left text takes the
// whole width and the right one goes under it, so that no word is broken
// that fits on a line.
BlockPtr edgeRow(const QString &left, const QString &right, double size, double fixedHeight = -1);

BlockPtr gap(double height);

// A box `height` high with a dotted line across its middle.
BlockPtr dottedRule(double height = 3);

// An image drawn `size` points big (width x height), centred.
BlockPtr image(const QImage &picture, QSizeF size);

// A QR symbol of `data` (byte mode, level L, smallest version), `side`
// points square including a quiet zone of 2 modules, centred; empty when
// the data cannot be encoded.
BlockPtr qrCode(const QByteArray &data, double side);

// Blocks on top of each other.
BlockPtr column(const QList<BlockPtr> &children);

// Blocks side by side at given widths (points) from the left edge; the row
// is as high as its highest child.
BlockPtr fixedRow(const QList<BlockPtr> &children, const QList<double> &widths);

// A table with columns as fractions of the width. Each cell holds a block;
// rows are as high as their highest cell, and each cell's block is centred
// vertically unless `top` is set. Dotted borders around and between cells
// when `borders` is set; `whiteBackground` fills the table white first.
struct Cell {
    BlockPtr content;
    bool top = false;
    bool topBorder = false; // a dotted line along this cell's top edge only
};
struct TableStyle {
    bool borders = false;
    bool whiteBackground = false;
};
BlockPtr table(const QList<double> &fractions, const QList<QList<Cell>> &rows, const TableStyle &style = {});

// The lowest point at most `y` down a table row `rowHeight` high, its cells
// `widths` wide and placed as Layout::table places them, where a page may end
// without cutting a line of any cell in two (Block::pageBreakAt); 0 where
// there is none.
double rowBreakAt(const QList<Cell> &row, const QList<double> &widths, double rowHeight, double y);

// How the columns of a table share its width, so that a number, a date or a
// word of a heading never breaks and only the item name wraps:
//   - every column wants its widest cell on one line (`natural`); when all
//     fit, each keeps what it wants, and the room left is shared in proportion
//     (a column with no width of its own takes the average of the others);
//   - `preferred` widths (the document's own design) are kept when every
//     column fits in its own, and otherwise widened from the others' room;
//   - when the wants do not fit, the `wrapColumn` (the item name) gives way
//     first, down to its widest word (at most a quarter of the width); then
//     the other columns, down to their `minimum`: their headings wrap between
//     words, their figures stay whole;
//   - only when even that does not fit are the other columns narrowed in
//     proportion, and their figures and headings drawn condensed (Wrap).
struct ColumnNeed {
    double natural = 0; // the widest cell on one line
    double minimum = 0; // the widest word of a heading, the widest figure
};
struct ColumnFit {
    int wrapColumn = -1;
    QList<double> preferred; // points; empty for none
};
QList<double> fitColumns(QList<ColumnNeed> columns, double width, const ColumnFit &fit = {});

// The needs of the columns of `rows` from their cells' blocks.
QList<ColumnNeed> columnNeeds(const QList<QList<Cell>> &rows);

// Column widths for `rows` in a table `width` wide, as fitColumns shares it.
QList<double> columnWidths(const QList<QList<Cell>> &rows, double width, const ColumnFit &fit = {});
// The same as fractions of `width`, for Layout::table.
QList<double> columnFractions(const QList<QList<Cell>> &rows, double width, const ColumnFit &fit = {});

// The module matrix of the QR symbol of `data`, row by row, true for a dark
// module; empty when the data cannot be encoded.
QList<QList<bool>> qrModules(const QByteArray &data);

} // namespace Layout
