/*
 * Collects a card type, a charging item, a number range and an issue date, and hands them to
 * issueTemporaryCardBatch as one CardBatch. The lists are read from the database when the window
 * is first shown, not when it is built. Database work runs inside guarded, whose result decides
 * whether success is reported. Removing earlier batches is left to a modal TFormqctj.
 */
#include "cards/plfkgl.h"

#include "cards/cardbatch.h"
#include "cards/chargingitems.h"
#include "cards/qctj.h"
#include "platform/clock.h"
#include "platform/dialogs/dialogs.h"
#include "platform/readonlybox.h"
#include "shell/datebox.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Edit3 is taken from issueDate, so issueDate must stay declared before it in the class: members
// are initialized in declaration order, whatever the order written here.
TFormplfkgl::TFormplfkgl(QWidget* parent)
    : QWidget(parent), ComboBox1(formparts::choiceBox("ComboBox1", this)),
      ComboBox2(formparts::choiceBox("ComboBox2", this)), Edit1(formparts::wideBox("Edit1", this)),
      Edit2(formparts::wideBox("Edit2", this)), Edit4(new QLineEdit(this)),
      issueDate(
          new DateBox(QStringLiteral("Edit3"), QStringLiteral("BitBtn3"), this, QStringLiteral("选择"))),
      Edit3(issueDate->box()), BitBtn1(namedButton(this, "BitBtn1", "开始批量生成")),
      BitBtn4(namedButton(this, "BitBtn4", "清除批量发卡记录")),
      BitBtn2(namedButton(this, "BitBtn2", "返回")) {
    setObjectName(QStringLiteral("TFormplfkgl"));
    setWindowTitle(QStringLiteral("批量发卡管理(临时卡批量发卡)"));
    setWindowState(Qt::WindowMaximized);
    for (QLineEdit* number : {Edit1, Edit2}) {
        installNumericKeyFilter(number);
        formparts::holdToColumn(number, "fkb", "khkh");
    }
    ComboBox1->setMinimumWidth(190);
    ComboBox2->setMinimumWidth(190);
    Edit4->setObjectName(QStringLiteral("Edit4"));
    setBoxReadOnly(Edit4);
    Edit4->setFixedWidth(60);
    Edit4->setText(QStringLiteral("0"));

    auto* group = new QGroupBox(QStringLiteral("批量发卡(仅临时卡)"), this);
    auto* grid = new QGridLayout(group);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(12);
    // Each caption sits in the given column and its field in the next one, so entries of one row
    // must be at least two columns apart: "长度" at column 4 puts Edit4 in column 5.
    const struct {
        const char* caption;
        QWidget* field;
        int row;
        int column;
    } fields[] = {
        {"卡类型", ComboBox1, 0, 0}, {"收费项目名称", ComboBox2, 0, 2},
        {"卡号从", Edit1, 1, 0},     {"到", Edit2, 1, 2},
        {"长度", Edit4, 1, 4},       {"发卡日期", issueDate, 2, 0},
    };
    for (const auto& f : fields) {
        grid->addWidget(new QLabel(QString::fromUtf8(f.caption), group), f.row, f.column, Qt::AlignRight);
        grid->addWidget(f.field, f.row, f.column + 1);
    }

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(20);
    for (QPushButton* b : {BitBtn1, BitBtn4, BitBtn2})
        buttons->addWidget(b);
    buttons->addStretch();

    auto* top = new QHBoxLayout;
    top->addWidget(group);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->addStretch();

    // A charging item chosen for one card type is not carried over to another. This also runs
    // while prepare fills the type list, which does no harm because the items are loaded after it.
    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] {
        ComboBox2->setCurrentIndex(-1);
        ComboBox2->show();
    });
    // Counts the characters of the first number only, leading zeros included: "00123" shows 5. The
    // last number does not change it.
    connect(Edit1, &QLineEdit::textChanged, this,
            [this](const QString& text) { Edit4->setText(QString::number(text.size())); });
    connect(BitBtn1, &QPushButton::clicked, this, &TFormplfkgl::issueBatch);
    connect(BitBtn4, &QPushButton::clicked, this, &TFormplfkgl::openPurge);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
}

void TFormplfkgl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A window gets a show event each time it is shown again; filling the lists anew would throw
    // away the operator's choices. The flag is set before prepare, so another show event during
    // the loading cannot start it a second time.
    if (!prepared_) {
        prepared_ = true;
        prepare();
    }
}

void TFormplfkgl::prepare() {
    issueDate->setDate(appclock::today());
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        ComboBox1->clear();
        ComboBox1->addItems(batchCardTypes(db));
        // Filling an empty combo box selects its first entry; -1 takes that back, so the operator
        // has to choose a type.
        ComboBox1->setCurrentIndex(-1);
        // Read before ComboBox2 is cleared, so a failing query leaves that list as it was.
        const QStringList items = chargingItemNames(db);
        ComboBox2->clear();
        ComboBox2->addItems(items);
        ComboBox2->setCurrentIndex(-1);
    });
}

void TFormplfkgl::issueBatch() {
    const bool issued = guarded([this] {
        CardBatch batch;
        batch.klx = ComboBox1->currentText();
        batch.cx = ComboBox2->currentText();
        batch.first = Edit1->text();
        batch.last = Edit2->text();
        // Without a card type, or with an empty date box, the date text is not parsed and
        // batch.date keeps its initial value; issueTemporaryCardBatch then receives the batch as
        // it stands.
        if (!batch.klx.isEmpty() && !issueDate->isEmpty())
            batch.date = issueDate->dateTime().date(); // a text that is no date is refused here
        batch.operatorName = shared.operatorName;
        batch.branch = globalSettings->strfd;
        issueTemporaryCardBatch(dbhouse->adoacccon, batch);
    });
    if (issued)
        showMessage(QStringLiteral("批量发卡成功！"));
}

void TFormplfkgl::openPurge() {
    // The dialog can live on the stack because runModal returns only when it has been closed.
    TFormqctj purge(this);
    dialogs().runModal(purge);
}
