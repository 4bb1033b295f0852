#include "ui/sales/product_drawer.h"

#include "core/catalogue/number_text.h"
#include "core/catalogue/product_ops.h"
#include "ui/theme/global_colors.h"
#include "core/global/global_values.h"
#include "documents/images/product_image.h"
#include "ui/l10n/app_localizations.h"
#include "ui/theme/app_icons.h"
#include "ui/widgets/basket_screen_parts.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int pictureSide = 130;

QPixmap tilePicture(const QString &path)
{
    return BasketScreenParts::cachedPicture(QStringLiteral("drawerTile:"), path, pictureSide);
}

} // namespace

// ---- the model ---------------------------------------------------------------

DrawerModel::DrawerModel(QObject *parent) : QAbstractListModel(parent) {}

int DrawerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_products.size());
}

QVariant DrawerModel::data(const QModelIndex &index, int role) const
{
    const ProductRef p = product(index.row());
    if (!p || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        return p->item;
    case BarcodeRole:
        return p->barcode;
    case PriceRole:
        return p->price;
    case StockRole:
        return p->itemQty;
    case PickedRole:
        // The basket badge shows only while the basket has lines.
        return appData().cartList.isEmpty() ? 0.0 : p->pickedQty;
    case PicturePathRole:
        return ProductImage::pathOf(p->image);
    default:
        return {};
    }
}

void DrawerModel::sync()
{
    const QList<ProductRef> &shown = appData().drawerProducts;
    if (!ProductCatalogue::isSameList(m_products, shown)) {
        beginResetModel();
        m_products = shown;
        endResetModel();
    } else if (!m_products.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_products.size()) - 1));
    }
}

ProductRef DrawerModel::product(int row) const
{
    return row >= 0 && row < m_products.size() ? m_products.at(row) : nullptr;
}

// ---- the tiles ---------------------------------------------------------------

void DrawerTileDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF tile = QRectF(option.rect).adjusted(4, 4, -4, -4);
    const bool rtl = option.direction == Qt::RightToLeft;

    QPainterPath rounded;
    rounded.addRoundedRect(tile, 8, 8);
    painter->fillPath(rounded, GlobalColors::white);
    painter->setClipPath(rounded);

    // The picture, or its placeholder, in the middle of the tile.
    const QPixmap picture = tilePicture(index.data(DrawerModel::PicturePathRole).toString());
    const qreal side = std::min<qreal>(pictureSide, std::min(tile.width(), tile.height()) - 8);
    const QRectF box(tile.center().x() - side / 2, tile.center().y() - side / 2, side, side);
    if (!picture.isNull())
        painter->drawPixmap(box.toRect(), picture);
    else
        painter->drawPixmap(box.toRect(), appPixmap(AppIcon::NoPicture, GlobalColors::greyGreenAccent, int(side)));

    QFont font = option.font;
    font.setPixelSize(13);
    font.setBold(true);
    painter->setFont(font);

    // The price across the top, white on red.
    const QRectF priceBar(tile.left(), tile.top(), tile.width(), 24);
    painter->fillRect(priceBar, GlobalColors::red);
    painter->setPen(GlobalColors::white);
    painter->drawText(priceBar, Qt::AlignCenter,
                      AppLocalizations::of().price() + QStringLiteral(": ")
                          + fixedText(index.data(DrawerModel::PriceRole).toDouble(), 2));

    // The name across the bottom: smaller until it fits, down to two thirds.
    const QRectF nameBar(tile.left(), tile.bottom() - 26, tile.width(), 26);
    painter->fillRect(nameBar, QColor(0, 0, 0, 150));
    const QString name = index.data(Qt::DisplayRole).toString();
    QFont nameFont = font;
    for (int size = 15; size >= 10; --size) {
        nameFont.setPixelSize(size);
        if (QFontMetricsF(nameFont).horizontalAdvance(name) <= nameBar.width() - 8)
            break;
    }
    painter->setFont(nameFont);
    painter->drawText(nameBar.adjusted(4, 0, -4, 0), Qt::AlignCenter,
                      QFontMetrics(nameFont).elidedText(name, Qt::ElideRight, int(nameBar.width() - 8)));

    // The stock, turned a quarter clockwise, at the upper leading corner.
    painter->setFont(font);
    const QString stock = fixedText(index.data(DrawerModel::StockRole).toDouble(), 3);
    const qreal stockWidth = QFontMetricsF(font).horizontalAdvance(stock) + 10;
    painter->save();
    // Numbers read left to right in both languages ("-1.000").
    painter->setLayoutDirection(Qt::LeftToRight);
    const qreal x = rtl ? tile.right() - 2 : tile.left() + 22;
    painter->translate(x, priceBar.bottom() + 2);
    painter->rotate(90);
    const QRectF stockBox(0, 0, stockWidth, 20);
    painter->setBrush(GlobalColors::greyGreen);
    painter->setPen(Qt::NoPen);
    painter->drawRoundedRect(stockBox, 4, 4);
    painter->setPen(GlobalColors::white);
    painter->drawText(stockBox, Qt::AlignCenter, stock);
    painter->restore();

    // The quantity in the basket at the lower trailing corner.
    const double picked = index.data(DrawerModel::PickedRole).toDouble();
    if (picked > 0.0) {
        const QString text = fixedText(picked, 3);
        const qreal w = QFontMetricsF(font).horizontalAdvance(text) + 12;
        const QRectF badge(rtl ? tile.left() + 2 : tile.right() - w - 2, nameBar.top() - 24, w, 22);
        painter->setBrush(GlobalColors::amberAccent);
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(badge, 11, 11);
        painter->setPen(GlobalColors::greyLight);
        painter->drawText(badge, Qt::AlignCenter, text);
    }
    painter->restore();
}

