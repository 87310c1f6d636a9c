#include "QsoSearchModel.h"

#include "QsoColumns.h"

QsoSearchModel::QsoSearchModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void QsoSearchModel::setRows(QVector<QsoRecord> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int QsoSearchModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int QsoSearchModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(qsocolumns::grid().size());
}

QVariant QsoSearchModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return qsocolumns::shownText(rows_[index.row()], qsocolumns::grid()[index.column()].field);
}

QVariant QsoSearchModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < qsocolumns::grid().size())
        return qsocolumns::grid()[section].title;
    return QAbstractTableModel::headerData(section, orientation, role);
}
