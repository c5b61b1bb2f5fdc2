/*
 * Tops up a card at the counter and prints or reprints the voucher. A number entered in Edit6
 * leads to lookupCard, which fills the read-only boxes; setting the type there makes showCardType
 * adapt captions and the validity date. topUpCard then checks the input against the database,
 * hands a TopUp to the global function of the same name, reports the balances it returns and
 * resets the form. The boxes are the only state kept between these steps, so editing the card
 * number clears what the lookup filled. Reprinting works from a stored voucher alone.
 */
#include "cards/czpzb.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/czkhcx.h"
#include "cards/topup.h"
#include "cards/typedamount.h"
#include "cards/vouchers.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/helpers.h"
#include "shell/keyfilter.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


} // namespace

TFormczpzb::TFormczpzb(QWidget* parent)
    : QWidget(parent), Edit6(formparts::wideBox("Edit6", this, 20)),
      BitBtn5(new QPushButton(QStringLiteral("..."), this)),
      Edit1(formparts::wideBox("Edit1", this, 0, true)), Edit2(formparts::wideBox("Edit2", this, 0, true)),
      Edit3(formparts::wideBox("Edit3", this, 0, true)), Edit4(formparts::wideBox("Edit4", this, 0, true)),
      Edit9(formparts::wideBox("Edit9", this, 0, true)), Edit7(formparts::wideBox("Edit7", this)),
      Edit5(formparts::wideBox("Edit5", this)), ComboBox3(formparts::choiceBox("ComboBox3", this)),
      validUntil(new DateBox(QStringLiteral("Edit10"), QStringLiteral("BitBtn3"), this)),
      Edit10(validUntil->box()), Edit8(formparts::wideBox("Edit8", this, 0, true)),
      CheckBox1(new QCheckBox(QStringLiteral("充值同时打印凭证"), this)),
      BitBtn1(new QPushButton(QStringLiteral("充值"), this)),
      BitBtn2(new QPushButton(QStringLiteral("返回"), this)),
      N1(new QAction(QStringLiteral("重打凭证"), this)),
      Label4(formparts::namedLabel("Label4", QStringLiteral("余    额"), this)),
      Label5(formparts::namedLabel("Label5", QStringLiteral("可消费金额"), this)),
      Label10(formparts::namedLabel("Label10", QStringLiteral("充值后有效日期至"), this)) {
    setObjectName(QStringLiteral("TFormczpzb"));
    setWindowTitle(QStringLiteral("卡充值"));
    BitBtn5->setObjectName(QStringLiteral("BitBtn5"));
    BitBtn5->setAutoDefault(false);
    BitBtn5->setFixedWidth(32);
    // The hidden button keeps its place in the row, so the card box does not change width each
    // time focus enters or leaves it.
    QSizePolicy keep = BitBtn5->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    BitBtn5->setSizePolicy(keep);
    BitBtn5->hide();
    ComboBox3->addItems({QStringLiteral("现金"), QStringLiteral("微信"), QStringLiteral("支付宝"),
                         QStringLiteral("银行卡"), QStringLiteral("其它"), QStringLiteral("会员卡")});
    // Never shown; it merely carries the kzk value that lookupCard reads from the card.
    Edit8->hide();
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    for (QPushButton* b : {BitBtn1, BitBtn2})
        b->setAutoDefault(false);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    N1->setObjectName(QStringLiteral("N1"));
    // Together with the policy set next, this puts the action into the form's right-click menu; it
    // has no button of its own.
    addAction(N1);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    installNumericKeyFilter(Edit7);
    installNumericKeyFilter(Edit5);

    auto* card = new QHBoxLayout;
    card->setSpacing(2);
    card->addWidget(Edit6);
    card->addWidget(BitBtn5);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Captures row by reference and advances it, so the order of the calls below is the order of
    // the lines on the form.
    auto add = [&](QWidget* caption, QWidget* field) {
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(field, row++, 1);
    };
    grid->addWidget(new QLabel(QStringLiteral("客户卡号"), this), row, 0, Qt::AlignRight);
    grid->addLayout(card, row++, 1);
    add(new QLabel(QStringLiteral("客户姓名"), this), Edit1);
    add(new QLabel(QStringLiteral("联系号码"), this), Edit2);
    add(new QLabel(QStringLiteral("总充值金额"), this), Edit3);
    add(Label4, Edit4);
    add(new QLabel(QStringLiteral("卡类型"), this), Edit9);
    add(new QLabel(QStringLiteral("收    现"), this), Edit7);
    add(Label5, Edit5);
    add(new QLabel(QStringLiteral("收款方式"), this), ComboBox3);
    add(Label10, validUntil);
    grid->addWidget(CheckBox1, row++, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addSpacing(20);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();
    auto* hint = new QLabel(QStringLiteral("提示：请先把光标放到客户卡号框内，再直接刷卡！"), this);
    hint->setStyleSheet(QStringLiteral("color: red"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addWidget(hint);
    // Ties the window to the layout's size hint, so it grows and shrinks when showCardType shows
    // or hides the validity row.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Edit6->installEventFilter(this);
    BitBtn5->installEventFilter(this);
    connect(Edit6, &QLineEdit::returnPressed, this, &TFormczpzb::lookupCard);
    // textEdited fires for typing but not for setText, so lookupCard can write the full card
    // number into Edit6 without wiping the boxes it is about to fill.
    connect(Edit6, &QLineEdit::textEdited, this, &TFormczpzb::forgetCard);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormczpzb::lookupCard);
    const QList<QLineEdit*> chain = {Edit1, Edit2, Edit3, Edit4, Edit5};
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(chain[i], &QLineEdit::returnPressed, chain[i + 1], qOverload<>(&QWidget::setFocus));
    // Cash received is offered as the spendable amount: 100 here and Enter puts 100 into Edit5,
    // where it can still be changed. Enter in Edit7 overwrites whatever Edit5 held.
    connect(Edit7, &QLineEdit::returnPressed, this, [this] {
        Edit5->setText(Edit7->text());
        Edit5->setFocus();
    });
    connect(Edit5, &QLineEdit::returnPressed, BitBtn1, qOverload<>(&QWidget::setFocus));
    // textChanged also fires for setText and does so at once, so showCardType has finished before
    // the setText call on Edit9 returns.
    connect(Edit9, &QLineEdit::textChanged, this, &TFormczpzb::showCardType);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormczpzb::topUpCard);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    connect(N1, &QAction::triggered, this, &TFormczpzb::reprintTopUpVoucher);

    Label10->hide();
    validUntil->hide();
}

void TFormczpzb::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ComboBox3->setCurrentIndex(0);
    Edit6->setFocus();
}

