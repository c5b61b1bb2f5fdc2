/*
 * Opens a free station for a bill and edits the lines of an occupied one. The state shared by the
 * methods is shown_, the chosen station as last read from the database; showStation derives the
 * enabled boxes, the bill's heading, the lines and the amount from it. Actions pass that copy to
 * orderentry, which does the writing, and then redraw. When adding or removing a line fails, the
 * station is read again through ComboBox1Change, because another desk may have changed it.
 */
#include "cashier/ktdd.h"

#include "cashier/packages.h"
#include "cashier/settlementqueries.h"
#include "cashier/stationform.h"
#include "cashier/stations.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using orderentry::LineKind;

TFormktdd::TFormktdd(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      Edit2(formparts::box("Edit2", this)), ComboBox2(formparts::choiceBox("ComboBox2", this)),
      Edit3(formparts::box("Edit3", this)), Label1(formparts::namedLabel("Label1", "", this)),
      Edit1(formparts::box("Edit1", this)), Edit4(formparts::box("Edit4", this)),
      DBGrid2(new QueryGrid(this)), DBGrid1(new QueryGrid(this)), lhj(formparts::namedLabel("lhj", "", this)),
      openButton_(namedButton(this, "spSkinButton1", "开台")) {
    setWindowTitle(QStringLiteral("开台点单"));
    setWindowState(Qt::WindowMaximized);
    ComboBox1->setMinimumWidth(200);
    Edit2->setFixedWidth(50);
    Edit3->setFixedWidth(110);
    formparts::holdToColumn(Edit3, "ftb", "sgdh");
    Edit4->setFixedWidth(60);
    // The minus key is shut out of the guests and the quantity. Taking goods back is expressed by
    // the kind of line, LineKind::Returned, not by a negative quantity.
    installNumericKeyFilter(Edit2, NumericKeys::WithoutMinus);
    installNumericKeyFilter(Edit4, NumericKeys::WithoutMinus);
    lhj->setMinimumWidth(100);
    lhj->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));

    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setColumns({{"pyjsm", "检索码", 70, false, ColumnKind::Text},
                         {"xmmc", "项目名称", 150, false, ColumnKind::Text},
                         {"yhhdj", "销售单价", 80, false, ColumnKind::Money},
                         {"dw", "单位", 50, false, ColumnKind::Text}});
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // The iid field has no caption; removeLine reads it to tell which line to delete, while the
    // item name serves only for the question.
    DBGrid1->setColumns({{"xh", "序号", 45, false, ColumnKind::Number},
                         {"xmmcbz", "项目名称", 170, false, ColumnKind::Text},
                         {"dw", "单位", 50, false, ColumnKind::Text},
                         {"sl", "数量", 60, false, ColumnKind::Number},
                         {"yfhdj", "单价", 70, false, ColumnKind::Money},
                         {"zkhje", "金额", 80, false, ColumnKind::Money},
                         {"czy", "操作员", 80, false, ColumnKind::Text},
                         {"iid", "", 40, true}});

    // 开台: the station, and for a free one what its opening takes.
    auto* opening = new QHBoxLayout;
    opening->addWidget(new QLabel(QStringLiteral("餐台"), this));
    opening->addWidget(ComboBox1);
    opening->addWidget(new QLabel(QStringLiteral("人数"), this));
    opening->addWidget(Edit2);
    opening->addWidget(new QLabel(QStringLiteral("服务员"), this));
    opening->addWidget(ComboBox2);
    opening->addWidget(new QLabel(QStringLiteral("手工单号"), this));
    opening->addWidget(Edit3);
    opening->addWidget(openButton_);
    opening->addStretch();
    // The open bill's serial and start, under the boxes: the row stays within a small screen.
    auto* openingRows = new QVBoxLayout;
    openingRows->addLayout(opening);
    openingRows->addWidget(Label1);

    // 点单: the items by search code, the quantity and the three kinds of line.
    QPushButton* order = namedButton(this, "spSkinButton2", "点单");
    QPushButton* give = namedButton(this, "spSkinButton3", "赠单");
    QPushButton* takeBack = namedButton(this, "spSkinButton4", "退单");
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("拼音检索码"), this));
    search->addWidget(Edit1, 1);
    search->addWidget(new QLabel(QStringLiteral("数量"), this));
    search->addWidget(Edit4);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(order);
    kinds->addWidget(give);
    kinds->addWidget(takeBack);
    kinds->addStretch();
    auto* items = new QVBoxLayout;
    items->addLayout(search);
    items->addWidget(DBGrid2, 1);
    items->addLayout(kinds);

    // 消费清单: the open lines, what they charge, and the line removed.
    QPushButton* remove = namedButton(this, "spSkinButton5", "删除一条");
    QPushButton* back = namedButton(this, "spSkinButton6", "返回");
    auto* sum = new QHBoxLayout;
    sum->addWidget(new QLabel(QStringLiteral("合计金额："), this));
    sum->addWidget(lhj);
    sum->addStretch();
    sum->addWidget(remove);
    sum->addWidget(back);
    auto* lines = new QVBoxLayout;
    lines->addWidget(DBGrid1, 1);
    lines->addLayout(sum);

    auto* middle = new QHBoxLayout;
    middle->addWidget(formparts::group("点单", this, items), 2);
    middle->addWidget(formparts::group("消费清单", this, lines), 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(formparts::group("开台", this, openingRows));
    layout->addLayout(middle, 1);

    // The activated signal comes from a choice by the user, not from changes made in code.
    // ComboBox1Change refills this same box through fillStations, and with currentIndexChanged
    // that would call it again from within itself.
    connect(ComboBox1, &QComboBox::activated, this, &TFormktdd::ComboBox1Change);
    connect(openButton_, &QPushButton::clicked, this, &TFormktdd::openStation);
    // textChanged also fires for changes made in code, so the clearing of the box in addLine
    // brings the full item list back without a separate call.
    connect(Edit1, &QLineEdit::textChanged, this, &TFormktdd::listItems);
    // Enter in the code box or in the quantity, or a double click on an item, orders the item
    // under the cursor.
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { addLine(LineKind::Ordered); });
    connect(Edit4, &QLineEdit::returnPressed, this, [this] { addLine(LineKind::Ordered); });
    connect(DBGrid2, &QueryGrid::recordDoubleClicked, this, [this] { addLine(LineKind::Ordered); });
    connect(order, &QPushButton::clicked, this, [this] { addLine(LineKind::Ordered); });
    connect(give, &QPushButton::clicked, this, [this] { addLine(LineKind::Free); });
    connect(takeBack, &QPushButton::clicked, this, [this] { addLine(LineKind::Returned); });
    connect(remove, &QPushButton::clicked, this, &TFormktdd::removeLine);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    FormShow();
}

