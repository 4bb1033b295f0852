#include "ui/widgets/data_table_header.h"

#include "ui/theme/palette.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyle>

namespace {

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

DataTableHeader::DataTableHeader(Qt::Orientation orientation, QWidget *parent) : QHeaderView(orientation, parent)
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
    painter->fillRect(rect, Theme::Colour::raised);
    QColor line = Theme::Colour::primary;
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
    const QPixmap pixmap =
        decorationPixmap(m->headerData(logicalIndex, o, Qt::DecorationRole), m_decorationSize, devicePixelRatioF());

    const QFont font = fontData.isValid() ? qvariant_cast<QFont>(fontData) : this->font();
    painter->setFont(font);
    QColor textColour = Theme::Colour::primary;
    if (foreground.userType() == QMetaType::QColor)
        textColour = qvariant_cast<QColor>(foreground);
    else if (foreground.userType() == QMetaType::QBrush)
        textColour = qvariant_cast<QBrush>(foreground).color();

    Qt::Alignment horizontal = Qt::AlignHCenter;
    if (alignment.isValid())
        horizontal = Qt::Alignment(alignment.toInt()) & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignHCenter;
    const int flags = int(QStyle::visualAlignment(layoutDirection(), horizontal)) | Qt::AlignTop | Qt::TextWordWrap;

    const QRect inner = rect.adjusted(4, 2, -4, -2);
    const QRect textBounds = text.isEmpty() ? QRect() : painter->fontMetrics().boundingRect(inner, flags, text);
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
