/*
 * Runs the desk window that issues new cards. The first show fills the lists, and each change of
 * card type then decides which boxes are visible and what they propose. Issuing reads the type
 * again and branches: stored-value types need amounts, a way of payment and perhaps a password,
 * while the others are issued with zero amounts and the default password. Both ways check the
 * input before anything is written, then store the card, print a voucher if asked, and reset the
 * form for the next card. Passwords travel through `shared`, which is also where the password
 * dialog leaves them.
 */
#include "cards/blxk.h"

#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/chargingitems.h"
#include "cards/mmlr99.h"
#include "cards/photopanel.h"
#include "cards/typedamount.h"
#include "cards/vouchers.h"
#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/helpers.h"
#include "shell/installation.h"
#include "shell/keyfilter.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Serves both as an entry of ComboBox3 and as the text selected there by default, so the two can't
// drift apart.
const QString cash = QStringLiteral("现金");

} // namespace

// Members are initialised in the order of their declaration, so validUntil has to be declared
// before Edit13, which is the text box inside it. Clearing Edit13 therefore clears the date of
// validUntil.
TFormblxk::TFormblxk(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit12(formparts::wideBox("Edit12", this)), Edit1(formparts::wideBox("Edit1", this)),
      Edit2(formparts::wideBox("Edit2", this)), Edit3(formparts::wideBox("Edit3", this)),
      Edit4(formparts::wideBox("Edit4", this)), Edit5(formparts::wideBox("Edit5", this)),
      Edit6(formparts::wideBox("Edit6", this)), Edit7(formparts::wideBox("Edit7", this)),
      Edit8(formparts::wideBox("Edit8", this)), Edit10(formparts::wideBox("Edit10", this)),
      Edit11(formparts::wideBox("Edit11", this)), ComboBox2(formparts::choiceBox("ComboBox2", this)),
      ComboBox3(formparts::choiceBox("ComboBox3", this)),
      validUntil(new DateBox(QStringLiteral("Edit13"), QStringLiteral("BitBtn9"), this)),
      Edit13(validUntil->box()), CheckBox1(new QCheckBox(QStringLiteral("办卡同时打印凭证"), this)),
      spSkinButton5(new QPushButton(QStringLiteral("发新卡"), this)),
      spSkinButton1(new QPushButton(QStringLiteral("查询"), this)),
      spSkinButton2(new QPushButton(QStringLiteral("修改保存"), this)),
      spSkinButton3(new QPushButton(QStringLiteral("返回"), this)),
      N1(new QAction(QStringLiteral("重打凭证"), this)), photo(new MemberPhotoPanel(this)),
      cashLabel(new QLabel(QStringLiteral("收    现"), this)),
      balanceLabel(new QLabel(QStringLiteral("可消费金额"), this)),
      itemLabel(new QLabel(QStringLiteral("收费项目名称"), this)),
      validUntilLabel(new QLabel(QStringLiteral("有效日期至"), this)) {
    setObjectName(QStringLiteral("TFormblxk"));
    setWindowTitle(QStringLiteral("办理新卡"));
    ComboBox3->addItems({cash, QStringLiteral("微信"), QStringLiteral("支付宝"), QStringLiteral("银行卡"),
                         QStringLiteral("其它")});
    // These column names are also the names of the NewCard fields that typedCard() fills from the
    // same boxes, so a box given another meaning has to change in both places.
    const std::pair<QLineEdit*, const char*> typed[] = {{Edit12, "snr"},  {Edit1, "khkh"}, {Edit2, "khmc"},
                                                        {Edit3, "sfzh"},  {Edit4, "addr"}, {Edit5, "tell"},
                                                        {Edit10, "csrq"}, {Edit11, "bzsm"}};
    for (const auto& [box, column] : typed)
        formparts::holdToColumn(box, "fkb", column);
    setBoxReadOnly(Edit6); // the card gets the time of its issue
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    spSkinButton5->setObjectName(QStringLiteral("spSkinButton5"));
    spSkinButton1->setObjectName(QStringLiteral("spSkinButton1"));
    spSkinButton2->setObjectName(QStringLiteral("spSkinButton2"));
    spSkinButton2->setToolTip(QStringLiteral("客户卡号不能修改"));
    spSkinButton3->setObjectName(QStringLiteral("spSkinButton3"));
    // Enter moves between the boxes in this form; an auto-default button inside a dialog would
    // take it as a click.
    for (QPushButton* b : {spSkinButton5, spSkinButton1, spSkinButton2, spSkinButton3})
        b->setAutoDefault(false);
    N1->setObjectName(QStringLiteral("N1"));
    addAction(N1);
    // A right click on the form shows the actions added to it, here N1.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    validUntil->setNextBox(Edit11);
    for (QLineEdit* e : {Edit7, Edit8, Edit3})
        installNumericKeyFilter(e);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(10);
    int row = 0;
    // Each call takes the next grid row, so the order of the calls below is the order on screen.
    // `row` is captured by reference and still counts on for CheckBox1.
    auto add = [&](QWidget* caption, QWidget* field, QWidget* note = nullptr) {
        grid->addWidget(caption, row, 0, Qt::AlignRight);
        grid->addWidget(field, row, 1);
        if (note)
            grid->addWidget(note, row, 2);
        ++row;
    };
    auto caption = [this](const QString& text) { return new QLabel(text, this); };
    add(caption(QStringLiteral("卡类型")), ComboBox1);
    add(caption(QStringLiteral("ID卡编号")), Edit12,
        formparts::hint(
            QStringLiteral(
                "(如果是磁卡则此编号和客户卡号相同即可\n如果为ID卡则光标放到此框内直接刷卡,ID号自动出来)"),
            this));
    add(caption(QStringLiteral("    卡号")), Edit1);
    add(caption(QStringLiteral("    名称")), Edit2);
    auto* idLabel = caption(QStringLiteral("身份证号"));
    auto* addrLabel = caption(QStringLiteral("地    址"));
    add(idLabel, Edit3);
    add(addrLabel, Edit4);
    add(caption(QStringLiteral("电    话")), Edit5);
    add(caption(QStringLiteral("办卡日期")), Edit6);
    add(cashLabel, Edit7);
    add(balanceLabel, Edit8);
    add(caption(QStringLiteral("生日")), Edit10, caption(QStringLiteral("(格式如:12-20)")));
    add(itemLabel, ComboBox2);
    add(caption(QStringLiteral("收款方式")), ComboBox3);
    add(validUntilLabel, validUntil);
    add(caption(QStringLiteral("备注")), Edit11);
    grid->addWidget(CheckBox1, row++, 1);
    // The holder's ID number and address are not asked at this desk.
    for (QWidget* w : {static_cast<QWidget*>(idLabel), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(addrLabel), static_cast<QWidget*>(Edit4)})
        w->hide();

    auto* top = new QHBoxLayout;
    top->addLayout(grid);
    top->addSpacing(12);
    top->addWidget(photo, 0, Qt::AlignTop);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->setSpacing(20);
    for (QPushButton* b : {spSkinButton5, spSkinButton1, spSkinButton2, spSkinButton3})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(formparts::hint(
        QStringLiteral("提示：储值卡没指定收费项目名称，非储值卡（临时卡）有指定的！"), this));
    layout->addWidget(
        formparts::hint(QStringLiteral("输入好ID卡编号和客户卡号，名称等信息后再点发新卡按钮！"), this));
    layout->addWidget(formparts::hint(
        QStringLiteral(
            "输入好相关会员信息后，点“发新卡”按钮，有效日期至，在卡类型为年卡季卡和月卡时要填好！"),
        this));
    layout->addWidget(formparts::hint(QStringLiteral("输入好会员信息后点“发新卡”按钮！"), this));
    layout->addLayout(buttons);
    // Ties the window to its size hint, so it shrinks and grows as typeChanged() hides and shows
    // rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Enter walks the boxes in the order the operator fills them.
    for (QWidget* w :
         {static_cast<QWidget*>(ComboBox1), static_cast<QWidget*>(ComboBox2), static_cast<QWidget*>(Edit10)})
        w->installEventFilter(this);
    connect(Edit12, &QLineEdit::returnPressed, Edit1, qOverload<>(&QWidget::setFocus));
    connect(Edit1, &QLineEdit::returnPressed, Edit2, qOverload<>(&QWidget::setFocus));
    connect(Edit2, &QLineEdit::returnPressed, Edit5, qOverload<>(&QWidget::setFocus));
    // Decided at the key press, as the type may change at any time. The amount boxes are disabled
    // for types without stored value, so the walk passes over them.
    connect(Edit5, &QLineEdit::returnPressed, this, [this] { (storedValue_ ? Edit7 : Edit10)->setFocus(); });
    // Proposes the cash taken as the amount to spend: 200 typed here puts 200 in Edit8, where the
    // operator can still change it. A second Enter overwrites such a change. An empty box keeps
    // the focus.
    connect(Edit7, &QLineEdit::returnPressed, this, [this] {
        if (Edit7->text().isEmpty())
            return;
        Edit8->setText(Edit7->text());
        Edit8->setFocus();
    });
    connect(Edit8, &QLineEdit::returnPressed, Edit10, qOverload<>(&QWidget::setFocus));
    connect(Edit10, &QLineEdit::returnPressed, Edit11, qOverload<>(&QWidget::setFocus));
    connect(Edit11, &QLineEdit::returnPressed, spSkinButton5, qOverload<>(&QWidget::setFocus));
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, &TFormblxk::typeChanged);
    connect(spSkinButton5, &QPushButton::clicked, this, &TFormblxk::issueCard);
    connect(spSkinButton1, &QPushButton::clicked, this,
            [this] { guarded([this] { lookupCardBySerial(); }); });
    // `done` becomes true only when changeCardData() reports success, so after a failed change the
    // serial stays in its box.
    connect(spSkinButton2, &QPushButton::clicked, this, [this] {
        bool done = false;
        guarded([&] { done = changeCardData(); });
        if (done)
            Edit12->clear();
    });
    connect(N1, &QAction::triggered, this, [this] { guarded([this] { reprintIssueVoucher(); }); });
    connect(spSkinButton3, &QPushButton::clicked, this, &QWidget::close);
}

