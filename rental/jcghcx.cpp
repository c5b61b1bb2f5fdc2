/*
 * Builds the lending window with its three pages and opens it on the page its caller asked for.
 * The constructor creates the pages first, because the steps after that set dates, a choice and
 * grid rows in widgets the build functions make. Each build function lays out one page and
 * connects its buttons to the methods in jcghcxpages.cpp, which read the boxes and fill the page's
 * grid. runLending() wraps this up for the ride dialogs: it creates the window, runs it modally
 * and lets it go.
 */
#include "rental/jcghcx.h"

#include "platform/clock.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/grid/textlength.h"
#include "rental/lending.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridexport.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using formparts::box;
using formparts::buttonRow;
using formparts::label;

// The table holds caption and width per field, and `fields` picks the columns and their order:
// {"bz", "khkh"} gives 是否归还 at width 70, then 卡号 at 110. A field without an entry gets an empty
// caption and width 0, so a new field needs its entry here first.
QueryGrid* loanGrid(const char* name, QWidget* parent, const QStringList& fields) {
    static const QHash<QString, std::pair<const char*, int>> columns = {
        {QStringLiteral("khkh"), {"卡号", 110}},     {QStringLiteral("khmc"), {"名称", 100}},
        {QStringLiteral("wpbh"), {"物品编号", 90}},  {QStringLiteral("wpmc"), {"物品名称", 130}},
        {QStringLiteral("dw"), {"单位", 60}},        {QStringLiteral("sl"), {"数量", 60}},
        {QStringLiteral("jcsj"), {"借出时间", 150}}, {QStringLiteral("ghsj"), {"归还时间", 150}},
        {QStringLiteral("bz"), {"是否归还", 70}},    {QStringLiteral("czy"), {"操作员", 80}},
    };
    auto* grid = new QueryGrid(parent);
    grid->setObjectName(QString::fromLatin1(name));
    QList<GridColumn> shown;
    for (const QString& field : fields) {
        const auto& [caption, width] = columns.value(field);
        shown.append({field, QString::fromUtf8(caption), width});
    }
    grid->setColumns(shown);
    return grid;
}

// "导出Excel": the grid's rows, when it has any; card numbers stay text.
void exportsWhenFilled(QPushButton* button, QueryGrid* grid) {
    // The grid is the context object of the connection, so the connection ends with the grid and
    // the lambda cannot run on a destroyed one.
    QObject::connect(button, &QPushButton::clicked, grid, [grid] {
        if (grid->hasRecords())
            exportGridToExcelAsText(*grid);
    });
}

// The ">>>" beside a box keeps its place while it comes and goes.
void hiddenUntilFocus(QPushButton* button) {
    QSizePolicy keep = button->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    button->setSizePolicy(keep);
    // A button hidden explicitly stays hidden when its window is shown, until eventFilter() brings
    // it up.
    button->hide();
}

} // namespace

