#pragma once

#include "cashier/settlementform.h"

class QComboBox;
class QLineEdit;
class SettlementGrid;

// "商品退单赠单查询": the settled lines of a period taken back ("退单") or given free ("赠单"),
// at one station where given, with their quantity and amount summed; printed as
// "退单查询报表" or "赠单查询报表".
class TFormtdcx : public SettlementForm {
    Q_OBJECT
public:
    explicit TFormtdcx(QWidget* parent = nullptr);

    QComboBox* ComboBox1;       // 查询类型: "退单查询 ", "赠单查询"
    QLineEdit* Edit3;           // 台号
    QPushButton* spSkinButton2; // 查询
    QPushButton* spSkinButton1; // 打印预览
    QPushButton* spSkinButton4; // 返回
    SettlementGrid* DBGrid1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void queryMarked();
    void showKind(); // ComboBox1Change: the titles of the kind's quantity and reason
    bool returnedKind() const;

    bool listedReturned_ = true; // the kind of the lines listed
};