QSize DrawerTileDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    if (const auto *view = qobject_cast<const QListView *>(option.widget))
        return view->gridSize();
    return {140, 147};
}

// ---- the drawer ----------------------------------------------------------------

ProductDrawer::ProductDrawer(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("productDrawer"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#productDrawer { background-color: %1; }"
                                 "#drawerSearchField { background: white; border: 1px solid %2; border-radius: 6px;"
                                 " padding: 6px; font-size: 16px; }")
                      .arg(GlobalColors::css(GlobalColors::scaffoldBg), GlobalColors::css(GlobalColors::greyGreenAccent)));

    auto *header = new QLabel(tr("Products"), this);
    header->setObjectName(QStringLiteral("drawerTitle"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setFixedHeight(56);
    header->setStyleSheet(QStringLiteral("background-color: %1; color: white; font-size: 20px; font-weight: bold;"
                                         " padding: 0 16px;")
                              .arg(GlobalColors::css(GlobalColors::primary)));

    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("drawerSearchField"));
    m_search->setPlaceholderText(tr("Search product"));
    m_search->setMaxLength(searchMaxLength);
    m_search->addAction(appIcon(AppIcon::Search, GlobalColors::primary), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textEdited, this, &ProductDrawer::searchEdited);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName(QStringLiteral("drawerCancel"));
    m_cancel->setIcon(appIcon(AppIcon::Cancel, GlobalColors::greyGreen));
    m_cancel->setIconSize(QSize(24, 24));
    m_cancel->setAutoRaise(true);
    connect(m_cancel, &QToolButton::clicked, this, &ProductDrawer::cancelTapped);
    auto *searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(12, 8, 12, 0);
    searchRow->addWidget(m_search, 1);
    searchRow->addWidget(m_cancel);

    m_categoryRow = new QScrollArea(this);
    m_categoryRow->setObjectName(QStringLiteral("categoryRow"));
    m_categoryRow->setFrameShape(QFrame::NoFrame);
    m_categoryRow->setWidgetResizable(true);
    m_categoryRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_categoryRow->setFixedHeight(52);
    auto *categories = new QWidget(m_categoryRow);
    categories->setObjectName(QStringLiteral("categoryContent"));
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
    m_grid->setLayoutMode(QListView::Batched);
    m_grid->setBatchSize(500);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setFrameShape(QFrame::NoFrame);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    m_grid->setItemDelegate(new DrawerTileDelegate(m_grid));
    m_grid->setModel(m_model);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QListView::clicked, this, [this](const QModelIndex &index) {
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
    qDeleteAll(m_categoryButtons);
    m_categoryButtons.clear();
    delete m_all;
    m_all = nullptr;
    while (QLayoutItem *item = m_categoryLayout->takeAt(0))
        delete item;

    const QList<ProductCategoryModel> &categories = appData().categories;
    m_categoryRow->setVisible(!categories.isEmpty());
    if (categories.isEmpty())
        return;
    const QString style = QStringLiteral("QPushButton { color: %1; background: white; border: 1px solid %1;"
                                         " border-radius: 6px; padding: 6px 14px; font-size: 15px; }")
                              .arg(GlobalColors::css(GlobalColors::primary));
    m_all = new QPushButton(tr("All"));
    m_all->setObjectName(QStringLiteral("categoryAll"));
    m_all->setStyleSheet(style);
    m_all->setFocusPolicy(Qt::NoFocus);
    connect(m_all, &QPushButton::clicked, this, &ProductDrawer::allTapped);
    m_categoryLayout->addWidget(m_all);
    for (const ProductCategoryModel &category : categories) {
        auto *button = new QPushButton(category.categoryName);
        button->setObjectName(QStringLiteral("categoryButton"));
        button->setStyleSheet(style);
        button->setFocusPolicy(Qt::NoFocus);
        const QString name = category.categoryName;
        connect(button, &QPushButton::clicked, this, [this, name] { Q_EMIT categoryTapped(name); });
        m_categoryLayout->addWidget(button);
        m_categoryButtons.append(button);
    }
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
    const int width = m_grid->viewport()->width() - 2;
    const int tileWidth = std::max(60, width / columns);
    // Each tile is 0.95 times as wide as it is high.
    const QSize tile(tileWidth, int(tileWidth / 0.95));
    if (m_grid->gridSize() != tile)
        m_grid->setGridSize(tile);
}
