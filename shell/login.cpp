/*
 * Runs the login dialog: it opens the main database, looks up the operator, checks the password
 * and records the outcome in the shared state and the global settings. An attempt goes through
 * fixed steps: both boxes filled, database open, password numeric, operator found, password
 * matching, rights applied. The step that fails decides whether the dialog stays open or closes.
 * Two flags carry the result outwards: loginConnected says that the lookup stage was reached,
 * loginSucceeded that the operator got in.
 */
#include "shell/login.h"

#include "platform/clock.h"
#include "platform/db/dberror.h"
#include "platform/dialogs/dberrorbox.h"
#include "platform/dialogs/dialogs.h"
#include "shell/dbware.h"
#include "shell/formparts.h"
#include "shell/global.h"
#include "shell/installation.h"
#include "shell/main.h"
#include "shell/namedbutton.h"
#include "shell/operatorlogin.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

Tloginfm::Tloginfm(QWidget* parent)
    : QDialog(parent), Edit1_(formparts::box("Edit1", nullptr)), Edit2_(formparts::box("Edit2", nullptr)),
      Edit3_(formparts::box("Edit3", nullptr)), Timer1_(new QTimer(this)) {
    setObjectName(QStringLiteral("loginfm"));
    setWindowTitle(QStringLiteral("用户登录"));
    // Stands only until the dialog is shown, when showEvent puts the saved server name in its
    // place.
    Edit3_->setText(QStringLiteral("127.0.0.1"));
    Edit2_->setEchoMode(QLineEdit::Password);

    auto* boxes = new QGridLayout;
    boxes->addWidget(new QLabel(QStringLiteral("服务器名称或IP：")), 0, 0);
    boxes->addWidget(Edit3_, 0, 1);
    boxes->addWidget(new QLabel(QStringLiteral("用户代码：")), 1, 0);
    boxes->addWidget(Edit1_, 1, 1);
    boxes->addWidget(new QLabel(QStringLiteral("口    令:")), 2, 0);
    boxes->addWidget(Edit2_, 2, 1);

    QPushButton* login = namedButton(nullptr, "spSkinButton3", "登录");
    QPushButton* leave = namedButton(nullptr, "spSkinButton1", "退出");
    QPushButton* BitBtn1 = namedButton(nullptr, "BitBtn1", "登陆");
    QPushButton* BitBtn2 = namedButton(nullptr, "BitBtn2", "退出");
    // The hidden pair carries the handlers; the visible buttons only pass their clicks on to it.
    BitBtn1->setVisible(false);
    BitBtn2->setVisible(false);
    connect(login, &QPushButton::clicked, BitBtn1, &QPushButton::click);
    connect(leave, &QPushButton::clicked, BitBtn2, &QPushButton::click);
    connect(BitBtn1, &QPushButton::clicked, this, &Tloginfm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &Tloginfm::BitBtn2Click);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {login, leave, BitBtn1, BitBtn2})
        buttons->addWidget(b);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    QStringList hints{QStringLiteral("默认用户代码：admin  默认口令：") + installation().adminPassword};
    // The embedded database needs no program of its own; a server must be running first, and
    // the server box names it.
    if (installation().usesPostgreSQL())
        hints << QStringLiteral("提示：请先开启 PostgreSQL 数据库服务器（服务器上的系统服务 "
                                "postgresql，一般随开机自动开启）")
              << QStringLiteral("“服务器名称或IP”填数据库服务器的名称或IP，本机为 127.0.0.1");
    for (const QString& hint : hints) {
        auto* label = new QLabel(hint);
        label->setStyleSheet(QStringLiteral("color: #b00000;"));
        layout->addWidget(label);
    }
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(Edit1_, &QLineEdit::returnPressed, this, [this] {
        if (!Edit1_->text().isEmpty())
            Edit2_->setFocus();
    });
    connect(Edit2_, &QLineEdit::returnPressed, this, [this] {
        if (!Edit1_->text().isEmpty() && !Edit2_->text().isEmpty())
            BitBtn1Click();
    });
    Timer1_->setObjectName(QStringLiteral("Timer1"));
    // Single shot, so that it moves the focus once per showing and does not keep pulling it away
    // from the password box.
    Timer1_->setSingleShot(true);
    Timer1_->setInterval(500);
    connect(Timer1_, &QTimer::timeout, Edit1_, qOverload<>(&QWidget::setFocus));

    // Reset here and not in showEvent, so failures add up over the life of the dialog object, even
    // if it is shown again.
    shared.loginFailures = 0;
    shared.loginSucceeded = 0;
}

void Tloginfm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // globalSettings is used without a test, so it must exist before the dialog is first shown.
    Edit3_->setText(globalSettings->server_name);
    shared.loggedIn = 0;
    shared.loginConnected = 0;
    Edit1_->setText(globalSettings->strjczy);
    Edit1_->setFocus();
    Timer1_->start();
}

