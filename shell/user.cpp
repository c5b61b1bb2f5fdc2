/*
 * Manages the operators in userk: adding, changing, deleting and setting passwords. The three
 * boxes are bound to the grid's current record, and saving runs from the entry check through the
 * password prompt to the grid's post and a fresh read of the table. Two things guard the super
 * user: the code in the first box and shared.selectedOperatorCode, which a click in the grid sets.
 * Database work mostly runs inside guarded(), whose false result ends the action.
 */
#include "shell/user.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/tablegrid.h"
#include "platform/readonlybox.h"
#include "shell/dbware.h"
#include "shell/dialog.h"
#include "shell/formparts.h"
#include "shell/guarded.h"
#include "shell/keyfilter.h"
#include "shell/mmlr1.h"
#include "shell/namedbutton.h"
#include "shell/sharedstate.h"

#include <QAction>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString boxCaption = QStringLiteral("提示");
const QString superUserRefused = QStringLiteral("超级用户不能修改！");

const char* const redHints[] = {
    "admin用户是系统默认用户不能删除和更改，可以修改密码！",
    "要新增操作员先点上面的新增按钮，然后直接输入相关数据",
    "然后点上面的保存按钮，密码修改，先点中下面一行记录，再点",
    "上面的密码修改按钮！",
};

void showBox(const QString& text) {
    showMessage(text, boxCaption, MessageIcon::Information);
}

} // namespace

Tuserfm::Tuserfm(QWidget* parent)
    : QWidget(parent), DBEdit1(formparts::fixedBox("DBEdit1", this, 120)),
      DBEdit2(formparts::fixedBox("DBEdit2", this, 120)), DBEdit3(formparts::fixedBox("DBEdit3", this, 120)),
      DBGrid1(new TableGrid(this)) {
    setWindowTitle(QStringLiteral("用户管理"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setTable(QStringLiteral("userk"));
    DBGrid1->setColumns({{"dm", "用户代码", 140}, {"loginuser", "用户姓名", 160}, {"userid", "用户ID", 100}});
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setPostCheck(operators::postCheck(shared.operatorCode));
    DBGrid1->bindLineEdit(DBEdit1, QStringLiteral("dm"));
    DBGrid1->bindLineEdit(DBEdit2, QStringLiteral("loginuser"));
    DBGrid1->bindLineEdit(DBEdit3, QStringLiteral("userid"));
    installNumericKeyFilter(DBEdit3);
    // Lets eventFilter set the code box's lock again whenever the box gains or loses the focus.
    DBEdit1->installEventFilter(this);

    QPushButton* add = namedButton(this, "BitBtn1", "新增");
    QPushButton* change = namedButton(this, "BitBtn2", "修改");
    QPushButton* remove = namedButton(this, "BitBtn3", "删除");
    QPushButton* undo = namedButton(this, "BitBtn4", "取消");
    QPushButton* store = namedButton(this, "BitBtn5", "保存");
    QPushButton* password = namedButton(this, "BitBtn6", "密码修改");
    QPushButton* back = namedButton(this, "BitBtn7", "返回");
    auto* N1 = new QAction(QStringLiteral("密码修改"), this);
    N1->setObjectName(QStringLiteral("N1"));
    addAction(N1);
    // A right click on the window offers N1, the same password change as the button.
    setContextMenuPolicy(Qt::ActionsContextMenu);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, change, remove, undo, store, password, back})
        buttons->addWidget(b);
    buttons->addStretch();
    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("用户代号:"), this), 0, 0);
    boxes->addWidget(DBEdit1, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("用户姓名:"), this), 0, 2);
    boxes->addWidget(DBEdit2, 0, 3);
    boxes->addWidget(new QLabel(QStringLiteral("用户ID"), this), 1, 0);
    boxes->addWidget(DBEdit3, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("注：用户ID号不能有重复！"), this), 1, 2, 1, 2);
    boxes->setColumnStretch(4, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(boxes);
    for (const char* hint : redHints) {
        auto* label = new QLabel(QString::fromUtf8(hint), this);
        label->setStyleSheet(QStringLiteral("color: red"));
        layout->addWidget(label);
    }
    layout->addWidget(DBGrid1, 1);

    connect(add, &QPushButton::clicked, this, &Tuserfm::append);
    connect(change, &QPushButton::clicked, this, &Tuserfm::edit);
    connect(remove, &QPushButton::clicked, this, &Tuserfm::deleteOperator);
    connect(undo, &QPushButton::clicked, this, &Tuserfm::cancel);
    connect(store, &QPushButton::clicked, this, &Tuserfm::save);
    connect(password, &QPushButton::clicked, this, &Tuserfm::changePassword);
    connect(N1, &QAction::triggered, this, &Tuserfm::changePassword);
    connect(back, &QPushButton::clicked, this, &QWidget::close);
    connect(DBGrid1, &DataGrid::recordClicked, this, &Tuserfm::gridClicked);
    // Enter walks through the boxes from code to name to ID, and in the last one saves.
    connect(DBEdit1, &QLineEdit::returnPressed, DBEdit2, [this] { DBEdit2->setFocus(); });
    connect(DBEdit2, &QLineEdit::returnPressed, DBEdit3, [this] { DBEdit3->setFocus(); });
    connect(DBEdit3, &QLineEdit::returnPressed, this, &Tuserfm::save);
    // Comes last because it opens the grid and appends a row, which needs the table, columns and
    // bound boxes set up above.
    FormShow();
}

