#pragma once

#include "rental/settlement.h"
#include "rental/swipefill.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "会员卡结束计时(收银管理)": settles a riding member card. The swipe fills it with the card,
// the times and the fee; confirming stores the settlement (all or nothing) and prints the
// receipt. Only the total counts for the money taken; a fee or discount typed is stored as
// typed and recomputes nothing.
class TFormfyjs : public QDialog {
    Q_OBJECT
public:
    explicit TFormfyjs(QWidget* parent = nullptr);

    // The swipe's values (settle fill).
    void fill(const RideSettleFill& values);

    QLineEdit *Edit1, *Edit8, *Edit10, *Edit7, *Edit6, *Edit2, *Edit3, *Edit12, *Edit4, *Edit5, *Edit16,
        *Edit9, *Edit11, *Edit14, *Edit15, *Edit13;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3, *prt, *BitBtn4, *BitBtn5;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void settleMemberSession();
    void printSessionReceipt();
    // Puts the defaults into empty boxes and reads them; throws UserError for a box that is
    // not a number or a date-time.
    MemberSettlementInput readBoxes();

    QList<qint64> goodsLines_;
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runMemberSettlement(QWidget* owner, const RideSettleFill& values);
