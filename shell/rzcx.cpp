/*
 * Lists the operator log for a range of days in a grid and can empty the log. The constructor lays
 * out the window and sets both dates to today but runs no query, so the grid stays unfilled until
 * the query button is pressed. Querying and clearing both go through listOperatorLog, which reads
 * the two date boxes anew each time. Its answer tells the query whether to report that nothing was
 * found.
 */
#include "shell/rzcx.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"
#include "shell/operatorlog.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TFormrzcx::TFormrzcx(QWidget* parent)
    : QWidget(parent), fromBox(new DateBox(QStringLiteral("Edit1"), QStringLiteral("BitBtn3"), this)),
      toBox(new DateBox(QStringLiteral("Edit2"), QStringLiteral("BitBtn4"), this)),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "返回")),
      BitBtn5(namedButton(this, "BitBtn5", "清除数据")), DBGrid1(new QueryGrid(this)) {
    setObjectName(QStringLiteral("TFormrzcx"));
    setWindowTitle(QStringLiteral("操作员日志查询"));
    resize(620, 440);
    fromBox->setFixedWidth(130);
    toBox->setFixedWidth(130);
    fromBox->setNextBox(toBox->box());
    // The button stays connected to clearOperatorLog below, so showing it is all that is needed to
    // offer the clearing.
    BitBtn5->hide();
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setKeyField(QStringLiteral("yhid"));
    DBGrid1->setColumns({{QStringLiteral("yhmc"), QStringLiteral("操作员"), 120},
                         {QStringLiteral("sbsj"), QStringLiteral("上、下班时间"), 220},
                         {QStringLiteral("drq"), QStringLiteral("日期"), 110}});

    auto* conditions = new QGroupBox(QStringLiteral("查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(new QLabel(QStringLiteral("日期从"), this));
    row->addWidget(fromBox);
    row->addWidget(new QLabel(QStringLiteral("到"), this));
    row->addWidget(toBox);
    row->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {BitBtn1, BitBtn5, BitBtn2})
        buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormrzcx::queryOperatorLog);
    connect(BitBtn5, &QPushButton::clicked, this, &TFormrzcx::clearOperatorLog);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);

    // Both ends start on the same day, so the first query without any change lists today's rows.
    fromBox->setDate(appclock::today());
    toBox->setDate(appclock::today());
}

void TFormrzcx::queryOperatorLog() {
    // An empty date is refused before the database is touched, since listOperatorLog binds both
    // dates without looking at them.
    if (fromBox->isEmpty() || toBox->isEmpty()) {
        showMessage(QStringLiteral("日期不能为空！"));
        return;
    }
    guarded([this] {
        if (!listOperatorLog())
            showMessage(QStringLiteral("没有查询到您需要的数据！"));
    });
}

// Both days are included: the log's days are compared with the two dates at midnight.
bool TFormrzcx::listOperatorLog() {
    const QDate from = fromBox->dateTime().date();
    const QDate to = toBox->dateTime().date();
    // From the 1st to the 3rd lists the rows of the 1st, 2nd and 3rd; equal dates list that one
    // day. A start later than the end matches no row and leads to the message that nothing was
    // found.
    DBGrid1->open(dbhouse->adoacccon,
                  QStringLiteral("select * from yhczrz where drq>= :rq0 and drq<= :rq1 order by yhid"),
                  [from, to](Query& q) {
                      q.bindDate(QStringLiteral("rq0"), from).bindDate(QStringLiteral("rq1"), to);
                  });
    return DBGrid1->recordCount() > 0;
}

void TFormrzcx::clearOperatorLog() {
    if (!askYesNo(QStringLiteral("您确定要清空数据吗？"), QStringLiteral("询问")))
        return;
    guarded([this] {
        // The clearing is given no dates, so the range chosen above does not limit it. The list is
        // then read again so that the grid stops showing removed rows; its answer is ignored, as
        // an empty list is no news here.
        operatorlog::clear(dbhouse->adoacccon);
        listOperatorLog();
    });
}
