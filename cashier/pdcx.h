#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QueryGrid;

// "盘点查询": every count finished, with the difference between counted and book quantity,
// printed as the count report or exported whole.
class TFormpdcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormpdcx(QWidget* parent = nullptr);

private:
    void listCounts();   // spSkinButton1Click, "查询"
    void printCounts();  // spSkinButton3Click, "打印"
    void exportCounts(); // spSkinButton4Click, "导出Excel"

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QueryGrid* DBGrid1;
};