bool TFormczpzb::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == Edit6) {
        BitBtn5->show();
    } else if (event->type() == QEvent::FocusOut) {
        // Qt has already moved the focus when FocusOut arrives, so this is the widget that
        // receives it. The button stays visible if it is that widget; hiding it then would lose
        // the click that is under way.
        const QWidget* now = QApplication::focusWidget();
        if (now != Edit6 && now != BitBtn5)
            BitBtn5->hide();
    }
    return QWidget::eventFilter(watched, event);
}

void TFormczpzb::showCardType() {
    const QString klx = Edit9->text();
    // Clearing Edit9 arrives here too and changes nothing, so captions and the validity row stay
    // as the last card left them until another type is set.
    if (klx.isEmpty())
        return;
    const bool count = klx == cardtypes::count;
    Label4->setText(count ? QStringLiteral("余次数") : QStringLiteral("余 额"));
    Label5->setText(count ? QStringLiteral("可消费次数") : QStringLiteral("可消费金额"));
    const bool period = cardtypes::isPeriod(klx);
    Label10->setVisible(period);
    validUntil->setVisible(period);
    // A type without a period must not carry over the date of a period card shown before it.
    if (!period)
        Edit10->clear();
}

// Drops the details of the previous card so that they cannot be saved under a newly typed number.
// The amounts in Edit5 and Edit7 stay.
void TFormczpzb::forgetCard() {
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit8, Edit9, Edit10})
        e->clear();
}

