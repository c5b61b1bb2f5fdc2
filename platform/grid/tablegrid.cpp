#include "platform/grid/tablegrid.h"

#include "platform/db/query.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/gridmodel.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/textlength.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"

#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScopedValueRollback>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

bool isIdentifier(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return plain.match(name).hasMatch();
}

QString checkedName(const QString& name) {
    if (!isIdentifier(name))
        throw std::invalid_argument("not a column or table name: " + name.toStdString());
    return name.toLower();
}

bool isIntegerType(int type) {
    return type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt ||
           type == QMetaType::ULongLong || type == QMetaType::Short || type == QMetaType::UShort;
}

void bindField(Query& q, const QString& name, const QVariant& v, ColumnKind kind) {
    if (v.isNull()) {
        q.bindNull(name);
        return;
    }
    switch (kind) {
    case ColumnKind::Bool:
        q.bindBool(name, v.toBool());
        return;
    case ColumnKind::Money:
        q.bindMoney(name, v.toDouble());
        return;
    case ColumnKind::Number:
        q.bindNumber(name, v.toDouble());
        return;
    case ColumnKind::Date:
        q.bindDate(name, Query::parseDateTime(v).date());
        return;
    case ColumnKind::DateTime:
        q.bindDateTime(name, Query::parseDateTime(v));
        return;
    case ColumnKind::Text:
        q.bind(name, v.toString());
        return;
    case ColumnKind::Auto:
        break;
    }
    const int type = v.typeId();
    if (type == QMetaType::Bool)
        q.bindBool(name, v.toBool());
    else if (isIntegerType(type))
        q.bindInt(name, v.toLongLong());
    else if (type == QMetaType::Double || type == QMetaType::Float)
        q.bindNumber(name, v.toDouble());
    else if (type == QMetaType::QDateTime || type == QMetaType::QDate)
        q.bindDateTime(name, Query::parseDateTime(v));
    else if (type == QMetaType::QByteArray)
        q.bindBytes(name, v.toByteArray());
    else
        q.bind(name, v.toString());
}

// A typed cell text as the column's value.
QVariant typedValue(const QString& text, ColumnKind kind, const QVariant& previous) {
    const bool number = kind == ColumnKind::Number || kind == ColumnKind::Money ||
                        (kind == ColumnKind::Auto &&
                         (isIntegerType(previous.typeId()) || previous.typeId() == QMetaType::Double));
    if (number)
        return text.trimmed().isEmpty() ? QVariant() : QVariant(numberFromText(text));
    if (kind == ColumnKind::Date || kind == ColumnKind::DateTime)
        return text.trimmed().isEmpty() ? QVariant() : QVariant(dateTimeFromText(text));
    return text;
}

bool sameValue(const QVariant& a, const QVariant& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

} // namespace

TableGrid::TableGrid(QWidget* parent) : DataGrid(parent) {
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditable(true);
    rows().setEditHandler([this](int row, const QString& field, const QVariant& value, int role) {
        return editCell(row, field, value, role);
    });
    connect(this, &DataGrid::currentRecordChanged, this, &TableGrid::refreshBoxes);
    connect(&rows(), &QAbstractItemModel::modelReset, this, &TableGrid::refreshBoxes);
}

void TableGrid::setTable(const QString& table, const QString& orderBy, const QString& keyField) {
    table_ = checkedName(table);
    QStringList order;
    for (const QString& part : orderBy.split(u','))
        order << checkedName(part.trimmed());
    orderBy_ = order.join(u',');
    keyField_ = checkedName(keyField);
}

void TableGrid::open(Database& db) {
    db_ = &db;
    for (const auto& [box, field] : boxes_)
        holdToLength(box, textLength(field));
    pendingRow_ = -1;
    pendingNew_ = false;
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    QStringList fields;
    QList<QList<QVariant>> fetched;
    try {
        Query q(db, QStringLiteral("select * from %1 order by %2").arg(table_, orderBy_));
        q.exec();
        fetchRows(q, fields, fetched);
    } catch (...) {
        close();
        throw;
    }
    rows().reset(fields, std::move(fetched));
    // The cursor stays in its column: the next Space or typing goes where it went before.
    if (recordCount() > 0)
        setCurrentIndex(model()->index(0, qMin(column, model()->columnCount() - 1)));
}

