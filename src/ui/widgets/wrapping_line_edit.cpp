/*
 * Draws and handles the text itself once it no longer fits the text area. fitLines() counts the
 * wrapped lines, at most maxLines, after each text change and resize, and the size hints add one
 * line spacing for each extra line. With more than one line, paintEvent draws the frame and lays
 * the text out again with its selection and cursor. The mouse handlers turn points into positions
 * through the same layOut() and linesOrigin(), so clicks match what is drawn. With one line,
 * everything is left to QLineEdit. m_anchor holds where a mouse selection started.
 */
#include "ui/widgets/wrapping_line_edit.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <QToolButton>

namespace {

// QLineEdit's own space between its contents and its text.
constexpr int textInset = 2;

} // namespace

WrappingLineEdit::WrappingLineEdit(QWidget *parent) : QLineEdit(parent)
{
    // Every text change counts the lines again and may resize the field.
    connect(this, &QLineEdit::textChanged, this, [this] { fitLines(); });
    // The wrapped lines are drawn here, not where QLineEdit would update them.
    connect(this, &QLineEdit::cursorPositionChanged, this, [this] {
        // With one line QLineEdit repaints itself; only the wrapped drawing needs this.
        if (m_lines > 1)
            update();
    });
    connect(this, &QLineEdit::selectionChanged, this, [this] {
        if (m_lines > 1)
            update();
    });
}

QRect WrappingLineEdit::textArea() const
{
    QStyleOptionFrame option;
    initStyleOption(&option);
    // The frame's contents rectangle, less the field's text margins.
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
    int left = area.left();
    int right = area.right();
    // The actions stand at the two ends, as QLineEdit places them.
    for (const QToolButton *action : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (action->isHidden())
            continue;
        const QRect at = action->geometry();
        // A button whose centre lies left of the field's centre bounds the text on the left, any
        // other on the right.
        if (at.center().x() < rect().center().x())
            left = qMax(left, at.right() + 1);
        else
            right = qMin(right, at.left() - 1);
    }
    // Leaves textInset free at each end, as QLineEdit does.
    return QRect(QPoint(left + textInset, area.top()), QPoint(right - textInset, area.bottom()));
}

qreal WrappingLineEdit::layOut(QTextLayout &layout, int width) const
{
    const QString shown = displayText();
    // AlignAbsolute makes Left and Right literal, not mirrored by the layout direction; the side
    // follows the text's own direction, or the widget's when the text is empty.
    QTextOption option(
        Qt::AlignAbsolute
        | ((shown.isEmpty() ? isRightToLeft() : shown.isRightToLeft()) ? Qt::AlignRight : Qt::AlignLeft));
    // A word longer than the line is broken anywhere.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(shown.isEmpty() ? layoutDirection()
                                            : (shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight));
    layout.setText(shown);
    layout.setFont(font());
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    // Lines are stacked from y 0 down, and height sums their heights.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // At least 1, so an area with no width still gets lines.
        line.setLineWidth(qMax(1, width));
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    return height;
}

QPointF WrappingLineEdit::linesOrigin(const QTextLayout &layout, qreal height) const
{
    const QRect area = textArea();
    qreal top = area.top() + (area.height() - height) / 2;
    // More lines than there is room for: the cursor's line stays in view.
    if (height > area.height()) {
        top = area.top();
        const QTextLine line = layout.lineForTextPosition(cursorPosition());
        // Example: in an area 40 tall, a cursor line ending at 54 moves the lines up by 14, so
        // that line ends at the area's bottom.
        if (line.isValid() && line.y() + line.height() > area.height())
            top -= line.y() + line.height() - area.height();
    }
    return QPointF(area.left(), top);
}

