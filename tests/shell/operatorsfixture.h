#pragma once

#include "platform/grid/tablegrid.h"
#include "shell/operatorlogin.h"
#include "shell/user.h"
#include "tests/support/gridhelper.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/typing.h"

#include <QPushButton>
#include <QTest>
#include <optional>

// The operators window opened from its menu item, worked as the operator does.
class OperatorsWindowTest : public MainWindowTest {
protected:
    // Logs in (the super user unless told otherwise) and opens the window.
    void openAs(const QString& code = "admin", const QString& password = "1") {
        window->resize(1280, 800);
        showAndLogin({{code, password}});
        ASSERT_EQ(shared.loginSucceeded, 1);
        dialogs.clear();
        reopen();
    }

    // A fresh window in place of the open one, as a second click on the menu item gives.
    void reopen() {
        openEntry("s_czygl");
        form = qobject_cast<Tuserfm*>(openWindow("Tuserfm"));
        ASSERT_NE(form, nullptr);
    }

    void click(const char* button) { form->findChild<QPushButton*>(button)->click(); }

    // Replaces the box's text key by key, as typing over it does.
    static void retype(QLineEdit* box, const QString& text) {
        box->selectAll();
        pressKey(box, Qt::Key_Backspace);
        typeText(box, text);
    }

    void fill(const QString& code, const QString& name, const QString& id) {
        retype(form->DBEdit1, code);
        retype(form->DBEdit2, name);
        retype(form->DBEdit3, id);
    }

    // Queues the password dialog of a save: the keys typed, then 确定 (or 取消).
    void queuePassword(const QString& typed, bool confirm = true) {
        dialogs.modal([typed, confirm](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "对话输入框");
            typeText(d.findChild<QLineEdit*>("Edit1"), typed);
            d.findChild<QPushButton*>(confirm ? "BitBtn1" : "BitBtn2")->click();
        });
    }

    // The operators as "code name id", in the order of their rows.
    QStringList stored() {
        QStringList rows;
        Query q(db(), "select * from userk order by iid");
        q.exec();
        while (q.next())
            rows << QStringLiteral("%1 %2 %3").arg(q.text("dm"), q.text("loginuser"), q.text("userid"));
        return rows;
    }

    // Whether the operator's stored password is this one, by the login's own check.
    bool passwordIs(const QString& code, const QString& password) {
        const std::optional<OperatorRow> row = findOperator(db(), code);
        return row && passwordMatches(*row, password);
    }

    // Clicks the row of the operator with this code.
    void clickOperator(const QString& code) {
        for (int r = 0; r < form->DBGrid1->recordCount(); ++r) {
            if (form->DBGrid1->textAt(r, "dm") == code) {
                gridtest::click(*form->DBGrid1, r);
                return;
            }
        }
        ADD_FAILURE() << "no operator " << code.toStdString();
    }

    Tuserfm* form = nullptr;
};
