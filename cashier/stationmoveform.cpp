/*
 * Loads two station lists once, at construction, and turns the operator's picks into the listed
 * records that a derived window's act() works on. Picking a source also shows its lines and their
 * sum, while picking a target only records it. picked() and confirmed() are the checks for act()
 * to make before a move, and afterMove() puts the window back to its unpicked state.
 */
#include "cashier/stationmoveform.h"

#include "cashier/stationform.h"
#include "cashier/stations.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "platform/text/displaytext.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QStringList names(const QList<stationmoves::Listed>& stations) {
    QStringList list;
    for (const stationmoves::Listed& s : stations)
        list << s.fjmc;
    return list;
}

} // namespace

StationMoveForm::StationMoveForm(const char* title, const char* targetCaption, const char* action,
                                 const QString& targetState, QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      ComboBox2(formparts::choiceBox("ComboBox2", this)),
      spSkinButton1(namedButton(this, "spSkinButton1", action)),
      Label3(formparts::namedLabel("Label3", "", this)), lhj(formparts::namedLabel("lhj", "", this)),
      DBGrid1(new QueryGrid(this)) {
    setWindowTitle(QString::fromUtf8(title));
    setWindowState(Qt::WindowMaximized);
    ComboBox1->setMinimumWidth(180);
    ComboBox2->setMinimumWidth(180);
    // The caption comes and goes with the pick; its room stays.
    Label3->setMinimumWidth(Label3->fontMetrics().horizontalAdvance(QStringLiteral("合计金额：")) + 4);
    lhj->setMinimumWidth(100);
    lhj->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"xh", "序号", 50, false, ColumnKind::Number},
                         {"xmmcbz", "项目名称", 180},
                         {"dw", "单位", 50},
                         {"sl", "数量", 70, false, ColumnKind::Number},
                         {"yfhdj", "单价", 80, false, ColumnKind::Money},
                         {"xsje", "消费金额", 90, false, ColumnKind::Money},
                         {"djsj", "登记时间", 150, false, ColumnKind::DateTime},
                         {"fwy", "服务员", 80},
                         {"czy", "操作员", 80},
                         {"iid", "", 40, true}});

    QPushButton* quit = namedButton(this, "spSkinButton2", "退出");
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("台号"), this));
    top->addWidget(ComboBox1);
    top->addWidget(new QLabel(QString::fromUtf8(targetCaption), this));
    top->addWidget(ComboBox2);
    top->addLayout(stationform::buttonRow(this, {spSkinButton1, quit}), 1);
    auto* sum = new QHBoxLayout;
    sum->addWidget(Label3);
    sum->addWidget(lhj);
    sum->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(sum);
    layout->addWidget(DBGrid1, 1);

    // activated fires only when the user chooses an item, not when code changes the index. The
    // handlers therefore do not run when afterMove() sets both boxes to -1, which is why it resets
    // the picks itself.
    connect(ComboBox1, &QComboBox::activated, this, &StationMoveForm::ComboBox1Change);
    connect(ComboBox2, &QComboBox::activated, this, &StationMoveForm::ComboBox2Change);
    // act() is pure virtual in this class, so it must not be reached while this constructor runs;
    // the click comes later, when the derived object is complete.
    connect(spSkinButton1, &QPushButton::clicked, this, [this] { act(); });
    connect(quit, &QPushButton::clicked, this, &QWidget::close);

    // The sources are read first, and a list whose read does not complete stays empty, which
    // leaves its box without stations.
    guarded([&] {
        sources_ = stationmoves::listed(dbhouse->adoacccon, stations::occupiedState);
        targets_ = stationmoves::listed(dbhouse->adoacccon, targetState);
    });
    stationform::fill(ComboBox1, names(sources_));
    stationform::fill(ComboBox2, names(targets_));
    clearCaptions();
}

void StationMoveForm::clearCaptions() {
    Label3->clear();
    lhj->clear();
}

// Only the target's record is tested here, along with both indexes; the source's record is tested
// in confirmed(), so a move needs both checks.
bool StationMoveForm::picked() const {
    return target_ && ComboBox1->currentIndex() >= 0 && ComboBox2->currentIndex() >= 0;
}

// The open grid is part of the condition because the operator should have the source's lines in
// view before answering. Any answer but Yes counts as a refusal.
bool StationMoveForm::confirmed(const char* question) {
    if (!DBGrid1->isOpen() || !source_) {
        showMessage(QStringLiteral("请您先选择餐台号！"));
        return false;
    }
    return dialogs().messageBox(QString::fromUtf8(question), QStringLiteral("询问"), MessageButtons::YesNo,
                                MessageIcon::Question) == Answer::Yes;
}

// source_ is replaced before the check, so a name that is not in the list leaves it empty and
// confirmed() then refuses.
void StationMoveForm::ComboBox1Change() {
    source_ = stationmoves::byName(sources_, ComboBox1->currentText());
    if (ComboBox1->currentIndex() < 0 || !source_) {
        clearCaptions();
        return;
    }
    // The number is copied so that the binding function handed to the grid holds its own value and
    // does not depend on source_, which a later pick or afterMove() changes.
    const QString fjh = source_->fjh;
    guarded([&] {
        Label3->setText(QStringLiteral("合计金额："));
        lhj->setText(numberText(stationmoves::openTotal(dbhouse->adoacccon, fjh)));
        DBGrid1->open(dbhouse->adoacccon,
                      QStringLiteral("select * from ftxhmxlsb where fjh= :fjh order by iid"),
                      [fjh](Query& q) { q.bind(QStringLiteral("fjh"), fjh); });
    });
}

void StationMoveForm::ComboBox2Change() {
    target_ = ComboBox2->currentIndex() < 0 ? std::nullopt
                                            : stationmoves::byName(targets_, ComboBox2->currentText());
}

// With the grid closed and source_ empty, confirmed() refuses until a new source is picked. The
// boxes still offer the station just freed, with its old state and serial; picking it again gets
// as far as the locked check in stationmoves, which finds the row changed and refuses.
void StationMoveForm::afterMove() {
    DBGrid1->close();
    ComboBox1->setCurrentIndex(-1);
    ComboBox2->setCurrentIndex(-1);
    source_.reset();
    target_.reset();
    clearCaptions();
}
