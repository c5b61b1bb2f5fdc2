#include "rental/fyjs.h"

#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "rental/receipts.h"
#include "rental/ridedialog.h"
#include "rental/ridestart.h"
#include "shell/dbware.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormfyjs::TFormfyjs(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TFormfyjs"));
    setWindowTitle(QStringLiteral("会员卡结束计时(收银管理)"));

    Edit1 = rideBox(this, "Edit1", true);
    Edit8 = rideBox(this, "Edit8", true);
    Edit10 = rideBox(this, "Edit10", false);
    Edit7 = rideBox(this, "Edit7", true);
    Edit6 = rideBox(this, "Edit6", true);
    Edit2 = rideBox(this, "Edit2", true);
    Edit3 = rideBox(this, "Edit3", true);
    Edit12 = rideBox(this, "Edit12", true);
    Edit4 = rideBox(this, "Edit4", true);
    Edit5 = rideBox(this, "Edit5", true);
    Edit16 = rideBox(this, "Edit16", true);
    Edit9 = rideBox(this, "Edit9", false);
    Edit11 = rideBox(this, "Edit11", true);
    Edit14 = rideBox(this, "Edit14", true);
    Edit15 = rideBox(this, "Edit15", false);
    Edit13 = rideBox(this, "Edit13", false);
    Edit13->setMaxLength(245);

    auto* title = new QLabel(QStringLiteral("会员卡结束计时"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont big = title->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    addLabelled(grid, 0, 0, QStringLiteral("卡号"), Edit1);
    addLabelled(grid, 0, 1, QStringLiteral("姓名"), Edit8);
    addLabelled(grid, 1, 0, QStringLiteral("卡类型"), Edit7);
    addLabelled(grid, 1, 1, QStringLiteral("卡折扣"), Edit10);
    addLabelled(grid, 2, 0, QStringLiteral("卡中金额"), Edit6);
    addLabelled(grid, 2, 1, QStringLiteral("收费项目名称"), Edit2);
    addLabelled(grid, 3, 0, QStringLiteral("开始时间"), Edit12);
    addLabelled(grid, 3, 1, QStringLiteral("结束时间"), Edit4);
    addLabelled(grid, 4, 0, QStringLiteral("消费时长"), Edit5, QStringLiteral("小时"));
    addLabelled(grid, 4, 1, QStringLiteral("消费人数"), Edit16);
    addLabelled(grid, 5, 0, QStringLiteral("押金"), Edit3);
    addLabelled(grid, 5, 1, QStringLiteral("计时消费金额"), Edit9);
    addLabelled(grid, 6, 0, QStringLiteral("计时优惠后金额"), Edit11);
    addLabelled(grid, 6, 1, QStringLiteral("商品消费金额"), Edit14);
    addLabelled(grid, 7, 0, QStringLiteral("合计消费金额"), Edit15);
    auto* remark = new QLabel(QStringLiteral("备注说明"), this);
    remark->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(remark, 8, 0);
    grid->addWidget(Edit13, 8, 1, 1, 4); // the remark takes the whole row
    for (int column : {1, 4})
        grid->setColumnMinimumWidth(column, 170);
    QFont totalFont = Edit15->font();
    totalFont.setPointSize(totalFont.pointSize() + 4);
    totalFont.setBold(true);
    Edit15->setFont(totalFont);

    BitBtn1 = namedButton(this, "BitBtn1", "确定");
    BitBtn2 = namedButton(this, "BitBtn2", "取消");
    BitBtn3 = namedButton(this, "BitBtn3", "报表设计");
    prt = namedButton(this, "prt", "prt");
    prt->setVisible(false);
    // Taking lent items back and the change of vehicle are their own pieces of work; until
    // they are built these buttons do nothing.
    BitBtn4 = namedButton(this, "BitBtn4", "物品归还");
    BitBtn5 = namedButton(this, "BitBtn5", "换车");

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn4);
    buttons->addWidget(BitBtn5);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(title);
    layout->addLayout(grid);
    layout->addSpacing(6);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormfyjs::settleMemberSession);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, [] { openReceiptDesigner(RideReceipt::MemberSettlement); });
    connect(prt, &QPushButton::clicked, this, &TFormfyjs::printSessionReceipt);
}

