#pragma once

#include "cashier/stock.h"

#include <QWidget>

class DateBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QueryGrid;

// The history of stock-in and stock-out documents: their archived lines by category, number,
// date range, search code and state; a whole document voided or one line deleted, with the
// stock set back (cashier/stockhistory.h), and the detail report.
class StockHistoryForm : public QWidget {
    Q_OBJECT
public:
    StockHistoryForm(stock::Direction direction, QWidget* parent);

    QComboBox* ComboBox1; // 产品类别, also takes typed text (which is no entry)
    QLineEdit* Edit1;     // 单据号
    DateBox* Edit2;       // 日期从, with BitBtn1
    DateBox* Edit3;       // 到, with BitBtn2
    QLineEdit* Edit4;     // 拼音检索
    QRadioButton* rb1;    // the valid lines
    QRadioButton* rb2;    // the voided lines
    QueryGrid* DBGrid1;

private:
    void listLines(bool tellEmpty); // spSkinButton3Click "查询", and the reload after a change
    void printLines();              // spSkinButton1Click, "打印"
    void deleteLine();              // spSkinButton5Click, "删除一条记录"
    void voidDocument();            // spSkinButton4Click, the whole document void

    stock::Direction direction_;
};
