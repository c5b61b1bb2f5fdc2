/*
 * Runs the cashier's desk as three database-backed grids: stations waiting, stations picked for
 * the next checkout, and the work lines behind the total in lhj. A pick or an un-pick changes the
 * tables through cashierlist and then rereads the grids, so the window keeps no copy of the data
 * beyond the grids, the total label and the sort order in linesByStation_. Both ways into the
 * checkout end in openStationCheckout, which hands the label's text to the dialog as the amount.
 * The label must therefore be filled before that call, and it is emptied after the dialog closes.
 */
#include "cashier/sygl.h"

#include "cashier/cashierlist.h"
#include "cashier/qrjz.h"
#include "cashier/sgyh.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "platform/usererror.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// DBGrid1 and DBGrid2 share these columns because a station moves between the two lists; the
// double-click handlers read its number from "fjh", so that key must stay.
QueryGrid* stationList(const char* name, QWidget* parent) {
    auto* grid = new QueryGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setColumns(
        {{"fjh", "台号", 80, false, ColumnKind::Text}, {"fjmc", "台名称", 150, false, ColumnKind::Text}});
    return grid;
}

} // namespace

TFormsygl::TFormsygl(QWidget* parent)
    : QWidget(parent), DBGrid1(stationList("DBGrid1", this)), DBGrid2(stationList("DBGrid2", this)),
      DBGrid3(new QueryGrid(this)), Edit1(new QLineEdit(this)), lhj(new QLabel(this)),
      Timer1(new QTimer(this)) {
    setWindowTitle(QStringLiteral("前台收银管理"));
    setWindowState(Qt::WindowMaximized);
    DBGrid3->setObjectName(QStringLiteral("DBGrid3"));
    DBGrid3->setColumns({{"xh", "序号", 50, false, ColumnKind::Number, true},
                         {"fjh", "台号", 70, false, ColumnKind::Text},
                         {"xmmcbz", "项目名称", 180, false, ColumnKind::Text},
                         {"sl", "数量/小时", 80, false, ColumnKind::Number},
                         {"yfhdj", "单价", 80, false, ColumnKind::Money},
                         {"xsje", "金额", 90, false, ColumnKind::Money},
                         {"djsj", "登记时间", 150, false, ColumnKind::DateTime},
                         {"czy", "记帐人", 80, false, ColumnKind::Text},
                         {"iid", "", 40, true}});
    // Returned and free lines stand out in red (a free line by its mark, whatever its amount).
    DBGrid3->setRowColor([this](int row) {
        // Green needs all three conditions. A quantity of 2 with an amount of 30 is green; a
        // quantity of -1 or an amount of 0 is red; so is a line of 30 whose name contains "赠单".
        const bool paid = DBGrid3->valueAt(row, QStringLiteral("sl")).toDouble() > 0 &&
                          DBGrid3->valueAt(row, QStringLiteral("xsje")).toDouble() > 0 &&
                          !DBGrid3->textAt(row, QStringLiteral("xmmcbz")).contains(QStringLiteral("赠单"));
        return paid ? QColor(0, 150, 0) : QColor(Qt::red);
    });
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setFixedWidth(100);
    lhj->setObjectName(QStringLiteral("lhj"));
    lhj->setMinimumWidth(100);
    lhj->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));

    QPushButton* pickTyped = namedButton(this, "spSkinButton5", "确定");
    QPushButton* grace = namedButton(this, "BitBtn1", "确定");
    grace->setVisible(false);
    QGroupBox* waiting = formparts::group("待选台号", this, new QVBoxLayout);
    waiting->layout()->addWidget(DBGrid1);
    waiting->layout()->addWidget(formparts::note("提示：请双击列表中的记录！", waiting));
    auto* typed = new QHBoxLayout;
    typed->addWidget(new QLabel(QStringLiteral("餐台号"), waiting));
    typed->addWidget(Edit1);
    typed->addWidget(pickTyped);
    typed->addWidget(grace);
    typed->addStretch();
    static_cast<QVBoxLayout*>(waiting->layout())->addLayout(typed);
    QGroupBox* picked = formparts::group("准备结帐台号", this, new QVBoxLayout);
    picked->layout()->addWidget(DBGrid2);
    picked->layout()->addWidget(formparts::note("提示：请双击列表中的记录！", picked));
    auto* top = new QHBoxLayout;
    top->addWidget(waiting);
    top->addWidget(picked);

    QGroupBox* lines = formparts::group("消费清单", this, new QVBoxLayout);
    lines->layout()->addWidget(DBGrid3);
    auto* totalRow = new QHBoxLayout;
    totalRow->addStretch();
    totalRow->addWidget(new QLabel(QStringLiteral("合计金额："), lines));
    totalRow->addWidget(lhj);
    static_cast<QVBoxLayout*>(lines->layout())->addLayout(totalRow);

    QPushButton* discount = namedButton(this, "spSkinButton1", "优惠");
    discount->setVisible(false);
    QPushButton* settle = namedButton(this, "spSkinButton2", "结帐 (F7)");
    QPushButton* back = namedButton(this, "spSkinButton3", "返回 (F5)");
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(formparts::note(
        "提示：如果您觉得包厢费用不对，请确认你的结帐日期和开始日期是不是在同一天进行的。", this));
    bottom->addStretch();
    bottom->addWidget(discount);
    bottom->addWidget(settle);
    bottom->addWidget(back);
    bottom->addWidget(formparts::helpButton("BitBtn9", this));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 2);
    layout->addWidget(lines, 3);
    layout->addLayout(bottom);

    // F7 and F5 work from the keyboard, through the pop-up menu's hidden items.
    auto* n1 = new QAction(QStringLiteral("结帐"), this);
    n1->setObjectName(QStringLiteral("N1"));
    n1->setShortcut(Qt::Key_F7);
    // The keys act only while the focus is in this window or one of its children, so F5 and F7
    // stay free for other windows.
    n1->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* n2 = new QAction(QStringLiteral("返回"), this);
    n2->setObjectName(QStringLiteral("N2"));
    n2->setShortcut(Qt::Key_F5);
    n2->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(n1);
    addAction(n2);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    // A QTimer repeats by default; Timer1Timer stops it on the first tick, which makes this a
    // single delay of 600 ms.
    Timer1->setInterval(600);
    connect(Timer1, &QTimer::timeout, this, &TFormsygl::Timer1Timer);
    connect(DBGrid1, &QueryGrid::recordDoubleClicked, this, &TFormsygl::DBGrid1DblClick);
    connect(DBGrid2, &QueryGrid::recordDoubleClicked, this, &TFormsygl::DBGrid2DblClick);
    connect(pickTyped, &QPushButton::clicked, this, &TFormsygl::spSkinButton5Click);
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormsygl::spSkinButton5Click);
    connect(grace, &QPushButton::clicked, this, &TFormsygl::BitBtn1Click);
    connect(discount, &QPushButton::clicked, this, &TFormsygl::spSkinButton1Click);
    connect(settle, &QPushButton::clicked, this, &TFormsygl::spSkinButton2Click);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(n1, &QAction::triggered, this, &TFormsygl::N1Click);
    connect(n2, &QAction::triggered, this, &QWidget::close);
    // Comes last, because it fills the grids, whose columns are set above, and starts the timer,
    // whose signal must already be connected.
    FormShow();
}

