#include "platform/grid/querygrid.h"

#include "platform/grid/gridmodel.h"

void fetchRows(Query& q, QStringList& fields, QList<QList<QVariant>>& rows) {
    const QStringList columns = q.columns();
    fields.clear();
    for (const QString& c : columns)
        fields << c.toLower();
    rows.clear();
    while (q.next()) {
        QList<QVariant> row;
        row.reserve(columns.size());
        for (const QString& c : columns)
            row.append(q.value(c));
        rows.append(std::move(row));
    }
}

QueryGrid::QueryGrid(QWidget* parent) : DataGrid(parent) {
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

void QueryGrid::open(Database& db, const QString& statement, Binder bind) {
    db_ = &db;
    statement_ = statement;
    bind_ = std::move(bind);
    // The rows shown go first: a long list is not held twice while the next is read.
    rows().clear();
    ResultRows taken; // without a hook the rows show as they came, a cell converted when shown
    QStringList fields;
    QList<QList<QVariant>> fetched;
    try {
        Query q(db, statement);
        if (bind_)
            bind_(q);
        q.exec();
        if (rowHook_)
            fetchRows(q, fields, fetched);
        else
            taken = q.takeRows();
    } catch (...) {
        close();
        throw;
    }
    if (rowHook_) {
        for (QList<QVariant>& row : fetched) {
            // The rows after the first are still without the fields the hook added to it.
            RowValues values;
            for (int i = 0; i < row.size(); ++i)
                values.setValue(fields[i], row[i]);
            rowHook_(values);
            for (const QString& f : values.columns()) {
                if (!fields.contains(f))
                    fields << f;
            }
            row.resize(fields.size());
            for (int i = 0; i < fields.size(); ++i)
                row[i] = values.value(fields[i]);
        }
        rows().reset(fields, std::move(fetched));
    } else {
        rows().reset(taken);
    }
    setCurrentRecord(0);
}

void QueryGrid::reopen() {
    if (!db_)
        return;
    const QVariant key = value(keyField_);
    open(*db_, statement_, bind_);
    if (!key.isNull())
        locate(keyField_, key);
}

void QueryGrid::close() {
    rows().clear();
}
