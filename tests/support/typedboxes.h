#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <functional>
#include <utility>

class DataGrid;
class QWidget;

// One box of a window whose text is saved into a column, or looked up in one.
struct TypedBox {
    const char* name;   // the box's objectName: a line edit or an editable combo box
    const char* column; // where its text is saved or looked up, "fkb.khmc"
    int length;         // the characters that column holds
    QChar character = u'测'; // what it is typed with: an ASCII one for a box that takes no other
};

// Types one character more than its column holds into each box of the window, key by key as the
// operator does (a box the window enables later is enabled for it, and its tab's page brought to
// the front): each box keeps as many as its column holds, and no more. A box that takes any text
// is also typed "a" and then characters beyond the basic plane (two UTF-16 units each): it keeps
// as many characters as the column holds, counted as the databases count them, and never half
// of one.
void expectBoxesHoldTheirColumns(QWidget& window, const QList<TypedBox>& boxes);
// Types each text in place of what its box holds, key by key: a line edit or an editable combo
// box, by its objectName.
void typeInto(QWidget& window, const QList<std::pair<const char*, QString>>& texts);

// A window as its entry makes it, and the boxes it writes.
struct TypedWindow {
    const char* name;
    std::function<QWidget*()> make;
    QList<TypedBox> boxes;
};
// Makes and shows each window in turn and checks its boxes as above.
void expectWindowsHoldTheirColumns(const QList<TypedWindow>& windows);

// Every read-only box the window shows whose text is wider than the box shows that text from
// its start, its first character whole: what a name begins with is what the operator reads.
void expectReadOnlyBoxesShowTheirStart(const QWidget& window, const QString& what);

// The same for the cells of a row of a shown grid, each box named by its field: the cell's
// editor keeps as many characters as the column holds. Each editor is left with Esc.
void expectCellsHoldTheirColumns(DataGrid& grid, int row, const QList<TypedBox>& cells);