// Opens ready to take a new operator.
void Tuserfm::FormShow() {
    guarded([this] {
        DBGrid1->open(dbhouse->adoacccon);
        setEditing(true);
        DBGrid1->append();
    });
}

// editing_ is the window's own flag, apart from the grid's state: it is already true when the
// operator has asked to change a record but typed nothing yet. save() accepts either of the two.
void Tuserfm::setEditing(bool editing) {
    editing_ = editing;
    setBoxReadOnly(DBEdit1, !editing);
    setBoxReadOnly(DBEdit2, !editing);
    DBGrid1->setEditable(editing);
}

// Works both ways: the super user's code locks the box and any other code opens it. setEditing()
// sets the same box, so whichever ran last decides.
void Tuserfm::lockCodeBoxFor(const QString& code) {
    setBoxReadOnly(DBEdit1, isSuperUser(code));
}

// A name that is none of the three leaves the focus where it is.
void Tuserfm::focusField(const QString& field) {
    if (field == QLatin1StringView("dm"))
        DBEdit1->setFocus();
    else if (field == QLatin1StringView("loginuser"))
        DBEdit2->setFocus();
    else if (field == QLatin1StringView("userid"))
        DBEdit3->setFocus();
}

void Tuserfm::append() {
    guarded([this] {
        setEditing(true);
        DBGrid1->append();
        DBEdit1->setFocus();
    });
}

void Tuserfm::edit() {
    const QString code = DBEdit1->text();
    // The box shows the current code, while selectedOperatorCode remembers the row last clicked;
    // either one naming the super user is enough to refuse. The plain comparison works because
    // gridClicked stores the code in capitals.
    if ((!code.isEmpty() && isSuperUser(code)) || shared.selectedOperatorCode == QLatin1StringView("ADMIN")) {
        setBoxReadOnly(DBEdit1);
        showMessage(superUserRefused);
        return;
    }
    setEditing(true);
}

void Tuserfm::cancel() {
    setEditing(false);
    DBGrid1->cancel();
}

void Tuserfm::save() {
    // Needs an open table, a current record and an edit under way; otherwise Enter in the ID box
    // or the save button does nothing.
    if (!DBGrid1->isOpen() || DBGrid1->currentRecord() < 0 || (!editing_ && !DBGrid1->isEditing()))
        return;
    const bool inserting = DBGrid1->state() == TableGrid::State::Insert;
    // A new row has no id yet and goes in as 0. The texts are copied here, before the password
    // prompt, so the check, the post and a failure message all speak of the same entry.
    const operators::OperatorEntry entry{inserting ? 0 : DBGrid1->integer(QStringLiteral("iid")),
                                         DBEdit1->text(), DBEdit2->text(), DBEdit3->text()};
    std::optional<operators::Refusal> refusal;
    // False means the check itself could not be made, which is not the same as an entry without a
    // refusal, so nothing is saved.
    if (!guarded([&] { refusal = operators::refuseEntry(dbhouse->adoacccon, entry, shared.operatorCode); }))
        return;
    // Refusals come before the password prompt, so no one types a password for an entry that
    // cannot be stored.
    if (refusal) {
        showMessage(refusal->message, refusal->caption);
        focusField(refusal->field);
        return;
    }
    // Without a password a new operator could never log in: its save waits for one. A change
    // keeps the password it has.
    const std::optional<QString> password = askOperatorPassword(this);
    if (!password && inserting)
        return;
    try {
        // Stores the code without surrounding blanks, \" a01 \" as \"a01\", and leaves a code that
        // already matches untouched.
        if (DBGrid1->text(QStringLiteral("dm")) != entry.dm.trimmed())
            DBGrid1->setFieldValue(QStringLiteral("dm"), entry.dm.trimmed());
        // Without a new password pd is not set at all, so the stored hash survives a change of
        // name or ID.
        if (password)
            DBGrid1->setFieldValue(QStringLiteral("pd"), hashPassword(*password));
        // A post turned down without an error leaves the row and the editing mode as they are, so
        // the operator can correct it. A database error, below, discards the row instead.
        if (!DBGrid1->post())
            return;
    } catch (const DbError& e) {
        // Caught here rather than by guarded(), because the kind of error chooses the message.
        saveFailed(e, entry);
        return;
    }
    setEditing(false);
    guarded([this] { DBGrid1->reopen(); });
}

