#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLineEdit;
class QPushButton;
class QueryGrid;

// "租车人信息": the renter register, to pick the renter of a vehicle ride or to delete a
// renter. "查询" lists the renters whose name or phone contains the text; Enter or a double
// click in the list picks the row.
class TFormdcfy : public QDialog {
    Q_OBJECT
public:
    explicit TFormdcfy(QWidget* parent = nullptr);

    QLineEdit* Edit1;                                   // 输入姓名或电话
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *BitBtn4; // 确定, 取消, 查询, 删除
    QueryGrid* DBGrid1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BitBtn3Click();
    void BitBtn4Click();
};

struct PickedRenter {
    QString xm, lxdh, sfzh;
};
// "选择租车人" of the vehicle start: the whole register in the picker; the renter of the row
// current when it closes with 确定; nullopt when cancelled or nothing was listed.
std::optional<PickedRenter> pickRenter(QWidget* owner);
