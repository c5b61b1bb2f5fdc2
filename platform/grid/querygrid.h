#pragma once

#include "platform/db/database.h"
#include "platform/db/query.h"
#include "platform/grid/datagrid.h"

#include <functional>

// A read-only list over one statement, whole rows selected: the grid of the query and list
// windows. The window builds the statement from its own text and binds the typed values:
//
//   grid->setColumns({{"sflb", "项目名称", 300}, {"je", "押金", 172}});
//   grid->open(db, "select * from js_jsmxb where khkh like :khkh order by iid",
//              [card](Query& q) { q.bind("khkh", card + "%"); });
//   grid->recordCount();  grid->text("khkh");  grid->integer("iid");
//   ... after a write:  grid->reopen();   // same statement and values, same row
class QueryGrid : public DataGrid {
    Q_OBJECT
public:
    using Binder = std::function<void(Query&)>;

    explicit QueryGrid(QWidget* parent = nullptr);

    // Runs the statement and shows its rows; the first row becomes current. Throws DbError
    // (the grid is then closed).
    void open(Database& db, const QString& statement, Binder bind = {});
    // Runs the last statement again with the same values and makes current the row whose
    // key equals the key of the row that was current (the first row when it is gone).
    void reopen();
    void close();

    // The key that reopen looks for; "iid" unless set.
    void setKeyField(const QString& field) { keyField_ = field; }
    // Runs on every fetched row before it is shown: calculated fields. Fields it adds become
    // readable and can be shown as columns.
    void setRowHook(std::function<void(RowValues&)> hook) { rowHook_ = std::move(hook); }

    const QString& statement() const { return statement_; }

private:
    Database* db_ = nullptr;
    QString statement_;
    Binder bind_;
    QString keyField_ = QStringLiteral("iid");
    std::function<void(RowValues&)> rowHook_;
};

// Reads every row of an executed query into the grid's row form: the lower-case column
// names and one list of values per row. Shared by the grids.
void fetchRows(Query& q, QStringList& fields, QList<QList<QVariant>>& rows);
