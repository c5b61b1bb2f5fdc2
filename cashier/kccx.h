#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QueryGrid;

// "库存查询": the stock rows of a category and search code with their amounts, printed as the
// stock report or exported.
class TFormkccx : public QWidget {
    Q_OBJECT
public:
    explicit TFormkccx(QWidget* parent = nullptr);

private:
    void FormShow();
    void listStock();   // spSkinButton5Click, "查询"
    void printStock();  // spSkinButton1Click, "打印"
    void exportStock(); // spSkinButton2Click, "导出Excel"

    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QueryGrid* DBGrid1;
};
