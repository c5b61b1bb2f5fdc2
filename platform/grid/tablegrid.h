#pragma once

#include "platform/db/database.h"
#include "platform/grid/datagrid.h"

#include <QList>
#include <QPointer>
#include <functional>

class QLineEdit;

// What a check says about a row about to be written: go on, or refuse (with a message for
// the operator, or silently when the message is empty). A refusal may name the field it is
// about: the cursor goes there, for the operator to put it right.
struct PostCheckResult {
    bool proceed = true;
    QString message;
    QString field;
};
// Runs before a row is written, inside the transaction of the write: it may read, fill in
// values of the row (defaults, order numbers, search codes) and write other rows, which are
// undone with the row when the row cannot be written.
using PostCheck = std::function<PostCheckResult(Database& db, RowValues& row, bool inserting)>;

// An editable list over one table, as the grid-edited lists of the system work: every
// column of the table is held, the declared ones are shown, and the row being typed into
// (a changed row or a new one) is written when it is posted. Table, key and column names
// come from code only: the statements are built from them, never from anything typed.
//
//   grid->setTable("fyklxb");                        // key and order "iid"
//   grid->setColumns({{"iid", "", 40, true}, {"klx", "会员类型", 120},
//                     {"sfymm", "是否要密码", 80, false, ColumnKind::Bool}});
//   grid->setPostCheck(...);                         // shell: attachSaveCheck(*grid, "fyklxb")
//   grid->open(db);
//   grid->append(); ... typing ...  grid->post();    // or moving to another row posts
//
// Posting runs the check and the write in one transaction. A new row is written with its
// non-null values ("insert ... returning <key>"), a changed row with the values that
// changed; then the table is read again and the written row made current, the cursor staying
// in its column.
//
// Check-box cells follow the convention of the system's editable lists: a click anywhere in
// the cell (on the box or beside it), or Space while the cursor is in it, makes it current and
// flips it, and the row is written at once. A double click flips it once. A row that cannot be
// written then (the check says why) goes back to what it was when it was saved before; a new
// row stays, flipped, for the operator to complete. An error of the database while a box is
// written is not reported and leaves the row as it was.
class TableGrid : public DataGrid {
    Q_OBJECT
public:
    enum class State { Closed, Browse, Edit, Insert };

    explicit TableGrid(QWidget* parent = nullptr);

    // Throws std::invalid_argument for a name that is not a plain identifier.
    void setTable(const QString& table, const QString& orderBy = QStringLiteral("iid"),
                  const QString& keyField = QStringLiteral("iid"));
    void setPostCheck(PostCheck check) { check_ = std::move(check); }
    const PostCheck& postCheck() const { return check_; }

    void open(Database& db); // "select * from <table> order by <order>"; throws DbError
    void reopen();           // read again, on the row with the same key; pending changes dropped
    void close();            // pending changes dropped

    State state() const;
    bool isEditing() const { return state() == State::Edit || state() == State::Insert; }
    // Whether the cells take typing (they do unless told otherwise); values set in code and
    // through bound boxes are taken either way.
    void setEditable(bool editable);

    // Leaves a pending row first (stops when its post is refused; throws DbError when it
    // fails), then adds an empty row at the end and makes it current; true when it did. A new
    // row that nothing was typed into is dropped rather than posted, here and whenever the
    // cursor leaves it.
    bool append();
    // Sets a value of the current row, which becomes the pending row; with no row at all a
    // new one is appended first.
    void setFieldValue(const QString& field, const QVariant& value);
    // Writes the pending row. True when it was written or nothing was pending; false when
    // the check refused (its message shown; the row stays pending, the cursor and the focus in
    // the field the check named). Throws DbError when the write fails: everything is rolled
    // back and the row stays pending.
    bool post();
    void cancel(); // drops the pending changes; a new row goes away
    // Deletes the current row from the table by its key (a pending new row is only dropped);
    // the row after it becomes current. Asking first is the window's business. Throws DbError.
    void deleteCurrent();

    // A text box that shows the field of the current row and writes what is typed into it
    // (as text), like a box bound to the table. It takes no more characters than the column
    // holds, as the cells' editors do (Database::textLength).
    void bindLineEdit(QLineEdit* box, const QString& field);
    using DataGrid::edit;

signals:
    void fieldEdited(const QString& field); // typed into a cell or a check box clicked
    void boxWritten(const QString& field);  // a flipped check box, with its row, was written

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    bool editCell(int row, const QString& field, const QVariant& value, int role);
    bool isBoxCell(const QModelIndex& index) const;
    void flipBox(const QModelIndex& index);
    void writeFlippedBox(const QString& field);
    bool startEditing(int row);
    bool leavePending();
    QVariant write(const RowValues& values, bool inserting);
    void refreshBoxes();
    int textLength(const QString& field) const;

    Database* db_ = nullptr;
    QString table_;
    QString orderBy_;
    QString keyField_;
    PostCheck check_;
    int pendingRow_ = -1;
    bool pendingNew_ = false;
    QList<QVariant> original_;
    bool posting_ = false;
    bool boxPressed_ = false; // a press flipped a box: its release (and double click) is ours
    QList<QPair<QPointer<QLineEdit>, QString>> boxes_;
};
