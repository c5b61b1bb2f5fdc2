#pragma once

#include "cashier/resettle.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// What the two later-payment dialogs (签单补交, 欠款补交) share: the payment mode, the amount
// the bill owes, the discount (or voucher part), received and change, the invoice, and "确定",
// which pays the bill (cashier/resettle.h) and shows its receipt. A discount asks the
// manual-discount password first, as the checkout's manual discount does.
class LaterPaymentDialog : public QDialog {
    Q_OBJECT
public:
    LaterPaymentDialog(resettle::Kind kind, const resettle::ShownBill& bill, QWidget* parent);

    QComboBox* ComboBox1; // 结帐方式
    QLineEdit* Edit5;     // what the bill owes
    QLabel* Label6;
    QLineEdit* Edit7; // 优惠金额 / 其中赠卷金额
    QLabel* Label2;
    QLineEdit* Edit1; // 收到
    QLabel* Label3;
    QLineEdit* Edit2; // 应找
    QCheckBox* cb1;   // 客户要发票开
    QLineEdit* Edit3; // invoice amount
    QLabel* Label4;
    QLineEdit* Edit4; // the station's name
    QLineEdit* Edit6; // and number
    QPushButton* spSkinButton5;
    QPushButton* spSkinButton1;

protected:
    void showEvent(QShowEvent* event) override;
    // The controls of the chosen mode.
    virtual void ComboBox1Change() = 0;
    // The card of the card modes.
    virtual void addCard(resettle::Request&) {}
    // The card panel's 收到 box, where the dialog has one.
    virtual const QLineEdit* receivedOnCard() const { return nullptr; }
    virtual void finished() {}

    void showReceivedAndChange(bool shown);
    void showAmount(bool shown);
    QVBoxLayout* panels() const { return panels_; }
    const resettle::ShownBill& bill() const { return bill_; }
    resettle::Kind kind() const { return kind_; }

private:
    void changePreview(); // Edit1Change, Edit1Exit, Edit7Change
    void confirm();       // spSkinButton5Click: resettleSignedBill, resettleArrearsBill
    bool discountPassword(resettle::Request& request);

    resettle::Kind kind_;
    resettle::ShownBill bill_;
    QVBoxLayout* panels_;
};

class DataGrid;

// The bill of the current row of a list of bill summaries, as the list shows it.
resettle::ShownBill shownBill(const DataGrid& list);