void TFormktdd::FormShow() {
    // Each read has its own guard, so a failure to load the waiters does not keep the stations and
    // items from being loaded.
    guarded([this] { stationform::fill(ComboBox2, settlement::waiters(dbhouse->adoacccon)); });
    Edit4->setText(QStringLiteral("1"));
    fillStations();
    listItems();
    // With no station chosen yet, this call disables the opening boxes and leaves the bill's area
    // blank.
    showStation();
}

void TFormktdd::fillStations() {
    // The choice to restore comes from shown_ and not from the box, which is about to be cleared.
    const QString chosen = shown_ ? shown_->fjh : QString();
    QList<orderentry::Station> stations;
    guarded([&] { stations = orderentry::stations(dbhouse->adoacccon); });
    ComboBox1->clear();
    // The station's number is kept as item data because the visible text includes the state. Once
    // a free station is opened its text differs, but findData still finds it by number.
    for (const orderentry::Station& s : stations)
        ComboBox1->addItem(s.fjmc + QStringLiteral("  ") + s.fjzt, s.fjh);
    // Index -1 leaves the box without a choice, either because no station is held or because
    // findData does not find its number in the new list.
    ComboBox1->setCurrentIndex(chosen.isEmpty() ? -1 : ComboBox1->findData(chosen));
}

void TFormktdd::ComboBox1Change() {
    // Taken before fillStations clears the box and its item data with it.
    const QString fjh = ComboBox1->currentData().toString();
    // Dropped before the read, so that a failed read leaves no station chosen; otherwise the
    // previous station would remain the target of the next action.
    shown_.reset();
    guarded([&] { shown_ = orderentry::station(dbhouse->adoacccon, fjh); });
    fillStations(); // its state as it is now
    showStation();
}