TFormjcghcx::TFormjcghcx(QWidget* owner, const LendingOpening& opening)
    : QDialog(owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint),
      pg1(new QTabWidget(this)) {
    setObjectName(QStringLiteral("TFormjcghcx"));
    setWindowTitle(QStringLiteral("物品借出与归还管理"));
    // The size it takes when the operator restores it, no larger than the screen; set before
    // the maximised state, which a later resize would drop.
    resize(QSize(1024, 700).boundedTo(screen()->availableGeometry().size() - QSize(20, 60)));
    setWindowState(Qt::WindowMaximized);
    pg1->setObjectName(QStringLiteral("pg1"));
    TabSheet1 = buildLendingPage();
    TabSheet2 = buildReturnPage();
    TabSheet3 = buildQueryPage();
    pg1->addTab(TabSheet1, QStringLiteral("物品借出管理"));
    pg1->addTab(TabSheet2, QStringLiteral("物品归还管理"));
    pg1->addTab(TabSheet3, QStringLiteral("借出和归还查询"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pg1);

    // Thirty days back to today is just the starting range of the query page; nothing is searched
    // until 查询 is clicked.
    dateFrom->setDate(appclock::today().addDays(-30));
    dateTo->setDate(appclock::today());
    // Entry 0 is 所有, so the first search does not depend on whether a loan was returned.
    ComboBox1->setCurrentIndex(0);
    // Comes last: it switches the tab and fills grids that must already exist.
    open(opening);
}

QWidget* TFormjcghcx::buildLendingPage() {
    auto* page = new QWidget(pg1);
    page->setObjectName(QStringLiteral("TabSheet1"));
    Edit1 = box("Edit1", page);
    Edit2 = box("Edit2", page);
    Edit3 = box("Edit3", page);
    Edit4 = box("Edit4", page, true);
    Edit5 = box("Edit5", page, true);
    Edit6 = box("Edit6", page);
    Edit11 = box("Edit11", page, true);
    Edit12 = box("Edit12", page, true);
    // Edit11 carries the chip serial from lookupCard() to lendItem() without showing it to the
    // operator.
    Edit11->hide();
    Edit12->hide();
    // Held to the columns named like the Loan fields that lendItem() fills from these boxes.
    for (auto [b, column] : {std::pair{Edit1, "khkh"}, {Edit2, "khmc"}, {Edit3, "wpbh"}})
        formparts::holdToColumn(b, "x_wpjmxb", column);
    BitBtn1 = namedButton(page, "BitBtn1", ">>>");
    BitBtn2 = namedButton(page, "BitBtn2", ">>>");
    for (QPushButton* b : {BitBtn1, BitBtn2}) {
        // The width follows the font: a caption 24 pixels wide gives a button of 40.
        b->setFixedWidth(b->fontMetrics().horizontalAdvance(b->text()) + 16);
        hiddenUntilFocus(b);
    }
    BitBtn3 = namedButton(page, "BitBtn3", "输入完一行确定");
    BitBtn4 = namedButton(page, "BitBtn4", "删除一行");
    BitBtn5 = namedButton(page, "BitBtn5", "重填一行");
    BitBtn6 = namedButton(page, "BitBtn6", "刷新数据");
    BitBtn7 = namedButton(page, "BitBtn7", "返回");
    // deleteLoanRow() reads iid from this grid, though no column shows it; the statements that
    // fill the grid must select it.
    DBGrid1 =
        loanGrid("DBGrid1", page, {"khkh", "khmc", "wpbh", "wpmc", "dw", "sl", "jcsj", "ghsj", "bz", "czy"});

    auto* entry = new QGroupBox(QStringLiteral("输入完一行点确定按钮"), page);
    auto* g = new QGridLayout(entry);
    g->addWidget(label("卡号", page), 0, 0, Qt::AlignRight);
    g->addWidget(Edit1, 0, 1);
    g->addWidget(BitBtn1, 0, 2);
    g->addWidget(label("名称", page), 0, 3, Qt::AlignRight);
    g->addWidget(Edit2, 0, 4);
    g->addWidget(label("物品编号", page), 1, 0, Qt::AlignRight);
    g->addWidget(Edit3, 1, 1);
    g->addWidget(BitBtn2, 1, 2);
    g->addWidget(label("物品名称", page), 1, 3, Qt::AlignRight);
    g->addWidget(Edit4, 1, 4);
    g->addWidget(label("单位", page), 1, 5, Qt::AlignRight);
    g->addWidget(Edit5, 1, 6);
    g->addWidget(label("借出数量", page), 1, 7, Qt::AlignRight);
    g->addWidget(Edit6, 1, 8);
    g->setColumnMinimumWidth(1, 160);
    g->setColumnMinimumWidth(4, 160);
    // Column 9 holds no box. It takes the spare width, so the boxes stay together on the left.
    g->setColumnStretch(9, 1);
    g->addLayout(buttonRow({BitBtn3, BitBtn4, BitBtn5, BitBtn6, BitBtn7}), 2, 0, 1, 10);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(entry);
    layout->addWidget(DBGrid1, 1);

    // Enter and ">>>" run the same lookup. The clearing of Edit11 hangs on textEdited, which
    // setText() does not emit, so the lookup can write the full number into Edit1 without losing
    // the serial.
    connect(Edit1, &QLineEdit::returnPressed, this, &TFormjcghcx::lookupCard);
    connect(BitBtn1, &QPushButton::clicked, this, &TFormjcghcx::lookupCard);
    // A card typed over the one looked up is not that card: its chip serial goes.
    connect(Edit1, &QLineEdit::textEdited, Edit11, &QLineEdit::clear);
    connect(Edit3, &QLineEdit::returnPressed, this, &TFormjcghcx::lookupItem);
    connect(BitBtn2, &QPushButton::clicked, this, &TFormjcghcx::lookupItem);
    // Edit1 and Edit3 are left out because Enter there runs a lookup, which moves the focus itself
    // when it finds something.
    const QList<QPair<QLineEdit*, QWidget*>> enterMoves = {
        {Edit2, Edit3}, {Edit4, Edit5}, {Edit5, Edit6}, {Edit6, BitBtn3}};
    // The copy `to = to` is needed because C++17 does not let a lambda capture a structured
    // binding by name.
    for (const auto& [from, to] : enterMoves)
        connect(from, &QLineEdit::returnPressed, to, [to = to] { to->setFocus(); });
    // These are the widgets whose focus changes eventFilter() must see; without the filter the
    // hidden buttons would never appear. The casts give the list a single element type.
    for (QWidget* w : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(BitBtn1),
                       static_cast<QWidget*>(Edit3), static_cast<QWidget*>(BitBtn2)})
        w->installEventFilter(this);

    connect(BitBtn3, &QPushButton::clicked, this, &TFormjcghcx::lendItem);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormjcghcx::deleteLoanRow);
    // The list is refreshed first, and clearing the boxes then leaves the focus in Edit1, ready
    // for a new entry. A refresh that fails inside its guarded step does not stop the clearing.
    connect(BitBtn5, &QPushButton::clicked, this, [this] {
        showRecentLoans();
        clearLendingBoxes();
    });
    connect(BitBtn6, &QPushButton::clicked, this, &TFormjcghcx::showRecentLoans);
    connect(BitBtn7, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TFormjcghcx::buildReturnPage() {
    auto* page = new QWidget(pg1);
    page->setObjectName(QStringLiteral("TabSheet2"));
    Edit7 = box("Edit7", page);
    // The text may be a card number or a chip serial, so it is held to a plain length, not to one
    // column.
    holdToLength(Edit7, 40);
    BitBtn8 = namedButton(page, "BitBtn8", "查询");
    BitBtn9 = namedButton(page, "BitBtn9", "归还");
    BitBtn10 = namedButton(page, "BitBtn10", "导出Excel");
    BitBtn11 = namedButton(page, "BitBtn11", "返回");
    // returnItem() takes khkh and wpmc from the selected row for its question and iid for the
    // return, so the statements behind this grid must deliver all three.
    DBGrid2 =
        loanGrid("DBGrid2", page, {"bz", "khkh", "khmc", "wpbh", "wpmc", "dw", "sl", "jcsj", "ghsj", "czy"});

    auto* group = new QGroupBox(QStringLiteral("请先刷卡"), page);
    auto* row = new QHBoxLayout;
    row->addWidget(label("卡号或ID号", page));
    Edit7->setFixedWidth(200);
    row->addWidget(Edit7);
    row->addStretch();
    auto* inner = new QVBoxLayout(group);
    inner->addLayout(row);
    inner->addLayout(buttonRow({BitBtn8, BitBtn9, BitBtn10, BitBtn11}));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(group);
    layout->addWidget(DBGrid2, 1);

    // Enter and 查询 run the same search. When a ride settlement opens the window, open() fills the
    // grid without this box.
    connect(Edit7, &QLineEdit::returnPressed, this, &TFormjcghcx::searchOpenLoans);
    connect(BitBtn8, &QPushButton::clicked, this, &TFormjcghcx::searchOpenLoans);
    connect(BitBtn9, &QPushButton::clicked, this, &TFormjcghcx::returnItem);
    exportsWhenFilled(BitBtn10, DBGrid2);
    connect(BitBtn11, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

QWidget* TFormjcghcx::buildQueryPage() {
    auto* page = new QWidget(pg1);
    page->setObjectName(QStringLiteral("TabSheet3"));
    Edit8 = box("Edit8", page);
    holdToLength(Edit8, 40);
    ComboBox1 = formparts::choiceBox("ComboBox1", page);
    // These texts are also data: queryLoans() passes the chosen one on as the `returned`
    // condition, so a changed wording must match what loanQueryStatement() expects.
    ComboBox1->addItems({QStringLiteral("所有"), QStringLiteral("是"), QStringLiteral("否")});
    dateFrom = new DateBox(QStringLiteral("Edit9"), QStringLiteral("BitBtn12"), page);
    dateTo = new DateBox(QStringLiteral("Edit10"), QStringLiteral("BitBtn13"), page);
    dateFrom->setNextBox(dateTo->box());
    BitBtn14 = namedButton(page, "BitBtn14", "查询");
    BitBtn15 = namedButton(page, "BitBtn15", "导出Excel");
    BitBtn16 = namedButton(page, "BitBtn16", "返回");
    DBGrid3 = loanGrid("DBGrid3", page, {"bz", "khkh", "khmc", "wpbh", "wpmc", "dw", "jcsj", "ghsj", "czy"});

    auto* row = new QHBoxLayout;
    row->addWidget(label("卡号或ID号", page));
    Edit8->setFixedWidth(160);
    row->addWidget(Edit8);
    row->addSpacing(12);
    row->addWidget(label("是否归还", page));
    row->addWidget(ComboBox1);
    row->addSpacing(12);
    row->addWidget(label("日期", page));
    dateFrom->setFixedWidth(150);
    row->addWidget(dateFrom);
    row->addWidget(label("到", page));
    dateTo->setFixedWidth(150);
    row->addWidget(dateTo);
    row->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(row);
    layout->addLayout(buttonRow({BitBtn14, BitBtn15, BitBtn16}));
    layout->addWidget(DBGrid3, 1);

    // The card, the choice and the dates are read at the click; changing them does not touch the
    // rows already listed.
    connect(BitBtn14, &QPushButton::clicked, this, &TFormjcghcx::queryLoans);
    exportsWhenFilled(BitBtn15, DBGrid3);
    connect(BitBtn16, &QPushButton::clicked, this, &QDialog::reject);
    return page;
}

bool TFormjcghcx::eventFilter(QObject* watched, QEvent* event) {
    // Each ">>>" shows while its box, or the button itself, has the focus.
    for (auto [edit, button] : {std::pair{Edit1, BitBtn1}, {Edit3, BitBtn2}}) {
        // Skips the pair the event does not belong to, so focus in the card box never affects the
        // item button.
        if (watched != edit && watched != button)
            continue;
        // On FocusOut, focusWidget() already names the widget that gets the focus. Moving from
        // Edit1 to BitBtn1 therefore keeps the button visible, and it can still be clicked. If the
        // whole window loses activation, focusWidget() still names the box and the button stays.
        if (event->type() == QEvent::FocusIn)
            button->show();
        else if (event->type() == QEvent::FocusOut && focusWidget() != edit && focusWidget() != button)
            button->hide();
    }
    // The event is passed on, because the boxes and buttons still need it for their own focus
    // handling.
    return QDialog::eventFilter(watched, event);
}

// Called once, from the constructor. A query that fails is caught by guarded(), and the window
// still opens on the right page. The name hides QDialog::open() for this class.
void TFormjcghcx::open(const LendingOpening& opening) {
    if (opening.page == LendingPage::Return) {
        pg1->setCurrentWidget(TabSheet2);
        // The binder gets its own copy of the number, since `opening` is a reference and
        // returnItem() calls reopen() on this grid long after this function has ended.
        const QString khkh = opening.khkh;
        guarded([&] {
            DBGrid2->open(dbhouse->adoacccon, lending::openLoansOfCard,
                          [khkh](Query& q) { lending::bindOpenLoansOfCard(q, khkh); });
        });
        // Edit7 stays empty although the grid lists one card, so a new search needs the number
        // typed or swiped.
        return;
    }
    pg1->setCurrentWidget(TabSheet1);
    if (opening.khkh.isEmpty())
        return; // from the main window: the list stays empty until 刷新数据
    Edit12->setText(opening.khkh);
    const QString khkh = opening.khkh;
    // The day is fixed once and captured by value. Pressing 刷新数据 later replaces this card's list
    // with the recent loans of all cards.
    const QDate today = appclock::today();
    guarded([&] {
        DBGrid1->open(dbhouse->adoacccon, lending::recentLoansOfCard,
                      [khkh, today](Query& q) { lending::bindRecentLoansOfCard(q, today, khkh); });
    });
}

void runLending(QWidget* owner, LendingPage page, const QString& khkh) {
    // The window is destroyed on return. The result of the modal run is ignored, because the pages
    // carry out each lending or return while the window is open.
    TFormjcghcx window(owner, {page, khkh});
    dialogs().runModal(window);
}
