#pragma once

#include <QWidget>

class DateBox;
class QLineEdit;
class QueryGrid;

// "帐单补打印": settled bills by the beginning of their number and a date range; "补打印" shows
// the station receipt of the bill picked again (cashier/reprint.h).
class TFormzdbdy : public QWidget {
    Q_OBJECT
public:
    explicit TFormzdbdy(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 结帐单号, or its beginning
    DateBox* Edit2;   // 消费日期从, with BitBtn1
    DateBox* Edit3;   // 到, with BitBtn2
    QueryGrid* DBGrid1;

private:
    void findBillsForReprint(); // spSkinButton3Click, "查询"
    void reprintBill();         // spSkinButton1Click, "补打印"
};
