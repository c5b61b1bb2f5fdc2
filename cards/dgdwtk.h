#pragma once

#include <QWidget>

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;

// "退卡操作": takes a card back, found by its number or chip serial, after a question; the
// card and its issue records go and a refund row keeps its balance and the amount paid back
// (cards/refund.h).
class Tdgdwfmtk : public QWidget {
    Q_OBJECT
public:
    explicit Tdgdwfmtk(QWidget* parent = nullptr);

    void lookupCard(); // "查询", Enter in the card box
    void refundCard(); // "确定"

    QLineEdit* Edit2; // card number or chip serial
    QLineEdit* Edit3; // name
    QLineEdit* Edit4; // card type
    QLineEdit* Edit5; // balance or uses
    QComboBox* ComboBox1;
    QLineEdit* Edit6;     // amount paid back
    QPushButton* BitBtn1; // "查询"
    QPushButton* BitBtn2; // "确定"
    QPushButton* BitBtn3; // "返回"
    QAction* N1;          // pop-up "返回", Esc

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