// The duplicate that the message names is reported as such; any other failure with the
// database's own reason. The row typed is given up either way.
void Tuserfm::saveFailed(const DbError& error, const operators::OperatorEntry& entry) {
    if (error.kind() == DbError::Kind::Duplicate) {
        bool idUsed = false;
        // The error tells only that something is a duplicate, so the database is asked whether the
        // ID is the cause. If that question fails too, idUsed stays false and the general
        // duplicate message is shown.
        guarded([&] { idUsed = operators::idTaken(dbhouse->adoacccon, entry.userid, entry.iid); });
        if (idUsed)
            showMessage(QStringLiteral("用户ID不能重复！"));
        else
            showBox(QStringLiteral("用户重复，请重新输入!"));
    } else {
        showDbError(error);
    }
    DBGrid1->cancel();
}

// The checks run from cheap to final: the clicked row, the number of operators, the question to
// the operator, the stored code, and last the delete call, which can still refuse. Nothing is
// deleted before the question is answered with yes.
void Tuserfm::deleteOperator() {
    if (shared.selectedOperatorCode == QLatin1StringView("ADMIN")) {
        setBoxReadOnly(DBEdit1);
        showMessage(superUserRefused);
        return;
    }
    guarded([this] {
        Database& db = dbhouse->adoacccon;
        bool lastOperator = false;
        { // read before the questions below, which may stay open a while
            Query q(db, QStringLiteral("select count(*) as expr1001 from userk"));
            q.exec();
            // Exactly one row counts as the last operator; an empty table gives 0 and goes on to
            // the checks below.
            lastOperator = q.next() && q.integer(QStringLiteral("expr1001")) == 1;
        }
        if (lastOperator) {
            showBox(QStringLiteral("系统至少要有一条用户登录记录!"));
            return;
        }
        if (!DBGrid1->hasRecords()) {
            showMessage(QStringLiteral("没有数据记录可删除了!"), boxCaption);
            return;
        }
        if (!askYesNo(QStringLiteral("您确定要删除该记录吗？!"), boxCaption))
            return;
        if (DBGrid1->state() == TableGrid::State::Insert) { // the new row was never written
            DBGrid1->cancel();
            return;
        }
        // Drops changes not yet posted, so that dm below is the stored code. Otherwise a super
        // user's row with its code typed over would pass as an ordinary operator.
        DBGrid1->cancel();
        if (isSuperUser(DBGrid1->text(QStringLiteral("dm")))) {
            showMessage(QStringLiteral("超级用户，不能删除!"));
            return;
        }
        const int row = DBGrid1->currentRecord();
        // The count taken earlier may be out of date by now, so the call reports the last operator
        // and the super user itself. A row that is already gone is treated like a deleted one: the
        // list is simply read again.
        switch (operators::deleteOperator(db, DBGrid1->integer(QStringLiteral("iid")))) {
        case operators::DeleteResult::SuperUser:
            showMessage(QStringLiteral("超级用户，不能删除!"));
            return;
        case operators::DeleteResult::LastOperator:
            showBox(QStringLiteral("系统至少要有一条用户登录记录!"));
            return;
        case operators::DeleteResult::Deleted:
        case operators::DeleteResult::Gone:
            break;
        }
        DBGrid1->open(db);
        // Keeps the cursor near the deleted row. Of five rows, deleting the last (row 4) leaves
        // four, and the smaller of 4 and 3 selects row 3; deleting row 1 selects the row that
        // moved up into its place.
        DBGrid1->setCurrentRecord(qMin(row, DBGrid1->recordCount() - 1));
    });
}

// Changes the password of the operator whose code stands in the first box, who need not be the one
// logged in. The dialog hands over both passwords through shared.enteredPassword and
// shared.newPassword.
void Tuserfm::changePassword() {
    if (!askOldAndNewPassword(this))
        return;
    // The login takes digits only: any other new password would lock the operator out.
    if (!operators::isOperatorPassword(shared.newPassword)) {
        showMessage(QStringLiteral("密码为数字，且最大长度为7位"));
        return;
    }
    // Holds only a default until the call succeeds, so a false from guarded() returns before it is
    // read.
    operators::PasswordChange result{};
    if (!guarded([&] {
            result = operators::changePassword(dbhouse->adoacccon, DBEdit1->text(), shared.enteredPassword,
                                               shared.newPassword);
        }))
        return;
    if (result == operators::PasswordChange::WrongOldPassword)
        showMessage(QStringLiteral("原密码输入不对！"));
    else
        showMessage(QStringLiteral("密码成功更改！"));
}

void Tuserfm::gridClicked() {
    if (!DBGrid1->hasRecords())
        return;
    // Trimmed and in capitals, \"admin \" becomes \"ADMIN\", the form that edit() and
    // deleteOperator() compare with.
    shared.selectedOperatorCode = DBGrid1->text(QStringLiteral("dm")).trimmed().toUpper();
    lockCodeBoxFor(shared.selectedOperatorCode);
}

bool Tuserfm::eventFilter(QObject* watched, QEvent* event) {
    // An empty box is left alone, so the first box of a new row keeps the state that append() gave
    // it. The event is only observed and goes on to the box.
    if (watched == DBEdit1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) &&
        !DBEdit1->text().isEmpty())
        lockCodeBoxFor(DBEdit1->text());
    return QWidget::eventFilter(watched, event);
}
