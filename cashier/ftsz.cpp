/*
 * Builds the station window and carries out its buttons over one grid on table ftb. The
 * constructor sets up the grid, the batch box and the connections, then FormShow loads the station
 * types and rows. The types feed both the batch choice and the pick list of the ftlx column.
 * Single rows are added and posted through the grid, while batch generation and clearing go
 * through the stations functions and are followed by a reopen to show the new state.
 */
#include "cashier/ftsz.h"

#include "cashier/basedata.h"
#include "cashier/gridkeys.h"
#include "cashier/stationform.h"
#include "cashier/stations.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/picklist.h"
#include "platform/grid/tablegrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridhooks.h"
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

TFormftsz::TFormftsz(QWidget* parent)
    : QWidget(parent), Edit1(formparts::box("Edit1", this)), Edit2(formparts::box("Edit2", this)),
      ComboBox1(formparts::choiceBox("ComboBox1", this)), cb2(formparts::choiceBox("cb2", this)),
      DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("餐台设置"));
    setWindowState(Qt::WindowMaximized);
    for (QLineEdit* number : {Edit1, Edit2}) {
        installNumericKeyFilter(number);
        number->setFixedWidth(90);
    }
    cb2->addItems(stations::numberLetters());
    cb2->setMinimumWidth(60);

    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("ftb"));
    // xybxs and dybxs are hidden here; in this window they get their values from addStation, 30
    // and 60.
    DBGrid1->setColumns({{"xh", "序号", 50, false, ColumnKind::Number, true},
                         {"fjh", "餐台号", 90, false, ColumnKind::Text},
                         {"fjmc", "名称", 160, false, ColumnKind::Text},
                         {"fjzt", "状态", 70, false, ColumnKind::Text},
                         {"ftlx", "餐台类型", 110, false, ColumnKind::Text},
                         {"edrs", "额定人数", 70, false, ColumnKind::Number},
                         {"sfjf", "是否收费", 70, false, ColumnKind::Bool},
                         {"xybxs", "小于半小时算", 90, true, ColumnKind::Number},
                         {"dybxs", "大于半小时算", 90, true, ColumnKind::Number},
                         {"bxfy", "每小时包厢费", 100, false, ColumnKind::Money},
                         {"iid", "", 40, true}});
    attachSaveCheck(*DBGrid1, QStringLiteral("ftb"));
    stationform::pickList(DBGrid1, "fjzt",
                          {stations::freeState, stations::occupiedState, stations::reservedState});
    // The type list starts empty; FormShow fills it through the kept pointer once the types are
    // read.
    types_ = stationform::pickList(DBGrid1, "ftlx", {});
    new GridKeys(DBGrid1, {"fjh", "fjmc", "fjzt", "ftlx", "edrs", "sfjf", "bxfy"}, [this] { addStation(); });

    auto* batch = new QGroupBox(QStringLiteral("批量设置桌号"), this);
    QPushButton* generate = namedButton(batch, "spSkinButton2", "开始生成");
    auto* batchRow = new QHBoxLayout(batch);
    batchRow->addWidget(new QLabel(QStringLiteral("餐台号从"), batch));
    batchRow->addWidget(Edit1);
    batchRow->addWidget(new QLabel(QStringLiteral("到"), batch));
    batchRow->addWidget(Edit2);
    batchRow->addWidget(new QLabel(QStringLiteral("类型"), batch));
    batchRow->addWidget(ComboBox1);
    batchRow->addWidget(new QLabel(QStringLiteral("餐台号字母标识"), batch));
    batchRow->addWidget(cb2);
    batchRow->addWidget(generate);
    batchRow->addStretch();

    QPushButton* add = namedButton(this, "spSkinButton1", "新增");
    QPushButton* remove = namedButton(this, "spSkinButton3", "删除一条");
    QPushButton* store = namedButton(this, "spSkinButton4", "保存");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    QPushButton* clear = namedButton(this, "spSkinButton6", "清空餐台");
    QHBoxLayout* buttons = stationform::buttonRow(this, {add, remove, store, back, clear});

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(batch);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(formparts::note(
        "提示：餐台名称规则：是餐台号+空格+名称；如餐台号为A01的餐台，名称为：A01 大厅", this));
    layout->addWidget(formparts::note("注：餐台号不能为中文！", this));

    connect(generate, &QPushButton::clicked, this, &TFormftsz::generateStations);
    connect(add, &QPushButton::clicked, this, &TFormftsz::addStation);
    connect(remove, &QPushButton::clicked, this, &TFormftsz::deleteStation);
    connect(store, &QPushButton::clicked, this, &TFormftsz::save);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(clear, &QPushButton::clicked, this, &TFormftsz::clearStations);
    // Has to come last: it uses types_, the boxes and the grid columns set up above.
    FormShow();
}

