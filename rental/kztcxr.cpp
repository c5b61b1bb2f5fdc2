/*
 * Lists cards with their running rides and lets the user lock a ride, unlock it or cancel its
 * start. queryCards() brings the running fees up to date before it reads the list. The three
 * actions copy the current row into a ListedRide, ask cardstatus for a refusal text and change the
 * database only when that text is empty. Locking and unlocking then run the full query again,
 * while cancelling reopens the same list and goes back to shared.selectedRecordId, which
 * rowClicked() sets.
 */
#include "rental/kztcxr.h"

#include "cards/cardqueries.h"
#include "cards/photobox.h"
#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "rental/cardstatus.h"
#include "rental/qxcx.h"
#include "rental/ridedialog.h"
#include "rental/runningfee.h"
#include "rental/sdsj.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

using formparts::hint;

// Used both as the first entry of the payment box and as the filter value when the payment method
// does not apply, so the two always agree.
const QString kAll = QStringLiteral("所有");

} // namespace

TFormkztcxr::TFormkztcxr(QWidget* parent)
    : QWidget(parent), Edit1(new QLineEdit(this)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      rb1(namedRadio(this, "rb1", "所有")), rb2(namedRadio(this, "rb2", "开始计时")),
      rb3(namedRadio(this, "rb3", "未开始记时")), ComboBox2(formparts::choiceBox("ComboBox2", this)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "导出Excel")),
      BitBtn3(namedButton(this, "BitBtn3", "返回")), BitBtn4(namedButton(this, "BitBtn4", "开始计时取消")),
      BitBtn5(namedButton(this, "BitBtn5", "锁定此卡")), BitBtn6(namedButton(this, "BitBtn6", "取消锁定")),
      BitBtn7(namedButton(this, "BitBtn7", "计时取消查询")), Button1(namedButton(this, "Button1", "Button1")),
      DBGrid1(new QueryGrid(this)), sb1(new StatusPanels({100, 100}, this)) {
    setWindowTitle(QStringLiteral("卡状态查询"));
    setWindowState(Qt::WindowMaximized); // the list has many columns
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(140);
    ComboBox1->setMinimumWidth(90);
    // kAll has to stay at index 0, because radioClicked() resets the box by that index.
    ComboBox2->addItems(QStringList{kAll} + paymentMethods());
    rb1->setChecked(true);
    // The button is hidden but still connected to the fee calculation, which queryCards() runs on
    // its own.
    Button1->setVisible(false);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{QStringLiteral("khkh"), QStringLiteral("卡号"), 90},
                         {QStringLiteral("khmc"), QStringLiteral("姓名"), 70},
                         {QStringLiteral("klx"), QStringLiteral("卡类型"), 70},
                         {QStringLiteral("kzk"), QStringLiteral("折扣"), 40},
                         {QStringLiteral("kbz"), QStringLiteral("是否储值卡"), 70},
                         {QStringLiteral("cx"), QStringLiteral("收费项目名称"), 90},
                         {QStringLiteral("ye"), QStringLiteral("卡中金额(次数)"), 90},
                         {QStringLiteral("kssj"), QStringLiteral("开始计时时间"), 140},
                         {QStringLiteral("sc"), QStringLiteral("消费时长分钟"), 85},
                         {QStringLiteral("dqxhje"), QStringLiteral("消费金额"), 70},
                         {QStringLiteral("yjyj"), QStringLiteral("应交押金"), 70},
                         {QStringLiteral("sfzy"), QStringLiteral("开始计时否"), 75},
                         {QStringLiteral("sdf"), QStringLiteral("锁定否"), 50},
                         {QStringLiteral("sdsj"), QStringLiteral("锁定时间"), 140},
                         {QStringLiteral("snr"), QStringLiteral("卡片ID号"), 90},
                         {QStringLiteral("bzsm"), QStringLiteral("备注说明"), 100},
                         {QStringLiteral("xhrs"), QStringLiteral("消费人数"), 60},
                         {QStringLiteral("xmz"), QStringLiteral("租车人姓名"), 80},
                         {QStringLiteral("lxdh"), QStringLiteral("联系电话"), 95},
                         {QStringLiteral("sfzhz"), QStringLiteral("身份证号"), 140},
                         {QStringLiteral("yjyj"), QStringLiteral("押金"), 60},
                         {QStringLiteral("zwmc"), QStringLiteral("收款方式"), 70}});
    sb1->setText(0, QStringLiteral("总记录数："));

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row1 = new QHBoxLayout;
    row1->addWidget(new QLabel(QStringLiteral("会员卡号或姓名或电话"), conditions));
    row1->addWidget(Edit1);
    row1->addWidget(new QLabel(QStringLiteral("卡类型"), conditions));
    row1->addWidget(ComboBox1);
    row1->addSpacing(12);
    for (QRadioButton* r : {rb1, rb2, rb3})
        row1->addWidget(r);
    auto* paymentLabel = new QLabel(QStringLiteral("收款方式"), conditions);
    row1->addWidget(paymentLabel);
    row1->addWidget(ComboBox2);
    row1->addStretch();
    auto* row2 = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn4, BitBtn5, BitBtn6, BitBtn7, BitBtn3})
        row2->addWidget(b);
    row2->addWidget(Button1);
    row2->addWidget(hint(QStringLiteral("请先点击“查询”按钮！"), conditions));
    row2->addStretch();
    auto* groupLayout = new QVBoxLayout(conditions);
    groupLayout->addLayout(row1);
    groupLayout->addLayout(row2);
    groupLayout->addWidget(
        hint(QStringLiteral("提示：锁定卡是指客户离开时没有刷卡，锁定后，卡计时结束时间在锁定的时间！"),
             conditions));
    groupLayout->addWidget(hint(QStringLiteral("下次客户过来刷卡时先结算这笔锁定的记录！"), conditions));

    auto* photoGroup = new QGroupBox(QStringLiteral("照片"), this);
    // Created here and not in the initialiser list, because its parent is the group box made just
    // above.
    Image1 = new PhotoBox(photoGroup, QSize(150, 190), PhotoBox::Fit::Stretch);
    auto* photoLayout = new QVBoxLayout(photoGroup);
    photoLayout->addWidget(Image1);
    photoLayout->addStretch();
    auto* middle = new QHBoxLayout;
    middle->addWidget(DBGrid1, 1);
    middle->addWidget(photoGroup);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(middle, 1);
    layout->addWidget(sb1);

    // The payment method is a condition of running vehicle rides only.
    const auto paymentShown = [this, paymentLabel] {
        // The lambda holds a copy of the label pointer, so the copies stored in the connections
        // below still work after the constructor's local variable is gone.
        ComboBox2->setVisible(rb2->isChecked());
        paymentLabel->setVisible(rb2->isChecked());
    };
    // Checking rb1 from code does not emit clicked, so the first state has to be set by hand. The
    // payment box starts hidden.
    paymentShown();
    // Each click first resets the payment method and then shows or hides its box, so no old choice
    // is left behind in a hidden box.
    for (QRadioButton* r : {rb1, rb2, rb3})
        connect(r, &QRadioButton::clicked, this, [this, paymentShown] {
            radioClicked();
            paymentShown();
        });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormkztcxr::queryCards);
    connect(Button1, &QPushButton::clicked, this, &TFormkztcxr::recomputeRunningFees);
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        if (DBGrid1->hasRecords())
            exportGridToExcelAsText(*DBGrid1);
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QWidget::close);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormkztcxr::cancelSessionStart);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormkztcxr::lockSession);
    connect(BitBtn6, &QPushButton::clicked, this, &TFormkztcxr::unlockSession);
    connect(BitBtn7, &QPushButton::clicked, this, &TFormkztcxr::showCancelledStarts);
    connect(DBGrid1, &DataGrid::recordClicked, this, &TFormkztcxr::rowClicked);

    // If the types cannot be read, the box stays empty and the window still opens.
    guarded([this] {
        ComboBox1->addItems(cardqueries::typeChoices(mainDb(), cardqueries::cardTypeList));
        ComboBox1->setCurrentIndex(0);
    });
}

