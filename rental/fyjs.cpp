/*
 * Adapts the common ride settlement dialog to a member card by adding the balance and the vehicle
 * change. The overrides work together through input_: readBoxes builds it, refusal judges it,
 * store settles it and receiptRow prints from it. So readBoxes has to run before the other three,
 * and store before the receipt of a settled ride.
 */
#include "rental/fyjs.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/fyhch.h"
#include "rental/ridedialog.h"
#include "shell/dbware.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFormfyjs::TFormfyjs(QWidget* parent)
    : RideSettleDialog(parent, {"TFormfyjs", "会员卡结束计时(收银管理)", "会员卡结束计时", "BitBtn4",
                                "BitBtn5", RideReceipt::MemberSettlement}),
      Edit6(rideBox(this, "Edit6", true)), BitBtn4(lendingButton()), BitBtn5(changeButton()) {
    QGridLayout* g = grid();
    addLabelled(g, 2, 0, QStringLiteral("卡中金额"), Edit6);
    addLabelled(g, 2, 1, QStringLiteral("收费项目名称"), Edit2);
    addLabelled(g, 3, 0, QStringLiteral("开始时间"), Edit12);
    addLabelled(g, 3, 1, QStringLiteral("结束时间"), Edit4);
    addLabelled(g, 4, 0, QStringLiteral("消费时长"), Edit5, QStringLiteral("小时"));
    addLabelled(g, 4, 1, QStringLiteral("消费人数"), Edit16);
    addLabelled(g, 5, 0, QStringLiteral("押金"), Edit3);
    addLabelled(g, 5, 1, QStringLiteral("计时消费金额"), Edit9);
    addLabelled(g, 6, 0, QStringLiteral("计时优惠后金额"), Edit11);
    addLabelled(g, 6, 1, QStringLiteral("商品消费金额"), Edit14);
    addLabelled(g, 7, 0, QStringLiteral("合计消费金额"), Edit15);
    addRemarkRow(8);

    // After a recorded change the ride goes on: the dialog closes without settling.
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        if (runMemberChange(this, Edit1->text(), Edit7->text(), Edit12->text()))
            reject();
    });
}

void TFormfyjs::fill(const RideSettleFill& v) {
    RideSettleDialog::fill(v);
    Edit6->setText(v.ye);
}

void TFormfyjs::readBoxes(Reading reading) {
    // Defaults go in before the boxes are read, so the reading below picks them up. For a
    // settlement only the balance, the deposit and the total are covered; the other reading also
    // covers duration, fees and riders, but not the total.
    if (reading == Reading::Settle)
        putDefaults({{Edit6, "0"}, {Edit3, "0"}, {Edit15, "0"}});
    else
        putDefaults({{Edit6, "0"}, {Edit3, "0"}, {Edit5, "0"}, {Edit9, "0"}, {Edit10, "10"}, {Edit11, "0"},
                     {Edit16, "1"}});
    // Collected in a local and assigned last, so if a box cannot be read and this throws, input_
    // keeps its former values.
    MemberSettlementInput in;
    readRideBoxes(in);
    in.balanceShown = numberFromText(Edit6->text());
    input_ = in;
}

QString TFormfyjs::refusal() const {
    return memberSettlementRefusal(input_);
}

SettlementResult TFormfyjs::store() {
    // If this throws, the line that changes input_ is not reached, and the balance read from the
    // box stays.
    const SettlementResult result =
        settleMemberRide(dbhouse->adoacccon, input_, shared.operatorName, appclock::now());
    // The receipt shows the balances the record keeps, the card's own at the debit.
    input_.balanceShown = result.balanceBefore;
    return result;
}

ReportRow TFormfyjs::receiptRow() const {
    return memberSettlementReceipt(input_);
}

void runMemberSettlement(QWidget* owner, const RideSettleFill& values) {
    TFormfyjs dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
