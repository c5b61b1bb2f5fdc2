/*
 * Wraps a table view around its own GridModel, so that windows read and move through rows by field
 * name instead of column number. The view's current index serves as the current record, and the
 * readers without a row argument start from it. Widths and hidden flags are held in the model and
 * applied to the view again after each model reset, whether new rows or new columns caused it.
 */
#include "platform/grid/datagrid.h"

#include "platform/db/query.h"
#include "platform/grid/gridmodel.h"

#include <QHeaderView>

DataGrid::DataGrid(QWidget* parent) : QTableView(parent), model_(new GridModel(this)) {
    setModel(model_);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAlternatingRowColors(false);
    horizontalHeader()->setHighlightSections(false);
    connect(this, &QAbstractItemView::clicked, this,
            [this](const QModelIndex& i) { emit recordClicked(i.row()); });
    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& i) { emit recordDoubleClicked(i.row()); });
    // Connected after setModel(), so the view and its headers handle the reset first and the
    // widths are then set on the new columns.
    connect(model_, &QAbstractItemModel::modelReset, this, &DataGrid::applyColumnLayout);
}

DataGrid::~DataGrid() = default;

void DataGrid::setColumns(const QList<GridColumn>& columns) {
    model_->setColumns(columns);
}

void DataGrid::applyColumnLayout() {
    const QList<GridColumn>& columns = model_->columns();
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, columns[i].hidden);
        setColumnWidth(i, columns[i].width);
    }
}

QList<GridColumn> DataGrid::visibleColumns() const {
    QList<GridColumn> visible;
    for (const GridColumn& c : model_->columns())
        if (!c.hidden)
            visible.append(c);
    return visible;
}

void DataGrid::setFieldHidden(const QString& field, bool hidden) {
    const int c = model_->columnOf(field);
    // The flag goes to the model as well, because applyColumnLayout() takes it from there at the
    // next reset. The model ignores a column of -1.
    model_->setHidden(c, hidden);
    if (c >= 0)
        setColumnHidden(c, hidden);
}

bool DataGrid::isOpen() const {
    return model_->isOpen();
}

int DataGrid::recordCount() const {
    return model_->rowCount();
}

int DataGrid::currentRecord() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::setCurrentRecord(int row) {
    // A row out of range clears the cursor, after which currentRecord() is -1.
    if (row < 0 || row >= recordCount()) {
        setCurrentIndex({});
        return;
    }
    // The cursor stays in its column when it changes rows, and starts in column 0 when there was
    // none.
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    setCurrentIndex(model_->index(row, qMax(0, column)));
    scrollTo(currentIndex());
}

bool DataGrid::locate(const QString& field, const QVariant& value) {
    for (int row = 0; row < recordCount(); ++row) {
        const QVariant v = model_->value(row, field);
        // Values are compared as text, so the number 7 finds the text "7". A null cell matches
        // nothing, not even an empty text.
        if (!v.isNull() && v.toString() == value.toString()) {
            setCurrentRecord(row);
            return true;
        }
    }
    return false;
}

QVariant DataGrid::value(const QString& field) const {
    return model_->value(currentRecord(), field);
}

QString DataGrid::text(const QString& field) const {
    return textAt(currentRecord(), field);
}

double DataGrid::number(const QString& field) const {
    // Text that is not a number also gives 0, so a caller that must tell null from 0 has to look
    // at value().
    return value(field).toDouble();
}

qint64 DataGrid::integer(const QString& field) const {
    return value(field).toLongLong();
}

bool DataGrid::flag(const QString& field) const {
    return value(field).toBool();
}

QDateTime DataGrid::dateTime(const QString& field) const {
    // Dates may arrive as stored text, so Query's parser reads them, as it does for the cell text.
    return Query::parseDateTime(value(field));
}

QVariant DataGrid::valueAt(int row, const QString& field) const {
    return model_->value(row, field);
}

QString DataGrid::textAt(int row, const QString& field) const {
    return model_->text(row, field);
}

RowValues DataGrid::rowValues(int row) const {
    RowValues values;
    for (const QString& f : model_->fields())
        values.setValue(f, model_->value(row, f));
    return values;
}

void DataGrid::setRowColor(std::function<QColor(int row)> color) {
    model_->setRowColor(std::move(color));
    // The model sends no signal for a new colour function, so the repaint is requested here.
    viewport()->update();
}

int DataGrid::columnOf(const QString& field) const {
    return model_->columnOf(field);
}

QString DataGrid::currentField() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? model_->column(i.column()).field : QString();
}

void DataGrid::focusField(const QString& field) {
    const int c = model_->columnOf(field);
    const int row = currentRecord();
    // Without a current row, or for a field that has no column, the cursor stays where it is.
    if (c >= 0 && row >= 0)
        setCurrentIndex(model_->index(row, c));
}

// The base class runs first, so the view is up to date before listeners act. Moving from row 3,
// column 1 to row 3, column 2 emits nothing; moving to row 4 emits 4, and clearing the cursor
// emits -1.
void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (current.row() != previous.row() || current.isValid() != previous.isValid())
        emit currentRecordChanged(current.isValid() ? current.row() : -1);
}
