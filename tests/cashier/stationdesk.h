#pragma once

#include "platform/db/query.h"
#include "tests/support/mainwindowfixture.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

// A station-cashier window opened from its entry by the super user, with helpers that read
// and write the station tables as the tests need them.
class StationWindowTest : public MainWindowTest {
protected:
    // Opens the window of the entry (a menu item, or an outlook-bar window's class).
    QWidget* open(const QString& entry, const QString& formClass) {
        form = openAsSuperUser(entry, formClass);
        return form;
    }

    template <typename T> T* find(const char* name) {
        T* child = form->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    void click(const char* button) { find<QAbstractButton>(button)->click(); }
    void type(const char* box, const QString& text) { find<QLineEdit>(box)->setText(text); }

    // One column of a table's rows in order (iid unless told), as text.
    QStringList column(const QString& table, const QString& field, const QString& order = "iid") {
        Query q(db(), QStringLiteral("select %1 from %2 order by %3").arg(field, table, order));
        q.exec();
        QStringList values;
        while (q.next())
            values << q.text(field);
        return values;
    }

    void addFeeItem(const QString& name, double sale, double cost, bool stockKept, const QString& xl = "饮料",
                    const QString& code = {}) {
        Query q(db(), "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,ygtc,pyjsm) "
                      "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:kc,:jf,:yf,:tc,:py)");
        q.bindInt("xh", rowCount("sfxmb") + 1).bind("xmmc", name).bind("dl", "饮品").bind("xl", xl);
        q.bind("dw", "瓶").bindMoney("cbdj", cost).bindMoney("yhhdj", sale).bindBool("kc", stockKept);
        q.bindBool("jf", true).bindBool("yf", true).bindMoney("tc", 0).bind("py", code);
        q.exec();
    }

    void addStockRow(const QString& name, double quantity, double cost = 1) {
        Query q(db(), "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) values(:l,:x,:p,:d,:dj,:k,:je)");
        q.bind("l", "饮料").bind("x", name).bind("p", "").bind("d", "瓶").bindMoney("dj", cost);
        q.bindNumber("k", quantity).bindMoney("je", 0);
        q.exec();
    }

    double stockOf(const QString& name) {
        Query q(db(), "select kcsl from cpkcb where xmmc= :x");
        q.bind("x", name).exec();
        return q.next() ? q.number("kcsl") : -1;
    }

    QWidget* form = nullptr;
};
