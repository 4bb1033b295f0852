#pragma once

#include "core/models/product_models.h"

#include <QColor>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>
#include <utility>

namespace BasketScreenParts {

// How a suggestion of the item search is painted: the picture and the name,
// then a middle column of two lines (the first red), then stock (green above
// 0, red otherwise) and code.
struct SuggestionLook {
    // Where the scaled pictures are kept.
    QString cacheKey;
    QColor noPictureColor;
    // The two right columns align to the trailing edge rather than the leading one.
    bool detailsAtEnd = false;
    // The middle column's two lines for a product.
    std::function<std::pair<QString, QString>(const ProductsModel &)> middle;
};

class ProductSuggestionDelegate : public QStyledItemDelegate {
public:
    ProductSuggestionDelegate(std::function<ProductRef(int)> productOf, SuggestionLook look, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<ProductRef(int)> m_productOf;
    SuggestionLook m_look;
};

} // namespace BasketScreenParts
