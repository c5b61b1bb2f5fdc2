#pragma once

#include "platform/db/query.h"
#include "rental/swiperoutes.h"
#include "shell/global.h"
#include "tests/rental/ridecards.h"
#include "tests/support/mainwindowfixture.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/typing.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// The desk for the swipe tests: a logged-in main window over the test's database with the
// item 单车 and its timing mode, receipts on, and helpers to swipe and to read what the
// dialogs show and the card rows hold.
namespace swipedesk {

// The fixed clock's opening time.
inline const QDateTime opening(QDate(2026, 12, 16), QTime(10, 0, 0));

inline QString box(QDialog& d, const char* name) {
    auto* edit = d.findChild<QLineEdit*>(name);
    return edit ? edit->text() : QStringLiteral("<no box %1>").arg(name);
}

inline void click(QDialog& d, const char* name) {
    d.findChild<QPushButton*>(name)->click();
}

inline void expectBoxes(QDialog& d, const QList<std::pair<const char*, QString>>& boxes) {
    for (const auto& [name, value] : boxes)
        EXPECT_EQ(box(d, name), value) << name;
}

// Everything a test reads off the card row.
struct CardState {
    QString sfzy, cx, czy, sdf;
    QDateTime kssj;
    bool sdsjNull = false;
    double ye = 0, yjf = 0, xhrs = 0;
};

} // namespace swipedesk

class SwipeDesk : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        routes = swipeRoutes();
        ridetest::addBicycle(db());
        ridetest::setCardType(db(), "会员卡", 10, true);
        globalSettings->strfdxr = "Y";
        globalSettings->strdxgg = "【快乐车行】";
        globalSettings->strdyr = "是";
        globalSettings->strjdyfs = "1";
        globalSettings->strsydw = "快乐车行";
        output = std::make_unique<RecordingOutput>();
        loginAsSuperUser();
        dialogs.clear();
    }
    void TearDown() override {
        swipeRoutes() = routes;
        output.reset();
        MainWindowTest::TearDown();
    }

    void swipe(const QString& text) {
        typeText(window->eiid(), text);
        pressKey(window->eiid(), Qt::Key_Return);
    }

    void queuePassword(const QString& password) {
        dialogs.modal([password](QDialog& d) {
            EXPECT_EQ(d.objectName(), "TFormmmsr");
            typeText(d.findChild<QLineEdit*>("Edit1"), password);
            swipedesk::click(d, "BitBtn1");
        });
    }

    QStringList modalsShown() const { return dialogs.modals(); }

    swipedesk::CardState card(const QString& khkh = "1001") {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next());
        return {q.text("sfzy"),   q.text("cx"),   q.text("czy"),   q.text("sdf"),   q.dateTime("kssj"),
                q.isNull("sdsj"), q.number("ye"), q.number("yjf"), q.number("xhrs")};
    }

    // The card row as it is now.
    Query cardRow(const QString& khkh) {
        Query q(db(), "select * from fkb where khkh= :khkh");
        q.bind("khkh", khkh);
        q.exec();
        EXPECT_TRUE(q.next()) << khkh.toStdString();
        return q;
    }

    QString outbox() {
        QFile f(QDir(home()).filePath("sms/outbox.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void ridingSince(const QDateTime& start, ridetest::Card c = {}) {
        c.sfzy = "是";
        c.kssj = start;
        ridetest::addCard(db(), c);
    }

    std::unique_ptr<RecordingOutput> output;

private:
    SwipeRoutes routes; // the registered ones, back after each test
};