void WrappingLineEdit::fitLines()
{
    int lines = 1;
    const QRect area = textArea();
    // Lays the text out only when its one-line width exceeds the area.
    if (fontMetrics().horizontalAdvance(displayText()) > area.width()) {
        QTextLayout layout;
        layOut(layout, area.width());
        // Text needing 5 lines counts as 3; linesOrigin() then scrolls to the cursor.
        lines = qBound(1, layout.lineCount(), maxLines);
    }
    if (lines != m_lines) {
        m_lines = lines;
        // updateGeometry() only on a change, so layouts ask for the new size hint.
        updateGeometry();
    }
    update();
}

QSize WrappingLineEdit::sizeHint() const
{
    QSize size = QLineEdit::sizeHint();
    // With 3 lines this adds two line spacings to QLineEdit's height.
    size.rheight() += (m_lines - 1) * fontMetrics().lineSpacing();
    return size;
}

QSize WrappingLineEdit::minimumSizeHint() const
{
    QSize size = QLineEdit::minimumSizeHint();
    size.rheight() += (m_lines - 1) * fontMetrics().lineSpacing();
    return size;
}

void WrappingLineEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // A new width can change the line count.
    fitLines();
}

void WrappingLineEdit::paintEvent(QPaintEvent *event)
{
    if (m_lines == 1) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    // Only the frame comes from the style; the text is drawn below in place of QLineEdit's.
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);

    const QRect area = textArea();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    const QPointF origin = linesOrigin(layout, height);
    QList<QTextLayout::FormatRange> selection;
    if (hasSelectedText()) {
        QTextLayout::FormatRange range;
        range.start = selectionStart();
        range.length = selectionLength();
        range.format.setBackground(palette().brush(QPalette::Highlight));
        range.format.setForeground(palette().brush(QPalette::HighlightedText));
        selection.append(range);
    }
    // The clip hides lines scrolled outside the area, and is widened by textInset so a cursor at
    // either end still shows.
    painter.setClipRect(area.adjusted(-textInset, 0, textInset, 0));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    layout.draw(&painter, origin, selection);
    // The cursor is drawn only with focus and no selection, one pixel wide.
    if (hasFocus() && !hasSelectedText())
        layout.drawCursor(&painter, origin, cursorPosition(), 1);
}

int WrappingLineEdit::positionAt(const QPoint &point) const
{
    const QRect area = textArea();
    QTextLayout layout;
    const qreal height = layOut(layout, area.width());
    const QPointF at = QPointF(point) - linesOrigin(layout, height);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        // A point above a line's bottom takes that line, and a point below every line takes the
        // last; xToCursor() gives the nearest position in it.
        if (at.y() < line.y() + line.height() || i == layout.lineCount() - 1)
            return line.xToCursor(at.x());
    }
    // Reached only when the layout has no lines.
    return text().size();
}

void WrappingLineEdit::mousePressEvent(QMouseEvent *event)
{
    // One line, or a button other than the left: QLineEdit's own handling.
    if (m_lines == 1 || event->button() != Qt::LeftButton) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    const int position = positionAt(event->position().toPoint());
    if (event->modifiers() & Qt::ShiftModifier) {
        // Shift extends the selection from the anchor of the last press.
        setSelection(m_anchor, position - m_anchor);
    } else {
        m_anchor = position;
        setCursorPosition(position);
    }
    event->accept();
}

void WrappingLineEdit::mouseMoveEvent(QMouseEvent *event)
{
    if (m_lines == 1 || !(event->buttons() & Qt::LeftButton)) {
        QLineEdit::mouseMoveEvent(event);
        return;
    }
    // Dragging selects from the anchor to the point under the pointer.
    setSelection(m_anchor, positionAt(event->position().toPoint()) - m_anchor);
    event->accept();
}

void WrappingLineEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (m_lines == 1 || event->button() != Qt::LeftButton) {
        QLineEdit::mouseDoubleClickEvent(event);
        return;
    }
    // The word under the pointer.
    setCursorPosition(positionAt(event->position().toPoint()));
    // Going back to the word's start and then forward with selection selects the word; the anchor
    // is its start, so a later Shift+click extends from there.
    cursorWordBackward(false);
    m_anchor = cursorPosition();
    cursorWordForward(true);
    event->accept();
}
