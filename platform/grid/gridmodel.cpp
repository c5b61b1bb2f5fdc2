/*
 * Holds a result in memory and serves it to the view as cells formatted by column kind. The rows
 * are in kept_ while they are as fetched, or in rows_ once given as lists or changed; keeping_
 * says which one counts. Reads branch on that flag, and methods that change rows call
 * convertKept() first. Columns are separate from fields and find their values by lower-case name.
 * Typing into a cell is not stored by setData(): it goes to the edit handler, and the cell changes
 * only when setValue() or setRow() is called.
 */
#include "platform/grid/gridmodel.h"

#include "platform/db/query.h"
#include "platform/text/displaytext.h"

#include <QRegularExpression>

namespace {

bool isInteger(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

bool isNumber(const QVariant& v) {
    return isInteger(v) || v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// SQLite keeps every date and time as this text.
bool looksLikeStoredDateTime(const QVariant& v) {
    // The whole text must match, seconds included, so a date alone or a time with fractions stays
    // plain text in an Auto column.
    static const QRegularExpression stored(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"));
    return v.typeId() == QMetaType::QString && stored.match(v.toString()).hasMatch();
}

QString numberValueText(const QVariant& v) {
    if (isInteger(v))
        return QString::number(v.toLongLong());
    bool ok = false;
    const double d = v.toDouble(&ok);
    // Text in a number column that does not parse is shown as it stands instead of as 0.
    return ok ? numberText(d) : v.toString();
}

QString boolText(const QVariant& v) {
    return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

} // namespace

QString gridValueText(const QVariant& value, ColumnKind kind) {
    if (value.isNull())
        return {};
    switch (kind) {
    case ColumnKind::Bool:
        return boolText(value);
    case ColumnKind::Number:
    case ColumnKind::Money:
        return numberValueText(value);
    case ColumnKind::Date:
    case ColumnKind::DateTime:
        return dateTimeText(Query::parseDateTime(value));
    case ColumnKind::Text:
    case ColumnKind::Auto:
        break;
    }
    // Only Text and Auto get this far, and the value's own type still decides for both: a double
    // in a Text column goes through the number convention too. Text differs from Auto only in
    // leaving date-like strings alone.
    if (value.typeId() == QMetaType::Bool)
        return boolText(value);
    if (isNumber(value))
        return numberValueText(value);
    if (value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate ||
        (kind == ColumnKind::Auto && looksLikeStoredDateTime(value)))
        return dateTimeText(Query::parseDateTime(value));
    return value.toString();
}

bool gridValueIsNumber(const QVariant& value, ColumnKind kind) {
    // In an Auto column each value decides for itself, so alignment can vary from cell to cell. A
    // Number or Money column counts as numeric even where the cell is null.
    return kind == ColumnKind::Number || kind == ColumnKind::Money ||
           (kind == ColumnKind::Auto && isNumber(value));
}

void GridModel::reset(const QStringList& fields, QList<Row> rows) {
    beginResetModel();
    open_ = true;
    fields_ = fields;
    rows_ = std::move(rows);
    kept_ = {};
    keeping_ = false;
    // With no declared columns the shown ones come from fields_, so this must follow its
    // assignment and stay inside the reset.
    rebuildShown();
    endResetModel();
}

void GridModel::reset(const ResultRows& rows) {
    beginResetModel();
    open_ = true;
    fields_ = rows.fields();
    rows_.clear();
    kept_ = rows;
    keeping_ = true;
    rebuildShown();
    endResetModel();
}

void GridModel::convertKept() {
    if (!keeping_)
        return;
    rows_.clear();
    rows_.reserve(kept_.size());
    // row() still reads kept_ here because keeping_ is true until the loop is over. Clearing
    // either of them earlier would fill rows_ with empty rows.
    for (int r = 0; r < kept_.size(); ++r)
        rows_.append(row(r));
    kept_ = {};
    keeping_ = false;
}

void GridModel::clear() {
    beginResetModel();
    open_ = false;
    fields_.clear();
    rows_.clear();
    kept_ = {};
    keeping_ = false;
    rebuildShown();
    endResetModel();
}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    declared_ = columns;
    // columnOf() lowers the name it looks for and then compares exactly, so a declared "CardNo"
    // has to be held as "cardno" to be found.
    for (GridColumn& c : declared_)
        c.field = c.field.toLower();
    rebuildShown();
    endResetModel();
}

void GridModel::setHidden(int column, bool hidden) {
    if (column < 0 || column >= shown_.size())
        return;
    shown_[column].hidden = hidden;
    // When columns are declared, shown_ is a copy in the same order, so one index fits both lists.
    // Setting the flag here too carries it through the next rebuildShown().
    if (!declared_.isEmpty())
        declared_[column].hidden = hidden;
}

void GridModel::rebuildShown() {
    if (!declared_.isEmpty()) {
        shown_ = declared_;
        return;
    }
    shown_.clear();
    for (const QString& f : fields_)
        shown_.append(GridColumn{f, f});
}

int GridModel::columnOf(const QString& field) const {
    const QString f = field.toLower();
    for (int i = 0; i < shown_.size(); ++i)
        if (shown_[i].field == f)
            return i;
    return -1;
}

ColumnKind GridModel::kindOf(const QString& field) const {
    const int c = columnOf(field);
    return c < 0 ? ColumnKind::Auto : shown_[c].kind;
}

int GridModel::addField(const QString& field) {
    const int existing = fieldIndex(field);
    if (existing >= 0)
        return existing;
    convertKept();
    // The new field can be read by name, but shown_ is left alone, so it appears only where a
    // declared column already names it.
    fields_.append(field.toLower());
    for (Row& r : rows_)
        r.append(QVariant());
    return static_cast<int>(fields_.size()) - 1;
}

GridModel::Row GridModel::row(int row) const {
    if (!keeping_)
        return rows_.value(row);
    Row values;
    if (row < 0 || row >= kept_.size())
        return values;
    values.reserve(fields_.size());
    for (int f = 0; f < fields_.size(); ++f)
        values.append(kept_.value(row, f));
    return values;
}

QVariant GridModel::value(int row, const QString& field) const {
    const int f = fieldIndex(field);
    if (keeping_)
        return kept_.value(row, f);
    if (row < 0 || row >= rows_.size() || f < 0)
        return {};
    return rows_[row].value(f);
}

void GridModel::setValue(int row, const QString& field, const QVariant& value) {
    // Needed although addField() converts as well, because that returns early for a known field.
    // The row must exist: unlike value(), this method does not check it.
    convertKept();
    const int f = addField(field);
    rows_[row][f] = value;
    const int c = columnOf(field);
    // A field without a column changes silently, as no cell shows it.
    if (c >= 0)
        emit dataChanged(index(row, c), index(row, c));
}

void GridModel::setRow(int row, const Row& values) {
    convertKept();
    // The list must have one value per field in the order of fields(), as later reads and writes
    // go by that position.
    rows_[row] = values;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::insertRow(int row, const Row& values) {
    convertKept();
    // Converting leaves the row count unchanged, so it can be done before the insertion is
    // announced. A row equal to the count appends.
    beginInsertRows({}, row, row);
    rows_.insert(row, values);
    endInsertRows();
}

void GridModel::removeRow(int row) {
    convertKept();
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
}

QString GridModel::text(int row, const QString& field) const {
    return gridValueText(value(row, field), kindOf(field));
}

int GridModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a cell has no rows beneath it, and Qt expects 0 for a valid parent.
    if (parent.isValid())
        return 0;
    return keeping_ ? kept_.size() : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const GridColumn& c = shown_[index.column()];
    const QVariant v = value(index.row(), c.field);
    switch (role) {
    case Qt::DisplayRole:
        // A check box column gives no display text, or "TRUE" would stand beside the box; text()
        // still returns the word.
        return c.kind == ColumnKind::Bool ? QVariant() : QVariant(gridValueText(v, c.kind));
    case Qt::EditRole:
        // Editing starts from the text the cell shows, so the handler gets typed text in that
        // form, not the raw value.
        return gridValueText(v, c.kind);
    case Qt::CheckStateRole:
        if (c.kind != ColumnKind::Bool)
            return {};
        // Null reads as false and shows an empty box; there is no third state.
        return v.toBool() ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        if (gridValueIsNumber(v, c.kind))
            return QVariant(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::BackgroundRole:
        // A cell of an editable list that takes no typing is shaded.
        if (editable_ && c.readOnly)
            return QColor(0xE8, 0xE8, 0xE8);
        return {};
    case Qt::ForegroundRole:
        if (rowColor_) {
            // Called for each cell being painted, so the function should be quick.
            const QColor color = rowColor_(index.row());
            if (color.isValid())
                return color;
        }
        return {};
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= shown_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const GridColumn& c = shown_[section];
    return c.caption.isEmpty() ? c.field : c.caption;
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !editable_ || shown_[index.column()].readOnly)
        return f;
    // Bool cells are checkable but not editable, so a click toggles them and no text editor opens.
    if (shown_[index.column()].kind == ColumnKind::Bool)
        return f | Qt::ItemIsUserCheckable;
    return f | Qt::ItemIsEditable;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || !onEdit_ || !(flags(index) & (Qt::ItemIsEditable | Qt::ItemIsUserCheckable)))
        return false;
    if (role != Qt::EditRole && role != Qt::CheckStateRole)
        return false;
    // The role tells the handler whether the value is typed text or a check state. No change is
    // signalled here, since setValue() and setRow() do that when the handler stores something.
    return onEdit_(index.row(), shown_[index.column()].field, value, role);
}
