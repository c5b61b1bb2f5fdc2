#pragma once

#include "platform/db/query.h"
#include "shell/entries.h"
#include "shell/entryopener.h"
#include "shell/installation.h"
#include "shell/main.h"
#include "tests/support/dbfixture.h"
#include "platform/crypto/passwordhash.h"
#include "tests/support/snapshot.h"

#include <QAbstractButton>
#include <QAction>
#include <QLineEdit>
#include <memory>

// A main window on the test's database, with the installation pointed at that database so
// that the login connects to it: the SQLite file in the program folder, or the test's own
// PostgreSQL schema (named to libpq through PGOPTIONS, the server box holding the host).
class MainWindowTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        if (GetParam() == Backend::PostgreSQL) {
            const ConnectionSettings s = testdb::settings(Backend::PostgreSQL, home());
            installation().database = QStringLiteral("postgresql");
            installation().port = s.port;
            installation().databaseName = s.databaseName;
            installation().user = s.user;
            globalSettings->server_name = s.host;
            qputenv("PGOPTIONS", ("-c search_path=" + s.schema + ",public").toUtf8());
        }
        freshWindow();
    }

    // A new main window in place of the last one, for the next case of a table.
    void freshWindow() {
        window = std::make_unique<TFormmain>();
        Formmain = window.get();
    }

    void TearDown() override {
        snapshotOpenWindows();
        Formmain = nullptr;
        window.reset();
        installation() = Installation{};
        qunsetenv("PGOPTIONS");
        DbTest::TearDown();
    }

    // Queues one run of the login dialog that types a code and a password and clicks 登录,
    // once for each pair, then lets `inside` look at the dialog before it goes.
    void queueLogin(QList<std::pair<QString, QString>> attempts, std::function<void(QDialog&)> inside = {}) {
        dialogs.modal([attempts, inside](QDialog& d) {
            for (const auto& [code, password] : attempts) {
                if (!d.isVisible())
                    break;
                d.findChild<QLineEdit*>("Edit1")->setText(code);
                d.findChild<QLineEdit*>("Edit2")->setText(password);
                d.findChild<QAbstractButton*>("spSkinButton3")->click();
            }
            if (inside)
                inside(d);
        });
    }

    // Shows the main window and runs its login with these attempts.
    void showAndLogin(QList<std::pair<QString, QString>> attempts,
                      std::function<void(QDialog&)> inside = {}) {
        window->show();
        queueLogin(std::move(attempts), std::move(inside));
        window->Timer1Timer();
    }

    void loginAsSuperUser() { showAndLogin({{"admin", installation().adminPassword}}); }

    // Logs in as the super user on a main window of a screen's size and opens the window of
    // an entry as its menu item does; nullptr when none opened. What the login showed is
    // forgotten.
    QWidget* openAsSuperUser(const QString& entry, const QString& formClass) {
        loginAsSuperUser();
        window->resize(1280, 800);
        dialogs.clear();
        openEntry(entry);
        return openWindow(formClass);
    }

    void addOperator(const QString& code, const QString& name, const QString& password, const QString& id) {
        Query q(db(), "insert into userk(dm,loginuser,pd,userid) values(:dm,:n,:pd,:id)");
        q.bind("dm", code).bind("n", name).bind("pd", runWideHash(password)).bind("id", id);
        q.exec();
    }

    void grant(const QString& code, const QString& name) {
        Query q(db(), "insert into yhqxb(loginuser,funcename,funccname) values(:u,:f,:c)");
        q.bind("u", code).bind("f", name).bind("c", name);
        q.exec();
    }

    // The names granted to an operator, in the order of their rows.
    QStringList grantsOf(const QString& code) {
        QStringList names;
        Query q(db(), "select funcename from yhqxb where loginuser= :u order by iid");
        q.bind("u", code);
        q.exec();
        while (q.next())
            names << q.text("funcename");
        return names;
    }

    QAction* item(const QString& name) { return window->menuItem(name); }

    // Opens an entry as the operator does: its menu item (enabled first, as a right would), or
    // a left-panel button by its name.
    void openFromMenuOrPanel(const char* entry, bool button) {
        if (button) {
            window->findChild<QAbstractButton*>(QString::fromLatin1(entry))->click();
            return;
        }
        item(QString::fromLatin1(entry))->setEnabled(true);
        item(QString::fromLatin1(entry))->trigger();
    }

    std::unique_ptr<TFormmain> window;
};

// Registers a window for an entry for the test's length, then puts back what was there
// (an empty factory stands for none).
class ScopedWindow {
public:
    ScopedWindow(const QString& item, WindowFactory factory) : item_(item) {
        if (const WindowFactory* old = registeredWindow(item))
            saved_ = *old;
        registerWindow(item, std::move(factory));
    }
    ~ScopedWindow() { registerWindow(item_, saved_); }

private:
    QString item_;
    WindowFactory saved_;
};
