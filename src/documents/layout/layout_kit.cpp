#include "documents/layout/layout_kit.h"

#include <QBuffer>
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

QTextOption::WrapMode wrapFor(int maxLines)
{
    return maxLines == 1 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere;
}

// A laid-out paragraph; both the measuring and the painting pass build it
// the same way on the same device, so they agree to the last point.
struct Paragraph {
    std::shared_ptr<QTextLayout> layout;
    double height = 0;
    double naturalWidth = 0;
};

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

Paragraph layOutShown(const QString &shown, const QFont &font, double width, Qt::Alignment align, int maxLines)
{
    Paragraph result;
    result.layout = std::make_shared<QTextLayout>(shown, font, measureDevice());
    QTextOption option;
    option.setWrapMode(wrapFor(maxLines));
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
        line.setLineWidth(std::max(0.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        result.naturalWidth = std::max({result.naturalWidth, line.naturalTextWidth(), line.horizontalAdvance()});
        ++lines;
    }
    result.layout->endLayout();
    result.height = y;
    return result;
}

Paragraph layOut(const QString &content, const QFont &font, double width, Qt::Alignment align, int maxLines)
{
    if (maxLines != 1 || width <= 0)
        return layOutShown(content, font, width, align, maxLines);
    // Eliding shapes the text once more only to give back the same text when
    // it fits, as almost every one does: the laid-out line says so first.
    if (measuresAsElided(content)) {
        Paragraph whole = layOutShown(content, font, width, align, maxLines);
        const QTextLine line = whole.layout->lineCount() == 1 ? whole.layout->lineAt(0) : QTextLine();
        if (line.isValid() && line.horizontalAdvance() <= width)
            return whole;
    }
    const QString shown = QFontMetricsF(font, measureDevice()).elidedText(content, Qt::ElideRight, width);
    return layOutShown(shown, font, width, align, maxLines);
}

class TextBlock final : public Block {
public:
    TextBlock(QString content, TextStyle style)
        : m_text(std::move(content)), m_style(style), m_font(pageFont(style.size, style.bold))
    {
    }

    double height(double width) const override
    {
        const Paragraph &p = paragraphFor(width);
        // Negative padding tightens rows, but never so far that the lines of
        // neighbouring rows overlap.
        const int lines = std::max(1, p.layout->lineCount());
        const double needed =
            std::max(p.height + m_style.padding.top + m_style.padding.bottom, lines * m_style.size * minimumLineFactor);
        // A fixed box grows rather than letting its text run into the next block.
        return m_style.fixedHeight >= 0 ? std::max(m_style.fixedHeight, needed) : needed;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const Paragraph &p = paragraphFor(box.width());
        const QRectF inner = paddedBox(box, m_style.padding);
        // Centred in whatever height the box got, padding included.
        const double offset = (box.height() - p.height - m_style.padding.top - m_style.padding.bottom) / 2;
        painter.setPen(m_style.color);
        p.layout->draw(&painter, QPointF(inner.left(), inner.top() + offset));
    }
    double naturalWidth() const override
    {
        const Paragraph p = layOut(m_text, m_font, 1e6, Qt::AlignLeft, 1);
        return p.naturalWidth + m_style.padding.left + m_style.padding.right;
    }

private:
    // Measuring and painting share one layout per width.
    const Paragraph &paragraphFor(double width) const
    {
        if (!m_paragraph.layout || width != m_paragraphWidth) {
            m_paragraphWidth = width;
            m_paragraph = layOut(m_text, m_font, width - m_style.padding.left - m_style.padding.right, m_style.align,
                                 m_style.maxLines);
        }
        return m_paragraph;
    }

    QString m_text;
    TextStyle m_style;
    QFont m_font;
    mutable double m_paragraphWidth = -1;
    mutable Paragraph m_paragraph;
};

class CentredRow final : public Block {
public:
    CentredRow(QList<Span> spans, double fixedHeight) : m_spans(std::move(spans)), m_fixedHeight(fixedHeight) {}

    double height(double) const override
    {
        double h = 0;
        for (const Paragraph &p : parts())
            h = std::max(h, p.height);
        return std::max(m_fixedHeight, h);
    }
    double naturalWidth() const override
    {
        double w = 0;
        for (const Paragraph &p : parts())
            w += p.naturalWidth;
        return w;
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const double total = naturalWidth();
        double x = box.left() + std::max(0.0, (box.width() - total) / 2);
        painter.setPen(Qt::black);
        for (const Paragraph &p : parts()) {
            p.layout->draw(&painter, QPointF(x, box.top() + (box.height() - p.height) / 2));
            x += p.naturalWidth;
        }
    }

private:
    // The spans never wrap, so one layout each serves every width.
    const QList<Paragraph> &parts() const
    {
        if (m_parts.isEmpty()) {
            for (const Span &s : m_spans)
                m_parts.append(layOut(s.text, pageFont(s.size, s.bold), 1e6, Qt::AlignLeft, 1));
        }
        return m_parts;
    }

    QList<Span> m_spans;
    double m_fixedHeight;
    mutable QList<Paragraph> m_parts;
};

class EdgeRow final : public Block {
public:
    EdgeRow(QString left, QString right, double size, double fixedHeight)
        : m_left(std::move(left)), m_right(std::move(right)), m_font(pageFont(size)), m_fixedHeight(fixedHeight)
    {
    }

    double height(double width) const override
    {
        const Laid &l = laidFor(width);
        return std::max(m_fixedHeight, std::max(l.leftFull.height, l.right.height));
    }
    void paint(QPainter &painter, const QRectF &box) const override
    {
        const Laid &l = laidFor(box.width());
        painter.setPen(Qt::black);
        l.left.layout->draw(&painter, QPointF(box.left(), box.top() + (box.height() - l.left.height) / 2));
        l.right.layout->draw(&painter, QPointF(box.left(), box.top() + (box.height() - l.right.height) / 2));
    }

private:
    struct Laid {
        Paragraph right;
        Paragraph leftFull; // measured at the whole width, as the height has always been
        Paragraph left;     // drawn in what the right label leaves
    };

    // Measuring and painting share the layouts of one width.
    const Laid &laidFor(double width) const
    {
        if (!m_laid.right.layout || width != m_laidWidth) {
            m_laidWidth = width;
            m_laid.right = layOut(m_right, m_font, width, Qt::AlignRight, 1);
            m_laid.leftFull = layOut(m_left, m_font, width, Qt::AlignLeft, 1);
            // The label on the right keeps its own width; the left text gets the rest.
            const double leftWidth = std::max(0.0, width - m_laid.right.naturalWidth - 2);
            m_laid.left = leftWidth == width ? m_laid.leftFull : layOut(m_left, m_font, leftWidth, Qt::AlignLeft, 1);
        }
        return m_laid;
    }

    QString m_left;
    QString m_right;
    QFont m_font;
    double m_fixedHeight;
    mutable double m_laidWidth = -1;
    mutable Laid m_laid;
};

class GapBlock final : public Block {
public:
    explicit GapBlock(double h) : m_height(h) {}
    double height(double) const override { return m_height; }
    void paint(QPainter &, const QRectF &) const override {}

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
    void paint(QPainter &painter, const QRectF &box) const override
    {
        double y = box.top();
        for (const BlockPtr &child : m_children) {
            const double h = child->height(box.width());
            child->paint(painter, QRectF(box.left(), y, box.width(), h));
            y += h;
        }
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

Result<QByteArray> writePdf(QSizeF pageSize, const QString &title, int pageCount,
                            const std::function<void(QPainter &painter, int page)> &paint)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setCreator(QStringLiteral("Tindrel"));
        writer.setTitle(title);
        writer.setPageSize(QPageSize(pageSize, QPageSize::Point, QString(), QPageSize::ExactMatch));
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        QPainter painter;
        if (!painter.begin(&writer))
            return Result<QByteArray>::failure(QStringLiteral("The document could not be written."));
        painter.setRenderHint(QPainter::Antialiasing, true);
        for (int page = 0; page < pageCount; ++page) {
            if (page > 0 && !writer.newPage())
                return Result<QByteArray>::failure(QStringLiteral("The document could not be written."));
            paint(painter, page);
        }
        painter.end();
    }
    if (bytes.isEmpty())
        return Result<QByteArray>::failure(QStringLiteral("The document could not be written."));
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