// Rebuilds the waiting list before opening any grid, so that the grids show the rebuilt state.
// Each step has its own guard, so the later ones still run when an earlier one fails. The
// constructor calls this once.
void TFormsygl::FormShow() {
    guarded([] { cashierlist::rebuildWaitingList(dbhouse->adoacccon); });
    linesByStation_ = false;
    reopenPicked();
    reopenLines();
    showTotal();
    reopenWaiting();
    Timer1->start();
}

// Puts the cursor in the station box shortly after the window is built, since the constructor runs
// before the window is on screen.
void TFormsygl::Timer1Timer() {
    Timer1->stop();
    Edit1->setFocus();
}

void TFormsygl::reopenWaiting() {
    guarded(
        [this] { DBGrid1->open(dbhouse->adoacccon, QStringLiteral("select * from dxjzfjb order by iid")); });
}

void TFormsygl::reopenPicked() {
    guarded(
        [this] { DBGrid2->open(dbhouse->adoacccon, QStringLiteral("select * from zbjzfjb order by iid")); });
}

// Sorting by fjh first keeps the lines of one station together; sorting by iid alone mixes the
// stations in the order of the line ids. The flag outlives the call, so the reread before a
// checkout keeps the order last chosen.
void TFormsygl::reopenLines() {
    guarded([this] {
        DBGrid3->open(dbhouse->adoacccon, linesByStation_
                                              ? QStringLiteral("select * from ftjzmxlsb order by fjh,iid")
                                              : QStringLiteral("select * from ftjzmxlsb order by iid"));
    });
}

void TFormsygl::showTotal() {
    guarded([this] { lhj->setText(numberText(cashierlist::workTotal(dbhouse->adoacccon))); });
}