void TFormblxk::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only the first show prepares the form, so hiding and showing it keeps what was typed. The
    // flag is set beforehand because prepare() can open an error box, whose event loop might
    // deliver another show event.
    if (!prepared_) {
        prepared_ = true;
        prepare();
    }
}

// Watches the two choice boxes and the birthday box. Enter in a choice box goes to Edit12 and is
// swallowed; Edit10 is left out because its own returnPressed leads on to Edit11. Leaving Edit10
// with a birthday of the wrong length brings the focus back.
bool TFormblxk::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != Edit10) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Edit12->setFocus();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut && watched == Edit10) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus is not the operator leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !birthdayOk())
            Edit10->setFocus();
    }
    return QWidget::eventFilter(watched, event);
}

// The test is on the length: "12-20" passes with 5 characters, "1-5" fails with 3. While the
// message is open checkingBirthday_ makes a nested call answer true, so the focus changes caused
// by the box can't open a second one.
bool TFormblxk::birthdayOk() {
    // An empty birthday is allowed: the box is optional.
    if (checkingBirthday_ || Edit10->text().isEmpty() || Edit10->text().size() == 5)
        return true;
    checkingBirthday_ = true;
    showMessage(QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位"));
    checkingBirthday_ = false;
    return false;
}

// A database error is shown but does not stop the form: it opens with whatever was read, and an
// empty list gets index -1.
void TFormblxk::prepare() {
    Database& db = dbhouse->adoacccon;
    QStringList types, items;
    try {
        Query t(db, "select * from fyklxb order by iid");
        t.exec();
        while (t.next())
            types << t.text("klx");
        items = chargingItemNames(db);
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
    }
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8, Edit11})
        e->clear();
    Edit6->setText(dateTimeText(appclock::now()));
    ComboBox2->clear();
    ComboBox2->addItems(items);
    CheckBox1->setChecked(false);
    // clear() and addItems() would otherwise fire typeChanged(), with a database read each time.
    // It is called once by hand when the list is complete.
    ComboBox1->blockSignals(true);
    ComboBox1->clear();
    ComboBox1->addItems(types);
    ComboBox1->setCurrentIndex(types.isEmpty() ? -1 : 0);
    ComboBox1->blockSignals(false);
    typeChanged();
    // These defaults come after typeChanged(), which drops the chosen item and, for types without
    // stored value, the way of payment as well.
    ComboBox2->setCurrentIndex(items.isEmpty() ? -1 : 0);
    ComboBox3->setCurrentText(cash);
    Edit12->setFocus();
}