void TableGrid::reopen() {
    if (!db_)
        return;
    const QVariant key = pendingNew_ ? QVariant() : value(keyField_);
    open(*db_);
    if (!key.isNull())
        locate(keyField_, key);
}

void TableGrid::close() {
    pendingRow_ = -1;
    pendingNew_ = false;
    rows().clear();
}

TableGrid::State TableGrid::state() const {
    if (!isOpen())
        return State::Closed;
    if (pendingRow_ < 0)
        return State::Browse;
    return pendingNew_ ? State::Insert : State::Edit;
}

// As in a spreadsheet: typing opens the current cell with the typed text (Ctrl+V with the
// clipboard's), F2 and a double click open it as it is, a click only moves the cursor. (A click
// on the current cell would open it only after the double-click interval, and keys typed
// meanwhile would be lost.)
void TableGrid::setEditable(bool editable) {
    rows().setEditable(editable);
    setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::NoEditTriggers);
}

bool TableGrid::append() {
    if (!isOpen() || !leavePending())
        return false;
    const int row = recordCount();
    rows().insertRow(row, QList<QVariant>(rows().fields().size()));
    pendingRow_ = row;
    pendingNew_ = true;
    original_.clear();
    {
        const QScopedValueRollback moving(posting_, true); // moving onto the new row must not post it
        setCurrentRecord(row);
    }
    refreshBoxes();
    return true;
}

bool TableGrid::startEditing(int row) {
    if (pendingRow_ == row)
        return true;
    if (pendingRow_ >= 0 && !leavePending())
        return false;
    pendingRow_ = row;
    pendingNew_ = false;
    original_ = rows().row(row);
    return true;
}

void TableGrid::setFieldValue(const QString& field, const QVariant& value) {
    if (!isOpen())
        return;
    if (currentRecord() < 0)
        append();
    const int row = currentRecord();
    if (row < 0 || !startEditing(row))
        return;
    rows().setValue(row, checkedName(field), value);
    refreshBoxes();
}

bool TableGrid::editCell(int row, const QString& field, const QVariant& value, int role) {
    QVariant typed;
    if (role == Qt::CheckStateRole) {
        typed = value.toInt() == Qt::Checked;
    } else {
        try {
            typed = typedValue(value.toString(), rows().kindOf(field), rows().value(row, field));
        } catch (const UserError& e) {
            showMessage(e.text());
            return false;
        }
    }
    try {
        if (!startEditing(row))
            return false;
    } catch (const DbError& e) {
        showDbError(e);
        return false;
    }
    rows().setValue(row, field, typed);
    refreshBoxes();
    emit fieldEdited(field);
    if (role == Qt::CheckStateRole)
        writeFlippedBox(field);
    return true;
}

// A flipped box is written at once, with its row.
void TableGrid::writeFlippedBox(const QString& field) {
    const bool fresh = pendingNew_;
    bool written = false;
    try {
        written = post();
    } catch (const DbError& e) {
        // A failed write is not reported: the row goes back below. But one whose outcome could
        // not be learnt may be stored although the box shows it as before: the operator is told.
        if (e.kind() == DbError::Kind::Unknown)
            showDbError(e);
    }
    if (written)
        emit boxWritten(field);
    else if (!fresh)
        cancel();
}

bool TableGrid::isBoxCell(const QModelIndex& index) const {
    return index.isValid() && (model()->flags(index) & Qt::ItemIsUserCheckable);
}

