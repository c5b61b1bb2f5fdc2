#pragma once

#include "platform/db/database.h"

#include <QString>
#include <functional>

class Query;

// The member exports of the card queries: the rows of a statement written straight into an
// .xls file (platform/xls/xlswriter.h), the statement's column names as the first row; amounts
// as numbers and codes as text by the rule of every export (SheetNumberColumns).
enum class ExportOutcome {
    NothingFound, // the statement found no row: nothing asked, nothing written
    Cancelled,    // the operator cancelled the file choice
    Written,      // the file is written and "数据已经导出" shown
};

// Runs the statement; when it finds rows, asks for the file in the save dialog (the proposed
// name filled in) and writes it, ".xls" appended unless the name ends with it. Throws
// DbError, or UserError when the file cannot be written.
ExportOutcome exportQueryToXls(Database& db, const QString& statement,
                               const std::function<void(Query&)>& bind, const QString& proposedName);
