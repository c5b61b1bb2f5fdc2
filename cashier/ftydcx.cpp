/*
 * Lists the reservations of a date range in a grid and cancels the current one. queryReservations
 * turns the dates and the station text into a statement with its binding and opens the grid on it.
 * cancelReservation takes its key from the grid's current record, so it depends on an earlier
 * query that found something. After a cancellation the grid is reopened, which repeats that query
 * rather than reading the condition boxes again.
 */
#include "cashier/ftydcx.h"

#include "cards/queryparts.h"
#include "cashier/reservations.h"
#include "cashier/stationform.h"
#include "platform/clock.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/usererror.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormftydcx::TFormftydcx(QWidget* parent)
    : QWidget(parent), Edit1(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn1"), this)),
      Edit2(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn2"), this)),
      cb1(formparts::choiceBox("cb1", this, {}, true)), DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QStringLiteral("预定查询"));
    setWindowState(Qt::WindowMaximized);
    Edit1->setNextBox(Edit2->box());
    for (DateBox* date : {Edit1, Edit2}) {
        date->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        date->box()->setFixedWidth(100);
    }
    cb1->setMinimumWidth(160);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setToolTip(QStringLiteral("双击可以取消预定"));
    // The untitled iid column is there for the code: cancelReservation reads the key of the
    // reservation from it, so it has to stay in the list.
    DBGrid1->setColumns({{"fjh", "台号", 70},
                         {"fjmc", "名称", 130},
                         {"ydsj", "预定时间", 150, false, ColumnKind::DateTime},
                         {"cs", "餐次", 60},
                         {"dh", "联系方式", 130},
                         {"bz", "备注", 200},
                         {"czy", "操作员", 80},
                         {"iid", "", 40, true}});

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(new QLabel(QStringLiteral("日期从"), conditions));
    row->addWidget(Edit1);
    row->addWidget(new QLabel(QStringLiteral("到"), conditions));
    row->addWidget(Edit2);
    row->addWidget(new QLabel(QStringLiteral("台号名称"), conditions));
    row->addWidget(cb1);
    row->addStretch();
    QPushButton* find = namedButton(this, "spSkinButton2", "查询");
    QPushButton* cancel = namedButton(this, "spSkinButton3", "取消预定");
    QPushButton* preview = namedButton(this, "spSkinButton1", "打印预览");
    QPushButton* back = namedButton(this, "spSkinButton4", "返回");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(stationform::buttonRow(this, {find, cancel, preview, back}));
    layout->addWidget(formparts::note("双击可以取消预定", this));
    layout->addWidget(DBGrid1, 1);

    connect(find, &QPushButton::clicked, this, &TFormftydcx::queryReservations);
    connect(cancel, &QPushButton::clicked, this, &TFormftydcx::cancelReservation);
    // A double click runs the same slot as the button and so asks the same question before
    // anything is cancelled.
    connect(DBGrid1, &QueryGrid::recordDoubleClicked, this, &TFormftydcx::cancelReservation);
    // The preview is given the grid, not the condition boxes, so dates changed since the last
    // query do not affect it until the query is run again.
    connect(preview, &QPushButton::clicked, this,
            [this] { queryparts::previewList(*DBGrid1, reservations::report); });
    connect(back, &QPushButton::clicked, this, &QWidget::close);

    // Both ends start at today, so an unchanged form asks for a single day.
    Edit1->setDate(appclock::today());
    Edit2->setDate(appclock::today());
    // A failure here leaves the station box without names, but the form opens and can still query
    // by date.
    guarded([this] {
        QStringList names;
        for (const reservations::Station& s : reservations::stations(dbhouse->adoacccon, true))
            names << s.fjmc;
        stationform::fill(cb1, names);
    });
}

void TFormftydcx::queryReservations() {
    if (Edit1->isEmpty() || Edit2->isEmpty()) {
        showMessage(QStringLiteral("日期不能为空！"));
        return;
    }
    guarded([this] {
        // The station text is passed on just as it stands in the box, whether picked or typed, and
        // also when it is empty.
        const Listing listing =
            reservations::reserved(Edit1->dateTime().date(), Edit2->dateTime().date(), cb1->currentText());
        DBGrid1->open(dbhouse->adoacccon, listing.statement, listing.bind);
        // An empty result closes the grid again before the message is shown, so no open but empty
        // list is left behind.
        if (DBGrid1->recordCount() == 0) {
            DBGrid1->close();
            showMessage(QStringLiteral("没有查询您需要的数据！"));
        }
    });
}

void TFormftydcx::cancelReservation() {
    if (!DBGrid1->hasRecords())
        return;
    // The number is kept in a variable so that the station named in the question is the very one
    // passed to cancel.
    const QString fjh = DBGrid1->text(QStringLiteral("fjh"));
    if (dialogs().messageBox(QStringLiteral("您确定要取消餐台号为：") + fjh + QStringLiteral("餐次为：") +
                                 DBGrid1->text(QStringLiteral("cs")) + QStringLiteral(" 的房间预定吗？"),
                             QStringLiteral("询问"), MessageButtons::YesNo,
                             MessageIcon::Question) != Answer::Yes)
        return;
    // The two failures part ways here. A UserError shows its text and runs on to the reopen below,
    // so the list is fresh after a refusal. A DbError returns and leaves the list as it was.
    try {
        reservations::cancel(dbhouse->adoacccon, DBGrid1->integer(QStringLiteral("iid")), fjh);
    } catch (const UserError& e) {
        showMessage(e.text());
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("取消失败！"));
        return;
    }
    guarded([this] { DBGrid1->reopen(); });
}
