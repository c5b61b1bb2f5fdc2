/*
 * Takes back a card: a lookup fills the boxes, and the refund then works from the card number, the
 * payment method and the amount. The refund does not rely on the displayed name or balance, but
 * reads the holder again and asks for a reason to refuse. All checks and the operator's question
 * come before the single call that writes. Errors up to that point go through guarded, those of
 * the write have their own messages.
 */
#include "cards/dgdwtk.h"

#include "cards/cardfinder.h"
#include "cards/refund.h"
#include "cards/typedamount.h"
#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/buttonrow.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/ts.h"

#include <QAction>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tdgdwfmtk::Tdgdwfmtk(QWidget* parent)
    : QWidget(parent), Edit2(formparts::wideBox("Edit2", this, 40)), Edit3(formparts::wideBox("Edit3", this)),
      Edit4(formparts::wideBox("Edit4", this, 0, true)), Edit5(formparts::wideBox("Edit5", this, 0, true)),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), Edit6(formparts::wideBox("Edit6", this, 20)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "确定")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), N1(formparts::closeItem("N1", this)) {
    setObjectName(QStringLiteral("Tdgdwfmtk"));
    setWindowTitle(QStringLiteral("退卡操作"));
    ComboBox1->addItems({QStringLiteral("现金"), QStringLiteral("微信"), QStringLiteral("支付宝"),
                         QStringLiteral("银行卡"), QStringLiteral("其它"), QStringLiteral("会员卡")});
    // Starts with no payment method chosen, so that the operator has to pick one; refundCard
    // refuses an index below 0.
    ComboBox1->setCurrentIndex(-1);
    Edit6->installEventFilter(this);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    formparts::addRow(grid, QStringLiteral("会员卡号"), Edit2, QStringLiteral("(直接刷卡或输入卡号后回车)"));
    formparts::addRow(grid, QStringLiteral("会员姓名"), Edit3);
    formparts::addRow(grid, QStringLiteral("卡类型"), Edit4);
    formparts::addRow(grid, QStringLiteral("余金额或次数"), Edit5);
    formparts::addRow(grid, QStringLiteral("收款方式"), ComboBox1);
    formparts::addRow(grid, QStringLiteral("实退金额"), Edit6);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(12);
    layout->addLayout(centredButtons({BitBtn1, BitBtn2, BitBtn3}, 20));
    layout->addWidget(formparts::hint(QStringLiteral("提示:把光标放到会员卡号框内，直接刷卡！"), this));
    layout->addWidget(formparts::hint(QStringLiteral("或输入会员卡号后，点查询按钮"), this));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit2, &QLineEdit::returnPressed, this, &Tdgdwfmtk::lookupCard);
    connect(BitBtn1, &QPushButton::clicked, this, &Tdgdwfmtk::lookupCard);
    connect(BitBtn2, &QPushButton::clicked, this, &Tdgdwfmtk::refundCard);
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
}

void Tdgdwfmtk::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    Edit2->setFocus();
}

// The amount box takes the numeric keys only; others are dropped without a sound.
bool Tdgdwfmtk::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit6 && event->type() == QEvent::KeyPress) {
        // One refused character drops the whole key press. Tab is let through so that the focus
        // can still move on, and a key that yields no text gives the loop nothing to refuse.
        for (const QChar c : typedText(*static_cast<QKeyEvent*>(event)))
            if (c != u'\t' && !numericKeyFilter(c))
                return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Accepts a card number or a chip serial and shows what was found without changing the card.
void Tdgdwfmtk::lookupCard() {
    guarded([this] {
        const std::optional<FoundCard> card =
            findCard(dbhouse->adoacccon, Edit2->text(), CardAlsoBy::ChipSerial);
        if (!card) {
            showMessage(QStringLiteral("没有找到此卡！"));
            Edit2->clear();
            return;
        }
        // A chip serial typed or read into the box is replaced by the card number, which is what
        // refundCard takes from it.
        Edit2->setText(card->khkh);
        Edit3->setText(card->khmc);
        Edit4->setText(card->klx);
        Edit5->setText(numberText(card->ye));
    });
}

// The order matters: input checks, holder, amount, refusal, question, write. Each failed step
// returns with nothing written.
void Tdgdwfmtk::refundCard() {
    Database& db = dbhouse->adoacccon;
    Refund r;
    r.khkh = Edit2->text().trimmed();
    if (r.khkh.isEmpty()) {
        showMessage(QStringLiteral("请先读卡！"));
        return;
    }
    if (ComboBox1->currentIndex() < 0) {
        showMessage(QStringLiteral("收款方式不能为空！"));
        return;
    }
    r.skfs = ComboBox1->currentText();
    std::optional<QString> khmc;
    // Read afresh instead of taken from Edit3, which can still show an earlier card if the number
    // was edited after the lookup.
    if (!guarded([&] { khmc = holderOf(db, r.khkh); }))
        return;
    if (!khmc) {
        showMessage(QStringLiteral("没有查询到您要的记录！"));
        return;
    }
    // An empty amount counts as 0 and is put in the box, so the operator sees the figure being
    // used.
    if (Edit6->text().isEmpty())
        Edit6->setText(QStringLiteral("0"));
    // Converted before anything is written: a lone "-" passes the key filter.
    QString refused;
    // An amount that cannot be converted makes guarded return false and ends the refund. Otherwise
    // refused holds the reason against it, and an empty text means the card may be taken back.
    if (!guarded([&] {
            r.amount = typedAmount(Edit6->text(), QStringLiteral("实退金额格式不对！"));
            refused = refundRefusal(db, r.khkh);
        }))
        return;
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // The three-argument arg replaces all places in one pass, so a holder's name that happens to
    // contain %3 is shown as it is.
    if (!askYesNo(QStringLiteral("您确定要退卡吗？卡号:%1 姓名:%2 实退金额:%3")
                      .arg(r.khkh, *khmc, numberText(r.amount)),
                  QStringLiteral("询问")))
        return;

    // Caught here rather than by guarded, because a database failure needs its own text telling
    // the operator to check and start again.
    try {
        // The window tsfm points to may not exist; the refund does not depend on it.
        if (tsfm)
            tsfm->setWindowTitle(QStringLiteral("电脑正在读卡..."));
        // Lives until the try block is left, also by an exception, so the busy notice has ended
        // before one of the message boxes below opens.
        BusyScope busy(QStringLiteral("电脑正在读您的卡,请稍等..."));
        ::refundCard(db, r, appclock::now());
    } catch (const UserError& e) {
        // Refunded, reported lost or put on a ride at another desk meanwhile.
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("退卡失败，请核对数据后，再重新操作！"));
        return;
    }
    // With the box empty, another press of the button stops at the request to read a card.
    Edit2->clear();
    showMessage(QStringLiteral("退卡成功！"));
}
