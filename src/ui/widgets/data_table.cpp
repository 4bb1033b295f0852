#include "ui/widgets/data_table.h"

#include "ui/theme/global_colors.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Cells are only looked at, so the keyboard focus frame would be noise.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~QStyle::State_HasFocus;
    }
};

QPixmap decorationPixmap(const QVariant &decoration, int size, qreal dpr)
{
    QPixmap pixmap;
    switch (decoration.userType()) {
    case QMetaType::QIcon:
        return qvariant_cast<QIcon>(decoration).pixmap(QSize(size, size), dpr);
    case QMetaType::QPixmap:
        pixmap = qvariant_cast<QPixmap>(decoration);
        break;
    case QMetaType::QImage:
        pixmap = QPixmap::fromImage(qvariant_cast<QImage>(decoration));
        break;
    case QMetaType::QColor:
        pixmap = QPixmap(QSize(size, size) * dpr);
        pixmap.fill(qvariant_cast<QColor>(decoration));
        pixmap.setDevicePixelRatio(dpr);
        return pixmap;
    default:
        return {};
    }
    if (pixmap.isNull())
        return {};
    pixmap = pixmap.scaled(QSize(size, size) * dpr, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    pixmap.setDevicePixelRatio(dpr);
    return pixmap;
}

} // namespace

DataTableHeader::DataTableHeader(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setMinimumSectionSize(1);
    setSectionResizeMode(QHeaderView::Fixed);
    setDefaultAlignment(Qt::AlignCenter);
}

void DataTableHeader::setDecorationSize(int size)
{
    m_decorationSize = qMax(0, size);
    viewport()->update();
}

void DataTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    if (!rect.isValid() || !model())
        return;
    painter->save();
    painter->fillRect(rect, GlobalColors::lightGreen);
    QColor line = GlobalColors::primary;
    line.setAlpha(70);
    painter->setPen(line);
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const QAbstractItemModel *m = model();
    const Qt::Orientation o = orientation();
    const QString text = m->headerData(logicalIndex, o, Qt::DisplayRole).toString();
    const QVariant fontData = m->headerData(logicalIndex, o, Qt::FontRole);
    const QVariant foreground = m->headerData(logicalIndex, o, Qt::ForegroundRole);
    const QVariant alignment = m->headerData(logicalIndex, o, Qt::TextAlignmentRole);
    const QPixmap pixmap = decorationPixmap(m->headerData(logicalIndex, o, Qt::DecorationRole),
                                            m_decorationSize, devicePixelRatioF());

    const QFont font = fontData.isValid() ? qvariant_cast<QFont>(fontData) : this->font();
    painter->setFont(font);
    QColor textColour = GlobalColors::primary;
    if (foreground.userType() == QMetaType::QColor)
        textColour = qvariant_cast<QColor>(foreground);
    else if (foreground.userType() == QMetaType::QBrush)
        textColour = qvariant_cast<QBrush>(foreground).color();

    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (alignment.isValid())
        horizontal = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignHCenter;
    const int flags = int(QStyle::visualAlignment(layoutDirection(), horizontal)) | Qt::AlignTop
        | Qt::TextWordWrap;

    const QRect inner = rect.adjusted(4, 2, -4, -2);
    const QRect textBounds = text.isEmpty()
        ? QRect()
        : painter->fontMetrics().boundingRect(inner, flags, text);
    const QSize pixmapSize = pixmap.isNull() ? QSize() : pixmap.deviceIndependentSize().toSize();
    const int gap = (!pixmap.isNull() && !text.isEmpty()) ? 2 : 0;
    const int total = pixmapSize.height() + gap + textBounds.height();
    int top = inner.top() + (inner.height() - total) / 2;

    if (!pixmap.isNull()) {
        painter->drawPixmap(inner.left() + (inner.width() - pixmapSize.width()) / 2, top, pixmap);
        top += pixmapSize.height() + gap;
    }
    if (!text.isEmpty()) {
        painter->setPen(textColour);
        // The headers lead with their English line; "SL#" or " ^" must not
        // flip to the other end in a right-to-left layout.
        painter->setLayoutDirection(Qt::LayoutDirectionAuto);
        painter->drawText(QRect(inner.left(), top, inner.width(), textBounds.height()), flags, text);
    }
    painter->restore();
}

