#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// "会员换车管理": a member changes vehicle during a ride. The card is the member's, not the
// vehicle's: the ride goes on on it, and the change is logged with a remark.
class TFormfyhch : public QDialog {
    Q_OBJECT
public:
    explicit TFormfyhch(QWidget* parent = nullptr);

    QLineEdit *Edit1, *Edit2, *Edit6; // card number, card type, remark
    QPushButton *BitBtn1, *BitBtn2;   // 确定 (Yes), 取消 (No)
};

// "换车" of the member settlement: asks for the remark, logs the change while the card still
// rides from the start shown (`shownStart`, as the dialog shows it) and says so. True when
// the change was logged: the settlement dialog then closes without settling.
bool runMemberChange(QWidget* owner, const QString& khkh, const QString& klx, const QString& shownStart);
