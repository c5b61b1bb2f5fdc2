#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The cells of an .xls file written by the spreadsheet writer, read back from its LABEL and
// BLANK records: one list of texts per row, a blank cell as an empty text.
QList<QStringList> xlsSheet(const QString& path);
