/*
 * Builds the initialisation window and turns its ticks and date into an InitialisationGroups for
 * the free function initialiseSystem, which does the deleting. The button's handler asks for
 * confirmation, collects the choices, reads the date when consumption is ticked, and then runs the
 * work on the main connection. A refusal at one of the earlier steps returns before that call is
 * made. A DbError ends in an error box, a normal return in the success message.
 */
#include "shell/csh.h"

#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/initialisation.h"
#include "shell/namedbutton.h"
#include "shell/ts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The label texts arrive as UTF-8 bytes and need fromUtf8; the object names are plain ASCII, so
// fromLatin1 is enough for them.
QLabel* warning(const char* name, const char* text, QWidget* parent) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setStyleSheet(QStringLiteral("color: red; font-size: 18px; font-weight: bold;"));
    return label;
}

} // namespace

TFormcsh::TFormcsh(QWidget* parent)
    : QWidget(parent), CheckBox1(formparts::checkBox("CheckBox1", "办理新卡表", this)),
      CheckBox2(formparts::checkBox("CheckBox2", "充值凭证表", this)),
      CheckBox3(formparts::checkBox("CheckBox3", "换号和挂失补办", this)),
      CheckBox4(formparts::checkBox("CheckBox4", "消费表", this)),
      dateBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn3"), this, QStringLiteral("..."))),
      BitBtn1(namedButton(this, "BitBtn1", "初始化&S")), BitBtn2(namedButton(this, "BitBtn2", "关闭&C")) {
    setObjectName(QStringLiteral("TFormcsh"));
    setWindowTitle(QStringLiteral("系统初始化"));
    setWindowState(Qt::WindowMaximized);
    // Consumption starts ticked and the date box starts on today, so this group can be run without
    // further input.
    CheckBox4->setChecked(true);
    dateBox->setFixedWidth(150);

    auto* GroupBox1 = new QGroupBox(QStringLiteral("选择列表"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    auto* choices = new QVBoxLayout(GroupBox1);
    for (QCheckBox* box : {CheckBox1, CheckBox2, CheckBox3, CheckBox4})
        choices->addWidget(box);
    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(new QLabel(QStringLiteral("此日期以前数据"), this));
    dateRow->addWidget(dateBox);
    dateRow->addStretch();
    choices->addLayout(dateRow);
    GroupBox1->setFixedWidth(360);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 30, 40, 30);
    layout->addWidget(warning("Label1", "注意：", this));
    layout->addWidget(warning("Label2", "系统如果被初始化，则原有的", this));
    layout->addWidget(warning("Label3", "数据将被清空，且不可恢复！", this));
    layout->addSpacing(16);
    layout->addWidget(GroupBox1);
    layout->addSpacing(16);
    layout->addLayout(buttons);
    layout->addStretch();

    connect(BitBtn1, &QPushButton::clicked, this, &TFormcsh::initialiseSystem);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

    dateBox->setDate(appclock::today());
}

void TFormcsh::initialiseSystem() {
    // Nothing but an explicit Yes goes on; any other answer leaves before the choices are even
    // collected.
    if (dialogs().messageBox(QStringLiteral("您确定要初始化吗？"), QStringLiteral("提示"),
                             MessageButtons::YesNo, MessageIcon::Question) != Answer::Yes)
        return;
    InitialisationGroups groups;
    groups.cards = CheckBox1->isChecked();
    groups.topUps = CheckBox2->isChecked();
    groups.reissues = CheckBox3->isChecked();
    groups.consumption = CheckBox4->isChecked();
    // The date matters to consumption alone. With CheckBox4 unticked, an empty or unreadable date
    // box stops nothing and groups.before keeps its initial value.
    if (groups.consumption) {
        if (dateBox->isEmpty()) {
            showMessage(QStringLiteral("日期不能为空!"), QStringLiteral("提示"), MessageIcon::None);
            dateBox->box()->setFocus();
            return;
        }
        // The day is read before anything is deleted: a box that holds no date stops here.
        if (!guarded([this, &groups] { groups.before = dateBox->dateTime().date(); }))
            return;
    }
    try {
        // busy lives just for this block, so it is gone before either message box opens, also when
        // a DbError unwinds it. The leading :: on the call below is needed because the member
        // function of the same name would otherwise hide the free one.
        BusyScope busy(QStringLiteral("系统正在初始化数据库,请稍候..."));
        ::initialiseSystem(dbhouse->adoacccon, groups);
    } catch (const DbError& e) {
        // The text promises unchanged data, so initialiseSystem has to undo its partial work
        // before the error gets here.
        showDbError(e, QStringLiteral("系统初始化没有完成，所有数据保持原样。"), QStringLiteral("错误"));
        return;
    }
    showMessage(QStringLiteral("系统初始化完毕!"), QStringLiteral("系统提示"), MessageIcon::Information);
}
