/*
 * Builds a dashboard page: a title strip above a scroll area that holds a grid of icon buttons,
 * each with its label beneath it. DashboardGrid places its cells by hand rather than through a
 * layout. It reports a height for each width, and the scroll area, resizing it to the viewport,
 * has it recompute cell sizes and positions on every resize. Items are added once, at
 * construction, and their buttons run each Item's onPress.
 */
#include "ui/widgets/dashboard.h"

#include "ui/theme/kit_styles.h"

#include <QFrame>
#include <QGraphicsDropShadowEffect>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Side in pixels of each button's icon, used both for the painted pixmap and for the icon size.
constexpr int dashboardIconSize = 32;

// Lays its items out in a fixed number of columns whose cells keep their
// ratio, so the grid grows and shrinks with the width.
class DashboardGrid : public QWidget {
public:
    explicit DashboardGrid(QWidget *parent = nullptr) : QWidget(parent) {}

    void addItem(QWidget *item)
    {
        item->setParent(this);
        m_items.append(item);
        // The height for a given width changes with the item count, so layouts above are told to
        // ask again.
        updateGeometry();
    }

    bool hasHeightForWidth() const override { return true; }

    int heightForWidth(int width) const override
    {
        // Rounds up: with four columns, 5 items take (5 + 3) / 4 = 2 rows.
        const int rows = int((m_items.size() + Dashboard::columns - 1) / Dashboard::columns);
        return rows * cellHeight(width);
    }

    // Prefers a grid 600 wide, four 150-pixel columns, at the height that width gives.
    QSize sizeHint() const override { return QSize(4 * 150, heightForWidth(4 * 150)); }
    // A zero minimum lets the scroll area shrink the grid to any width.
    QSize minimumSizeHint() const override { return QSize(0, 0); }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeItems();
    }

private:
    // Integer division, so leftover pixels at the end edge stay empty; with four columns, 601 wide
    // gives cells of 150.
    static int cellWidth(int width) { return width / Dashboard::columns; }
    static int cellHeight(int width)
    {
        return cellWidth(width) * Dashboard::cellHeightRatio / Dashboard::cellWidthRatio;
    }

    void placeItems()
    {
        const int w = cellWidth(width());
        const int h = cellHeight(width());
        // Columns run from the start edge: right to left in Arabic.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        for (qsizetype i = 0; i < m_items.size(); ++i) {
            const int column = int(i % Dashboard::columns);
            const int row = int(i / Dashboard::columns);
            // In right-to-left, column 0 ends at the right edge: with a width of 600 and w of 150,
            // column 0 starts at 450.
            const int x = rtl ? width() - (column + 1) * w : column * w;
            m_items.at(i)->setGeometry(x, row * h, w, h);
        }
    }

    QList<QWidget *> m_items;
};

QWidget *makeTitle(const QString &name, const QString &text)
{
    auto *strip = new QWidget;
    strip->setObjectName(name + QStringLiteral("TitleStrip"));
    // Fixed 50-pixel strip; the title fills all of it except the 1-pixel rule beneath.
    strip->setFixedHeight(50);
    auto *title = new QLabel(text, strip);
    title->setObjectName(name + QStringLiteral("Title"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(Theme::Kit::dashboardTitle());
    auto *line = new QFrame(strip);
    line->setFrameShape(QFrame::NoFrame);
    line->setFixedHeight(1);
    line->setStyleSheet(Theme::Kit::dashboardRule());

    auto *layout = new QVBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(title, 1);
    layout->addWidget(line);
    return strip;
}

QWidget *makeItem(const Dashboard::Item &entry)
{
    auto *item = new QWidget;
    item->setObjectName(entry.objectName + QStringLiteral("Item"));

    auto *button = new QPushButton(item);
    button->setObjectName(entry.objectName);
    button->setFixedSize(Dashboard::buttonSize, Dashboard::buttonSize);
    button->setCursor(Qt::PointingHandCursor);
    // The same picture whatever state the button is in.
    const QPixmap picture = appPixmap(entry.icon, Theme::Colour::primary, dashboardIconSize, item->devicePixelRatioF());
    QIcon buttonIcon;
    for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected})
        buttonIcon.addPixmap(picture, mode);
    button->setIcon(buttonIcon);
    button->setIconSize(QSize(dashboardIconSize, dashboardIconSize));
    button->setAccessibleName(entry.label);
    button->setStyleSheet(Theme::Kit::dashboardButton(Dashboard::buttonSize / 2));
    // Raised a little, pressed or not.
    auto *shadow = new QGraphicsDropShadowEffect(button);
    shadow->setBlurRadius(3);
    shadow->setOffset(0, 1);
    shadow->setColor(Theme::Colour::scrim);
    button->setGraphicsEffect(shadow);
    // An item without onPress gets a button that does nothing.
    if (entry.onPress)
        QObject::connect(button, &QPushButton::clicked, button, entry.onPress);

    auto *text = new QLabel(entry.label, item);
    text->setObjectName(entry.objectName + QStringLiteral("Label"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(Theme::Kit::dashboardLabel());

    auto *column = new QVBoxLayout(item);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Equal stretches above and below centre the button and its label vertically in the cell.
    column->addStretch(1);
    column->addSpacing(15);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(text, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return item;
}

} // namespace

QWidget *Dashboard::make(const QString &name, const QString &title, const QList<Item> &items)
{
    auto *dashboard = new QWidget;
    dashboard->setObjectName(name + QStringLiteral("Dashboard"));
    dashboard->setAttribute(Qt::WA_StyledBackground);
    dashboard->setStyleSheet(Theme::Kit::dashboard(name));

    auto *grid = new DashboardGrid;
    grid->setObjectName(name + QStringLiteral("Grid"));
    for (const Item &item : items)
        grid->addItem(makeItem(item));

    auto *scroll = new QScrollArea;
    scroll->setObjectName(name + QStringLiteral("Scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget the grid follows the viewport width, and hasHeightForWidth lets its
    // height follow that width.
    scroll->setWidgetResizable(true);
    // No horizontal scrolling: the columns shrink to fit instead.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setObjectName(name + QStringLiteral("Viewport"));
    scroll->setWidget(grid);
    // setWidget() gives the grid the window colour; the dashboard's own shows instead.
    grid->setAutoFillBackground(false);
    grid->setAttribute(Qt::WA_StyledBackground);

    auto *layout = new QVBoxLayout(dashboard);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeTitle(name, title));
    layout->addSpacing(15);
    // Stretch 1 gives the scroll area all the height the title strip leaves.
    layout->addWidget(scroll, 1);
    return dashboard;
}
