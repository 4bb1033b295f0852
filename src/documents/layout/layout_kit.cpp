#include "documents/layout/layout_kit.h"

#include "documents/layout/inline_row.h"

#include <QBuffer>
#include <QFileDevice>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QMutex>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRectF>
#include <QTextLayout>

#include <qrencode.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

// Outside any namespace: Q_INIT_RESOURCE declares a global function.
static void initDocumentFontResources()
{
    Q_INIT_RESOURCE(document_fonts);
}

namespace Layout {

namespace {

QMutex fontMutex;

// The least height of one line of text, in multiples of its size.
constexpr double minimumLineFactor = 1.15;

// A one-pixel image at 72 dpi: metrics taken on it are in points.
QImage makeMeasureImage()
{
    QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
    const int dotsPerMeter = qRound(72.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    return image;
}

QRectF paddedBox(const QRectF &box, const Padding &p)
{
    return box.adjusted(p.left, p.top, -p.right, -p.bottom);
}

// Blocks side by side (table cells, a row's parts), each at its own top and width.
struct SideBySide {
    const Block *block;
    double width;
    double top;
};

// A page break at most `y` down blocks side by side that cuts none of them
// inside a line: lowered until every block it crosses breaks there.
double breakAcrossParts(const QList<SideBySide> &parts, double y)
{
    double cut = y;
    for (int pass = 0; pass < 64; ++pass) {
        double lowest = cut;
        for (const SideBySide &part : parts) {
            const double h = part.block->height(part.width);
            if (lowest > part.top && lowest < part.top + h)
                lowest = part.top + part.block->pageBreakAt(part.width, lowest - part.top);
        }
        if (lowest >= cut)
            return cut;
        cut = lowest;
    }
    return 0;
}

// The part of a paragraph a page shows, down from its first line; none for the whole of it.
using ShownPart = std::optional<std::pair<double, double>>;

// How a paragraph may break; an elided one never wraps.
struct Breaks {
    int maxLines = 0;
    Wrap wrap = Wrap::Anywhere;
    // A line never ends between this index and the end of the text, unless
    // the rest is longer than a whole line; -1 for none.
    int keepFrom = -1;
};

QTextOption::WrapMode wrapFor(const Breaks &breaks)
{
    if (breaks.maxLines == 1 || breaks.wrap == Wrap::Never)
        return QTextOption::NoWrap;
    return breaks.wrap == Wrap::BetweenWords ? QTextOption::WordWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// A laid-out paragraph; both the measuring and the painting pass build it
// the same way on the same device, so they agree to the last point.
struct Paragraph {
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
    double naturalWidth = 0;
    double width = 0; // the line width it was laid out at
};

// The widest word of `content`: each line of a layout with no room holds one.
double widestWord(const QString &content, const QFont &font)
{
    QTextLayout layout(content, font, measureDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    option.setTextDirection(content.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    double widest = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(0);
        widest = std::max(widest, line.naturalTextWidth());
    }
    layout.endLayout();
    return widest;
}

bool isStoredLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f' || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// `content` with each run of line breaks in it, and the blanks around the
// run, replaced by one `with`: an empty line between two lines of a stored
// text is as good as none, and a carriage return and a line feed are one
// break. A run at either end, and the blanks beside it, go: it would only add
// an empty line or a stray space.
QString replacedLineBreaks(const QString &content, QChar with)
{
    if (std::none_of(content.begin(), content.end(), isStoredLineBreak))
        return content;
    auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    QString out;
    out.reserve(content.size());
    bool broken = false; // a run of breaks since the last character kept
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (isStoredLineBreak(content[i])) {
            while (!out.isEmpty() && isBlank(out.back()))
                out.chop(1);
            while (i + 1 < content.size() && (isStoredLineBreak(content[i + 1]) || isBlank(content[i + 1])))
                ++i;
            broken = true;
            continue;
        }
        if (broken && !out.isEmpty())
            out += with;
        broken = false;
        out += content[i];
    }
    return out;
}

// Each run of line breaks of `content` as one QChar::LineSeparator, the one
// QTextLayout starts a new line at: it lays a line feed out as nothing, and
// the words either side would run together.
QString withLineSeparators(const QString &content)
{
    return replacedLineBreaks(content, QChar(QChar::LineSeparator));
}

bool hasLineSeparator(const QString &content)
{
    return content.contains(QChar(QChar::LineSeparator));
}

// What a paragraph shows of `content`: one line where it keeps one.
QString paragraphText(const QString &content, const TextStyle &style)
{
    return style.maxLines == 1 || style.wrap == Wrap::Never ? oneLine(content) : withLineSeparators(content);
}

// Texts whose one-line advance the layout measures exactly as eliding does:
// no variant separator, tab or line break, which eliding treats otherwise.
bool measuresAsElided(const QString &content)
{
    for (const QChar c : content) {
        const char16_t u = c.unicode();
        if (u == 0x9c || u == u'\t' || u == u'\n' || u == u'\r' || u == 0x2028 || u == 0x2029)
            return false;
    }
    return true;
}

Paragraph layOutShown(const QString &shown, const QFont &font, double width, Qt::Alignment align, const Breaks &breaks)
{
    const int maxLines = breaks.maxLines;
    Paragraph result;
    result.width = std::max(0.0, width);
    result.layout = std::make_shared<QTextLayout>(shown, font, measureDevice());
    QTextOption option;
    option.setWrapMode(wrapFor(breaks));
    option.setAlignment(align | Qt::AlignAbsolute);
    option.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    result.layout->setTextOption(option);
    result.layout->setCacheEnabled(true);
    result.layout->beginLayout();
    double y = 0;
    int lines = 0;
    for (;;) {
        QTextLine line = result.layout->createLine();
        if (!line.isValid())
            break;
        if (maxLines > 0 && lines >= maxLines) {
            line.setNumColumns(0);
            line.setLineWidth(0);
            line.setPosition(QPointF(0, y));
            continue;
        }
        line.setLineWidth(result.width);
        const int end = line.textStart() + line.textLength();
        // A line that would end inside the kept part ends before it instead.
        if (breaks.keepFrom > line.textStart() && end > breaks.keepFrom && end < shown.size())
            line.setNumColumns(breaks.keepFrom - line.textStart(), result.width);
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.naturalWidth = std::max({result.naturalWidth, line.naturalTextWidth(), line.horizontalAdvance()});
        ++lines;
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

Paragraph layOut(const QString &content, const QFont &font, double width, Qt::Alignment align, const Breaks &breaks)
{
    if (breaks.maxLines != 1 || breaks.wrap == Wrap::Never || width <= 0)
        return layOutShown(content, font, width, align, breaks);
    // Eliding shapes the text once more only to give back the same text when
    // it fits, as almost every one does: the laid-out line says so first.
    if (measuresAsElided(content)) {
        Paragraph whole = layOutShown(content, font, width, align, breaks);
        const QTextLine line = whole.layout->lineCount() == 1 ? whole.layout->lineAt(0) : QTextLine();
        if (line.isValid() && line.horizontalAdvance() <= width)
            return whole;
    }
    const QFontMetricsF metrics(font, measureDevice());
    Paragraph elided = layOutShown(metrics.elidedText(content, Qt::ElideRight, width), font, width, align, breaks);
    // Metrics and shaping can differ by a little in mixed scripts: elided
    // shorter until the shaped line fits.
    double target = width;
    for (int pass = 0; pass < 4 && elided.naturalWidth > width + 0.01 && target > 0; ++pass) {
        target -= elided.naturalWidth - width + 1;
        elided =
            layOutShown(metrics.elidedText(content, Qt::ElideRight, std::max(0.0, target)), font, width, align, breaks);
    }
    return elided;
}

Paragraph layOut(const QString &content, const QFont &font, double width, Qt::Alignment align, int maxLines)
{
    return layOut(content, font, width, align, Breaks{maxLines});
}

// Draws `p` at `at`: where a page shows only `part` of a split block, only the
// lines whose middle lies in it, so that no line is written on two pages.
void drawParagraph(QPainter &painter, const Paragraph &p, const QPointF &at, const ShownPart &part)
{
    if (!part) {
        p.layout->draw(&painter, at);
        return;
    }
    for (int i = 0; i < p.layout->lineCount(); ++i) {
        const QTextLine line = p.layout->lineAt(i);
        const double middle = line.y() + line.height() / 2;
        if (middle >= part->first && middle < part->second)
            line.draw(&painter, at);
    }
}

class TextBlock final : public Block {
public:
    TextBlock(const QString &content, TextStyle style, int keepFrom = -1)
        : m_text(paragraphText(content, style)),
          m_style(style),
          m_font(pageFont(style.size, style.bold)),
          m_breaks{style.maxLines, style.wrap, keepFrom}
    {
    }

    double height(double width) const override
    {
        const Paragraph &p = paragraphFor(width);
        const Padding pad = paddingFor(p);
        // Negative padding tightens rows, but never so far that the lines of
        // neighbouring rows overlap.
        const int lines = std::max(1, p.layout->lineCount());
        const double needed = std::max(p.height + pad.top + pad.bottom, lines * m_style.size * minimumLineFactor);
        // A fixed box grows rather than letting its text run into the next block.
        return m_style.fixedHeight >= 0 ? std::max(m_style.fixedHeight, needed) : needed;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const Paragraph &p = paragraphFor(box.width());
        const Padding pad = paddingFor(p);
        const QRectF inner = paddedBox(box, pad);
        painter.setPen(m_style.color);
        const QPointF origin(inner.left(), box.top() + linesTop(p, box.height()));
        // A page that shows part of a split block clips it.
        ShownPart part;
        if (painter.hasClipping()) {
            const QRectF shown = painter.clipBoundingRect();
            part = std::pair(shown.top() - origin.y(), shown.bottom() - origin.y());
        }
        const double room = std::max(0.0, inner.width());
        if (p.width <= room + 0.01) {
            drawParagraph(painter, p, origin, part);
            return;
        }
        // Too narrow a box for a figure or a word that must not break: narrower letters.
        painter.save();
        painter.translate(origin);
        painter.scale(room / p.width, 1);
        drawParagraph(painter, p, QPointF(0, 0), part);
        painter.restore();
    }
    double pageBreakAt(double width, double y) const override
    {
        const double h = height(width);
        if (y >= h)
            return h;
        const Paragraph &p = paragraphFor(width);
        const double top = linesTop(p, h);
        double at = 0;
        for (int i = 0; i < p.layout->lineCount(); ++i) {
            const QTextLine line = p.layout->lineAt(i);
            const double end = top + line.y() + line.height();
            if (end > y)
                break;
            at = end;
        }
        return at;
    }
    double naturalWidth() const override { return textWidth() + m_style.padding.left + m_style.padding.right; }
    double minimumWidth() const override
    {
        if (m_style.wrap == Wrap::Never)
            return naturalWidth();
        return wordWidth() + m_style.padding.left + m_style.padding.right;
    }

private:
    // Where the first line starts down a box `boxHeight` high: centred in it,
    // padding included.
    double linesTop(const Paragraph &p, double boxHeight) const
    {
        const Padding pad = paddingFor(p);
        return pad.top + (boxHeight - p.height - pad.top - pad.bottom) / 2;
    }

    // A row tightened by negative padding holds one line: the lines of a
    // wrapped text would reach into the rows beside it.
    Padding paddingFor(const Paragraph &p) const
    {
        Padding pad = m_style.padding;
        if (p.layout->lineCount() > 1) {
            pad.top = std::max(0.0, pad.top);
            pad.bottom = std::max(0.0, pad.bottom);
        }
        return pad;
    }

    // The widest word, or the kept part when it is wider; without the padding.
    double wordWidth() const
    {
        if (m_wordWidth < 0) {
            const bool keeps = m_breaks.keepFrom > 0;
            m_wordWidth = widestWord(keeps ? m_text.left(m_breaks.keepFrom) : m_text, m_font);
            if (keeps)
                m_wordWidth = std::max(
                    m_wordWidth, layOut(m_text.mid(m_breaks.keepFrom), m_font, 1e6, Qt::AlignLeft, 1).naturalWidth);
        }
        return m_wordWidth;
    }

    // The text on one line, or its widest line where it keeps line breaks,
    // without the padding; measured once.
    double textWidth() const
    {
        if (m_textWidth < 0)
            m_textWidth = layOut(m_text, m_font, 1e6, Qt::AlignLeft, hasLineSeparator(m_text) ? 0 : 1).naturalWidth;
        return m_textWidth;
    }

    // Measuring and painting share one layout per width.
    const Paragraph &paragraphFor(double width) const
    {
        if (!m_paragraph.layout || width != m_paragraphWidth) {
            m_paragraphWidth = width;
            double lineWidth = width - m_style.padding.left - m_style.padding.right;
            // A line that never breaks measures its own width: when it fits
            // the box, that one layout is the paragraph and the text is shaped once.
            if (m_style.wrap == Wrap::Never && m_textWidth < 0 && lineWidth > 0 && measuresAsElided(m_text)) {
                m_paragraph = layOut(m_text, m_font, lineWidth, m_style.align, m_breaks);
                if (m_paragraph.naturalWidth <= lineWidth)
                    return m_paragraph;
            }
            // Laid out at the least width that keeps it whole, and condensed to the box when painted.
            if (m_style.wrap == Wrap::Never)
                lineWidth = std::max(lineWidth, textWidth());
            else if (m_style.wrap == Wrap::BetweenWords)
                lineWidth = std::max(lineWidth, wordWidth());
            m_paragraph = layOut(m_text, m_font, lineWidth, m_style.align, m_breaks);
        }
        return m_paragraph;
    }

    QString m_text;
    TextStyle m_style;
    QFont m_font;
    Breaks m_breaks;
    mutable double m_textWidth = -1;
    mutable double m_wordWidth = -1;
    mutable double m_paragraphWidth = -1;
    mutable Paragraph m_paragraph;
};

class CentredRow final : public Block {
public:
    CentredRow(const QList<Span> &spans, double fixedHeight)
        : m_row(partsOf(spans), InlineRow::Mode::Centre), m_fixedHeight(fixedHeight)
    {
    }

    double height(double width) const override { return std::max(m_fixedHeight, m_row.height(width)); }
    double naturalWidth() const override { return m_row.naturalWidth(); }
    double minimumWidth() const override { return m_row.minimumWidth(); }
    void paint(QPainter &painter, const QRectF &box) const override { m_row.paint(painter, box); }

private:
    // Each span whole on a line where it fits; a span longer than a line wraps between its words.
    static QList<InlineRow::Part> partsOf(const QList<Span> &spans)
    {
        QList<InlineRow::Part> parts;
        for (const Span &s : spans) {
            TextStyle style;
            style.size = s.size;
            style.bold = s.bold;
            style.align = Qt::AlignHCenter;
            parts << InlineRow::Part{std::make_shared<TextBlock>(oneLine(s.text), style)};
        }
        return parts;
    }

    InlineRow m_row;
    double m_fixedHeight;
};

class EdgeRow final : public Block {
public:
    EdgeRow(const QString &left, const QString &right, double size, double fixedHeight)
        : m_left(oneLine(left)), m_right(oneLine(right)), m_font(pageFont(size)), m_fixedHeight(fixedHeight)
    {
    }

    double height(double width) const override
    {
        const Laid &l = laidFor(width);
        if (l.stacked)
            return std::max(m_fixedHeight, l.left.height + l.right.height);
        return std::max({m_fixedHeight, l.leftFull.height, l.left.height, l.right.height});
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const Laid &l = laidFor(box.width());
        painter.setPen(Qt::black);
        if (l.stacked) {
            const double top = box.top() + (box.height() - l.left.height - l.right.height) / 2;
            l.left.layout->draw(&painter, QPointF(box.left(), top));
            l.right.layout->draw(&painter, QPointF(box.left(), top + l.left.height));
            return;
        }
        l.left.layout->draw(&painter, QPointF(box.left(), box.top() + (box.height() - l.left.height) / 2));
        l.right.layout->draw(&painter, QPointF(box.left(), box.top() + (box.height() - l.right.height) / 2));
    }

private:
    struct Laid {
        Paragraph right;
        Paragraph leftFull; // one line at the whole width: the least height, as it has always been
        Paragraph left;     // drawn in what the right label leaves, or above it at the whole width
        bool stacked = false;
    };

    // Measuring and painting share the layouts of one width.
    const Laid &laidFor(double width) const
    {
        if (!m_laid.right.layout || width != m_laidWidth) {
            m_laidWidth = width;
            m_laid.right = layOut(m_right, m_font, width, Qt::AlignRight, 1);
            m_laid.leftFull = layOut(m_left, m_font, width, Qt::AlignLeft, 1);
            // The label on the right keeps its own width; the left text gets
            // the rest, and wraps in it rather than running under the label,
            // unless a word of it would have to break there.
            const double leftWidth = std::max(0.0, width - m_laid.right.naturalWidth - 2);
            if (m_leftWord < 0)
                m_leftWord = widestWord(m_left, m_font);
            m_laid.stacked = leftWidth < width && m_leftWord > leftWidth;
            m_laid.left = layOut(m_left, m_font, m_laid.stacked ? width : leftWidth, Qt::AlignLeft, 0);
        }
        return m_laid;
    }

    QString m_left;
    QString m_right;
    QFont m_font;
    double m_fixedHeight;
    mutable double m_leftWord = -1;
    mutable double m_laidWidth = -1;
    mutable Laid m_laid;
};

class GapBlock final : public Block {
public:
    explicit GapBlock(double h) : m_height(h) {}
    double height(double) const override { return m_height; }
    void paint(QPainter &, const QRectF &) const override {}
    double pageBreakAt(double, double y) const override { return std::clamp(y, 0.0, m_height); }

private:
    double m_height;
};

class RuleBlock final : public Block {
public:
    explicit RuleBlock(double h) : m_height(h) {}
    double height(double) const override { return m_height; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        painter.setPen(dottedPen());
        const double y = box.top() + box.height() / 2;
        painter.drawLine(QPointF(box.left(), y), QPointF(box.right(), y));
    }

private:
    double m_height;
};

class ImageBlock final : public Block {
public:
    ImageBlock(QImage picture, QSizeF size) : m_image(std::move(picture)), m_size(size) {}
    double height(double) const override { return m_size.height(); }
    double naturalWidth() const override { return m_size.width(); }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const QRectF target(box.left() + (box.width() - m_size.width()) / 2, box.top(), m_size.width(),
                            m_size.height());
        painter.drawImage(target, m_image);
    }

private:
    QImage m_image;
    QSizeF m_size;
};

class QrBlock final : public Block {
public:
    QrBlock(QList<QList<bool>> modules, double side) : m_modules(std::move(modules)), m_side(side) {}
    double height(double) const override { return m_modules.isEmpty() ? 0 : m_side; }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        if (m_modules.isEmpty())
            return;
        const int count = int(m_modules.size());
        const double module = m_side / (count + 4);
        const double left = box.left() + (box.width() - m_side) / 2 + 2 * module;
        const double top = box.top() + 2 * module;
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Runs of dark modules as one rectangle each: no hairline seams between them.
        for (int row = 0; row < count; ++row) {
            int col = 0;
            while (col < count) {
                if (!m_modules[row][col]) {
                    ++col;
                    continue;
                }
                int end = col;
                while (end < count && m_modules[row][end])
                    ++end;
                painter.drawRect(QRectF(left + col * module, top + row * module, (end - col) * module, module * 1.02));
                col = end;
            }
        }
        painter.restore();
    }

private:
    QList<QList<bool>> m_modules;
    double m_side;
};

class ColumnBlock final : public Block {
public:
    explicit ColumnBlock(QList<BlockPtr> children) : m_children(std::move(children)) {}
    double height(double width) const override
    {
        double h = 0;
        for (const BlockPtr &child : m_children)
            h += child->height(width);
        return h;
    }
    double naturalWidth() const override
    {
        double w = 0;
        for (const BlockPtr &child : m_children)
            w = std::max(w, child->naturalWidth());
        return w;
    }
    double minimumWidth() const override
    {
        double w = 0;
        for (const BlockPtr &child : m_children)
            w = std::max(w, child->minimumWidth());
        return w;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        double y = box.top();
        for (const BlockPtr &child : m_children) {
            const double h = child->height(box.width());
            child->paint(painter, QRectF(box.left(), y, box.width(), h));
            y += h;
        }
    }
    double pageBreakAt(double width, double y) const override
    {
        double top = 0;
        for (const BlockPtr &child : m_children) {
            const double h = child->height(width);
            if (top + h > y)
                return top + child->pageBreakAt(width, y - top);
            top += h;
        }
        return top;
    }

private:
    QList<BlockPtr> m_children;
};

class FixedRowBlock final : public Block {
public:
    FixedRowBlock(QList<BlockPtr> children, QList<double> widths)
        : m_children(std::move(children)), m_widths(std::move(widths))
    {
    }
    double height(double) const override
    {
        double h = 0;
        for (qsizetype i = 0; i < m_children.size() && i < m_widths.size(); ++i)
            h = std::max(h, m_children[i]->height(m_widths[i]));
        return h;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        double x = box.left();
        for (qsizetype i = 0; i < m_children.size() && i < m_widths.size(); ++i) {
            const double h = m_children[i]->height(m_widths[i]);
            m_children[i]->paint(painter, QRectF(x, box.top() + (box.height() - h) / 2, m_widths[i], h));
            x += m_widths[i];
        }
    }
    double pageBreakAt(double width, double y) const override
    {
        const double rowHeight = height(width);
        QList<SideBySide> parts;
        for (qsizetype i = 0; i < m_children.size() && i < m_widths.size(); ++i)
            parts.append({m_children[i].get(), m_widths[i], (rowHeight - m_children[i]->height(m_widths[i])) / 2});
        return y >= rowHeight ? rowHeight : breakAcrossParts(parts, y);
    }

private:
    QList<BlockPtr> m_children;
    QList<double> m_widths;
};

class TableBlock final : public Block {
public:
    TableBlock(QList<double> fractions, QList<QList<Cell>> rows, TableStyle style)
        : m_fractions(std::move(fractions)), m_rows(std::move(rows)), m_style(style)
    {
    }

    double rowHeight(const QList<Cell> &row, double width) const
    {
        double h = 0;
        for (qsizetype c = 0; c < row.size() && c < m_fractions.size(); ++c) {
            if (row[c].content)
                h = std::max(h, row[c].content->height(width * m_fractions[c]));
        }
        return h;
    }
    double height(double width) const override
    {
        double h = 0;
        for (const QList<Cell> &row : m_rows)
            h += rowHeight(row, width);
        return h;
    }
    double pageBreakAt(double width, double y) const override
    {
        QList<double> widths;
        for (double f : m_fractions)
            widths.append(width * f);
        double top = 0;
        for (const QList<Cell> &row : m_rows) {
            const double rh = rowHeight(row, width);
            if (top + rh > y)
                return top + rowBreakAt(row, widths, rh, y - top);
            top += rh;
        }
        return top;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        if (m_style.whiteBackground)
            painter.fillRect(box, Qt::white);
        double y = box.top();
        QList<double> rowTops;
        for (const QList<Cell> &row : m_rows) {
            rowTops.append(y);
            const double rh = rowHeight(row, box.width());
            double x = box.left();
            for (qsizetype c = 0; c < row.size() && c < m_fractions.size(); ++c) {
                const double cw = box.width() * m_fractions[c];
                const Cell &cell = row[c];
                if (cell.content) {
                    const double h = cell.content->height(cw);
                    const double top = cell.top ? y : y + (rh - h) / 2;
                    cell.content->paint(painter, QRectF(x, top, cw, h));
                }
                if (cell.topBorder) {
                    painter.setPen(dottedPen());
                    painter.drawLine(QPointF(x, y), QPointF(x + cw, y));
                }
                x += cw;
            }
            y += rh;
        }
        if (!m_style.borders)
            return;
        painter.setPen(dottedPen());
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        for (qsizetype r = 1; r < rowTops.size(); ++r)
            painter.drawLine(QPointF(box.left(), rowTops[r]), QPointF(box.right(), rowTops[r]));
        double x = box.left();
        for (qsizetype c = 0; c + 1 < m_fractions.size(); ++c) {
            x += box.width() * m_fractions[c];
            painter.drawLine(QPointF(x, box.top()), QPointF(x, box.bottom()));
        }
    }

private:
    QList<double> m_fractions;
    QList<QList<Cell>> m_rows;
    TableStyle m_style;
};

} // namespace

void ensureFonts()
{
    QMutexLocker lock(&fontMutex);
    static bool done = false;
    if (done)
        return;
    done = true;
    initDocumentFontResources();
    for (const char *name :
         {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSansArabicUI-Regular.ttf", "NotoSansArabicUI-Bold.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/documents/fonts/") + QLatin1String(name));
}

QFont pageFont(double size, bool bold)
{
    ensureFonts();
    QFont font;
    font.setFamilies({QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic UI")});
    font.setPointSizeF(size);
    font.setBold(bold);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

QPen dottedPen(double width)
{
    QPen pen(Qt::black, width);
    pen.setDashPattern({1.0 / width, 1.0 / width}); // dash lengths are in pen widths: 1 pt on, 1 pt off
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

QPaintDevice *measureDevice()
{
    static QImage device = makeMeasureImage();
    return &device;
}

BlockPtr text(const QString &content, const TextStyle &style)
{
    return std::make_shared<TextBlock>(content, style);
}

QString oneLine(const QString &text)
{
    // One space in place of a run of breaks and the blanks around it.
    return replacedLineBreaks(text, QLatin1Char(' '));
}

double wordGap(double size, bool bold)
{
    return QFontMetricsF(pageFont(size, bold), measureDevice()).horizontalAdvance(QLatin1Char(' '));
}

BlockPtr labelledValue(const QString &label, const QString &value, const TextStyle &style)
{
    const QString shown = paragraphText(label, style);
    return std::make_shared<TextBlock>(shown + oneLine(value), style, shown.isEmpty() ? -1 : int(shown.size()));
}

BlockPtr centredRow(const QList<Span> &spans, double fixedHeight)
{
    return std::make_shared<CentredRow>(spans, fixedHeight);
}

BlockPtr edgeRow(const QString &left, const QString &right, double size, double fixedHeight)
{
    return std::make_shared<EdgeRow>(left, right, size, fixedHeight);
}

BlockPtr gap(double height)
{
    return std::make_shared<GapBlock>(height);
}

BlockPtr dottedRule(double height)
{
    return std::make_shared<RuleBlock>(height);
}

BlockPtr image(const QImage &picture, QSizeF size)
{
    return std::make_shared<ImageBlock>(picture, size);
}

QList<QList<bool>> qrModules(const QByteArray &data)
{
    QList<QList<bool>> modules;
    QRcode *code =
        QRcode_encodeData(int(data.size()), reinterpret_cast<const unsigned char *>(data.constData()), 0, QR_ECLEVEL_L);
    if (!code)
        return modules;
    for (int y = 0; y < code->width; ++y) {
        QList<bool> row;
        row.reserve(code->width);
        for (int x = 0; x < code->width; ++x)
            row.append(code->data[y * code->width + x] & 1);
        modules.append(row);
    }
    QRcode_free(code);
    return modules;
}

BlockPtr qrCode(const QByteArray &data, double side)
{
    return std::make_shared<QrBlock>(qrModules(data), side);
}

BlockPtr column(const QList<BlockPtr> &children)
{
    return std::make_shared<ColumnBlock>(children);
}

BlockPtr fixedRow(const QList<BlockPtr> &children, const QList<double> &widths)
{
    return std::make_shared<FixedRowBlock>(children, widths);
}

BlockPtr table(const QList<double> &fractions, const QList<QList<Cell>> &rows, const TableStyle &style)
{
    return std::make_shared<TableBlock>(fractions, rows, style);
}

double rowBreakAt(const QList<Cell> &row, const QList<double> &widths, double rowHeight, double y)
{
    if (y >= rowHeight)
        return rowHeight;
    QList<SideBySide> cells;
    for (qsizetype c = 0; c < row.size() && c < widths.size(); ++c) {
        if (!row[c].content)
            continue;
        const double h = row[c].content->height(widths[c]);
        cells.append({row[c].content.get(), widths[c], row[c].top ? 0 : (rowHeight - h) / 2});
    }
    return breakAcrossParts(cells, y);
}

QList<double> fitColumns(QList<ColumnNeed> columns, double width, const ColumnFit &fit)
{
    const qsizetype n = columns.size();
    if (n == 0 || width <= 0)
        return QList<double>(n, 0.0);
    // Columns with nothing to measure (gaps) want the average of the others.
    double measured = 0;
    int sized = 0;
    for (const ColumnNeed &c : columns) {
        if (c.natural > 0) {
            measured += c.natural;
            ++sized;
        }
    }
    const double filler = sized > 0 ? measured / sized : width / double(n);
    double wanted = 0;
    for (ColumnNeed &c : columns) {
        if (c.natural <= 0)
            c.natural = filler;
        c.minimum = std::clamp(c.minimum, 0.0, c.natural);
        wanted += c.natural;
    }
    QList<double> widths;
    for (const ColumnNeed &c : columns)
        widths.append(c.natural);

    if (fit.preferred.size() == n) {
        QList<double> preferred = fit.preferred;
        double total = 0;
        for (double p : preferred)
            total += p;
        if (total > width + 1e-9) {
            for (double &p : preferred)
                p *= width / total;
            total = width;
        }
        // What the narrow columns lack, from the width the design leaves unused
        // and then from the other columns' room beyond their cells.
        const double unused = std::max(0.0, width - total);
        double lacking = 0, spare = 0;
        for (qsizetype c = 0; c < n; ++c) {
            const double d = preferred[c] - columns[c].natural;
            (d < 0 ? lacking : spare) += std::abs(d);
        }
        if (lacking <= unused + spare + 1e-9) {
            const double taken = spare > 0 ? std::max(0.0, lacking - unused) / spare : 0;
            for (qsizetype c = 0; c < n; ++c) {
                const double d = preferred[c] - columns[c].natural;
                widths[c] = d < 0 ? columns[c].natural : preferred[c] - d * taken;
            }
            return widths;
        }
    }
    if (wanted <= width) {
        for (double &w : widths)
            w *= width / wanted;
        return widths;
    }

    const int wrap = fit.wrapColumn >= 0 && fit.wrapColumn < n ? fit.wrapColumn : -1;
    double othersNatural = 0, othersMinimum = 0;
    for (qsizetype c = 0; c < n; ++c) {
        if (c != wrap) {
            othersNatural += columns[c].natural;
            othersMinimum += columns[c].minimum;
        }
    }
    // The item name first, down to its widest word.
    const double floor = wrap >= 0 ? std::min({columns[wrap].natural, columns[wrap].minimum, width / 4}) : 0.0;
    if (wrap >= 0 && width - othersNatural >= floor) {
        widths[wrap] = width - othersNatural;
        return widths;
    }
    // Then the others' headings, between words.
    const double room = width - floor;
    if (room >= othersMinimum) {
        const double give = (othersNatural - room) / (othersNatural - othersMinimum);
        for (qsizetype c = 0; c < n; ++c) {
            if (c != wrap)
                widths[c] = columns[c].natural - (columns[c].natural - columns[c].minimum) * give;
        }
        if (wrap >= 0)
            widths[wrap] = floor;
        return widths;
    }
    // Nothing left to give: the others narrowed in proportion, their texts condensed.
    const double scale = room / othersMinimum;
    for (qsizetype c = 0; c < n; ++c) {
        if (c != wrap)
            widths[c] = columns[c].minimum * scale;
    }
    if (wrap >= 0)
        widths[wrap] = floor;
    return widths;
}

QList<ColumnNeed> columnNeeds(const QList<QList<Cell>> &rows)
{
    // A little over the measure, so that rounding never wraps a text laid out at it.
    constexpr double slack = 0.5;
    qsizetype count = 0;
    for (const QList<Cell> &row : rows)
        count = std::max(count, row.size());
    QList<ColumnNeed> needs(count);
    for (const QList<Cell> &row : rows) {
        for (qsizetype c = 0; c < row.size(); ++c) {
            if (!row[c].content)
                continue;
            const double natural = row[c].content->naturalWidth();
            if (natural <= 0)
                continue;
            needs[c].natural = std::max(needs[c].natural, natural + slack);
            needs[c].minimum = std::max(needs[c].minimum, row[c].content->minimumWidth() + slack);
        }
    }
    return needs;
}

QList<double> columnWidths(const QList<QList<Cell>> &rows, double width, const ColumnFit &fit)
{
    return fitColumns(columnNeeds(rows), width, fit);
}

QList<double> columnFractions(const QList<QList<Cell>> &rows, double width, const ColumnFit &fit)
{
    QList<double> widths = columnWidths(rows, width, fit);
    for (double &w : widths)
        w = width > 0 ? w / width : 0;
    return widths;
}

Status writePdf(QIODevice &device, QSizeF pageSize, const QString &title, int pageCount,
                const std::function<void(QPainter &painter, int page)> &paint)
{
    const Status failed = Status::failure(QStringLiteral("The document could not be written."));
    const qint64 start = device.pos();
    {
        QPdfWriter writer(&device);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Tindrel"));
        writer.setTitle(title);
        writer.setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return failed;
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0 && !writer.newPage())
                return failed;
            paint(painter, page);
        }
        if (!painter.end())
            return failed;
    }
    // The writer does not report a failed write of its device: a full disk shows on the file.
    if (auto *file = qobject_cast<QFileDevice *>(&device);
        file && (!file->flush() || file->error() != QFileDevice::NoError))
        return failed;
    if (device.pos() == start)
        return failed;
    return {};
}

Result<QByteArray> writePdf(QSizeF pageSize, const QString &title, int pageCount,
                            const std::function<void(QPainter &painter, int page)> &paint)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Status written = writePdf(buffer, pageSize, title, pageCount, paint);
    if (!written)
        return Result<QByteArray>::failure(written.error());
    return bytes;
}

Result<QImage> paintImage(QSizeF pageSize, int dpi, const std::function<void(QPainter &painter)> &paint)
{
    if (dpi <= 0)
        return Result<QImage>::failure(QStringLiteral("The resolution must be above 0."));
    const double scale = dpi / 72.0;
    QImage picture(int(std::ceil(pageSize.width() * scale)), int(std::ceil(pageSize.height() * scale)),
                   QImage::Format_RGB32);
    // Logical 72 dpi so the fonts measure in points as on the page; the painter scales up.
    const int dotsPerMeter = qRound(72.0 / 0.0254);
    picture.setDotsPerMeterX(dotsPerMeter);
    picture.setDotsPerMeterY(dotsPerMeter);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.scale(scale, scale);
    paint(painter);
    painter.end();
    return picture;
}

} // namespace Layout
