#pragma once

#include "platform/db/rowvalues.h"
#include "platform/grid/gridcolumn.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QTableView>
#include <functional>

class GridModel;

// The common part of the list grids: the rows of one result held in memory, shown in the
// columns the window declares, with a current row. QueryGrid fills it from a statement,
// TableGrid from one table that it also writes.
//
// Cells show values by the display conventions (platform/text/displaytext.h): numbers as
// plain decimal text, date-times without a midnight time, booleans as check boxes, null as
// nothing. The readers below read the current row as Query reads a result.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // The columns shown, in order, with their captions and widths; hidden ones stay in the
    // row for the readers. Without any, every column of the result shows under its name.
    void setColumns(const QList<GridColumn>& columns);
    QList<GridColumn> visibleColumns() const; // in display order, the hidden ones left out
    void setFieldHidden(const QString& field, bool hidden);

    bool isOpen() const;
    int recordCount() const;
    bool hasRecords() const { return isOpen() && recordCount() > 0; } // "open and not empty"

    int currentRecord() const; // -1 when there is none
    void setCurrentRecord(int row);
    // Makes the first row whose field equals the value current; false when there is none.
    bool locate(const QString& field, const QVariant& value);

    // The current row's values; with no current row, as a null value.
    QVariant value(const QString& field) const;
    QString text(const QString& field) const;  // as the cell shows it; "" for null
    double number(const QString& field) const; // null reads as 0
    qint64 integer(const QString& field) const;
    bool flag(const QString& field) const;
    QDateTime dateTime(const QString& field) const;

    QVariant valueAt(int row, const QString& field) const;
    QString textAt(int row, const QString& field) const;
    RowValues rowValues(int row) const; // every field of the row, shown or not

    // The text colour of each row (an invalid colour keeps the default), e.g. voided rows red.
    void setRowColor(std::function<QColor(int row)> color);

    // The view column of a field (-1 when not a column), and the field under the cursor.
    int columnOf(const QString& field) const;
    QString currentField() const;
    // Moves the cursor to the field's cell in the current row (the next field to type into).
    void focusField(const QString& field);

signals:
    void currentRecordChanged(int row);
    void recordClicked(int row);
    void recordDoubleClicked(int row);

protected:
    GridModel& rows() const { return *model_; }
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void applyColumnLayout();

private:
    GridModel* model_;
};