DataTable::DataTable(QWidget *parent) : QTableView(parent)
{
    setObjectName(QStringLiteral("dataTable"));
    m_headerRow = new DataTableHeader(Qt::Horizontal, this);
    m_headerRow->setObjectName(QStringLiteral("headerRow"));
    m_rowHeaders = new DataTableHeader(Qt::Vertical, this);
    m_rowHeaders->setObjectName(QStringLiteral("rowHeaders"));
    setHorizontalHeader(m_headerRow);
    setVerticalHeader(m_rowHeaders);

    setItemDelegate(new CellDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setCornerButtonEnabled(false);
    setAlternatingRowColors(true);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QPalette colours = palette();
    colours.setColor(QPalette::Base, GlobalColors::white);
    colours.setColor(QPalette::AlternateBase, GlobalColors::textBg);
    setPalette(colours);
    setStyleSheet(QStringLiteral("QTableView { gridline-color: %1; }")
                      .arg(GlobalColors::css(GlobalColors::greenAccent)));

    m_headerRow->setDefaultSectionSize(defaultColumnWidth);
    m_rowHeaders->setDefaultSectionSize(defaultRowHeight);
    setHeaderHeight(defaultHeaderHeight);
    setRowHeaderWidth(defaultRowHeaderWidth);

    m_corner = new QLabel(this);
    m_corner->setObjectName(QStringLiteral("cornerCell"));
    m_corner->setAlignment(Qt::AlignCenter);
    m_corner->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_corner->setAutoFillBackground(true);
    // Its first line is English; keep "SL#" as written in either layout.
    m_corner->setLayoutDirection(Qt::LeftToRight);
    QPalette cornerColours = m_corner->palette();
    cornerColours.setColor(QPalette::Window, GlobalColors::lightGreen);
    cornerColours.setColor(QPalette::WindowText, GlobalColors::primary);
    m_corner->setPalette(cornerColours);

    connect(m_headerRow, &QHeaderView::sectionClicked, this, &DataTable::headerClicked);
    connect(m_rowHeaders, &QHeaderView::sectionClicked, this, [this](int row) {
        Q_EMIT rowHeaderClicked(row);
        Q_EMIT rowActivated(row);
    });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (!index.isValid())
            return;
        Q_EMIT cellClicked(index.row(), index.column());
        if (m_cellsActivateRows)
            Q_EMIT rowActivated(index.row());
    });
    // Sections are made anew whenever the model resets or gains columns;
    // the widths of single columns must survive that.
    connect(m_headerRow, &QHeaderView::sectionCountChanged, this, [this] { applyColumnWidths(); });
}

void DataTable::setRowHeight(int height)
{
    m_rowHeaders->setDefaultSectionSize(qMax(1, height));
}

int DataTable::rowHeight() const
{
    return m_rowHeaders->defaultSectionSize();
}

void DataTable::setDefaultColumnWidth(int width)
{
    m_headerRow->setDefaultSectionSize(qMax(1, width));
    applyColumnWidths();
}

void DataTable::setColumnWidthFor(int column, int width)
{
    if (column < 0)
        return;
    m_columnWidths.insert(column, qMax(1, width));
    applyColumnWidths();
}

void DataTable::setHeaderHeight(int height)
{
    m_headerRow->setFixedHeight(qMax(0, height));
    updateGeometries();
}

int DataTable::headerHeight() const
{
    return m_headerRow->height();
}

void DataTable::setRowHeaderWidth(int width)
{
    m_rowHeaders->setFixedWidth(qMax(0, width));
    updateGeometries();
}

int DataTable::rowHeaderWidth() const
{
    return m_rowHeaders->width();
}

void DataTable::setCornerText(const QString &text)
{
    m_corner->setText(text);
}

QString DataTable::cornerText() const
{
    return m_corner->text();
}

void DataTable::setCellsActivateRows(bool activate)
{
    m_cellsActivateRows = activate;
}

void DataTable::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    applyColumnWidths();
}

void DataTable::updateGeometries()
{
    QTableView::updateGeometries();
    if (!m_corner)
        return;
    const bool shown = !m_rowHeaders->isHidden() && !m_headerRow->isHidden();
    m_corner->setVisible(shown);
    if (shown) {
        m_corner->setGeometry(m_rowHeaders->geometry().left(), m_headerRow->geometry().top(),
                              m_rowHeaders->width(), m_headerRow->height());
        m_corner->raise();
    }
}

void DataTable::applyColumnWidths()
{
    const int columns = m_headerRow->count();
    for (int column = 0; column < columns; ++column)
        m_headerRow->resizeSection(column, m_columnWidths.value(column, m_headerRow->defaultSectionSize()));
}