// Fits the form to the chosen type. An empty type, as when commonEnd() passes through index -1,
// only clears the date. A type without a row counts as a default CardTypeRow.
void TFormblxk::typeChanged() {
    const QString klx = ComboBox1->currentText();
    if (klx.isEmpty()) {
        Edit13->clear();
        return;
    }
    CardTypeRow type;
    try {
        type = readCardType(dbhouse->adoacccon, klx).value_or(CardTypeRow{});
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        // Leaves before storedValue_ changes, so the flag still fits the boxes on screen.
        return;
    }
    storedValue_ = type.sfczk;
    if (storedValue_) {
        Edit7->clear();
        Edit8->clear();
        ComboBox2->setCurrentIndex(-1);
        // On a count card the same box holds a number of uses instead of money.
        balanceLabel->setText(klx == cardtypes::count ? QStringLiteral("可用次数")
                                                      : QStringLiteral("可消费金额"));
    } else {
        ComboBox2->setCurrentIndex(-1);
        ComboBox3->setCurrentIndex(-1);
        // The zeros stand in for input, as both boxes are disabled and hidden below.
        Edit7->setText(QStringLiteral("0"));
        Edit8->setText(QStringLiteral("0"));
    }
    for (QWidget* w : {static_cast<QWidget*>(Edit7), static_cast<QWidget*>(Edit8)}) {
        w->setEnabled(storedValue_);
        w->setVisible(storedValue_);
    }
    cashLabel->setVisible(storedValue_);
    balanceLabel->setVisible(storedValue_);
    itemLabel->setVisible(!storedValue_);
    ComboBox2->setVisible(!storedValue_);

    // An invalid date means that no end date is proposed for this type. The box is then emptied as
    // well as hidden, because issueMember() reads Edit13 whenever it holds text, visible or not.
    const QDate proposed = proposedValidUntil(klx, appclock::today());
    validUntilLabel->setVisible(proposed.isValid());
    validUntil->setVisible(proposed.isValid());
    if (proposed.isValid())
        validUntil->setDate(proposed);
    else
        Edit13->clear();
}

