/*
 * Builds the settings page from independent groups, each with its own save button, and loads the
 * stored values into them. Five of the groups are pick lists that share one builder and differ
 * only in the basedata table they are given. The others keep meal times, the receipt header and
 * margin, the hour rule, the manual discount password and the stock mode. Database work runs
 * inside guarded, whose result decides whether a success message or a refill follows. The print
 * margin is kept in globalSettings, and the stock mode is also copied to shared for the running
 * program.
 */
#include "cashier/qtcs.h"

#include "cashier/basedata.h"
#include "cashier/stationform.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/guarded.h"
#include "shell/installation.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using formparts::box;

namespace {

// "H:mm" with the hour's first digit left blank when it has one digit.
const QString timeMask = QStringLiteral("09:99");

// A stored "9:30" has four characters and becomes " 9:30", so the 9 lands in the second hour
// position, next to the colon. "10:30" has five and passes unchanged, as does an empty text.
QString forTimeBox(const QString& stored) {
    return stored.length() == 4 ? u' ' + stored : stored;
}

using formparts::label;

} // namespace

// The boxes are created as children of the form first, and the group builders then move them into
// their groups. The builders therefore rely on every box already existing.
TFormqtcs::TFormqtcs(QWidget* parent)
    : QWidget(parent), cb1(formparts::choiceBox("cb1", this, {}, true)),
      cb2(formparts::choiceBox("cb2", this, {}, true)), cb3(formparts::choiceBox("cb3", this, {}, true)),
      cb4(formparts::choiceBox("cb4", this, {}, true)), cb7(formparts::choiceBox("cb7", this, {}, true)),
      cb5(formparts::choiceBox("cb5", this)), esj1(box("esj1", this)), esj2(box("esj2", this)),
      Edit1(box("Edit1", this)), Edit2(box("Edit2", this)), Edit7(box("Edit7", this)),
      Edit3(box("Edit3", this)), Edit4(box("Edit4", this)), Edit5(box("Edit5", this)),
      rb1(new QRadioButton(QStringLiteral("收银结帐时，自动减库存处理"), this)),
      rb2(new QRadioButton(QStringLiteral("产品出库时，才减库存处理"), this)) {
    setWindowTitle(QStringLiteral("其它参数设置"));
    rb1->setObjectName(QStringLiteral("rb1"));
    rb2->setObjectName(QStringLiteral("rb2"));

    auto* groups = new QGridLayout;
    groups->addWidget(pickListGroup("台号类型维护", "台号类型", cb1, "spSkinButton5", "spSkinButton1",
                                    basedata::stationTypes),
                      0, 0);
    groups->addWidget(
        pickListGroup("数量单位维护", "数量单位", cb2, "spSkinButton2", "spSkinButton3", basedata::units), 1,
        0);
    groups->addWidget(
        pickListGroup("服务员岗位维护", "岗位", cb3, "spSkinButton4", "spSkinButton6", basedata::posts), 2,
        0);
    groups->addWidget(pickListGroup("服务员部门名称维护", "部门名称", cb4, "spSkinButton7", "spSkinButton8",
                                    basedata::departments),
                      3, 0);
    groups->addWidget(pickListGroup("收费项目小类设置", "", cb7, "spSkinButton15", "spSkinButton16",
                                    basedata::subCategories),
                      4, 0);
    // The right column has to line up with the five pick lists in rows 0 to 4: meals in row 0,
    // printing across rows 1 and 2, hours in row 3, the password in row 4. The stock group then
    // spans both columns in row 5.
    groups->addWidget(mealGroup(), 0, 1);
    groups->addWidget(printGroup(), 1, 1, 2, 1);
    groups->addWidget(hourGroup(), 3, 1);
    groups->addWidget(passwordGroup(), 4, 1);
    groups->addWidget(stockGroup(), 5, 0, 1, 2);

    QPushButton* back = namedButton(this, "spSkinButton9", "返回");
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(back);
    buttons->addWidget(formparts::helpButton("BitBtn9", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    // Loading comes last because mealGroup has by now filled cb5 and set the time masks; FormShow
    // then clears the choice and the times.
    FormShow();
}

// Builds one group around an existing combo box. The table decides where values are read, added
// and deleted, so a further pick list needs only another basedata::PickList and its captions.
QGroupBox* TFormqtcs::pickListGroup(const char* caption, const char* text, QComboBox* list,
                                    const char* saveName, const char* deleteName,
                                    const basedata::PickList& table) {
    auto* group = new QGroupBox(QString::fromUtf8(caption), this);
    QPushButton* save = namedButton(group, saveName, "保存");
    QPushButton* remove = namedButton(group, deleteName, "删除");
    auto* row = new QHBoxLayout(group);
    // An empty caption adds no label; the sub-category group, whose title says enough, uses this.
    if (*text)
        row->addWidget(label(text, group));
    list->setParent(group);
    formparts::holdToColumn(list, table.table, table.column);
    row->addWidget(list, 1);
    row->addWidget(save);
    row->addWidget(remove);
    // The lambda holds the table by reference and runs long after this method has returned. The
    // PickList passed in must therefore outlive the form, so a temporary must not be given here.
    connect(save, &QPushButton::clicked, this, [this, list, &table] {
        if (guarded([&] { basedata::addValue(dbhouse->adoacccon, table, list->currentText()); })) {
            showMessage(QStringLiteral("数据保存成功！"));
            // Reading the table again brings the new value into the list. After a failed save the
            // list and the typed text stay as they are.
            refill(list, table);
        }
    });
    connect(remove, &QPushButton::clicked, this, [this, list, &table] {
        // The value is taken before the question is asked, so the text that was checked is the one
        // deleted. An empty box ends here with the table's own message and no question.
        const QString value = list->currentText();
        if (value.isEmpty()) {
            showMessage(QString::fromUtf8(table.emptyOnDelete));
            return;
        }
        if (!askYesNo(QStringLiteral("您确定要删除此条记录吗？"), QStringLiteral("询问")))
            return;
        if (guarded([&] { basedata::deleteValue(dbhouse->adoacccon, table, value); }))
            refill(list, table);
    });
    return group;
}

QGroupBox* TFormqtcs::mealGroup() {
    auto* group = new QGroupBox(QStringLiteral("餐次维护"), this);
    cb5->setParent(group);
    // These texts are also the keys: cb5Change and saveMealPeriod pass the chosen one to basedata
    // as the meal's name. Rewording an entry would make it look for a different meal.
    cb5->addItems({QStringLiteral("上午"), QStringLiteral("下午"), QStringLiteral("晚上")});
    for (QLineEdit* time : {esj1, esj2}) {
        time->setParent(group);
        time->setInputMask(timeMask);
        time->setFixedWidth(60);
    }
    QPushButton* save = namedButton(group, "spSkinButton10", "保存");
    QPushButton* remove = namedButton(group, "spSkinButton11", "删除");
    remove->setVisible(false);
    auto* row = new QHBoxLayout(group);
    row->addWidget(label("餐次", group));
    row->addWidget(cb5);
    row->addWidget(label("开始时间", group));
    row->addWidget(esj1);
    row->addWidget(label("到", group));
    row->addWidget(esj2);
    row->addWidget(save);
    row->addWidget(remove);
    row->addStretch();
    // activated fires only when the user chooses an entry, so resetting the index in FormShow does
    // not start a database read.
    connect(cb5, &QComboBox::activated, this, &TFormqtcs::cb5Change);
    connect(save, &QPushButton::clicked, this, &TFormqtcs::saveMealPeriod);
    return group;
}

QGroupBox* TFormqtcs::printGroup() {
    auto* group = new QGroupBox(QStringLiteral("打印信息设置"), this);
    QPushButton* save = namedButton(group, "spSkinButton12", "保存");
    // The box captioned "备注" belongs to column dz and travels as the header's secondLine; "公司名称"
    // belongs to gsmc and travels as companyName. The margin has no column here because it goes to
    // globalSettings.
    formparts::holdToColumn(Edit1, "dycsb", "gsmc");
    formparts::holdToColumn(Edit2, "dycsb", "dz");
    Edit7->setFixedWidth(60);
    auto* grid = new QGridLayout(group);
    grid->addWidget(label("公司名称", group), 0, 0);
    grid->addWidget(Edit1, 0, 1, 1, 2);
    grid->addWidget(label("备注", group), 1, 0);
    grid->addWidget(Edit2, 1, 1, 1, 2);
    grid->addWidget(label("打印左边距", group), 2, 0);
    grid->addWidget(Edit7, 2, 1);
    grid->addWidget(save, 2, 2, Qt::AlignRight);
    for (QLineEdit* e : {Edit1, Edit2, Edit7})
        e->setParent(group);
    connect(save, &QPushButton::clicked, this, &TFormqtcs::savePrintHeader);
    return group;
}

// Only its texts show: the rule is the developer's to change.
QGroupBox* TFormqtcs::hourGroup() {
    auto* group = new QGroupBox(QStringLiteral("小时约定:超过2小时后进行如下约定"), this);
    QPushButton* save = namedButton(group, "spSkinButton13", "保存");
    auto* layout = new QVBoxLayout(group);
    layout->addWidget(label("再超1小时加收指定的包厢费用", group));
    layout->addWidget(label("需要定制和修改的请和开发商联系", group));
    // The boxes and their button share one container, so hiding it hides them all. Edit3 and Edit4
    // must still exist, as FormShow fills them and saveHourRule reads them.
    auto* hidden = new QWidget(group);
    auto* row = new QHBoxLayout(hidden);
    row->setContentsMargins(0, 0, 0, 0);
    formparts::holdToColumn(Edit3, "xsb", "dy45");
    formparts::holdToColumn(Edit4, "xsb", "xy30");
    for (QWidget* w : QList<QWidget*>{label("大于", hidden), Edit3, label("算1小时", hidden),
                                      label("小于", hidden), Edit4, label("算半小时", hidden), save}) {
        w->setParent(hidden);
        row->addWidget(w);
    }
    hidden->setVisible(false);
    layout->addWidget(hidden);
    connect(save, &QPushButton::clicked, this, &TFormqtcs::saveHourRule);
    return group;
}

QGroupBox* TFormqtcs::passwordGroup() {
    auto* group = new QGroupBox(QStringLiteral("手动折扣设置时需要的密码"), this);
    QPushButton* save = namedButton(group, "spSkinButton14", "保存");
    Edit5->setParent(group);
    Edit5->setEchoMode(QLineEdit::Password);
    auto* row = new QHBoxLayout(group);
    row->addWidget(label("密码", group));
    row->addWidget(Edit5, 1);
    row->addWidget(save);
    connect(save, &QPushButton::clicked, this, &TFormqtcs::savePassword);
    return group;
}

QGroupBox* TFormqtcs::stockGroup() {
    auto* group = new QGroupBox(QStringLiteral("库存处理"), this);
    QPushButton* save = namedButton(group, "spSkinButton17", "保存");
    // Radio buttons exclude each other among children of the same parent, so both must move to the
    // same group.
    rb1->setParent(group);
    rb2->setParent(group);
    auto* row = new QHBoxLayout(group);
    row->addWidget(rb1);
    row->addWidget(rb2);
    row->addStretch();
    row->addWidget(save);
    connect(save, &QPushButton::clicked, this, &TFormqtcs::saveStockMode);
    return group;
}

// The values are read before fill is called, so a read that throws leaves the list with its old
// entries.
void TFormqtcs::refill(QComboBox* list, const basedata::PickList& table) {
    guarded([&] { stationform::fill(list, basedata::values(dbhouse->adoacccon, table)); });
}

// The stored password is never shown: the box starts empty, and only a new one typed in it
// is saved.
void TFormqtcs::FormShow() {
    refill(cb1, basedata::stationTypes);
    refill(cb2, basedata::units);
    refill(cb3, basedata::posts);
    refill(cb4, basedata::departments);
    refill(cb7, basedata::subCategories);
    // These reads share one guarded call and run in order: a step that throws skips those after
    // it, while the pick lists above, each with its own guard, are already filled.
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        const basedata::ReceiptHeader header = basedata::receiptHeader(db);
        Edit1->setText(header.companyName);
        Edit2->setText(header.secondLine);
        const basedata::HourRule rule = basedata::hourRule(db);
        Edit3->setText(rule.fullHour);
        Edit4->setText(rule.halfHour);
        basedata::ensureManualDiscountPassword(db, installation().manualDiscountPassword);
        // Only the exact text "是" selects stock reduction at checkout. Anything else, "否" or an
        // empty value included, selects reduction on delivery, so one of the two buttons ends up
        // checked.
        const bool atCheckout = basedata::storedStockMode(db) == QStringLiteral("是");
        rb1->setChecked(atCheckout);
        rb2->setChecked(!atCheckout);
    });
    Edit5->clear();
    Edit7->setText(globalSettings->strleft);
    // Qt selects the first entry when an empty combo box is filled. Without this line "上午" would
    // look chosen beside two empty times.
    cb5->setCurrentIndex(-1);
    esj1->clear();
    esj2->clear();
}

