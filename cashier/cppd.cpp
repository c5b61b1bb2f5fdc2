/*
 * Runs a stock count on a sheet, the table cppdb, which the grid edits line by line. startCount
 * has the sheet filled for a category, the operator types the counted quantities, and finishCount
 * closes the count. Enter posts a line and moves down, whether it reaches the form through the
 * closing cell editor or through the event filter; both ways end in enterPressed. Posted lines are
 * in the database, so a count can be left and taken up again, and starting a new one over it needs
 * the operator's consent. Edits must therefore be posted before a step that works on the table.
 */
#include "cashier/cppd.h"

#include "cards/queryparts.h"
#include "cashier/gridkeys.h"
#include "cashier/stationform.h"
#include "cashier/stockcount.h"
#include "cashier/stockform.h"
#include "cashier/stockreports.h"
#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "platform/report/reportoutput.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The counted quantity's cell takes the numeric keys only.
class CountedQuantityDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Keeps the standard editor and only adds the key filter, and only when that editor is a line
    // edit.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            installNumericKeyFilter(box);
        return editor;
    }
};

// The one name of the counted column, shared by the delegate, the post check, the focus moves and
// the printed difference.
const QString counted = QStringLiteral("pdsl");

} // namespace

TFormcppd::TFormcppd(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)), DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("库存盘点"));
    setWindowState(Qt::WindowMaximized);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("cppdb"), QStringLiteral("cplb,iid"));
    DBGrid1->setColumns({{"cplb", "产品类别", 120, false, ColumnKind::Text, true},
                         {"pyjsm", "拼音检索码", 90, false, ColumnKind::Text, true},
                         {"xmmc", "项目名称", 180, false, ColumnKind::Text, true},
                         {"dw", "单位", 60, false, ColumnKind::Text, true},
                         {"kcsl", "库存数量", 90, false, ColumnKind::Number, true},
                         {"pdsl", "盘点实际数量", 110, false, ColumnKind::Number},
                         {"pdrq", "盘点日期", 90, true},
                         {"czy", "操作员", 80, true},
                         {"iid", "", 40, true}});
    // The columns must be set before this, since columnOf looks the column up. The view does not
    // take ownership of a delegate, so the grid is made its parent and deletes it.
    DBGrid1->setItemDelegateForColumn(DBGrid1->columnOf(counted), new CountedQuantityDelegate(DBGrid1));
    // An emptied counted quantity is the book quantity again: a count never empties a stock.
    DBGrid1->setPostCheck([](Database&, RowValues& row, bool) {
        // With 12 on the books and the cell cleared, the line is posted with 12 and so shows no
        // difference.
        if (row.isEmpty(counted))
            row.setValue(counted, row.number(QStringLiteral("kcsl")));
        return PostCheckResult{};
    });
    DBGrid1->installEventFilter(this);
    // Connected to the delegate set above, so it must follow setItemDelegateForColumn.
    connect(DBGrid1->itemDelegateForColumn(DBGrid1->columnOf(counted)), &QAbstractItemDelegate::closeEditor,
            this, [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's standard delegate gives this hint when Enter closes the editor. Tab, Escape
                // and a loss of focus give other hints and must not move the line down.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    enterPressed();
            });
    // DBGrid1CellClick: a click posts the line being edited.
    connect(DBGrid1, &TableGrid::recordClicked, this, [this] { postOrCancel(*DBGrid1); });

    QPushButton* start = namedButton(this, "spSkinButton1", "查询");
    QPushButton* finish = namedButton(this, "spSkinButton2", "盘点完成");
    QPushButton* print = namedButton(this, "spSkinButton3", "打印");
    QPushButton* exportButton = namedButton(this, "spSkinButton4", "导出Excel");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    print->hide();
    exportButton->hide();
    auto* conditions = new QGroupBox(QStringLiteral("盘点查询条件"), this);
    auto* row = new QHBoxLayout(conditions);
    row->addWidget(formparts::label("产品类别", this));
    row->addWidget(ComboBox1);
    row->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(conditions);
    layout->addLayout(stationform::buttonRow(this, {start, finish, print, exportButton, back}));
    layout->addWidget(DBGrid1, 1);

    connect(start, &QPushButton::clicked, this, &TFormcppd::startCount);
    connect(finish, &QPushButton::clicked, this, &TFormcppd::finishCount);
    connect(print, &QPushButton::clicked, this, &TFormcppd::printCount);
    connect(exportButton, &QPushButton::clicked, this, &TFormcppd::exportCount);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // Called from the constructor, so the categories and any pending count are there before the
    // window is first shown.
    FormShow();
}

void TFormcppd::FormShow() {
    stockform::fillCategories(ComboBox1);
    reopenSheet();
}

void TFormcppd::closeEvent(QCloseEvent* event) {
    // A counted quantity typed last is kept with the pending count.
    if (DBGrid1->isEditing())
        postOrCancel(*DBGrid1);
    DBGrid1->close();
    QWidget::closeEvent(event);
}