void TFormftsz::FormShow() {
    guarded([this] {
        const QStringList types = basedata::values(dbhouse->adoacccon, basedata::stationTypes);
        // QList::value(0) gives an empty string when no type exists, where indexing would be out
        // of bounds; addStation tests for an empty choice before it adds a row.
        stationform::fill(ComboBox1, types, types.value(0));
        types_->setValues(types);
        DBGrid1->open(dbhouse->adoacccon);
    });
    // Outside the guarded block, so the batch boxes are cleared even after a failed load. Index -1
    // leaves no letter chosen, and generateStations then passes an empty text for it.
    Edit1->clear();
    Edit2->clear();
    cb2->setCurrentIndex(-1);
}

void TFormftsz::reopen() {
    guarded([this] { DBGrid1->open(dbhouse->adoacccon); });
}

void TFormftsz::generateStations() {
    const stations::Batch batch{Edit1->text(), Edit2->text(), ComboBox1->currentText(), cb2->currentText()};
    // A failure makes guarded give false, which keeps the success message from appearing; the
    // texts in the boxes stay for another try.
    if (!guarded([&] { stations::generate(dbhouse->adoacccon, batch); }))
        return;
    // Reloads the rows only; unlike FormShow it leaves the batch boxes as typed, ready for the
    // next range.
    reopen();
    showMessage(QStringLiteral("设置成功！"));
}

// A new station is free, of the type chosen for batches; without any type there is nothing
// to give it.
void TFormftsz::addStation() {
    if (ComboBox1->currentText().isEmpty()) {
        showMessage(QStringLiteral("请先在其它参数设置中设置餐台类型！"));
        return;
    }
    guarded([this] {
        if (!DBGrid1->append()) // the pending row stays, refused, with the cursor where the check put it
            return;
        // These values land on the row just appended, so they must follow a successful append;
        // otherwise they would overwrite the row refused by the check.
        DBGrid1->setFieldValue(QStringLiteral("fjzt"), stations::freeState);
        DBGrid1->setFieldValue(QStringLiteral("ftlx"), ComboBox1->currentText());
        DBGrid1->setFieldValue(QStringLiteral("sfjf"), false);
        DBGrid1->setFieldValue(QStringLiteral("xybxs"), 30);
        DBGrid1->setFieldValue(QStringLiteral("dybxs"), 60);
        DBGrid1->setFieldValue(QStringLiteral("bxfy"), 20.0);
        // fjh gets no default, so the cursor goes there for the operator to type it.
        DBGrid1->focusField(QStringLiteral("fjh"));
        DBGrid1->setFocus();
    });
}

void TFormftsz::save() {
    // Without an open edit there is nothing to post, and the click does nothing.
    if (DBGrid1->isEditing())
        guarded([this] { DBGrid1->post(); });
}

void TFormftsz::deleteStation() {
    const QString question = QStringLiteral("您确定要删除餐台名称为：") +
                             DBGrid1->text(QStringLiteral("fjmc")) + QStringLiteral("吗？");
    deleteCurrentRow(*DBGrid1, question,
                     [](qint64 iid) { stations::deleteStation(dbhouse->adoacccon, iid); });
}

void TFormftsz::clearStations() {
    if (DBGrid1->recordCount() == 0)
        return;
    if (!askYesNo(QStringLiteral("您确定要清除所有桌台数据吗？"), QStringLiteral("询问")))
        return;
    // Comes after the confirmation, so answering no keeps an unfinished edit; it is dropped before
    // the table is emptied so that no pending row outlives the clearing.
    DBGrid1->cancel();
    if (guarded([] { stations::clearAll(dbhouse->adoacccon); }))
        reopen();
}
