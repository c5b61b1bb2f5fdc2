/*
 * Asks for a range of issue dates, counts the batch cards in it, and deletes them once the
 * operator has agreed to that number. Both dates start at today on every show. The dialog closes
 * as accepted only after a deletion; an empty range, a "no" or an error leaves it open, so the
 * dates can be changed and tried again.
 */
#include "cards/qctj.h"

#include "cards/cardbatch.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edit1 and Edit2 are the boxes inside the two DateBox objects, so fromDate and toDate must stay
// declared before them in the class.
TFormqctj::TFormqctj(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      fromDate(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn3"), this, QStringLiteral("选择"))),
      toDate(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn4"), this, QStringLiteral("选择"))),
      Edit1(fromDate->box()), Edit2(toDate->box()), BitBtn1(namedButton(this, "BitBtn1", "确定")),
      BitBtn2(namedButton(this, "BitBtn2", "取消")) {
    setObjectName(QStringLiteral("TFormqctj"));
    setWindowTitle(QStringLiteral("清除批量发卡记录"));
    fromDate->setNextBox(Edit2);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("发卡日期从"), fromDate);
    form->addRow(QStringLiteral("到"), toDate);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn2})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormqctj::purge);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormqctj::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    fromDate->setDate(appclock::today());
    toDate->setDate(appclock::today());
}

void TFormqctj::purge() {
    // A return inside the lambda leaves only the lambda, so guarded's result could not tell a
    // deletion from an empty range or a "no". The flag is set only after the purge call has
    // returned.
    bool purged = false;
    guarded([&] {
        Database& db = dbhouse->adoacccon;
        // Each date is read once, so the count, the question and the deletion all work on the same
        // range even if the boxes change meanwhile.
        const QDate from = fromDate->dateTime().date();
        const QDate to = toDate->dateTime().date();
        const QString days = QStringLiteral("发卡日期%1到%2").arg(dateText(from), dateText(to));
        const int cards = int(batchCards(db, from, to).size());
        if (cards == 0) {
            showMessage(days + QStringLiteral("没有批量发的卡！"));
            return;
        }
        // arg applies to the second text alone, before the two are joined, so the dates already in
        // days are not searched for markers.
        if (!askYesNo(days + QStringLiteral("批量发的卡共%1张，连同它们的挂失记录和发卡凭证一起删除，"
                                            "确定要清除吗？")
                                 .arg(cards),
                      QStringLiteral("询问")))
            return;
        purgeIssuedCardsByDate(db, from, to);
        purged = true;
    });
    if (!purged)
        return;
    showMessage(QStringLiteral("清除成功！"));
    accept();
}
