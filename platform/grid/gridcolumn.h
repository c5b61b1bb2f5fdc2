#pragma once

#include <QString>

// How a column's values are shown, typed and bound.
enum class ColumnKind {
    Auto, // by the value: numbers as numbers, date-times (also SQLite's date text) as
          // date-times, the rest as text; typing into it gives text
    Text,
    Number,   // shown by the number convention; typed text must be a number, empty is null
    Money,    // as Number, bound rounded to four decimals
    Date,     // typed text must be a date; empty is null
    DateTime, // as Date, with an optional time of day
    Bool,     // a check box (SQLite keeps booleans as 0/1, so these must be declared)
};

// One column of a grid, in display order.
struct GridColumn {
    QString field;   // the result column, without regard to case
    QString caption; // the title; the field name when empty
    int width = 100; // pixels
    bool hidden = false;
    ColumnKind kind = ColumnKind::Auto;
    bool readOnly = false; // editable grids: the cell takes no typing
};
