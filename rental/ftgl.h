#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

// "开台管理": reads a chip card on the Mifare reader and shows its number, type, vehicle type,
// the deposit that vehicle asks and, for a member card, the balance, warning when it does not
// cover the deposit. It writes nothing and leaves card swipes alone.
class TFormftgl : public QWidget {
    Q_OBJECT
public:
    explicit TFormftgl(QWidget* parent = nullptr);

    QLineEdit* Edit1;      // 卡号
    QLineEdit* Edit2;      // 姓名 (never filled)
    QLineEdit* Edit3;      // 车型
    QLineEdit* Edit4;      // 卡中金额
    QLineEdit* Edit5;      // 卡类型
    QLineEdit* Edit6;      // 应收押金
    QLineEdit* Edit7;      // 消费金额 (never filled)
    QLineEdit* Edit8;      // 找零金额 (never filled)
    QLabel* Label9;        // the message
    QPushButton* read;     // 读卡
    QPushButton* inifalse; // 隐藏: empties the boxes and hides them
    QPushButton* initrue;  // 显示: empties the boxes and shows them

private:
    void readCard();
    void showBoxes(bool shown);

    QList<QWidget*> boxesAndLabels_;
};
