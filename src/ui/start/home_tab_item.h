#pragma once

#include "ui/theme/app_icons.h"

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// One item of the home screen's tab bar: its icon above its label. The
// selected item takes colours of its own, changing over 200 ms. Tab reaches
// it (it then shows the focus frame) and Space or Return presses it.
class HomeTabItem : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int colourChangeMs = 200;

    HomeTabItem(int index, const QString &label, AppIcon icon, QWidget *parent = nullptr);

    int index() const { return m_index; }
    bool isSelected() const { return m_selected; }
    // The first selection of a bar shows at once, without the colour change.
    void setSelected(bool selected, bool animated = true);

    // 0 while unselected, 1 while selected, in between while changing.
    qreal selection() const { return m_selection; }
    QColor foreground() const;
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    AppIcon m_icon;
    bool m_selected = false;
    qreal m_selection = 0.0;
    QVariantAnimation *m_animation = nullptr;
};
