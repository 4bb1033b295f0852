#pragma once

#include <QPushButton>

// A push button whose icon and text sit together in the middle, in reading
// order, in both directions of writing: the style draws a right-to-left
// button with an icon and padding with its text at the far edge. Text, icon
// and style sheet are a QPushButton's own.
class IconTextButton : public QPushButton {
    Q_OBJECT
public:
    static constexpr int gap = 8;

    IconTextButton(const QIcon &icon, const QString &text, QWidget *parent = nullptr);

    // Where the icon and the text are drawn, in the button's coordinates.
    QRect iconRect() const;
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect contentsRect() const;
};