void TableGrid::flipBox(const QModelIndex& index) {
    const int column = index.column();
    const bool onPending = index.row() == pendingRow_;
    const QVariant key = valueAt(index.row(), keyField_);
    // Leaving a pending row posts it; when that is refused (the check said why) the cursor
    // stays on it and nothing is flipped.
    setCurrentIndex(index);
    const QModelIndex at = currentIndex();
    const bool arrived =
        at.isValid() && at.column() == column &&
        (onPending ? at.row() == pendingRow_
                   : at.row() != pendingRow_ && sameValue(valueAt(at.row(), keyField_), key));
    if (!arrived)
        return;
    const bool checked = at.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model()->setData(at, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

// A new row that nothing was typed into goes away when it is left, as a data-aware grid drops
// an unmodified insert; any other pending row is posted.
bool TableGrid::leavePending() {
    if (pendingRow_ >= 0 && pendingNew_) {
        const QList<QVariant> values = rows().row(pendingRow_);
        if (std::all_of(values.begin(), values.end(), [](const QVariant& v) { return v.isNull(); })) {
            cancel();
            return true;
        }
    }
    return post();
}

bool TableGrid::post() {
    if (pendingRow_ < 0 || !db_)
        return true;
    RowValues values = rowValues(pendingRow_);
    const bool inserting = pendingNew_;
    QVariant key;
    PostCheckResult verdict;
    {
        Transaction t(*db_);
        if (check_)
            verdict = check_(*db_, values, inserting);
        if (verdict.proceed) {
            try {
                key = write(values, inserting);
                t.commit();
            } catch (const UserError& e) { // a text its column cannot hold: refused as a check refuses
                verdict = {false, e.text(), {}};
            }
        }
    }
    if (!verdict.proceed) {
        const int named = columnOf(verdict.field);
        if (named >= 0 && !isColumnHidden(named)) {
            const QScopedValueRollback staying(posting_, true);
            setCurrentIndex(model()->index(pendingRow_, named));
            setFocus();
        }
        if (!verdict.message.isEmpty())
            showMessage(verdict.message);
        return false;
    }
    pendingRow_ = -1;
    pendingNew_ = false;
    {
        const QScopedValueRollback reading(posting_, true);
        open(*db_);
        locate(keyField_, key);
    }
    refreshBoxes();
    return true;
}

QVariant TableGrid::write(const RowValues& values, bool inserting) {
    QStringList fields;
    for (const QString& f : values.columns()) {
        if (f == keyField_)
            continue;
        const QVariant v = values.value(f);
        const int known = rows().fieldIndex(f);
        const bool changed = known < 0 || !sameValue(v, original_.value(known));
        if (inserting ? !v.isNull() : changed)
            fields << checkedName(f);
    }
    if (!inserting && fields.isEmpty())
        return values.value(keyField_);

    QString statement;
    if (inserting) {
        QStringList params;
        for (const QString& f : fields)
            params << u':' + f;
        statement = fields.isEmpty()
                        ? QStringLiteral("insert into %1 default values returning %2").arg(table_, keyField_)
                        : QStringLiteral("insert into %1 (%2) values (%3) returning %4")
                              .arg(table_, fields.join(u','), params.join(u','), keyField_);
    } else {
        QStringList sets;
        for (const QString& f : fields)
            sets << f + QStringLiteral("= :") + f;
        statement = QStringLiteral("update %1 set %2 where %3= :%3").arg(table_, sets.join(u','), keyField_);
    }
    Query q(*db_, statement);
    for (const QString& f : fields)
        bindField(q, f, values.value(f), rows().kindOf(f));
    if (!inserting) {
        q.bindInt(keyField_, values.value(keyField_).toLongLong());
        q.exec();
        return values.value(keyField_);
    }
    q.exec();
    return q.next() ? q.value(keyField_) : QVariant();
}

void TableGrid::cancel() {
    if (pendingRow_ < 0)
        return;
    const int row = pendingRow_;
    pendingRow_ = -1;
    if (pendingNew_) {
        pendingNew_ = false;
        const QScopedValueRollback leaving(posting_, true);
        rows().removeRow(row);
    } else {
        rows().setRow(row, original_);
    }
    refreshBoxes();
}

void TableGrid::deleteCurrent() {
    const int row = currentRecord();
    if (row < 0 || !db_)
        return;
    const bool onlyNew = row == pendingRow_ && pendingNew_;
    cancel();
    if (onlyNew)
        return;
    Query q(*db_, QStringLiteral("delete from %1 where %2= :%2").arg(table_, keyField_));
    q.bindInt(keyField_, valueAt(row, keyField_).toLongLong());
    q.exec();
    open(*db_);
    setCurrentRecord(qMin(row, recordCount() - 1));
}

int TableGrid::textLength(const QString& field) const {
    return db_ ? db_->textLength(table_, field) : 0;
}

// The key that opens a cell (a typed character, Ctrl+V) goes into its editor once the editor is
// held to its column's length, so that the limit applies to it too.
bool TableGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    const bool opensWithKey = trigger == AnyKeyPressed && event && event->type() == QEvent::KeyPress;
    if (!DataGrid::edit(index, trigger, opensWithKey ? nullptr : event))
        return false;
    QWidget* editor = indexWidget(index);
    holdToLength(editor, textLength(rows().column(index.column()).field));
    if (opensWithKey && editor)
        QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
    return true;
}

void TableGrid::bindLineEdit(QLineEdit* box, const QString& field) {
    const QString f = checkedName(field);
    holdToLength(box, textLength(f));
    boxes_.append({box, f});
    connect(box, &QLineEdit::textEdited, this, [this, f](const QString& text) { setFieldValue(f, text); });
    refreshBoxes();
}

void TableGrid::refreshBoxes() {
    for (const auto& [box, field] : boxes_) {
        if (!box)
            continue;
        const QString shown = text(field);
        if (box->text() != shown)
            box->setText(shown);
    }
}

void TableGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    DataGrid::currentChanged(current, previous);
    if (posting_ || pendingRow_ < 0 || !current.isValid() || current.row() == pendingRow_)
        return;
    // Leaving the pending row posts it, as a data-aware grid does; when that is refused or
    // fails the cursor goes back to it.
    const QVariant target = valueAt(current.row(), keyField_);
    const int column = current.column();
    const QScopedValueRollback leaving(posting_, true);
    bool posted = false;
    try {
        posted = leavePending();
    } catch (const DbError& e) {
        showDbError(e);
    }
    if (posted)
        locate(keyField_, target);
    else if (currentIndex().row() != pendingRow_) // not moved to the field the refusal named
        setCurrentIndex(model()->index(pendingRow_, column));
}

void TableGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && QAbstractItemView::state() != EditingState &&
        isBoxCell(currentIndex())) {
        flipBox(currentIndex());
        return;
    }
    if (event->key() == Qt::Key_Escape && QAbstractItemView::state() != EditingState && isEditing()) {
        cancel();
        return;
    }
    // Ctrl+V opens the current cell with the clipboard's text in place of its own, as a typed
    // key opens it; the view itself takes no key with Ctrl for a cell.
    if (event->matches(QKeySequence::Paste) && QAbstractItemView::state() != EditingState &&
        edit(currentIndex(), AnyKeyPressed, event))
        return;
    DataGrid::keyPressEvent(event);
}

// Typing through an input method (Chinese) arrives as its committed text: it opens the current
// cell with that text as the start of the new one, as a typed key does. While the word is being
// composed the cell stays closed, so that opening it does not break the composition off.
void TableGrid::inputMethodEvent(QInputMethodEvent* event) {
    const QModelIndex at = currentIndex();
    if (QAbstractItemView::state() == EditingState || !(model()->flags(at) & Qt::ItemIsEditable)) {
        DataGrid::inputMethodEvent(event);
        return;
    }
    event->accept();
    if (event->commitString().isEmpty() || !edit(at, AnyKeyPressed, event))
        return;
    if (QWidget* editor = indexWidget(at))
        QCoreApplication::sendEvent(editor->focusProxy() ? editor->focusProxy() : editor, event);
}

// The box's delegate would take a press on the box before the cell became current: the grid
// takes presses in check-box cells itself, and their releases and double clicks with them.
void TableGrid::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !isBoxCell(index)) {
        DataGrid::mousePressEvent(event);
        return;
    }
    boxPressed_ = true;
    event->accept();
    flipBox(index);
}

void TableGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && std::exchange(boxPressed_, false)) {
        event->accept();
        return;
    }
    DataGrid::mouseReleaseEvent(event);
}

// The press before a double click flipped the box: it flips once.
void TableGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isBoxCell(indexAt(event->position().toPoint()))) {
        boxPressed_ = true;
        event->accept();
        return;
    }
    DataGrid::mouseDoubleClickEvent(event);
}