void TFormfyjs::fill(const RideSettleFill& v) {
    Edit1->setText(v.khkh);
    Edit8->setText(v.khmc);
    Edit2->setText(v.cx);
    Edit6->setText(v.ye);
    Edit7->setText(v.klx);
    Edit10->setText(v.kzk);
    Edit12->setText(v.kssj);
    Edit4->setText(v.endText);
    Edit5->setText(v.hours);
    Edit3->setText(v.deposit);
    Edit16->setText(v.riders);
    Edit13->setText(v.remark);
    Edit9->setText(v.timeFee);
    Edit11->setText(v.discounted);
    Edit14->setText(v.goods);
    Edit15->setText(v.total);
    goodsLines_ = v.goodsLines;
}

void TFormfyjs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    BitBtn4->setVisible(globalSettings->strghf != QStringLiteral("否"));
    layout()->activate(); // the button takes its place before the first paint
}

MemberSettlementInput TFormfyjs::readBoxes() {
    const std::pair<QLineEdit*, const char*> defaults[] = {
        {Edit6, "0"},   {Edit3, "0"},  {Edit15, "0"}, {Edit5, "0"},  {Edit9, "0"},
        {Edit10, "10"}, {Edit11, "0"}, {Edit14, "0"}, {Edit16, "1"},
    };
    for (const auto& [box, empty] : defaults)
        if (box->text().isEmpty())
            box->setText(QString::fromLatin1(empty));

    MemberSettlementInput in;
    in.khkh = Edit1->text();
    in.khmc = Edit8->text();
    in.klx = Edit7->text();
    in.sflb = Edit2->text();
    in.remark = Edit13->text();
    in.total = numberFromText(Edit15->text());
    in.balanceShown = numberFromText(Edit6->text());
    in.deposit = numberFromText(Edit3->text());
    in.kzk = numberFromText(Edit10->text());
    in.hours = numberFromText(Edit5->text());
    in.timeFee = numberFromText(Edit9->text());
    in.discounted = numberFromText(Edit11->text());
    in.goods = numberFromText(Edit14->text());
    in.riders = numberFromText(Edit16->text());
    in.shownStart = dateTimeFromText(Edit12->text());
    in.end = dateTimeFromText(Edit4->text());
    in.goodsLines = goodsLines_;
    return in;
}

void TFormfyjs::settleMemberSession() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    // Every box is read and every check made before anything is written, so that nothing
    // after the writes can refuse: the receipt is built here too.
    MemberSettlementInput in;
    if (!guarded([&] { in = readBoxes(); }))
        return;
    const QString refused = memberSettlementRefusal(in);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    if (!BitBtn1->isEnabled())
        return;
    BitBtn1->setEnabled(false); // one dialog settles once

    MemberSettlementResult result;
    if (!guarded(
            [&] { result = settleMemberRide(dbhouse->adoacccon, in, shared.operatorName, appclock::now()); }))
        return; // rolled back: nothing written; only 取消 is left
    if (result.outcome == SettlementOutcome::AlreadyRecorded)
        return; // settled before: only 取消 is left
    // A failed receipt leaves the dialog open for 取消; the settlement is stored.
    if (!guarded([&] { printRideReceipts(RideReceipt::MemberSettlement, memberSettlementReceipt(in)); }))
        return;
    Edit1->clear();
    accept();
}

// One settlement receipt of what the boxes show.
void TFormfyjs::printSessionReceipt() {
    if (Edit1->text().isEmpty()) {
        showMessage(kCardNumberEmptyMessage);
        return;
    }
    guarded(
        [this] { printRideReceipt(RideReceipt::MemberSettlement, memberSettlementReceipt(readBoxes())); });
}

void runMemberSettlement(QWidget* owner, const RideSettleFill& values) {
    TFormfyjs dialog(owner);
    dialog.fill(values);
    dialogs().runModal(dialog);
}