void TFormktdd::showStation() {
    // A station that is neither free nor occupied, or none at all, makes both flags false: the
    // opening boxes are disabled and blank, and no lines are shown.
    const bool free = shown_ && shown_->fjzt == stations::freeState;
    const bool occupied = shown_ && shown_->fjzt == stations::occupiedState;
    for (QWidget* w : std::initializer_list<QWidget*>{Edit2, ComboBox2, Edit3, openButton_})
        w->setEnabled(free);
    Edit2->setText(occupied ? QString::number(shown_->xhrs) : QString());
    // A waiter who is not in the list gives -1 from findText, and the box then shows no one.
    ComboBox2->setCurrentIndex(occupied ? ComboBox2->findText(shown_->fwy) : -1);
    Edit3->setText(occupied ? shown_->sgdh : QString());
    Label1->setText(
        occupied ? QStringLiteral("流水号：%1  开台时间：%2").arg(shown_->zdlsh, dateTimeText(shown_->djsj))
                 : QString());
    // Done before the early return, so that changing from an occupied station to a free one does
    // not leave the old bill's lines and amount on the screen.
    DBGrid1->close();
    lhj->clear();
    if (!occupied)
        return;
    const QString fjh = shown_->fjh;
    guarded([&] {
        DBGrid1->open(dbhouse->adoacccon,
                      QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by xh,iid"),
                      [fjh](Query& q) { q.bind(QStringLiteral("fjh"), fjh); });
        lhj->setText(numberText(orderentry::openAmount(dbhouse->adoacccon, fjh)));
    });
}

void TFormktdd::openStation() {
    // Only the choice is checked here; showStation keeps the button disabled unless the station
    // was free when last read.
    if (!shown_) {
        showMessage(QStringLiteral("请先选择餐台！"));
        return;
    }
    // Collected before the redraw below, which overwrites these boxes. The guests go over as typed
    // text, not as a number converted here.
    const orderentry::Opening opening{Edit2->text(), ComboBox2->currentText(), Edit3->text(),
                                      shared.businessDate, appclock::now()};
    const QString fjh = shown_->fjh;
    std::optional<orderentry::Station> opened;
    guarded([&] { opened = orderentry::openStation(dbhouse->adoacccon, fjh, opening); });
    // After a failure the earlier copy is kept, so the same station stays chosen while the list of
    // states is refreshed.
    if (opened)
        shown_ = opened;
    fillStations();
    showStation();
    if (opened)
        Edit1->setFocus();
}

void TFormktdd::listItems() {
    // Typing " ab " searches for "AB". The statement and its binding must get the same code and
    // category, since one is made to fit the other.
    const QString code = Edit1->text().trimmed().toUpper();
    guarded([&] {
        DBGrid2->open(dbhouse->adoacccon, packages::itemListStatement(code, packages::allCategories),
                      [code](Query& q) { packages::bindItemList(q, code, packages::allCategories); });
    });
}

void TFormktdd::addLine(LineKind kind) {
    // The buttons for lines stay enabled whatever the station's state, so the check is made here
    // for every way in: buttons, Enter and double click.
    if (!shown_ || shown_->fjzt != stations::occupiedState) {
        showMessage(QStringLiteral("请先选择已开台的餐台！"));
        return;
    }
    if (!DBGrid2->hasRecords()) {
        showMessage(QStringLiteral("请先选择收费项目！"));
        return;
    }
    const QString item = DBGrid2->text(QStringLiteral("xmmc"));
    const orderentry::Station shown = *shown_;
    // The quantity is converted inside the guard, so an error raised by it takes the same path as
    // a failed write: nothing is cleared and the station is read again.
    const bool added = guarded([&] {
        orderentry::addLine(dbhouse->adoacccon, shown, item, numberFromText(Edit4->text()), kind,
                            shared.operatorName);
    });
    if (!added) {
        ComboBox1Change(); // the bill may have gone at another desk: show the station as it is
        return;
    }
    Edit4->setText(QStringLiteral("1"));
    Edit1->clear();
    // Reloads the lines and the amount, and has to precede the move of the cursor, which would
    // otherwise be lost with the old rows. Taking the last record as the new line relies on the
    // order by xh, then iid.
    showStation();
    DBGrid1->setCurrentRecord(DBGrid1->recordCount() - 1);
    Edit1->setFocus();
}

void TFormktdd::removeLine() {
    if (!shown_ || !DBGrid1->hasRecords())
        return;
    const QString question = QStringLiteral("您确定要删除项目名称为：") +
                             DBGrid1->text(QStringLiteral("xmmcbz")) + QStringLiteral("的记录吗？");
    if (!askYesNo(question, QStringLiteral("询问")))
        return;
    const qint64 iid = DBGrid1->integer(QStringLiteral("iid"));
    const orderentry::Station shown = *shown_;
    // Success needs only the lines and the amount again. A failure puts the chosen station itself
    // in doubt, so it is read anew along with the list of states.
    if (!guarded([&] { orderentry::removeLine(dbhouse->adoacccon, shown, iid); }))
        ComboBox1Change();
    else
        showStation();
}