void TFormczpzb::lookupCard() {
    // Forms a prefix pattern: "10" becomes "10%", which as a LIKE pattern fits 1001 as well as 10.
    // An empty box becomes "%".
    const QString typed = Edit6->text() + u'%';
    std::optional<RowValues> card;
    try {
        card = pickCard(this, dbhouse->adoacccon, topUpCardLookup,
                        [&](Query& q) { q.bind("sswe", typed).bind("khkh", typed).bind("kbz", "是"); });
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        return;
    }
    if (!card) {
        showMessage(QStringLiteral("没有您需要查询的数据(或者您输入的卡号不是储值卡)！"));
        Edit6->setFocus();
        return;
    }
    // Replaces the typed beginning with the full number, which topUpCard later uses as the exact
    // key.
    Edit6->setText(card->text("khkh"));
    Edit2->setText(card->text("tell"));
    Edit3->setText(numberText(card->number("cvalue")));
    Edit4->setText(numberText(card->number("ye")));
    Edit8->setText(numberText(card->number("kzk")));
    Edit1->setText(card->text("khmc"));
    Edit9->setText(card->text("klx"));
    // After the type: a card of any type keeps its stored date, written back unchanged.
    const QDateTime stored = Query::parseDateTime(card->value("yxrq"));
    Edit10->setText(stored.isValid() ? dateTimeText(stored) : QString());
    Edit7->setFocus();
}

// The checks come first, and each failure returns with the boxes untouched, so the operator can
// correct the entry and try again. Only after the last check is ::topUpCard called, and the form
// is reset only after it succeeds.
void TFormczpzb::topUpCard() {
    Database& db = dbhouse->adoacccon;
    const QString khkh = Edit6->text().trimmed();
    if (khkh.isEmpty()) {
        showSystemMessage(QStringLiteral("请先进行刷卡！"));
        return;
    }
    TopUp t;
    if (!Edit10->text().isEmpty()) {
        try {
            t.validUntil = dateTimeFromText(Edit10->text());
        } catch (const UserError&) {
            showMessage(QStringLiteral("有效日期至格式不对！"));
            return;
        }
    }
    try {
        if (isCardLost(db, khkh)) {
            showSystemMessage(kTopUpCardLostMessage);
            return;
        }
        if (Edit5->text().isEmpty()) {
            showSystemMessage(QStringLiteral("本次充值金额不能为空!"));
            Edit5->setFocus();
            return;
        }
        if (ComboBox3->currentIndex() < 0) {
            showMessage(QStringLiteral("请选择收款方式"));
            return;
        }
        double stored = 0;
        { // read before any message box, which may stay open a while
            Query card(db, "select * from fkb where khkh=:hkhk6");
            card.bind("hkhk6", khkh);
            card.exec();
            if (!card.next()) {
                showMessage(QStringLiteral("会员不存在!"), QStringLiteral("卡系统"));
                return;
            }
            stored = card.number("ye");
        }
        // The balance shown since the lookup against the balance stored now.
        if (roundTo(numberFromText(Edit4->text()) - stored, 2) >= 50) {
            // Reached when the balance shown exceeds the stored one by 50 or more: 120 against 60
            // is refused, 120 against 80 goes on. A stored balance above the one shown gives a
            // negative difference and also goes on.
            showSystemMessage(QStringLiteral("此卡存在错误，不能充值!"));
            return;
        }
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        return;
    }

    const QString failed = QStringLiteral("充值失败，请核对一下数据后，再重新充值");
    t.khkh = khkh;
    t.khmc = Edit1->text();
    t.phone = Edit2->text();
    t.klx = Edit9->text();
    t.skfs = ComboBox3->currentText();
    TopUpDone done;
    try {
        // The two amounts are separate values: Edit5 is what the card gains to spend, Edit7 the
        // cash taken. They may differ.
        t.amount = typedAmount(Edit5->text(), failed);
        t.cash = typedAmount(Edit7->text(), failed);
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    }
    try {
        // The leading :: is needed; inside this class the plain name would find the member
        // function instead.
        done = ::topUpCard(db, t);
    } catch (const UserError& e) {
        showSystemMessage(e.text());
        return;
    } catch (const DbError& e) {
        showDbError(e, failed);
        return;
    }

    const bool count = t.klx == cardtypes::count;
    const QString newBalance = numberText(done.newBalance);
    if (CheckBox1->isChecked()) {
        TopUpVoucher v;
        v.czrq = dateText(appclock::today());
        v.czpzh = done.voucherNumber;
        v.khmc = t.khmc;
        v.khkh = khkh;
        v.amount = Edit7->text();
        v.newBalance = newBalance;
        v.oldBalance = numberText(done.oldBalance);
        v.jz = shared.operatorName;
        v.skfs = t.skfs;
        v.validUntil = Edit10->text();
        v.countCard = count;
        printTopUpVoucher(v);
    }
    // Captions and values are paired by index in the loop below, so both lists must keep the same
    // length and order.
    const QStringList captions = count
                                     ? QStringList{"卡原次数为:", "本次充值:", "本次可消费次数:", "现余次:"}
                                     : QStringList{"卡原余额为:", "本次充值:", "本次可消费金额:", "现余额:"};
    const QStringList values = {numberText(done.oldBalance), Edit7->text(), Edit5->text(), newBalance};
    QString text;
    for (int i = 0; i < captions.size(); ++i)
        text += captions[i] + values[i] + lineBreaks;
    showInfoBox(text + QStringLiteral("     充值成功!"));
    // Must come after the voucher and the message, because both take texts from the boxes it
    // empties.
    reset();
}

