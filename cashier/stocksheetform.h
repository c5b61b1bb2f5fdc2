#pragma once

#include "cashier/stock.h"

#include <QWidget>

class DateBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class TableGrid;

// The stock-in and stock-out windows: items picked from the item list on the left are
// collected as lines on the shared pending sheet on the right, which 保存 archives as one
// document and books on the stock (cashier/stocksheets.h). The number and operator boxes only
// show: the number is the one the next save would take; the save takes its own.
class StockSheetForm : public QWidget {
    Q_OBJECT
public:
    StockSheetForm(stock::Direction direction, QWidget* parent);

    QLineEdit* Edit1; // 拼音检索码/名称
    QLineEdit* Edit2; // quantity
    QLineEdit* Edit6; // price
    QComboBox* ComboBox1;
    QueryGrid* DBGrid2;   // the item list
    QPushButton* BitBtn1; // the add-line action, hidden
    QLineEdit* Edit3;     // 单据号
    QLineEdit* Edit4;     // operator
    DateBox* Edit5;       // date with its ">>>" BitBtn2
    TableGrid* DBGrid1;   // the sheet

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // A double-click on a cell of the sheet (the stock-in window's supplier picker).
    virtual void sheetDoubleClicked(int column);

private:
    QGroupBox* itemGroup();
    QGroupBox* sheetGroup();
    void FormShow();
    void listItems(bool byCategoryOnly); // Edit1Change, ComboBox1Change
    void addLine();                      // BitBtn1Click
    void deleteLine();                   // spSkinButton4Click, "删除一条"
    void saveSheet();                    // spSkinButton2Click, "保存"
    void showNextNumber();

    stock::Direction direction_;
};
