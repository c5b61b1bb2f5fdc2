/*
 * Runs the desk settlement of a vehicle ride. The dialog is filled from the values of the swipe,
 * and whenever the total changes, the change due is computed again. readBoxes gathers the boxes
 * into `input_`; refusal, store and receiptRow work from that copy alone, so it has to be read
 * before they are called.
 */
#include "rental/lsjs.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "rental/hcje.h"
#include "rental/ridedialog.h"
#include "rental/vehiclestart.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

TFormlsjs::TFormlsjs(QWidget* parent)
    : RideSettleDialog(parent, {"TFormlsjs", "其它卡结束计时(收银管理)", "临时卡结束计时", "BitBtn5",
                                "BitBtn6", RideReceipt::VehicleSettlement}),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), Edit6(rideBox(this, "Edit6", false)),
      Edit23(rideBox(this, "Edit23", true)), Edit25(rideBox(this, "Edit25", true)),
      Edit24(rideBox(this, "Edit24", true)), BitBtn5(lendingButton()), BitBtn6(changeButton()) {
    ComboBox1->addItems(paymentMethods());
    // Nothing is preselected, so a method has to be chosen or filled in before readBoxes lets a
    // settlement through.
    ComboBox1->setCurrentIndex(-1);

    QGridLayout* g = grid();
    addLabelled(g, 2, 0, QStringLiteral("收费项目名称"), Edit2);
    addLabelled(g, 2, 1, QStringLiteral("押金"), Edit3);
    addLabelled(g, 3, 0, QStringLiteral("开始时间"), Edit12);
    addLabelled(g, 3, 1, QStringLiteral("结束时间"), Edit4);
    addLabelled(g, 4, 0, QStringLiteral("消费时长"), Edit5, QStringLiteral("小时"));
    addLabelled(g, 4, 1, QStringLiteral("消费人数"), Edit16);
    addLabelled(g, 5, 0, QStringLiteral("计时消费金额"), Edit9);
    addLabelled(g, 5, 1, QStringLiteral("计时优惠后金额"), Edit11);
    addLabelled(g, 6, 0, QStringLiteral("商品消费金额"), Edit14);
    addLabelled(g, 6, 1, QStringLiteral("收款方式"), ComboBox1);
    addLabelled(g, 7, 0, QStringLiteral("合计金额"), Edit15);
    addLabelled(g, 7, 1, QStringLiteral("找零"), Edit6, QStringLiteral("(负数表示用户欠费)"));
    addLabelled(g, 8, 0, QStringLiteral("租车人姓名"), Edit23);
    addLabelled(g, 8, 1, QStringLiteral("租车人身份证号"), Edit25);
    addLabelled(g, 9, 0, QStringLiteral("租车人电话"), Edit24);
    addRemarkRow(10);
    enlarge(Edit6, 4);

    // Connected before fill runs, so the total set there already produces the change.
    connect(Edit15, &QLineEdit::textChanged, this, &TFormlsjs::Edit15Change);
    // After the ride moved to another card the dialog closes without settling: the ride is
    // settled by swiping that card.
    connect(BitBtn6, &QPushButton::clicked, this, [this] {
        if (runVehicleChange(this, Edit1->text(), Edit7->text(), Edit12->text()))
            reject();
    });
}

void TFormlsjs::fill(const RideSettleFill& v) {
    Edit23->setText(v.xmz);
    Edit25->setText(v.sfzhz);
    Edit24->setText(v.lxdh);
    // A method that is not in the list gives index -1, which leaves the box unselected.
    ComboBox1->setCurrentIndex(static_cast<int>(paymentMethods().indexOf(v.zwmc)));
    RideSettleDialog::fill(v); // the total last: the change follows it
}

// The change follows the total. A total that is not a number is said at once, and the change
// stays as it is.
void TFormlsjs::Edit15Change() {
    // Qt sends textChanged for setText too, so this also runs while the dialog is being filled.
    // With a deposit of 100, a total of 30 shows 70 and a total of 130 shows -30.
    if (Edit15->text().isEmpty())
        return;
    if (Edit3->text().isEmpty())
        Edit3->setText(QStringLiteral("0"));
    guarded([this] {
        Edit6->setText(numberText(numberFromText(Edit3->text()) - numberFromText(Edit15->text())));
    });
}

void TFormlsjs::readBoxes(Reading reading) {
    // The payment method first: the operator is told what is missing before what is wrong.
    if (reading == Reading::Settle && ComboBox1->currentIndex() < 0)
        throw UserError(kNoPaymentMethodMessage);
    // The defaults go in before the boxes are read. A total set to 0 here also updates the change,
    // through textChanged.
    if (reading == Reading::Settle)
        putDefaults({{Edit3, "0"}, {Edit14, "0"}, {Edit15, "0"}, {Edit11, "0"}});
    else
        putDefaults({{Edit6, "0"}, {Edit3, "0"}, {Edit5, "0"}, {Edit9, "0"}, {Edit10, "10"}, {Edit11, "0"}});
    // Built apart and stored in `input_` only when complete: a box that throws leaves the previous
    // input whole.
    VehicleSettlementInput in;
    readRideBoxes(in);
    in.paymentMethod = ComboBox1->currentText();
    in.xmz = Edit23->text();
    in.sfzhz = Edit25->text();
    in.lxdh = Edit24->text();
    input_ = in;
}

QString TFormlsjs::refusal() const {
    return vehicleSettlementRefusal(input_);
}

// Stores what readBoxes last gathered; boxes edited since then have no effect.
SettlementResult TFormlsjs::store() {
    return settleVehicleRide(dbhouse->adoacccon, input_, shared.operatorName, appclock::now());
}

ReportRow TFormlsjs::receiptRow() const {
    return vehicleSettlementReceipt(input_);
}

void runVehicleSettlement(QWidget* owner, const RideSettleFill& values) {
    TFormlsjs dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