// Runs on a click on any of the three buttons, even one already checked, so choosing running rides
// starts with all payment methods.
void TFormkztcxr::radioClicked() {
    ComboBox2->setCurrentIndex(0);
}

bool TFormkztcxr::recomputeRunningFees() {
    // The leading :: is needed, because without it the name would find this method, which takes no
    // arguments. The time is read once, so all fees are worked out for the same moment. The result
    // tells queryCards() whether it may go on.
    return guarded([] { ::recomputeRunningFees(mainDb(), appclock::now()); });
}

void TFormkztcxr::queryCards() {
    // The fees come first so that the list read below shows current amounts. If they cannot be
    // worked out, the old list and its count stay on screen.
    if (!recomputeRunningFees())
        return;
    guarded([this] {
        cardstatus::Filter f;
        f.search = Edit1->text();
        f.klx = ComboBox1->currentText();
        f.riding = rb2->isChecked()   ? cardstatus::Filter::Riding::Riding
                   : rb3->isChecked() ? cardstatus::Filter::Riding::Idle
                                      : cardstatus::Filter::Riding::All;
        // The payment method counts only for running rides. For the other two choices kAll is
        // passed whatever the box contains.
        f.paymentMethod = rb2->isChecked() ? ComboBox2->currentText() : kAll;
        const ListSelect s = cardstatus::select(f);
        DBGrid1->open(mainDb(), s.statement, s.bind);
        // The count is taken from the opened grid, so a failed query leaves the previous number.
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
    });
}

