/*
 * Edits the table of card types in a grid, with buttons to add, delete, save and push discounts to
 * cards already issued. Enter walks through the fields of a row and opens a new row after the last
 * one. It arrives by two routes, the key filter on the grid and the closing of a cell editor, and
 * both end in enterPressed. Database work runs inside guarded.
 */
#include "cards/klx.h"

#include "cards/cardtypes.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "shell/dbware.h"
#include "shell/gridhooks.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QAbstractItemDelegate>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const hints[] = {
    "次数卡是软件默认记录，不能修改和删除(次数卡,年卡,季卡,月卡文字名称不能改变)！",
    "临时卡一般不设置密码，会员卡和次数卡设置密码！年卡、季卡、月卡是交钱后有一个到期日期的，"
    "超过到期日期不能再消费了，要继续消费要先充值！",
    "提示：如不打折设置折扣为：10",
    "没有积分管理则积分率输入0",
    "次数卡是软件默认记录，不能修改和删除！",
    "年卡季卡月卡也是软件默认记录，名称不能删除和修改",
    "年卡季卡月卡为储值卡",
};

} // namespace

TFormklx::TFormklx(QWidget* parent) : QWidget(parent), DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("会员类型设置"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Table and columns have to be set before the grid is opened, which FormShow does at the end
    // of this constructor.
    DBGrid1->setTable(QStringLiteral("fyklxb"));
    DBGrid1->setColumns({{"iid", "", 40, true},
                         {"klx", "会员类型", 160},
                         {"jfl", "积分率(%)", 90, false, ColumnKind::Number},
                         {"zk", "折扣(如：7.5折)", 120, false, ColumnKind::Number},
                         {"sfymm", "是否要密码", 90, false, ColumnKind::Bool},
                         {"sfczk", "是否储值卡", 90, false, ColumnKind::Bool}});
    attachSaveCheck(*DBGrid1, QStringLiteral("fyklxb"));
    DBGrid1->installEventFilter(this);
    // Enter typed into a cell commits it and then moves on, as Enter on the grid does.
    connect(DBGrid1->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget*, QAbstractItemDelegate::EndEditHint hint) {
                // Qt's delegate gives this hint when Enter commits the cell. Tab, Escape and loss
                // of focus close the editor with other hints and must not move on from here.
                if (hint == QAbstractItemDelegate::SubmitModelCache)
                    enterPressed();
            });

    auto* layout = new QVBoxLayout(this);
    for (const char* hint : hints) {
        auto* label = new QLabel(QString::fromUtf8(hint), this);
        label->setStyleSheet(QStringLiteral("color: blue"));
        layout->addWidget(label);
    }
    auto* buttons = new QHBoxLayout;
    QPushButton* add = namedButton(this, "spSkinButton1", "新增");
    QPushButton* remove = namedButton(this, "spSkinButton2", "删除");
    QPushButton* store = namedButton(this, "spSkinButton3", "保存");
    QPushButton* push = namedButton(this, "spSkinButton4", "卡折扣修改后更新发过的会员卡折扣");
    QPushButton* back = namedButton(this, "spSkinButton5", "返回");
    for (QPushButton* b : {add, remove, store, push, back})
        buttons->addWidget(b);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addWidget(DBGrid1, 1);

    connect(add, &QPushButton::clicked, this, &TFormklx::append);
    connect(remove, &QPushButton::clicked, this, &TFormklx::deleteType);
    connect(store, &QPushButton::clicked, this, &TFormklx::save);
    connect(push, &QPushButton::clicked, this, &TFormklx::pushDiscounts);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    // Called here directly, so the rows are loaded as soon as the window exists.
    FormShow();
}

void TFormklx::FormShow() {
    guarded([this] { DBGrid1->open(dbhouse->adoacccon); });
}

// The focus goes to the name field first, where the Enter sequence of enterPressed begins.
void TFormklx::append() {
    guarded([this] {
        DBGrid1->append();
        DBGrid1->focusField(QStringLiteral("klx"));
        DBGrid1->setFocus();
    });
}

// Acts on the current row and names its type in the question, so the user can see which one would
// go. An empty grid has no such row and ends the call before the question.
void TFormklx::deleteType() {
    if (DBGrid1->recordCount() == 0)
        return;
    const QString question = QStringLiteral("您确定要删除会员类型为：") +
                             DBGrid1->text(QStringLiteral("klx")) + QStringLiteral("的记录吗？");
    if (!askYesNo(question, QStringLiteral("询问")))
        return;
    guarded([this] { DBGrid1->deleteCurrent(); });
}

// Does nothing unless a row is being edited. The delete goes straight to the table, while post
// writes the row still held by the grid, so the row being edited is not touched by the delete.
void TFormklx::save() {
    if (!DBGrid1->isEditing())
        return;
    guarded([this] {
        // Rows whose name was saved empty go before the post.
        Query q(dbhouse->adoacccon, "delete from fyklxb where klx= :klx");
        q.bind("klx", QString());
        q.exec();
        DBGrid1->post();
    });
}

void TFormklx::pushDiscounts() {
    if (!askYesNo(QStringLiteral("您确定要更新吗？"), QStringLiteral("询问")))
        return;
    // The success message depends on the result of guarded, so it does not appear when the update
    // failed.
    if (guarded([] { pushTypeDiscounts(dbhouse->adoacccon); }))
        showMessage(QStringLiteral("更新成功！"));
}

// The path is klx, jfl, zk, sfczk, then a new row. From zk it jumps past sfymm, which has to be
// reached by other means; Enter there goes on to sfczk. In any other field Enter does nothing.
void TFormklx::enterPressed() {
    const QString field = DBGrid1->currentField();
    if (field == QLatin1StringView("klx"))
        DBGrid1->focusField(QStringLiteral("jfl"));
    else if (field == QLatin1StringView("jfl"))
        DBGrid1->focusField(QStringLiteral("zk"));
    else if (field == QLatin1StringView("zk") || field == QLatin1StringView("sfymm"))
        DBGrid1->focusField(QStringLiteral("sfczk"));
    else if (field == QLatin1StringView("sfczk"))
        append();
}

// indexWidget returns the open editor of the current cell, or null when there is none. Without
// that test one Enter would count twice, once here and once through closeEditor, and skip a field:
// from klx straight to zk.
bool TFormklx::eventFilter(QObject* watched, QEvent* event) {
    // Enter typed into an open cell editor reaches the grid too; the editor's own commit
    // moves on then.
    if (watched == DBGrid1 && event->type() == QEvent::KeyPress &&
        !DBGrid1->indexWidget(DBGrid1->currentIndex())) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the number pad. Returning true keeps
        // the grid from handling the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            enterPressed();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
