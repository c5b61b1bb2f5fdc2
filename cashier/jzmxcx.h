#pragma once

#include "cashier/settlementform.h"

class QComboBox;
class SettlementGrid;

// "每笔结帐明细查询": every checkout of a period, of all settlers or one, with its amounts
// summed; a bill's lines in "消费明细查询"; the printout "结帐汇总表".
class TFormjzmxcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormjzmxcx(QWidget* parent = nullptr);

    QComboBox* ComboBox1;       // 收银员: "所有员工", then every operator
    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton3; // 查看明细
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

private:
    void queryCheckouts();
    void showDetails();
};
