#pragma once

#include <QWidget>

class QHBoxLayout;
class QToolButton;

// The bar across the top of a screen: primary green, the small application
// icon above the product name, an optional back arrow at the start and room
// for action buttons at the end.
class AppBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 64;

    explicit AppBar(bool withBackArrow, QWidget *parent = nullptr);

    // Adds an action button at the end of the bar.
    void addAction(QWidget *action);
    void setBackArrowVisible(bool visible);
    QToolButton *backArrow() const { return m_back; }

Q_SIGNALS:
    // The back arrow was pressed.
    void backPressed();

private:
    QToolButton *m_back = nullptr;
    QHBoxLayout *m_actions = nullptr;
};
