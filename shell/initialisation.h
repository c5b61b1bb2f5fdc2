#pragma once

#include <QDate>

class Database;

// System initialisation: empties chosen groups of business tables, for instance before a
// shop starts real work after trying the system out.
struct InitialisationGroups {
    bool cards = false;    // 办理新卡表: every card with its refunds, issue vouchers and loss register
    bool topUps = false;   // 充值凭证表: the top-up vouchers
    bool reissues = false; // 换号和挂失补办: the reissue log
    bool consumption = false; // 消费表: loans and cancelled starts of `before`, consumption records
                              // and points rows up to `before`
    QDate before;             // the day of 消费表; needed only for that group
};

// Deletes the rows of the chosen groups, all in one transaction: either every deletion is
// done or, on any failure, none. Throws DbError.
void initialiseSystem(Database& db, const InitialisationGroups& groups);
