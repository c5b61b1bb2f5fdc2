#pragma once

#include <QDialog>

class DateBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "计时取消记录查询": the ride starts cancelled from the card status list, by card number
// and by the day of the cancel; the last 30 days are listed as it opens.
class TFormqxcx : public QDialog {
    Q_OBJECT
public:
    explicit TFormqxcx(QWidget* parent = nullptr);

    DateBox* fromBox;                         // 日期从: Edit1 with BitBtn6
    DateBox* toBox;                           // 到: Edit2 with BitBtn7
    QLineEdit* Edit3;                         // 卡号
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3; // 查询, 导出Excel, 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void query();
};