// Reads the sheet from the table again, so changes made by stockcount appear. The cursor goes to
// the counted quantity, ready for typing.
void TFormcppd::reopenSheet() {
    guarded([this] { DBGrid1->open(mainDb()); });
    DBGrid1->focusField(counted);
}

// Handles Enter only while no editor is open: an open editor is the index widget of the current
// cell, and its own Enter arrives through closeEditor. Without that test one key press could move
// down two lines. Returning true keeps the key from the grid, in the other columns too.
bool TFormcppd::eventFilter(QObject* watched, QEvent* event) {
    // Enter typed into an open cell is the cell editor's (its closing moves on, above).
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        DBGrid1->state() != TableGrid::State::Closed && !DBGrid1->indexWidget(DBGrid1->currentIndex())) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            enterPressed();
            dialogs().beep(); // the key itself does not pass the numeric key filter
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Enter in 盘点实际数量 posts the line and moves down to the next line's counted quantity.
void TFormcppd::enterPressed() {
    if (!DBGrid1->hasRecords() || DBGrid1->currentField() != counted)
        return;
    // A line that cannot be posted keeps the cursor, so the operator does not move on from an
    // unsaved quantity.
    if (!postOrCancel(*DBGrid1))
        return;
    const int row = DBGrid1->currentRecord();
    // Records count from 0: with 5 lines, row 3 moves to 4, and row 4, the last, stays where it
    // is.
    if (row + 1 < DBGrid1->recordCount())
        DBGrid1->setCurrentRecord(row + 1);
    DBGrid1->focusField(counted);
    // The closed editor had the keyboard, so the grid takes it back for the next Enter or digit.
    DBGrid1->setFocus();
}

void TFormcppd::startCount() {
    if (stockform::categoryIndex(ComboBox1) < 0)
        return;
    // Posted before anything else, so that if the operator then keeps the pending count, the
    // quantity typed last is part of it.
    if (DBGrid1->isEditing())
        postOrCancel(*DBGrid1);
    const QString category = stockform::category(ComboBox1);
    stockcount::Start started = stockcount::Start::Started;
    // The first call passes false and so only asks: with a pending count it reports PendingCount.
    // Only after a Yes does the second call pass true and replace that count. Any other answer
    // returns with the sheet as it was.
    if (!guarded([&] {
            started =
                stockcount::startCount(mainDb(), category, false, shared.operatorName, appclock::today());
        }))
        return;
    if (started == stockcount::Start::PendingCount) {
        if (dialogs().messageBox(QStringLiteral("上次盘点还没有保存，你确定要清除上次的盘点数据吗？"),
                                 QStringLiteral("询问"), MessageButtons::YesNo,
                                 MessageIcon::Question) != Answer::Yes)
            return;
        if (!guarded([&] {
                stockcount::startCount(mainDb(), category, true, shared.operatorName, appclock::today());
            }))
            return;
    }
    reopenSheet();
}

void TFormcppd::finishCount() {
    if (!DBGrid1->hasRecords())
        return;
    // finishCount works on the database and sees nothing of an edit still in the grid, so a line
    // that cannot be posted stops the finish.
    if (DBGrid1->isEditing() && !postOrCancel(*DBGrid1))
        return;
    try {
        // Caught here instead of through guarded, so that the error appears with the message about
        // saving. The sheet is then not reopened and stays on screen.
        stockcount::finishCount(mainDb());
    } catch (const DbError& e) {
        showDbError(e, QStringLiteral("数据保存失败！"));
        return;
    }
    reopenSheet();
}

// The pending count as it stands on the sheet.
void TFormcppd::printCount() {
    if (!DBGrid1->hasRecords())
        return;
    QList<ReportRow> rows = queryparts::reportRows(*DBGrid1);
    // The sheet has no yksl column, so the difference is worked out for each row from the counted
    // and the book quantity. The loop runs by reference, or the value would go into a copy and
    // miss the report.
    for (ReportRow& row : rows)
        row.insert(QStringLiteral("yksl"),
                   stockcount::difference(row.value(counted).toDouble(),
                                          row.value(QStringLiteral("kcsl")).toDouble()));
    const BandedReport report = stockreports::count(rows);
    reportOutput().previewReport(report, report.title);
}

void TFormcppd::exportCount() {
    if (!DBGrid1->hasRecords())
        return;
    TRowDatas rows;
    if (!guarded([&] { rows = stockcount::sheetExportRows(mainDb()); }))
        return;
    // A single row does not count as data, so at least two are needed before a file is offered.
    if (rows.size() < 2) {
        showMessage(QStringLiteral("没有您需要导出的数据！"));
        return;
    }
    stockform::saveRows(rows, stockcount::exportNumberColumns, QStringLiteral("盘点报表"));
}
