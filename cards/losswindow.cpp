/*
 * Runs the steps shared by the windows that report a card lost or take the report back. A derived
 * window hands its texts, the state it refuses and the change function to confirm, which resolves
 * the typed text through typedCard, checks the loss state, asks, and applies the change. Enter in
 * the card box takes only the first of these steps, through lookupCard. Both callers run typedCard
 * inside guarded, since it goes to the database.
 */
#include "cards/losswindow.h"

#include "cards/cardfinder.h"
#include "cards/cardlookup.h"
#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LossWindow::LossWindow(const char* name, const QString& title, const QString& cardCaption, QWidget* parent)
    : QWidget(parent), Edit3(formparts::wideBox("Edit3", this, 40)), Edit2(formparts::wideBox("Edit2", this)),
      BitBtn1(namedButton(this, "BitBtn1", "确定")), BitBtn2(namedButton(this, "BitBtn2", "返回")) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    formparts::addRow(grid, cardCaption, Edit3, QStringLiteral("(输入卡号后直接回车)"));
    formparts::addRow(grid, QStringLiteral("客户姓名"), Edit2, QStringLiteral("(姓名可不填)"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2}, 20));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter only looks the card up; BitBtn1 gets no connection here because confirm needs the
    // Steps of a derived window.
    connect(Edit3, &QLineEdit::returnPressed, this, &LossWindow::lookupCard);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void LossWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit3->setFocus();
}

// Writes khkh over what was typed, so a later Enter or confirm searches by the card number shown.
std::optional<QString> LossWindow::typedCard(const QString& notFound) {
    const std::optional<FoundCard> card = findCard(dbhouse->adoacccon, Edit3->text(), CardAlsoBy::IdNumber);
    if (!card) {
        showMessage(notFound, QStringLiteral("系统"));
        Edit3->setFocus();
        return std::nullopt;
    }
    // An ID number typed gives way to the card number: that is what the change uses.
    Edit2->setText(card->khmc);
    Edit3->setText(card->khkh);
    return card->khkh;
}

void LossWindow::lookupCard() {
    guarded([this] { typedCard(QStringLiteral("不存在此卡号或密码！")); });
}

void LossWindow::confirm(const Steps& steps) {
    if (Edit3->text().isEmpty()) {
        showMessage(QStringLiteral("请输入卡号！"));
        if (steps.focusWhenEmpty)
            Edit3->setFocus();
        return;
    }
    Database& db = dbhouse->adoacccon;
    guarded([&] {
        // The card is looked up again even after Enter, because the text may have been edited
        // since.
        const std::optional<QString> khkh = typedCard(steps.notFound);
        if (!khkh)
            return;
        // Lost means a "Y" row; a card without a register row is not lost.
        if (isCardLost(db, *khkh) == steps.refuseWhenLost) {
            // With refuseWhenLost true a lost card ends here; with false, one that is not lost
            // does.
            showMessage(steps.refused, steps.refusedCaption);
            return;
        }
        if (!askYesNo(steps.question, QStringLiteral("系统")))
            return;
        // The state may have moved since the check (another desk): the change tells.
        switch (steps.change(db, *khkh)) {
        case LossChange::Changed:
            showMessage(steps.done, QStringLiteral("系统"));
            // The boxes are emptied only after a change that took effect; a refusal leaves the
            // number there for another try.
            Edit3->clear();
            Edit2->clear();
            Edit3->setFocus();
            break;
        case LossChange::AlreadySo:
            showMessage(steps.refused, steps.refusedCaption);
            break;
        case LossChange::NoCard:
            showMessage(steps.notFound, QStringLiteral("系统"));
            break;
        }
    });
}