// Collects the texts only. The birthday and the remark are taken as typed, the other text boxes
// trimmed. Discount, password hash, amounts, photo and end date are added by the methods that
// issue the card.
NewCard TFormblxk::typedCard() const {
    NewCard c;
    c.khkh = Edit1->text().trimmed();
    c.khmc = Edit2->text().trimmed();
    c.sfzh = Edit3->text().trimmed();
    c.addr = Edit4->text().trimmed();
    c.tell = Edit5->text().trimmed();
    c.csrq = Edit10->text();
    c.bzsm = Edit11->text();
    c.klx = ComboBox1->currentText();
    c.cx = ComboBox2->currentText();
    c.snr = Edit12->text().trimmed();
    c.skfs = ComboBox3->currentText();
    return c;
}

// Reads the type again instead of relying on the last typeChanged(), whose read may have failed or
// been overtaken by a change to the row. An empty card number passes the length test here and is
// refused in the method for the card's kind.
void TFormblxk::issueCard() {
    if (ComboBox1->currentIndex() < 0)
        return;
    NewCard card = typedCard();
    CardTypeRow type;
    try {
        type = readCardType(dbhouse->adoacccon, card.klx).value_or(CardTypeRow{});
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        return;
    }
    card.kzk = type.zk;
    storedValue_ = type.sfczk;
    typeAsksPassword_ = type.sfymm;
    // 20 characters pass, 21 are refused.
    if (card.khkh.size() > 20) {
        showMessage(QStringLiteral("卡号长度不能超过20位"), QStringLiteral("提示"));
        Edit1->setFocus();
        return;
    }
    if (storedValue_)
        issueMember(card);
    else
        issueOther(card);
}

