/*
 * Carries out the reissue of a lost card in one pass: check the old card and the new numbers,
 * settle the new password, then hand a Reissue to the free function reissueCard, which works on
 * the database. lookupCard is an optional first step that turns whatever was entered into the card
 * number and shows the holder. reissueCard drives the rest: checkedOldCard yields the old number,
 * newPasswordHash yields the hash, and an empty result from either ends the run without writing
 * the new card. The typed password travels from the dialog through the shared state.
 */
#include "cards/gsbb.h"

#include "cards/cardfinder.h"
#include "cards/cardlookup.h"
#include "cards/mmlr99.h"
#include "cards/reissue.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/installation.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"
#include "shell/ts.h"

#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormgsbb::TFormgsbb(QWidget* parent)
    : QWidget(parent), Edit4(formparts::wideBox("Edit4", this, 40)), Edit2(formparts::wideBox("Edit2", this)),
      Edit1(formparts::passwordBox("Edit1", this)), Edit5(formparts::wideBox("Edit5", this)),
      Edit3(formparts::wideBox("Edit3", this)), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")) {
    setObjectName(QStringLiteral("TFormgsbb"));
    setWindowTitle(QStringLiteral("挂失补办"));
    auto* heading = new QLabel(QStringLiteral("卡挂失补办"), this);
    QFont big = heading->font();
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    heading->setFont(big);

    formparts::holdToColumn(Edit5, "fkb", "snr");
    formparts::holdToColumn(Edit3, "fkb", "khkh");

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    formparts::addRow(grid, QStringLiteral("会员卡号"), Edit4, QStringLiteral("输入卡号直接回车"));
    formparts::addRow(grid, QStringLiteral("客户姓名"), Edit2, QStringLiteral("(姓名可不填)"));
    formparts::addRow(grid, QStringLiteral("密  码"), Edit1, QStringLiteral("(没有密码的可不填)"));
    formparts::addRow(grid, QStringLiteral("新ID卡编号"), Edit5);
    formparts::addRow(grid, QStringLiteral("新会员卡号"), Edit3);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}, 20));
    layout->addWidget(
        formparts::hint(QStringLiteral("提示:如果为ID卡则把光标先放到新ID卡编号框内，直接刷卡"), this));
    layout->addWidget(
        formparts::hint(QStringLiteral("如果为磁卡则新ID卡编号和新会员卡号两件数值填写相同内容！"), this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter in the old-card box runs the lookup, while Enter in the new-number box only moves the
    // focus to the confirm button, so the reissue itself takes one more press.
    connect(Edit4, &QLineEdit::returnPressed, this, &TFormgsbb::lookupCard);
    connect(Edit3, &QLineEdit::returnPressed, BitBtn1, qOverload<>(&QWidget::setFocus));
    connect(BitBtn1, &QPushButton::clicked, this, &TFormgsbb::reissueCard);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void TFormgsbb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit4->setFocus();
}

// Searches by card number and also by chip serial. On a miss the boxes keep what they held, so the
// entry can be corrected.
void TFormgsbb::lookupCard() {
    guarded([this] {
        const std::optional<FoundCard> card =
            findCard(dbhouse->adoacccon, Edit4->text(), CardAlsoBy::ChipSerial);
        if (!card) {
            showSystemMessage(QStringLiteral("不存在此卡号！"));
            return;
        }
        // A chip serial typed or swiped gives way to the card number.
        Edit2->setText(card->khmc);
        Edit4->setText(card->khkh);
    });
}

// The checks run from the old card to the new numbers, and the first that fails shows its message
// and returns nullopt. The text of Edit4 is used as the card number as it stands; turning a chip
// serial into a number is left to lookupCard. withPassword is set before the holder is looked up,
// because that lookup needs to know whether the password counts.
std::optional<QString> TFormgsbb::checkedOldCard(bool& withPassword) {
    Database& db = dbhouse->adoacccon;
    const QString khkh = Edit4->text();
    if (khkh.isEmpty()) {
        showSystemMessage(QStringLiteral("请输入原卡号！"));
        Edit4->setFocus();
        return std::nullopt;
    }
    shared.hasPasswordFlag = cardTypeAsksPassword(db, khkh) ? QStringLiteral("是") : QStringLiteral("否");
    withPassword = reissueAsksPassword(db, khkh);
    const std::optional<QString> khmc = oldCardHolder(db, khkh, Edit1->text(), withPassword);
    if (!khmc) {
        showSystemMessage(QStringLiteral("不存在此卡号(或密码不对)！"));
        return std::nullopt;
    }
    Edit2->setText(*khmc);
    // Only a card with a loss report may go on, so a working card cannot be replaced from here.
    if (!isCardLost(db, khkh)) {
        showSystemMessage(QStringLiteral("此卡没有挂失！"));
        return std::nullopt;
    }
    if (Edit5->text().trimmed().isEmpty()) {
        showSystemMessage(QStringLiteral("请输入新的ID卡编号！"));
        Edit5->setFocus();
        return std::nullopt;
    }
    if (Edit3->text().trimmed().isEmpty()) {
        showSystemMessage(QStringLiteral("请输入新的会员卡号！"));
        Edit3->setFocus();
        return std::nullopt;
    }
    // A refusal arrives as a UserError, and its text decides which box gets the focus: "卡号不能重复!"
    // means the card number, anything else the chip serial. The literal must stay identical to the
    // text thrown, or the focus goes to the wrong box.
    try {
        checkNewNumbers(db, Edit3->text().trimmed(), Edit5->text().trimmed());
    } catch (const UserError& e) {
        showSystemMessage(e.text());
        (e.text() == QStringLiteral("卡号不能重复!") ? Edit3 : Edit5)->setFocus();
        return std::nullopt;
    }
    return khkh;
}

// Without a password the default one is put in the shared state and its hash returned, with no
// dialog. Otherwise the dialog runs, and leaving it gives an empty string, which the caller takes
// as a cancel.
QString TFormgsbb::newPasswordHash(bool withPassword) {
    if (!withPassword) {
        shared.enteredPassword = shared.newPassword = installation().defaultCardPassword;
        return defaultCardPasswordHash();
    }
    Tmmlr99_fm dialog(this);
    dialog.Label1->setText(QStringLiteral("输入新卡密码"));
    if (!dialog.run())
        return {};
    return cardPasswordHash(shared.newPassword);
}

void TFormgsbb::reissueCard() {
    std::optional<QString> oldKhkh;
    bool withPassword = false;
    if (!guarded([&] { oldKhkh = checkedOldCard(withPassword); }) || !oldKhkh)
        return;
    // Cleared before the dialog so that a password left from an earlier card cannot be hashed for
    // this one.
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    const QString mm = newPasswordHash(withPassword);
    if (mm.isEmpty())
        return;

    Reissue r{*oldKhkh, Edit3->text().trimmed(), Edit5->text().trimmed(), mm};
    // The numbers passed checkNewNumbers before the password dialog, which may have stayed open
    // for a while, so the write can still be refused. Both handlers return before the boxes are
    // cleared, and the entries stay for another try.
    try {
        if (tsfm)
            tsfm->setWindowTitle(QStringLiteral("正在办卡..."));
        BusyScope busy(QStringLiteral("正在办理您的卡,请稍等..."));
        ::reissueCard(dbhouse->adoacccon, r);
    } catch (const UserError& e) {
        // Another desk took the number, serial or card meanwhile.
        showSystemMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("补办卡失败，请核对数据，再重新操作！"));
        return;
    }
    showSystemMessage(QStringLiteral("挂失补办卡完毕!"));
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4})
        e->clear();
    Edit4->setFocus();
}
