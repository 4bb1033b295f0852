/*
 * Paints header sections itself and decides how a header text fits. decorationPixmap turns the
 * model's DecorationRole into a pixmap, fitLines chooses whole, wrapped or elided lines, and
 * paintSection stacks the pixmap above those lines, centred vertically. shownLines repeats the
 * fitting for a section's current rect, so viewportEvent can tell whether the text was cut and
 * show the whole text as a tooltip. wholeWidth gives DataTable the width at which no line needs
 * cutting. Press and release bracket a flag, so only resizes during a drag are emitted as
 * sectionDragged.
 */
#include "ui/widgets/data_table_header.h"

#include "ui/theme/palette.h"

#include <QHelpEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolTip>

namespace {

QPixmap decorationPixmap(const QVariant &decoration, int size, qreal dpr)
{
    QPixmap pixmap;
    switch (decoration.userType()) {
    case QMetaType::QIcon:
        // An icon is already rendered at the wanted size and ratio, so it skips the scaling below.
        return qvariant_cast<QIcon>(decoration).pixmap(QSize(size, size), dpr);
    case QMetaType::QPixmap:
        pixmap = qvariant_cast<QPixmap>(decoration);
        break;
    case QMetaType::QImage:
        pixmap = QPixmap::fromImage(qvariant_cast<QImage>(decoration));
        break;
    case QMetaType::QColor:
        // Example: size 20 at ratio 2 gives a 40x40 fill that is shown as 20x20.
        pixmap = QPixmap(QSize(size, size) * dpr);
        pixmap.fill(qvariant_cast<QColor>(decoration));
        pixmap.setDevicePixelRatio(dpr);
        return pixmap;
    default:
        // Any other type gives a null pixmap, and paintSection then reserves no room for a
        // decoration.
        return {};
    }
    if (pixmap.isNull())
        return {};
    // Fits inside the square and keeps the aspect: a 40x20 image at size 20 and ratio 1 becomes
    // 20x10.
    pixmap = pixmap.scaled(QSize(size, size) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

// One line broken at its spaces into lines no wider than `width`; empty when
// a single word is wider.
QStringList wrapAtSpaces(const QString &line, const QFontMetrics &metrics, int width)
{
    QStringList lines;
    QString current;
    // SkipEmptyParts collapses runs of spaces, and words are rejoined with single spaces.
    for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (metrics.horizontalAdvance(word) > width)
            return {};
        const QString joined = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        // A line's first word is always taken, so no wrapped line is empty. A text of only spaces
        // yields one empty line.
        if (current.isEmpty() || metrics.horizontalAdvance(joined) <= width) {
            current = joined;
        } else {
            lines.append(current);
            current = word;
        }
    }
    lines.append(current);
    return lines;
}

// The lines of `text` fitted into width x height: whole, else wrapped at
// spaces, else each cut short with an ellipsis.
QStringList fitLines(const QString &text, const QFontMetrics &metrics, int width, int height, bool *shortened)
{
    *shortened = false;
    const QStringList source = text.split(QLatin1Char('\n'));
    // Example: a height of 42 with a line spacing of 20 leaves room for 2 lines. The room is never
    // less than 1.
    const int room = qMax(1, height / qMax(1, metrics.lineSpacing()));
    bool whole = true;
    // The height is not checked here: lines that all fit the width are returned as they are,
    // however many.
    for (const QString &line : source)
        whole = whole && metrics.horizontalAdvance(line) <= width;
    if (whole)
        return source;
    QStringList wrapped;
    for (const QString &line : source) {
        const QStringList parts =
            metrics.horizontalAdvance(line) <= width ? QStringList{line} : wrapAtSpaces(line, metrics, width);
        // One line that cannot wrap abandons wrapping for the whole text.
        if (parts.isEmpty()) {
            wrapped.clear();
            break;
        }
        wrapped += parts;
    }
    // Example: two source lines that wrap into two lines each make 4 lines. With room for 2, the
    // text is elided instead.
    if (!wrapped.isEmpty() && wrapped.size() <= room)
        return wrapped;
    *shortened = true;
    QStringList cut;
    // Each source line is elided to the width, so the line count stays that of the source text.
    for (const QString &line : source)
        cut.append(metrics.elidedText(line, Qt::ElideRight, width));
    return cut;
}

} // namespace

DataTableHeader::DataTableHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    // A minimum of 1 lets DataTable's widths, which are at least 1, apply unchanged.
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignCenter);
    // sectionResized also fires for resizes made in code; only those made while the mouse is down
    // count as drags.
    connect(this, &QHeaderView::sectionResized, this, [this](int logicalIndex, int, int size) {
        if (m_mouseDown)
            Q_EMIT sectionDragged(logicalIndex, size);
    });
}

void DataTableHeader::mousePressEvent(QMouseEvent *event)
{
    // The flag is set before the base class sees the press, and cleared only after it handles the
    // release, so every resize in the drag falls inside it.
    m_mouseDown = true;
    QHeaderView::mousePressEvent(event);
}

void DataTableHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QHeaderView::mouseReleaseEvent(event);
    m_mouseDown = false;
}

void DataTableHeader::setDecorationSize(int size)
{
    m_decorationSize = qMax(0, size);
    viewport()->update();
}

QFont DataTableHeader::sectionFont(int logicalIndex) const
{
    const QVariant fontData = model() ? model()->headerData(logicalIndex, orientation(), Qt::FontRole) : QVariant();
    // A FontRole from the model overrides the header's font for that section.
    return fontData.isValid() ? qvariant_cast<QFont>(fontData) : font();
}

