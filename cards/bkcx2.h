#pragma once

#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QueryGrid;

// "补卡查询" (TFormbkcx): lost cards reissued under a new number, by old number, name and
// card type, in the order of reissue.
class TFormbkcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormbkcx(QWidget* parent = nullptr);

    void queryReissues(); // "查询"

    QLineEdit* Edit1;     // 原卡号
    QLineEdit* Edit2;     // 姓名
    QComboBox* ComboBox1; // 卡类型: those of the reissues
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 返回
    QueryGrid* DBGrid1;

    QSize sizeHint() const override { return {720, 500}; }
};