void TFormkztcxr::rowClicked() {
    // This follows clicks, not each change of the current record. The id is therefore that of the
    // row last clicked, which cancelSessionStart() looks for after reopening the list.
    shared.selectedRecordId = DBGrid1->integer(QStringLiteral("iid"));
    // It starts empty, so after a failed read the box gets an empty picture and not the one of the
    // card clicked before.
    QByteArray photo;
    try {
        photo = cardstatus::renterPhoto(mainDb(), DBGrid1->text(QStringLiteral("sfzhz")));
    } catch (const DbError&) {
        // The list goes on without the photo.
    }
    Image1->showPhoto(photo);
}

namespace {

// Copies the current record, so the refusal check and the later database call work on the same
// values even with a dialog in between. The caller must make sure that there is a record. The
// fields are filled by position and the first three are all strings, so a swapped pair would still
// compile.
cardstatus::ListedRide listedRide(const QueryGrid& grid) {
    return {grid.text(QStringLiteral("khkh")), grid.text(QStringLiteral("sfzy")),
            grid.text(QStringLiteral("sdf")), grid.dateTime(QStringLiteral("kssj"))};
}

} // namespace

void TFormkztcxr::lockSession() {
    if (!DBGrid1->hasRecords())
        return;
    const cardstatus::ListedRide ride = listedRide(*DBGrid1);
    // An empty text means the lock is allowed; otherwise the text is the message for the user. The
    // check comes before the dialog, so nobody enters a time for a ride that cannot be locked.
    const QString refused = cardstatus::lockRefusal(ride);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // The dialog is a local that outlives its modal run, which is why its lock time can still be
    // read after it is accepted.
    TFormsdsj dialog(this);
    if (dialogs().runModal(dialog) != QDialog::Accepted)
        return;
    // On failure the method stops here, with the list unchanged and no success message.
    if (!guarded([&] { cardstatus::lockRide(mainDb(), ride, dialog.lockTime()); }))
        return;
    // A full query, not just a reopening: it works out the fees again with the lock in place and
    // applies the conditions as they stand in the boxes now.
    queryCards();
    showMessage(QStringLiteral("锁定成功！"));
}

void TFormkztcxr::unlockSession() {
    if (!DBGrid1->hasRecords())
        return;
    const cardstatus::ListedRide ride = listedRide(*DBGrid1);
    const QString refused = cardstatus::unlockRefusal(ride);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // The question comes after the refusal check, so it is asked only for a ride that may be
    // unlocked.
    if (!askYesNo(QStringLiteral("您确定要取消锁定此条记录吗？"), QStringLiteral("询问")))
        return;
    if (!guarded([&] { cardstatus::unlockRide(mainDb(), ride); }))
        return;
    // As after locking, the fees and the list are both renewed. The message follows even if this
    // fails, because the unlocking is already done by then.
    queryCards();
    showMessage(QStringLiteral("取消成功！"));
}

void TFormkztcxr::cancelSessionStart() {
    if (!DBGrid1->hasRecords())
        return;
    if (!askYesNo(QStringLiteral("您确定要取消本条选择好的记录吗？"), QStringLiteral("询问")))
        return;
    // Taken after the question and before the reason is typed, so the check and the cancelling
    // below see the same ride.
    const cardstatus::ListedRide ride = listedRide(*DBGrid1);
    const QString refused = cardstatus::cancelRefusal(ride);
    if (!refused.isEmpty()) {
        showMessage(refused);
        return;
    }
    // Leaving the input box without a value gives an empty reason, the same as confirming an empty
    // text, and the cancelling goes on in both cases.
    const QString reason =
        dialogs()
            .inputText(QStringLiteral("输入取消原因"), QStringLiteral("输入取消原因"), QString())
            .value_or(QString());
    // The reason, the operator's name and the current time go along with the ride. If this fails,
    // the list is not reread and no success is reported.
    if (!guarded([&] {
            cardstatus::cancelRideStart(mainDb(), ride, reason, shared.operatorName, appclock::now());
        }))
        return;
    // The same list again, on the row last clicked.
    guarded([this] {
        // This repeats the list without working out the fees again. It has its own guard, so a
        // failed reread does not hide the message that the cancelling worked.
        DBGrid1->reopen();
        DBGrid1->locate(QStringLiteral("iid"), shared.selectedRecordId);
    });
    showMessage(QStringLiteral("计时取消成功！"));
}

// The result of the dialog is not used, and the card list is not read again after it closes.
void TFormkztcxr::showCancelledStarts() {
    TFormqxcx dialog(this);
    dialogs().runModal(dialog);
}
