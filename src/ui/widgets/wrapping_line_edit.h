#pragma once

#include <QLineEdit>

class QTextLayout;

// A one-line text field whose text, when it no longer fits the width, wraps
// at word boundaries onto a second and a third line and the field grows to
// show them, instead of scrolling sideways. It stays a QLineEdit in every
// other way: one line of text (Return does not break it), its length limit,
// its actions, its signals. While the text fits on one line it is drawn and
// handled exactly as a QLineEdit.
class WrappingLineEdit : public QLineEdit {
    Q_OBJECT
public:
    static constexpr int maxLines = 3;

    explicit WrappingLineEdit(QWidget *parent = nullptr);

    // The lines the text takes at the present width, 1 to maxLines.
    int shownLines() const { return m_lines; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    // Where the text is drawn, inside the frame and between the actions.
    QRect textArea() const;
    // Lays the text out in lines of `width`; returns their total height.
    qreal layOut(QTextLayout &layout, int width) const;
    // Where the lines start, keeping the cursor's line in view.
    QPointF linesOrigin(const QTextLayout &layout, qreal height) const;
    int positionAt(const QPoint &point) const;
    void fitLines();

    int m_lines = 1;
    int m_anchor = 0;
};
