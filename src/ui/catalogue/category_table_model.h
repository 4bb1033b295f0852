/*
 * Declares the read-only table model behind the category list. It keeps its own copy of the shown
 * categories, the two header texts and the arrow icon of the row headers.
 */
#pragma once

#include "core/models/product_models.h"

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

// The shown categories of the Categories screen, two columns: code and name.
class CategoryTableModel : public QAbstractTableModel {
public:
    explicit CategoryTableModel(QObject *parent);

    void setCategories(const QList<ProductCategoryModel> &categories);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // A copy, so a change to AppData's lists shows only after the next setCategories.
    QList<ProductCategoryModel> m_categories;
    QStringList m_headers;
    QIcon m_arrow;
};