// clear() does not emit textEdited, so emptying Edit6 does not run forgetCard. The payment method
// returns to the first choice, as in showEvent.
void TFormczpzb::reset() {
    for (QLineEdit* e : {Edit7, Edit10, Edit9, Edit1, Edit2, Edit3, Edit4, Edit5, Edit6})
        e->clear();
    ComboBox3->setCurrentIndex(0);
}

void TFormczpzb::reprintTopUpVoucher() {
    std::optional<QString> answer =
        dialogs().inputText(QStringLiteral("卡系统"), QStringLiteral("请输入凭证号"), QString());
    // Cancelling gives no value and confirming an empty box gives an empty text; both end quietly.
    if (!answer || answer->isEmpty())
        return;
    // Upper case comes first so that a typed "cz123" is recognised and stays "CZ123", while "123"
    // gains the prefix and becomes the same number.
    QString number = answer->toUpper();
    if (!number.startsWith(QStringLiteral("CZ")))
        number.prepend(QStringLiteral("CZ"));
    try {
        TopUpVoucher v;
        { // read before the preview, which stays open as long as the operator likes
            Query q(dbhouse->adoacccon, "select * from czpzb where czpzh=:ssskh");
            q.bind("ssskh", number);
            q.exec();
            if (!q.next())
                return;
            v.title = QStringLiteral("Marvessa充值凭证表");
            v.czrq = dateTimeText(q.dateTime("czrq"));
            v.czpzh = number;
            v.khmc = q.text("khmc");
            v.khkh = q.text("khkh");
            v.amount = numberText(q.number("czje"));
            v.newBalance = numberText(q.number("xye"));
            v.oldBalance = numberText(q.number("yye"));
            v.jz = q.text("jsr");
            v.skfs = q.text("skfs");
            v.validUntil = dateText(q.date("yxrq"));
        }
        previewTopUpVoucher(v);
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
    }
}
