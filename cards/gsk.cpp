/*
 * Supplies the texts and rules for reporting a loss; the shared LossWindow does the work in
 * confirm, which gets them as one Steps value.
 */
#include "cards/gsk.h"

#include <QPushButton>

TFormgsk::TFormgsk(QWidget* parent)
    : LossWindow("TFormgsk", QStringLiteral("卡挂失"), QStringLiteral("卡号"), parent) {
    connect(BitBtn1, &QPushButton::clicked, this, &TFormgsk::reportCardLost);
}

void TFormgsk::reportCardLost() {
    Steps steps;
    steps.focusWhenEmpty = true;
    steps.notFound = QStringLiteral("不存在此卡号或密码！");
    steps.refuseWhenLost = true;
    steps.refused = QStringLiteral("你已经挂失了此卡！");
    steps.refusedCaption = QStringLiteral("卡系统");
    steps.question = QStringLiteral("你是否真的要挂失此卡?");
    steps.done = QStringLiteral("你已成功的挂失了此卡！");
    // The leading :: picks the free function; the bare name would mean this method.
    steps.change = ::reportCardLost;
    confirm(steps);
}
