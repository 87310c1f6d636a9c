// The rows of the last search, for the search grid: a read-only picture of what was found
// (contacts are changed through the edit dialog only).
#pragma once

#include "QsoRecord.h"

#include <QAbstractTableModel>
#include <QVector>

class QsoSearchModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit QsoSearchModel(QObject *parent = nullptr);

    void setRows(QVector<QsoRecord> rows);
    const QsoRecord &row(int index) const { return rows_.at(index); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QVector<QsoRecord> rows_;
};
