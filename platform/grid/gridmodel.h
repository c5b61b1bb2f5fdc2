#pragma once

#include "platform/db/resultrows.h"
#include "platform/grid/gridcolumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>

// The rows of a grid held in memory, in the order fetched, with the columns that show them.
// Used by DataGrid; windows work through the grid. Rows given as ResultRows stay in it, a cell
// converted when it shows; the first change to them converts them all.
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Row = QList<QVariant>;
    // Called when a cell is edited; returns false to refuse the value.
    using EditHandler = std::function<bool(int row, const QString& field, const QVariant& value, int role)>;

    explicit GridModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void reset(const QStringList& fields, QList<Row> rows); // fields in lower case
    void reset(const ResultRows& rows);
    void clear();
    bool isOpen() const { return open_; }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return shown_; }
    GridColumn column(int index) const { return shown_.value(index); }
    void setHidden(int column, bool hidden);  // kept across reloads
    int columnOf(const QString& field) const; // -1 when not shown
    ColumnKind kindOf(const QString& field) const;

    const QStringList& fields() const { return fields_; }
    int fieldIndex(const QString& field) const { return fields_.indexOf(field.toLower()); }
    int addField(const QString& field); // a field the result does not have (calculated, or set by a check)

    Row row(int row) const; // every field; empty when out of range
    QVariant value(int row, const QString& field) const;
    void setValue(int row, const QString& field, const QVariant& value);
    void setRow(int row, const Row& values);
    void insertRow(int row, const Row& values);
    void removeRow(int row);

    // The text shown in a cell: numbers and date-times by the display conventions, booleans
    // as "TRUE"/"FALSE", null as nothing.
    QString text(int row, const QString& field) const;

    void setEditable(bool editable) { editable_ = editable; }
    void setEditHandler(EditHandler handler) { onEdit_ = std::move(handler); }
    void setRowColor(std::function<QColor(int row)> color) { rowColor_ = std::move(color); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    void rebuildShown();
    void convertKept();

    bool open_ = false;
    QStringList fields_;
    QList<Row> rows_;
    ResultRows kept_; // the rows while unchanged, instead of rows_
    bool keeping_ = false;
    QList<GridColumn> declared_;
    QList<GridColumn> shown_; // the declared columns, or every field when none are declared
    bool editable_ = false;
    EditHandler onEdit_;
    std::function<QColor(int)> rowColor_;
};

// The text of a value by the display conventions and the column's kind.
QString gridValueText(const QVariant& value, ColumnKind kind);
// Whether a value is shown as a number: right-aligned in a grid, a number cell in an export.
bool gridValueIsNumber(const QVariant& value, ColumnKind kind);