// Returns false once it has told the operator why. On success `card` may have changed: an empty
// name becomes the card number, in the box too, so the card, the voucher and the screen agree.
bool TFormblxk::acceptNumbers(NewCard& card, CardKind kind) {
    try {
        checkNewCard(dbhouse->adoacccon, card, kind);
    } catch (const UserError& e) {
        showMessage(e.text(), QStringLiteral("系统"));
        Edit1->setFocus();
        return false;
    } catch (const DbError& e) {
        showDbError(e, {}, QStringLiteral("错误"));
        return false;
    }
    if (card.khmc.isEmpty()) {
        card.khmc = card.khkh;
        Edit2->setText(card.khkh);
    }
    return true;
}

// The checks run from the form's own boxes to the database, then the amounts, and the password
// last. Each failure returns with the boxes untouched or nearly so, and the operator can correct
// one of them and press again.
void TFormblxk::issueMember(const NewCard& typed) {
    NewCard card = typed;
    Database& db = dbhouse->adoacccon;
    // Does the same as Enter in Edit7, for an operator who went on by mouse. If both are empty,
    // the test of Edit7 below stops the issue.
    if (Edit8->text().isEmpty())
        Edit8->setText(Edit7->text());
    if (!Edit13->text().isEmpty()) {
        try {
            card.validUntil = validUntil->dateTime();
        } catch (const UserError&) {
            showMessage(QStringLiteral("有效日期至格式不对！"));
            return;
        }
    }
    if (card.khkh.isEmpty()) {
        showMessage(kEmptyCardNumberMessage, QStringLiteral("系统"));
        Edit1->setFocus();
        return;
    }
    if (card.snr.isEmpty()) {
        showMessage(QStringLiteral("ID卡编号不能为空！"), QStringLiteral("系统"));
        Edit1->setFocus();
        return;
    }
    // Refuses this press but puts a 0 in the box, so the next one goes on with no cash taken.
    // Unless it is a period card, the amount in Edit8 must then be typed.
    if (Edit7->text().isEmpty()) {
        showMessage(QStringLiteral("收现不能为空！"), QStringLiteral("卡系统"));
        Edit7->setFocus();
        Edit7->setText(QStringLiteral("0"));
        return;
    }
    if (card.klx.isEmpty()) {
        showMessage(QStringLiteral("请选择会员类型"));
        return;
    }
    if (card.skfs.isEmpty()) {
        showMessage(QStringLiteral("请选择收款方式"));
        return;
    }
    if (!acceptNumbers(card, CardKind::Member))
        return;
    // Empties what the previous card left, so its password can't end up on this one.
    shared.enteredPassword.clear();
    shared.newPassword.clear();
    // A period card always gets a balance of 0, whatever was typed. For the others the comparison
    // is with the text "0", so "0.00" goes on to typedAmount() and checkNewCardAmounts().
    if (cardtypes::isPeriod(card.klx)) {
        Edit8->setText(QStringLiteral("0"));
    } else if (Edit8->text() == QLatin1StringView("0")) {
        showMessage(QStringLiteral("可消费金额不能为零"));
        return;
    }
    // The amounts are read and checked before the password is asked and anything is written.
    const QString failed = QStringLiteral("发卡失败，请核对一下数据后，再重新发卡");
    try {
        card.cash = typedAmount(Edit7->text(), failed);
        card.balance = typedAmount(Edit8->text(), failed);
        checkNewCardAmounts(card);
    } catch (const UserError& e) {
        showMessage(e.text());
        return;
    }

    shared.hasPasswordFlag = typeAsksPassword_ ? QStringLiteral("是") : QStringLiteral("否");
    // Without a password of its own the card takes the installation's default. Otherwise the
    // dialog puts the new one in `shared`, and when it returns false nothing has been written yet.
    if (!typeAsksPassword_) {
        shared.enteredPassword = shared.newPassword = installation().defaultCardPassword;
    } else if (!askNewPassword(this, QStringLiteral("密码长度不能大于7位"))) {
        return;
    }
    // Covers both sources, the dialog and the installation's default: 7 characters pass, 8 do not.
    if (shared.enteredPassword.size() > 7 || shared.newPassword.size() > 7) {
        showMessage(QStringLiteral("密码长度错误(不能超过7位),请重输！"), QStringLiteral("卡系统"));
        return;
    }
    // The card receives a hash, not the password. It is made from shared.newPassword, so this has
    // to follow the dialog.
    card.mm = typeAsksPassword_ ? cardPasswordHash(shared.newPassword) : defaultCardPasswordHash();
    card.photo = photo->photo();

    QDateTime issued;
    // Returns the time of issue, shown in Edit6 afterwards. On either error the boxes keep their
    // contents for another try.
    try {
        issued = issueMemberCard(db, card);
    } catch (const UserError& e) {
        showMessage(e.text(), QStringLiteral("系统"));
        return;
    } catch (const DbError& e) {
        showDbError(e, failed);
        return;
    }
    Edit6->setText(dateTimeText(issued));

    const bool count = card.klx == cardtypes::count;
    // Printed only when the card has been stored. The voucher reads Edit13 and the message after
    // it Edit8, so both have to come before resetBoxes().
    if (CheckBox1->isChecked())
        printIssueVoucher({dateText(appclock::today()), shared.operatorName, card.khkh, card.khmc, card.cash,
                           card.balance, count, Edit13->text(), card.skfs});
    showInfoBox((count ? QStringLiteral("您的卡可用次数为:") : QStringLiteral("您的卡存金额为:")) +
                Edit8->text() + lineBreaks + QStringLiteral("     发卡成功!"));
    resetBoxes();
    photo->clearPhoto();
    ComboBox3->setCurrentText(cash);
    ComboBox1->setFocus();
    commonEnd();
}