// A refusal says why; a failure of the database says that the operation failed.
void TFormsygl::pick(const QString& fjh, bool grace) {
    // The fee depends on the rule, the present time and the full-hour threshold from the settings,
    // where text that is no number converts to 0.
    try {
        cashierlist::pickStation(
            dbhouse->adoacccon, fjh, grace ? cashierlist::FeeRule::Grace : cashierlist::FeeRule::Hours,
            shared.operatorName, appclock::now(), globalSettings->fullHourThreshold.toInt());
    } catch (const UserError& e) {
        showMessage(e.text());
    } catch (const DbError& e) {
        showDbError(e, grace ? QStringLiteral("数据操作失败，请重新操作！")
                             : QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
    }
    // The grids and the total are reread after a refusal or a failure as well, so the window shows
    // what the database holds and not what the pick was meant to do.
    reopenPicked();
    // An ordinary pick lists the lines by station, a grace pick by id. FormShow and an un-pick
    // also go back to the order by id.
    linesByStation_ = !grace;
    reopenLines();
    reopenWaiting();
    showTotal();
}

void TFormsygl::DBGrid1DblClick() {
    if (DBGrid1->hasRecords())
        pick(DBGrid1->text(QStringLiteral("fjh")), false);
}

// Reached by the button and by Enter in the box. The station is looked up among the waiting ones
// first, so that a mistyped number gets its own message and never reaches pick. The number stays
// in the box afterwards, unlike in BitBtn1Click.
void TFormsygl::spSkinButton5Click() {
    const QString fjh = Edit1->text();
    if (fjh.isEmpty()) {
        showMessage(QStringLiteral("请输入餐台号！"));
        return;
    }
    bool found = false;
    // A failed lookup leaves here; going on would report the station as not found although nobody
    // could tell.
    if (!guarded([&] { found = cashierlist::waitingStation(dbhouse->adoacccon, fjh); }))
        return;
    if (!found) {
        showMessage(QStringLiteral("没有找到此餐台的消费记录！"));
        return;
    }
    pick(fjh, false);
}

// Picks the typed station under the grace rule, after the same lookup as spSkinButton5Click, then
// empties the box and returns the focus to it for the next number.
void TFormsygl::BitBtn1Click() {
    bool found = false;
    if (!guarded([&] { found = cashierlist::waitingStation(dbhouse->adoacccon, Edit1->text()); }))
        return;
    if (!found) {
        showMessage(QStringLiteral("没有找到此餐台号！"));
        return;
    }
    pick(Edit1->text(), true);
    Edit1->clear();
    Edit1->setFocus();
}

void TFormsygl::DBGrid2DblClick() {
    if (!DBGrid2->hasRecords())
        return;
    // Read before the un-pick, while the grid still stands on the station's record.
    const QString fjh = DBGrid2->text(QStringLiteral("fjh"));
    try {
        cashierlist::unpickStation(dbhouse->adoacccon, fjh);
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("数据操作失败，请核对一下数据，再进行操作！"));
    }
    // Both station lists change, as the station goes back to waiting, and so do the lines and the
    // total. They are reread after a failure too, as in pick.
    reopenWaiting();
    linesByStation_ = false;
    reopenLines();
    reopenPicked();
    showTotal();
}

void TFormsygl::spSkinButton1Click() {
    TFormsgyh dialog(this);
    dialogs().runModal(dialog);
}

// Recomputes the total first, because the checkout takes its amount from the label. This also
// refills a label that the previous checkout emptied.
void TFormsygl::spSkinButton2Click() {
    showTotal();
    openStationCheckout();
}

// Uses the label as it stands. After a checkout dialog has closed the label is empty, so F7 is
// refused until a pick, an un-pick or the settle button fills it again.
void TFormsygl::N1Click() {
    if (lhj->text().isEmpty()) {
        showMessage(QStringLiteral("合计金额为零，不能结账"));
        return;
    }
    openStationCheckout();
}

// Opens the checkout for everything picked. Callers must have filled lhj. With no work lines or no
// picked station it returns silently and leaves the label untouched.
void TFormsygl::openStationCheckout() {
    reopenLines();
    if (!DBGrid3->hasRecords() || !DBGrid2->hasRecords())
        return;
    TFormqrjz dialog(this);
    // With several stations picked, only the first in the list gives its name and number to the
    // dialog: with 5 and then 8 picked, it shows 5. The amount is still the total on the label.
    dialog.Edit4->setText(DBGrid2->textAt(0, QStringLiteral("fjmc")));
    dialog.Edit6->setText(DBGrid2->textAt(0, QStringLiteral("fjh")));
    dialog.Edit5->setText(lhj->text());
    dialog.Edit1->clear();
    dialog.Edit2->clear();
    dialogs().runModal(dialog);
    // The dialog's result is not examined: settled or cancelled, the total is dropped and the
    // lists are rebuilt and reread, as the checkout may have changed them.
    lhj->clear();
    guarded([] { cashierlist::rebuildWaitingList(dbhouse->adoacccon); });
    reopenWaiting();
    reopenPicked();
    reopenLines();
}
