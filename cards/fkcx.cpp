/*
 * Lists issued cards by the filters typed in, counts them, and prints, exports or shows the photo
 * of what is listed. The filter boxes are gathered into one value, from which a list statement, an
 * export statement and their shared binder are made. The Select last opened is kept in listed_,
 * and the export uses it instead of the boxes. The birthday box is checked when the focus leaves
 * it, not when the query runs.
 */
#include "cards/fkcx.h"

#include "cards/cardqueries.h"
#include "cards/memberphoto.h"
#include "cards/photobox.h"
#include "cards/queryexport.h"
#include "cards/queryparts.h"
#include "cards/queryreports.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/statuspanels.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace queryparts;

namespace {

// Shared by the query and the export, which can each end with nothing to show.
void noCards() {
    showMessage(QStringLiteral("没有您需要查询的数据!"), QStringLiteral("提示"));
}

} // namespace

// The field names in the column list must match those of the list statement; showPhoto also reads
// khkh by that name.
TFormfkcx::TFormfkcx(QWidget* parent)
    : QWidget(parent), Edit1(formparts::fixedBox("Edit1", this, filterBoxWidth)),
      fromBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn5"), this, QStringLiteral("..."))),
      toBox(new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn6"), this, QStringLiteral("..."))),
      Edit6(formparts::fixedBox("Edit6", this, 70)), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit5(formparts::fixedBox("Edit5", this, 70)), Edit4(formparts::fixedBox("Edit4", this, 90)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "打印")),
      BitBtn3(namedButton(this, "BitBtn3", "导出会员")), BitBtn4(namedButton(this, "BitBtn4", "返回")),
      Image1(new PhotoBox(this, QSize(96, 112))), DBGrid1(listGrid(this, {{"khkh", "卡号", 90},
                                                                          {"khmc", "姓名", 70},
                                                                          {"cx", "收费项目名称", 90},
                                                                          {"cvalue", "存卡金额", 70},
                                                                          {"ye", "可消费金额(次数)", 110},
                                                                          {"csrq", "生日", 50},
                                                                          {"klx", "会员类型", 70},
                                                                          {"jsr", "操作员", 60},
                                                                          {"bkrq", "日期", 150},
                                                                          {"tell", "电话", 90},
                                                                          {"kzk", "卡折扣", 50},
                                                                          {"kbz", "储值卡否", 60},
                                                                          {"fd", "分店", 50},
                                                                          {"bzsm", "备注", 100},
                                                                          {"snr", "卡片ID号", 90},
                                                                          {"yxrq", "有效日期至", 90}})),
      sb1(new StatusPanels({100, 100}, this)) {
    setObjectName(QStringLiteral("TFormfkcx"));
    setWindowTitle(QStringLiteral("办理卡新查询"));
    pairDates(fromBox, toBox);
    // Panel 0 keeps this caption, while queryCards writes the number into panel 1.
    sb1->setText(0, QStringLiteral("总发卡数"));

    auto* filters = new QHBoxLayout;
    addField(filters, this, "卡号", Edit1);
    addField(filters, this, "办卡日期>=", fromBox);
    addField(filters, this, "<=", toBox);
    addField(filters, this, "分店", Edit6);
    addField(filters, this, "卡类型", ComboBox1);
    filters->addStretch();
    auto* second = new QHBoxLayout;
    addField(second, this, "生日(格式如:12-11)", Edit5);
    addField(second, this, "操作员", Edit4);
    formparts::addButtons(second, {BitBtn1, BitBtn2, BitBtn3, BitBtn4});
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addLayout(filters);
    left->addLayout(second);
    left->addStretch();
    top->addLayout(left, 1);
    top->addWidget(Image1, 0, Qt::AlignTop | Qt::AlignRight);
    stackUp(this, {top}, DBGrid1, sb1);

    chainEnter({Edit1, fromBox->box(), toBox->box()});
    // The check needs the reason for the focus change, which the event carries, so it is done in a
    // filter.
    Edit5->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormfkcx::queryCards);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormfkcx::printCards);
    connect(BitBtn3, &QPushButton::clicked, this, &TFormfkcx::exportCards);
    connect(BitBtn4, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &DataGrid::recordClicked, this, &TFormfkcx::showPhoto);

    // Comes before the first query, because filter() reads the current text of this box.
    fillTypes(ComboBox1, cardqueries::cardTypeList);
    // Runs inside the constructor, so when there are no cards the message appears before the
    // window is shown.
    queryCards(); // the window opens listing every card
}

// The values are positional and do not follow the order on the screen: number, from, to, operator,
// birthday, branch, type. Exchanging two of them would still compile but filter by the wrong
// field.
cardqueries::IssueFilter TFormfkcx::filter() const {
    return {Edit1->text(), fromBox->text(), toBox->text(),           Edit4->text(),
            Edit5->text(), Edit6->text(),   ComboBox1->currentText()};
}

void TFormfkcx::queryCards() {
    guarded([this] {
        const cardqueries::Select s = cardqueries::issuedCards(filter());
        DBGrid1->open(mainDb(), s.list, s.bind);
        // Set after open has succeeded. If open throws, listed_ keeps the statements of the last
        // list that did open.
        listed_ = s;
        sb1->setText(1, QString::number(DBGrid1->recordCount()));
        if (DBGrid1->recordCount() == 0)
            noCards(); // the list stays open, empty
    });
}

void TFormfkcx::printCards() {
    // The preview is given the grid itself, so it prints from the opened list and not from the
    // filter boxes.
    previewList(*DBGrid1, queryreports::issuedCards);
}

void TFormfkcx::exportCards() {
    if (!DBGrid1->hasRecords()) {
        noCards();
        return;
    }
    // The cards of the list as it was queried, whatever was typed since.
    guarded([this] {
        // The export statement goes to the database again with the binder of the listed query. It
        // can therefore find nothing although the grid has rows, for instance when those cards
        // have been removed since.
        if (exportQueryToXls(mainDb(), listed_.exported, listed_.bind, QStringLiteral("会员表")) ==
            ExportOutcome::NothingFound)
            noCards();
    });
}

// Follows a click on a record; the guard covers a list without rows, where there is no card number
// to read.
void TFormfkcx::showPhoto() {
    if (!DBGrid1->hasRecords())
        return;
    const QString khkh = DBGrid1->text(QStringLiteral("khkh"));
    // Starts empty and is passed on even if the read fails, so the box is never given the bytes of
    // the card clicked before.
    QByteArray photo;
    guarded([&] { photo = memberphoto::read(mainDb(), khkh); });
    Image1->showPhoto(photo);
}

bool TFormfkcx::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == Edit5) {
        // Moving on by Tab or by a click in this window does trigger the check.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A message box or menu taking the focus is not the operator leaving the box.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason && !birthdayOk())
            Edit5->setFocus();
    }
    // The event is passed on even after a wrong birthday, so the box still does its own handling
    // of losing the focus.
    return QWidget::eventFilter(watched, event);
}

// Returns true when the focus may leave. Just the length is tested: 12-11 has 5 characters and
// passes, 1-5 has 3 and brings the message.
bool TFormfkcx::birthdayOk() {
    // An empty box sets no condition; it is no wrong birthday.
    if (checkingBirthday_ || Edit5->text().isEmpty() || Edit5->text().size() == 5)
        return true;
    // The message box runs its own event loop, in which the box can lose the focus again. The flag
    // makes such a nested check return true at once instead of opening a second message.
    checkingBirthday_ = true;
    showMessage(QStringLiteral("生日输入格式不对,应输入像如下格式(12-11)长度为5位"));
    checkingBirthday_ = false;
    return false;
}
