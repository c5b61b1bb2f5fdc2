#pragma once

#include "platform/db/query.h"
#include "shell/global.h"
#include "shell/sharedstate.h"
#include "tests/support/dbfixture.h"

#include <QStringList>

// The desk the card windows' tests work at: operator 张三 (id 001), branch A01, one voucher copy.
inline void setUpCardDesk() {
    shared.operatorName = "张三";
    shared.operatorId = "001";
    globalSettings->strfd = "A01";
    globalSettings->strjdyfs = "1";
}

// Charging items (deposit 50 each) and card types of the card windows' tests.
inline void addChargingItems(Database& db, const QStringList& items) {
    for (const QString& item : items) {
        Query q(db, "insert into js_xmb(sflb,je) values(:sflb,:je)");
        q.bind("sflb", item).bindMoney("je", 50);
        q.exec();
    }
}

inline void addCardType(Database& db, const QString& klx, bool storedValue, bool password, double zk) {
    Query q(db, "insert into fyklxb(klx,jfl,zk,sfymm,sfczk) values(:klx,:jfl,:zk,:sfymm,:sfczk)");
    q.bind("klx", klx).bindNumber("jfl", 0).bindNumber("zk", zk);
    q.bindBool("sfymm", password).bindBool("sfczk", storedValue);
    q.exec();
}

// The database tests of the card windows: the card desk, with the charging items 自行车 and 单人车.
class CardDeskTest : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setUpCardDesk();
        addChargingItems(db(), {"自行车", "单人车"});
    }
};
