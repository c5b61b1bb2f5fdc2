#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// "消费积分生成查询": the points that settled station bills earned for member cards, by days
// and card, with the points in all; exported to a spreadsheet file.
class TFormjfsc : public QWidget {
    Q_OBJECT
public:
    explicit TFormjfsc(QWidget* parent = nullptr);

    void queryPoints();  // "查询"
    void exportPoints(); // "导出Excel"

    QLineEdit* Edit1;     // 日期从, typed
    QLineEdit* Edit2;     // 到
    QLineEdit* Edit3;     // 会员卡号
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 导出Excel
    QPushButton* BitBtn3; // 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

    QSize sizeHint() const override { return {760, 520}; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void nothingFound();
};
