#pragma once

#include <QWidget>

class DateBox;
class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "卡充值": credits money, or uses of a count card, to a stored-value card found by its
// number or chip serial, with its voucher; reprints a voucher by its number.
class TFormczpzb : public QWidget {
    Q_OBJECT
public:
    explicit TFormczpzb(QWidget* parent = nullptr);

    void lookupCard();          // Enter in the card box, "..."
    void topUpCard();           // "充值"
    void reprintTopUpVoucher(); // "重打凭证"

    QLineEdit* Edit6; // card number
    QPushButton* BitBtn5;
    QLineEdit* Edit1; // name
    QLineEdit* Edit2; // phone
    QLineEdit* Edit3; // total paid in
    QLineEdit* Edit4; // balance
    QLineEdit* Edit9; // card type
    QLineEdit* Edit7; // cash received
    QLineEdit* Edit5; // amount credited
    QComboBox* ComboBox3;
    DateBox* validUntil; // Edit10 and its ">>>"
    QLineEdit* Edit10;
    QLineEdit* Edit8; // the card's discount, not shown
    QCheckBox* CheckBox1;
    QPushButton* BitBtn1; // "充值"
    QPushButton* BitBtn2; // "返回"
    QAction* N1;          // "重打凭证"
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label10;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showCardType(); // the captions and the valid-until box follow the type
    void forgetCard();   // the card number was edited: what was shown belongs to another card
    void reset();
};
