/*
 * Builds the drawer's widgets from top to bottom and turns their taps into the drawer's signals.
 * Search edits and the cancel button pass straight through, category buttons report their name,
 * and a grid tap reports the tapped product's barcode. The category row is rebuilt from AppData's
 * catalogue by showCategories, once here at construction and again whenever it is called. The
 * grid's tile size follows the viewport's width: the drawer's own resize and the viewport's
 * resize, caught by the event filter, both call fitTiles.
 */
#include "ui/sales/product_drawer.h"

#include "core/global/global_values.h"
#include "ui/sales/drawer_model.h"
#include "ui/sales/drawer_tile_delegate.h"
#include "ui/theme/app_icons.h"
#include "ui/theme/sales_styles.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

ProductDrawer::ProductDrawer(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("productDrawer"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(Theme::Sales::productDrawer());

    auto *header = new QLabel(tr("Products"), this);
    header->setObjectName(QStringLiteral("drawerTitle"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(56);
    header->setStyleSheet(Theme::Sales::drawerTitle());

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("drawerSearchField"));
    m_search->setPlaceholderText(tr("Search product"));
    m_search->setMaxLength(searchMaxLength);
    m_search->addAction(appIcon(AppIcon::Search, Theme::Colour::primary), QLineEdit::LeadingPosition);
    // textEdited fires only for the user's typing, not for setText, so clearing the field from
    // code reports nothing.
    connect(m_search, &QLineEdit::textEdited, this, &ProductDrawer::searchEdited);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("drawerCancel"));
    m_cancel->setIcon(appIcon(AppIcon::Cancel, Theme::Colour::success));
    m_cancel->setIconSize(QSize(24, 24));
    m_cancel->setAutoRaise(true);
    m_cancel->setToolTip(tr("Clear the search or close"));
    connect(m_cancel, &QToolButton::clicked, this, &ProductDrawer::cancelTapped);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 0);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_cancel);

    // The row scrolls sideways only: its height is fixed and the vertical bar is off, so extra
    // buttons run off to the right.
    m_categoryRow = new QScrollArea(this);
    m_categoryRow->setObjectName(QStringLiteral("categoryRow"));
    m_categoryRow->setFrameShape(QFrame::NoFrame);
    m_categoryRow->setWidgetResizable(true);
    m_categoryRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_categoryRow->setFixedHeight(52);
    auto *categories = new QWidget(m_categoryRow);
    categories->setObjectName(QStringLiteral("categoryContent"));
    // One sheet for every button in the row: read once, not once a button.
    categories->setStyleSheet(Theme::Sales::categoryButton());
    m_categoryLayout = new QHBoxLayout(categories);
    m_categoryLayout->setContentsMargins(12, 6, 12, 6);
    m_categoryRow->setWidget(categories);

    m_model = new DrawerModel(this);
    m_grid = new QListView(this);
    m_grid->setObjectName(QStringLiteral("drawerGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setMovement(QListView::Static);
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setUniformItemSizes(true);
    // Batched layout lays out a large catalogue 500 tiles at a time instead of all at once.
    m_grid->setLayoutMode(QListView::Batched);
    m_grid->setBatchSize(500);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setStyleSheet(Theme::Sales::drawerGrid());
    m_grid->setItemDelegate(new DrawerTileDelegate(m_grid));
    m_grid->setModel(m_model);
    // The viewport's width can change without the drawer itself resizing, and the viewport's width
    // is the one fitTiles reads.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex &index) {
        // A row with no product behind it emits nothing.
        if (const ProductRef p = m_model->product(index.row()))
            Q_EMIT tileTapped(p->barcode);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(header);
    layout->addLayout(searchRow);
    layout->addWidget(m_categoryRow);
    layout->addWidget(m_grid, 1);
    showCategories();
}

void ProductDrawer::showCategories()
{
    // The buttons are deleted first, because deleting a layout item does not delete its widget;
    // the loop then frees whatever items remain, such as the trailing stretch.
    qDeleteAll(m_categoryButtons);
    m_categoryButtons.clear();
    delete m_all;
    m_all = nullptr;
    while (QLayoutItem *item = m_categoryLayout->takeAt(0))
        delete item;

    const QList<ProductCategoryModel> &categories = appData().catalogue.categories;
    // With no categories the row is hidden and m_all stays nullptr, so allButton() returns
    // nullptr.
    m_categoryRow->setVisible(!categories.isEmpty());
    if (categories.isEmpty())
        return;
    // Made in the row: a button moved into it would be styled again.
    QWidget *row = m_categoryLayout->parentWidget();
    m_all = new QPushButton(tr("All"), row);
    m_all->setObjectName(QStringLiteral("categoryAll"));
    m_all->setFocusPolicy(Qt::NoFocus);
    connect(m_all, &QPushButton::clicked, this, &ProductDrawer::allTapped);
    m_categoryLayout->addWidget(m_all);
    for (const ProductCategoryModel &category : categories) {
        auto *button = new QPushButton(category.categoryName, row);
        button->setObjectName(QStringLiteral("categoryButton"));
        button->setFocusPolicy(Qt::NoFocus);
        // The name is captured by value, so each button keeps reporting its own name even if the
        // catalogue changes later.
        const QString name = category.categoryName;
        connect(button, &QPushButton::clicked, this, [this, name] { Q_EMIT categoryTapped(name); });
        m_categoryLayout->addWidget(button);
        m_categoryButtons.append(button);
    }
    // The stretch keeps the buttons packed at the row's start.
    m_categoryLayout->addStretch(1);
}

void ProductDrawer::sync()
{
    m_model->sync();
}

void ProductDrawer::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitTiles();
}

bool ProductDrawer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::Resize)
        fitTiles();
    return QFrame::eventFilter(watched, event);
}

void ProductDrawer::fitTiles()
{
    // Example: a 752-wide viewport gives 750 / 5 = 150 wide tiles, 157 high (int(150 / 0.95)). Any
    // viewport narrower than 302 gives the 60-wide floor, 63 high.
    const int width = m_grid->viewport()->width() - 2;
    const int tileWidth = std::max(60, width / columns);
    // Each tile is 0.95 times as wide as it is high.
    const QSize tile(tileWidth, int(tileWidth / 0.95));
    // Only a real change is set, because each setGridSize lays the grid out again.
    if (m_grid->gridSize() != tile)
        m_grid->setGridSize(tile);
}