int DataTableHeader::wholeWidth(int logicalIndex) const
{
    if (!model())
        return 0;
    const QFontMetrics metrics(sectionFont(logicalIndex));
    int widest = 0;
    const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    if (model()->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
        widest = qMax(widest, m_decorationSize);
    // One pixel more than the text for the section's dividing line.
    return widest + 2 * textMargin + 1;
}

QRect DataTableHeader::sectionRect(int logicalIndex) const
{
    const int position = sectionViewportPosition(logicalIndex);
    const int size = sectionSize(logicalIndex);
    return orientation() == Qt::Horizontal ? QRect(position, 0, size, viewport()->height())
                                           : QRect(0, position, viewport()->width(), size);
}

QStringList DataTableHeader::shownLines(int logicalIndex, bool *shortened) const
{
    bool cut = false;
    QStringList lines;
    if (model()) {
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const bool decorated = model()->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid();
        // These are the same insets paintSection uses. A decoration reserves its size plus a 2 px
        // gap.
        const QRect inner = sectionRect(logicalIndex).adjusted(textMargin, 2, -textMargin, -2);
        const int height = inner.height() - (decorated ? m_decorationSize + 2 : 0);
        if (!text.isEmpty())
            lines = fitLines(text, QFontMetrics(sectionFont(logicalIndex)), inner.width(), height, &cut);
    }
    if (shortened)
        *shortened = cut;
    return lines;
}

void DataTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    // With no model or an empty rect, not even the background is painted.
    if (!rect.isValid() || !model())
        return;
    painter->save();
    painter->fillRect(rect, Theme::Colour::raised);
    QColor line = Theme::Colour::primary;
    line.setAlpha(70);
    painter->setPen(line);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QAbstractItemModel *m = model();
    const Qt::Orientation o = orientation();
    const QString text = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();
    const QVariant foreground = m->headerData(logicalIndex, o, Qt::ForegroundRole);
    const QVariant alignment = m->headerData(logicalIndex, o, Qt::TextAlignmentRole);
    const QPixmap pixmap =
        decorationPixmap(m->headerData(logicalIndex, o, Qt::DecorationRole), m_decorationSize, devicePixelRatioF());

    const QFont font = sectionFont(logicalIndex);
    painter->setFont(font);
    QColor textColour = Theme::Colour::primary;
    if (foreground.userType() == QMetaType::QColor)
        textColour = qvariant_cast<QColor>(foreground);
    else if (foreground.userType() == QMetaType::QBrush)
        textColour = qvariant_cast<QBrush>(foreground).color();

    Qt::Alignment horizontal = Qt::AlignHCenter;
    // Only horizontal bits are kept, because vertical placement is done by hand. Flags with no
    // horizontal part fall back to centre.
    if (alignment.isValid())
        horizontal = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignHCenter;
    // visualAlignment swaps left and right in a right-to-left layout. AlignTop is used because
    // each line gets a rect exactly one line high.
    const int flags = int(QStyle::visualAlignment(layoutDirection(), horizontal)) | Qt::AlignTop;

    const QRect inner = rect.adjusted(textMargin, 2, -textMargin, -2);
    const QSize pixmapSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    const int decorationHeight = pixmap.isNull() ? 0 : pixmapSize.height() + 2;
    bool cut = false;
    const QStringList lines =
        text.isEmpty() ? QStringList()
                       : fitLines(text, painter->fontMetrics(), inner.width(), inner.height() - decorationHeight, &cut);
    const int lineHeight = painter->fontMetrics().lineSpacing();
    const int gap = (!pixmap.isNull() && !lines.isEmpty()) ? 2 : 0;
    const int total = pixmapSize.height() + gap + int(lines.size()) * lineHeight;
    // Example: an inner height of 42 with a 20 px pixmap, a gap of 2 and one 16 px line gives a
    // total of 38, so top = inner.top() + 2.
    int top = inner.top() + (inner.height() - total) / 2;

    if (!pixmap.isNull()) {
        painter->drawPixmap(inner.left() + (inner.width() - pixmapSize.width()) / 2, top, pixmap);
        top += pixmapSize.height() + gap;
    }
    painter->setPen(textColour);
    // The headers lead with their English line; "SL#" or " ^" must not
    // flip to the other end in a right-to-left layout.
    painter->setLayoutDirection(Qt::LayoutDirectionAuto);
    for (const QString &shown : lines) {
        painter->drawText(QRect(inner.left(), top, inner.width(), lineHeight), flags, shown);
        top += lineHeight;
    }
    painter->restore();
}

bool DataTableHeader::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && model()) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int section = logicalIndexAt(help->pos());
        // A section with its own ToolTipRole is left to the base class.
        const bool ownTip = section >= 0 && model()->headerData(section, orientation(), Qt::ToolTipRole).isValid();
        if (section >= 0 && !ownTip) {
            bool cut = false;
            shownLines(section, &cut);
            // The tooltip stays only while the pointer is inside that section's rect.
            if (cut) {
                QToolTip::showText(help->globalPos(),
                                   model()->headerData(section, orientation(), Qt::DisplayRole).toString(), viewport(),
                                   sectionRect(section));
            } else {
                // No cut text means no tip: any earlier tip is hidden, and true is returned so the
                // base class shows none.
                QToolTip::hideText();
                event->ignore();
            }
            return true;
        }
    }
    return QHeaderView::viewportEvent(event);
}