// Loads the two times of the chosen meal. Both come from a single read, so if it throws the boxes
// keep their earlier times.
void TFormqtcs::cb5Change() {
    guarded([this] {
        const basedata::MealPeriod period = basedata::mealPeriod(dbhouse->adoacccon, cb5->currentText());
        esj1->setText(forTimeBox(period.start));
        esj2->setText(forTimeBox(period.end));
    });
}

// With an input mask, text() leaves out blanks but keeps the colon: " 9:30" is passed on as
// "9:30", and an empty box as ":" rather than an empty text. With no meal chosen the name passed
// is empty.
void TFormqtcs::saveMealPeriod() {
    if (guarded([this] {
            basedata::saveMealPeriod(dbhouse->adoacccon, cb5->currentText(), esj1->text(), esj2->text());
        }))
        showMessage(QStringLiteral("餐次保存成功！"));
}

// The margin is checked before anything is saved: the receipt is drawn with it.
void TFormqtcs::savePrintHeader() {
    const basedata::ReceiptHeader header{Edit1->text(), Edit2->text()};
    int margin = 0;
    // Both checks share one guard, so a bad header or a bad margin ends the method with neither
    // the settings nor the database touched.
    if (!guarded([&] {
            basedata::checkReceiptHeader(header);
            margin = basedata::printMarginFromText(Edit7->text());
        }))
        return;
    // The margin is written back from the parsed number, not from the typed text, so the setting
    // holds plain digits such as "12".
    globalSettings->strleft = QString::number(margin);
    // The settings are saved before the database. If that throws, the error is shown and the
    // header is not written.
    try {
        globalSettings->saveSettings();
    } catch (const std::exception& e) {
        showMessage(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"), MessageIcon::Error);
        return;
    }
    if (guarded([&] { basedata::saveReceiptHeader(dbhouse->adoacccon, header); }))
        showMessage(QStringLiteral("数据保存成功！"));
}

void TFormqtcs::saveHourRule() {
    if (guarded([this] { basedata::saveHourRule(dbhouse->adoacccon, {Edit3->text(), Edit4->text()}); }))
        showMessage(QStringLiteral("数据保存成功！"));
}

// The box is emptied only after a successful save; on failure the typed password stays for another
// try.
void TFormqtcs::savePassword() {
    if (guarded([this] { basedata::setManualDiscountPassword(dbhouse->adoacccon, Edit5->text()); })) {
        Edit5->clear();
        showMessage(QStringLiteral("密码设置成功！"));
    }
}

// The choice is read once, so the database and the shared copy get the same value.
void TFormqtcs::saveStockMode() {
    const bool atCheckout = rb1->isChecked();
    if (guarded([atCheckout] { basedata::saveStockMode(dbhouse->adoacccon, atCheckout); })) {
        // The shared copy follows only after the database accepted the change, so a failed save
        // leaves the running program on its old mode. It uses the same "是" and "否" that FormShow
        // compares with.
        shared.stockDecrementAtCheckout = atCheckout ? QStringLiteral("是") : QStringLiteral("否");
        showMessage(QStringLiteral("设置成功！"));
    }
}
