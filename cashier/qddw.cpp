/*
 * Edits the table of signing units directly in a grid, with buttons to add, delete, save and find.
 * The constructor sets the table and its columns first, then hangs the save check, the rate editor
 * and the key handling on them, and opens the table last. Later actions work on the grid's current
 * row, and the add button and the key handling share addUnit.
 */
#include "cashier/qddw.h"

#include "cashier/gridkeys.h"
#include "cashier/stationform.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/gridhooks.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/namedbutton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// The discount cell takes only what a rate is typed with: no minus sign.
class RateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class makes the editor, and the key filter is added only when that is a line edit.
    // Another kind, such as the spin box Qt makes for a floating-point value, is returned
    // unchanged.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* box = qobject_cast<QLineEdit*>(editor))
            installNumericKeyFilter(box, NumericKeys::WithoutMinus);
        return editor;
    }
};

} // namespace

TFormqddw::TFormqddw(QWidget* parent) : QWidget(parent), DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("签单单位设置"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("qddwb"));
    DBGrid1->setColumns({{"dwbh", "签单单位编号", 110, false, ColumnKind::Text},
                         {"dwmc", "单位名称", 200, false, ColumnKind::Text},
                         {"zkd", "打几折/如7.5", 100, false, ColumnKind::Number},
                         {"bz", "备注", 220, false, ColumnKind::Text},
                         {"iid", "", 40, true}});
    attachSaveCheck(*DBGrid1, QStringLiteral("qddwb"));
    // The column is looked up by field name, so setColumns must have run. A view does not own its
    // delegate; the grid is made its parent so that it is deleted along with it.
    DBGrid1->setItemDelegateForColumn(DBGrid1->columnOf(QStringLiteral("zkd")), new RateDelegate(DBGrid1));
    new GridKeys(DBGrid1, {"dwbh", "dwmc", "zkd", "bz"}, [this] { addUnit(); });

    QPushButton* add = namedButton(this, "spSkinButton1", "新增");
    QPushButton* remove = namedButton(this, "spSkinButton2", "删除");
    QPushButton* store = namedButton(this, "spSkinButton3", "保存");
    QPushButton* back = namedButton(this, "spSkinButton4", "返回");
    QPushButton* find = namedButton(this, "spSkinButton5", "查询");
    QHBoxLayout* buttons = stationform::buttonRow(this, {add, remove, store, back, find});
    buttons->insertWidget(0, formparts::note("提示：如不打折设置折扣为：10", this));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);
    resize(760, 480);

    connect(add, &QPushButton::clicked, this, &TFormqddw::addUnit);
    connect(remove, &QPushButton::clicked, this, &TFormqddw::deleteUnit);
    connect(store, &QPushButton::clicked, this, &TFormqddw::save);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(find, &QPushButton::clicked, this, &TFormqddw::findUnit);
    // Called once from here, so the table is loaded when the window is built, not each time it is
    // shown.
    FormShow();
}

void TFormqddw::FormShow() {
    guarded([this] { DBGrid1->open(dbhouse->adoacccon); });
}

void TFormqddw::addUnit() {
    appendRow(*DBGrid1, QStringLiteral("dwbh"));
}

// Only a row being edited is posted; with no edit under way the button does nothing.
void TFormqddw::save() {
    if (DBGrid1->isEditing())
        postOrCancel(*DBGrid1);
}

// Signed bills keep the unit's number; the signed-bill list shows only those of units that
// still exist.
void TFormqddw::deleteUnit() {
    const QString question = QStringLiteral("您确定要单位名称为：") + DBGrid1->text(QStringLiteral("dwmc")) +
                             QStringLiteral("的记录吗？");
    // The question shows the unit's name, but the row is deleted by its iid, so another unit of
    // the same name is not touched. The callback only runs the statement; asking and picking the
    // row are left to deleteCurrentRow.
    deleteCurrentRow(*DBGrid1, question, [](qint64 iid) {
        Database& db = dbhouse->adoacccon;
        Query q(db, QStringLiteral("delete from qddwb where iid= :iid"));
        q.bindInt(QStringLiteral("iid"), iid).exec();
    });
}

void TFormqddw::findUnit() {
    const std::optional<QString> name =
        dialogs().inputText(QStringLiteral("提示"), QStringLiteral("  请输入单位名称  "), QString());
    // No value and an empty text both end the search without a message, and the current row stays.
    if (!name || name->isEmpty())
        return;
    if (!DBGrid1->locate(QStringLiteral("dwmc"), *name)) {
        showMessage(QStringLiteral("没有找到您需要的记录,请重新输入完整的单位名称"));
        return;
    }
    // The cell is chosen first, then the keyboard focus moves from the button to the grid, so the
    // next key goes to the unit found.
    DBGrid1->focusField(QStringLiteral("dwmc"));
    DBGrid1->setFocus();
}
