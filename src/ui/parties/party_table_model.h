#pragma once

#include <QAbstractTableModel>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

// The columns of the customer and the supplier list: name, contact, address
// and tax number, each header in both languages. Shared by both tables.
namespace PartyTable {

inline constexpr int columns = 4;

// The header row, in column order.
QStringList headers();
// The width of a column; 100 for a column without its own.
int columnWidth(int column);
// The corner cell above the row numbers.
QString cornerText();
// The mark above a row's number: the row opens its edit form.
QIcon rowMark();
// The font of a row's number.
QFont rowNumberFont();

// The text of one data cell: column 0 the name, 1 the contact number, 2 the
// address, 3 the tax number, as stored.
template <typename Record>
QString getDataCell(const Record &record, int column)
{
    switch (column) {
    case 0:
        return record.name;
    case 1:
        return record.contactNo;
    case 2:
        return record.address;
    case 3:
        return record.taxNo;
    default:
        return {};
    }
}

} // namespace PartyTable

// The shown customers or suppliers of a list screen, one row each, numbered
// from 1 in their row headers. Only the rows in view are ever asked for.
template <typename Record>
class PartyTableModel : public QAbstractTableModel {
public:
    explicit PartyTableModel(QObject *parent)
        : QAbstractTableModel(parent), m_headers(PartyTable::headers()), m_mark(PartyTable::rowMark())
    {
    }

    void setRecords(const QList<Record> &records)
    {
        beginResetModel();
        m_records = records;
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_records.size()); }

    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : PartyTable::columns;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_records.size())
            return {};
        if (role == Qt::DisplayRole)
            return PartyTable::getDataCell(m_records.at(index.row()), index.column());
        if (role == Qt::TextAlignmentRole)
            return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal)
            return role == Qt::DisplayRole && section >= 0 && section < m_headers.size() ? m_headers.at(section)
                                                                                         : QVariant();
        if (role == Qt::DisplayRole)
            return QString::number(section + 1);
        if (role == Qt::DecorationRole)
            return m_mark;
        if (role == Qt::FontRole)
            return PartyTable::rowNumberFont();
        return {};
    }

private:
    QList<Record> m_records;
    QStringList m_headers;
    QIcon m_mark;
};
