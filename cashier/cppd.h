#pragma once

#include <QWidget>

class QComboBox;
class TableGrid;

// "库存盘点": a count of the stock rows of a category (or all) on the shared count sheet
// (cppdb); the operator types the counted quantities, and 盘点完成 archives the count and sets
// the quantities on hand to them (cashier/stockcount.h). A count not finished stays on the
// sheet for the next opening, at any desk.
class TFormcppd : public QWidget {
    Q_OBJECT
public:
    explicit TFormcppd(QWidget* parent = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void startCount();   // spSkinButton1Click, "查询"
    void finishCount();  // spSkinButton2Click, "盘点完成"
    void printCount();   // spSkinButton3Click, "打印" (hidden)
    void exportCount();  // spSkinButton4Click, "导出Excel" (hidden)
    void enterPressed(); // DBGrid1KeyPress: Enter in 盘点实际数量
    void reopenSheet();

    QComboBox* ComboBox1;
    TableGrid* DBGrid1;
};
