#pragma once

#include "rental/settledialog.h"

// "会员卡结束计时(收银管理)": settles a riding member card. The swipe fills it with the card,
// the times and the fee; confirming stores the settlement (all or nothing): the record, the
// stored value debited, the points, the goods on account; then the receipt prints.
class TFormfyjs : public RideSettleDialog {
    Q_OBJECT
public:
    explicit TFormfyjs(QWidget* parent = nullptr);

    void fill(const RideSettleFill& values) override;

    QLineEdit* Edit6; // the balance when swiped
    QPushButton *BitBtn4, *BitBtn5;

private:
    void readBoxes(Reading reading) override;
    QString refusal() const override;
    SettlementResult store() override;
    ReportRow receiptRow() const override;

    MemberSettlementInput input_;
};

// Creates the dialog for one swipe, fills it, runs it modally and destroys it.
void runMemberSettlement(QWidget* owner, const RideSettleFill& values);