// Leaving before a numeric password reached the database ends the program at once; later,
// the main window ends it because the login has not succeeded.
void Tloginfm::done(int result) {
    // QDialog's accept and reject, and with them the window's close button, all end up here. After
    // a lookup loginConnected is 1, and the main window is left alone.
    QDialog::done(result);
    if (shared.loginConnected == 0 && Formmain)
        Formmain->close();
}

void Tloginfm::BitBtn2Click() {
    done(QDialog::Rejected);
    // Needed besides done, which does not touch the main window once an attempt has reached the
    // lookup.
    if (Formmain)
        Formmain->terminateProgram();
}

// Runs for each attempt, so a server name corrected between two attempts is used by the next. On
// false the dialog has already been closed and the program told to end; the caller must return at
// once.
bool Tloginfm::connectMainDatabase() {
    try {
        dbhouse->openMain(installation().mainConnection(Edit3_->text()));
        return true;
    } catch (const DbError& e) {
        // A server too old, or another desk's work waited for in vain (it brings the tables up
        // to date), has its own words; whatever else kept the database from opening, the login's.
        const bool ownWords = e.kind() == DbError::Kind::OldServer || e.kind() == DbError::Kind::Conflict;
        showMessage(ownWords ? e.message() : QStringLiteral("SQL数据库连接不对！"));
        done(QDialog::Rejected);
        if (Formmain)
            Formmain->terminateProgram();
        return false;
    }
}

void Tloginfm::BitBtn1Click() {
    if (Edit2_->text().isEmpty() || Edit1_->text().isEmpty()) {
        showMessage(QStringLiteral("请输和用户名和密码"));
        Edit1_->setFocus();
        return;
    }
    if (!connectMainDatabase())
        return;
    // Tested after connecting, so a database that cannot be opened is reported first. A password
    // refused here does not count as a failed attempt and leaves loginConnected as it was.
    if (!isNumericPassword(Edit2_->text())) {
        dialogs().messageBox(QStringLiteral("密码必须为数字值！"), QStringLiteral("提示"), MessageButtons::Ok,
                             MessageIcon::None);
        Edit2_->setFocus();
        return;
    }
    shared.loginSucceeded = 0;
    // Set before the query, so that a lookup ending in a database error also counts as having
    // reached the database when done looks at the flag.
    shared.loginConnected = 1;

    bool failed = false;
    try {
        const std::optional<OperatorRow> row = findOperator(dbhouse->adoacccon, Edit1_->text());
        if (row) {
            // The server name and the operator's fields are stored as soon as the code is found,
            // before the password is compared. Their being filled therefore proves nothing;
            // loginSucceeded is the value to ask.
            globalSettings->server_name = Edit3_->text();
            shared.operatorName = row->loginuser;
            shared.operatorPassword = row->pd;
            shared.operatorCode = row->dm;
            shared.operatorId = row->userid;
            if (!passwordMatches(*row, Edit2_->text())) {
                showMessage(QStringLiteral("口令错误!,请核对后重新输入！"));
                ++shared.loginFailures;
                failed = true;
            }
        } else {
            showMessage(QStringLiteral("用户或密码输入不对！"));
            ++shared.loginFailures;
            failed = true;
        }
        if (!failed)
            applyOperatorRights();
    } catch (const DbError& e) {
        // A database error in the lookup or while the rights are applied ends the attempt here:
        // loginSucceeded stays 0, the failure count does not change, the dialog stays open and
        // afterLookup is skipped.
        showDbError(e);
        return;
    }
    if (!failed) {
        shared.loginSucceeded = 1;
        // Closes the dialog but does not leave this function: afterLookup still runs and reads
        // Edit1.
        accept();
    } else if (shared.loginFailures > 2) {
        // The counter was raised just before the test, so the first two failures give 1 and 2 and
        // keep the dialog open, while the third gives 3 and closes it.
        shared.loginSucceeded = 0;
        reject();
    }
    afterLookup();
}

// Every attempt that reached the operator lookup, failed or not.
void Tloginfm::afterLookup() {
    // The code is remembered as typed, even after a failed attempt, and showEvent offers it again.
    globalSettings->strjczy = Edit1_->text();
    try {
        globalSettings->saveSettings();
    } catch (const std::exception& e) {
        // Settings that cannot be saved are only reported; the outcome of the login stands.
        showMessage(QString::fromLocal8Bit(e.what()), applicationTitle(), MessageIcon::Error);
    }
    if (Formmain) {
        // Panels count from 0: 1 is the empty one after the operator caption, 3 the one after the
        // date caption.
        Formmain->setStatusText(1, shared.operatorName);
        Formmain->setStatusText(3, appclock::today().toString(QStringLiteral("yyyy-MM-dd")));
    }
    // Tells that a lookup was completed, not that it succeeded.
    shared.loggedIn = 1;
    // The main window drops swipes and leaves the focus alone until this is 1.
    shared.swipeEnabled = 1;
}
