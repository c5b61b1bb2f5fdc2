#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The cells of an .xls file written by the spreadsheet writer, read back from its LABEL,
// NUMBER and BLANK records, one list per row: a text cell as a QString, a number cell as a
// double, a blank cell as a null QVariant.
QList<QVariantList> xlsCells(const QString& path);

// The same as texts: a number cell as its shortest text ("12.5"), a blank cell as an empty text.
QList<QStringList> xlsSheet(const QString& path);

// What each cell of a row read by xlsCells is: "n" a number cell, "t" a text cell, "-" a blank
// one; "ttn-" for a row of two texts, a number and a blank.
QString xlsKinds(const QVariantList& row);