// The shorter way, for types without stored value: no amounts, way of payment or password are
// asked, and the two amount boxes are set back to 0.
void TFormblxk::issueOther(const NewCard& typed) {
    NewCard card = typed;
    Database& db = dbhouse->adoacccon;
    Edit7->setText(QStringLiteral("0"));
    Edit8->setText(QStringLiteral("0"));
    if (card.khkh.isEmpty()) {
        showMessage(kEmptyCardNumberMessage, QStringLiteral("系统"));
        Edit1->setFocus();
        return;
    }
    if (card.klx.isEmpty()) {
        showMessage(QStringLiteral("请先选择会员类型！"));
        return;
    }
    if (!acceptNumbers(card, CardKind::Other))
        return;
    // A vehicle card always gets the default password, whatever its type says.
    shared.enteredPassword = shared.newPassword = installation().defaultCardPassword;
    shared.hasPasswordFlag = QStringLiteral("否");
    card.mm = defaultCardPasswordHash();

    QDateTime issued;
    try {
        issued = issueOtherCard(db, card);
    } catch (const UserError& e) {
        showMessage(e.text(), QStringLiteral("系统"));
        return;
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("操作失败，请核对一下数据后，再重新办卡"));
        return;
    }
    Edit6->setText(dateTimeText(issued));
    // The zeros and empty texts stand for cash, balance, end date and way of payment, none of
    // which this way collects; false says it is not a count card.
    if (CheckBox1->isChecked())
        printIssueVoucher(
            {dateText(appclock::today()), shared.operatorName, card.khkh, card.khmc, 0, 0, false, {}, {}});
    showInfoBox(QStringLiteral("发卡成功!"));
    resetBoxes();
    ComboBox3->setCurrentText(cash);
    ComboBox1->setFocus();
    ComboBox2->setCurrentIndex(-1);
    commonEnd();
}

// Forgets the looked-up card together with its texts, so lookedUp_ does not outlast what the form
// shows. Clearing Edit10 also means that the focus can move away without the birthday message,
// since an empty birthday is allowed.
void TFormblxk::resetBoxes() {
    lookedUp_.reset();
    for (QLineEdit* e : {Edit1, Edit2, Edit3, Edit4, Edit5, Edit7, Edit8, Edit10, Edit11, Edit12, Edit13})
        e->clear();
}

// Has to follow resetBoxes(). Going through -1 makes currentIndexChanged fire even if the first
// type was already chosen, so typeChanged() runs and puts back the proposed date and the zeros
// that were just cleared. With the third type chosen, the index goes 2, -1, 0; with an empty list
// it stays at -1.
void TFormblxk::commonEnd() {
    ComboBox1->setCurrentIndex(-1);
    ComboBox1->setCurrentIndex(ComboBox1->count() > 0 ? 0 : -1);
    // Comes after ComboBox1, because typeChanged() drops the choice made here.
    ComboBox2->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(ComboBox2->count() > 0 ? 0 : -1);
    CheckBox1->setChecked(true);
}
