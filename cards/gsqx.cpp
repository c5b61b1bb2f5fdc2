/*
 * The counterpart of the loss report: it fills the same Steps for LossWindow, with the refusal
 * turned round and the cancelling function as the change.
 */
#include "cards/gsqx.h"

#include <QPushButton>

TFormgsqx::TFormgsqx(QWidget* parent)
    : LossWindow("TFormgsqx", QStringLiteral("挂失取消"), QStringLiteral("卡  号"), parent) {
    connect(BitBtn1, &QPushButton::clicked, this, &TFormgsqx::cancelLossReport);
}

void TFormgsqx::cancelLossReport() {
    Steps steps;
    steps.focusWhenEmpty = false;
    steps.notFound = QStringLiteral("不存在此卡号！");
    // False turns the test round: here the card without a loss report is refused.
    steps.refuseWhenLost = false;
    steps.refused = QStringLiteral("此卡没有挂失！");
    steps.refusedCaption = QStringLiteral("系统");
    steps.question = QStringLiteral("你是否要取消此卡的挂失");
    steps.done = QStringLiteral("你已成功的取消了此卡的挂失！");
    steps.change = ::cancelLossReport;
    confirm(steps);
}
