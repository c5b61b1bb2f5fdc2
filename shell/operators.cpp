/*
 * Keeps the rules for the operators in userk: what may be saved, who may be deleted, how a
 * password changes, and that ids stay unique. refuseEntry() holds the checks for a row, and
 * postCheck() wraps them for rows saved from a grid. An operator's grants in yhqxb hang on the
 * code, stored there in loginuser, so a changed code and a deletion must both carry over to that
 * table. Deletion and password change each run in a transaction of their own.
 */
#include "shell/operators.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/dialogs/dialogs.h"
#include "shell/operatorlogin.h"
#include "shell/sharedstate.h"

#include <QRegularExpression>
#include <QSet>

namespace operators {

namespace {

const QString boxCaption = QStringLiteral("提示");

bool isThreeDigits(const QString& id) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{3}$"));
    return digits.match(id).hasMatch();
}

} // namespace

// Returns the first rule broken, with the message, the box caption and the field concerned, or
// nullopt when the row may be saved. An iid of 0 means a new row. The checks that need no database
// come first.
std::optional<Refusal> refuseEntry(Database& db, const OperatorEntry& entry, const QString& savingOperator) {
    // A code of blanks alone counts as empty.
    const QString code = entry.dm.trimmed();
    if (code.isEmpty())
        return Refusal{QStringLiteral("请输入用户代号!"), boxCaption, QStringLiteral("dm")};
    if (entry.loginuser.isEmpty())
        return Refusal{QStringLiteral("请输入用户姓名!"), boxCaption, QStringLiteral("loginuser")};
    if (entry.userid.isEmpty())
        return Refusal{QStringLiteral("请输入用户ID号!"), boxCaption, QStringLiteral("userid")};
    // Tested before the digits, so "12" gets the message about length and "12a" the one about
    // digits.
    if (entry.userid.size() != 3)
        return Refusal{QStringLiteral("输入用户ID号长度应为3位!"), boxCaption, QStringLiteral("userid")};
    // Bill numbers take the id at a fixed place and the login reads it back from there.
    if (!isThreeDigits(entry.userid))
        return Refusal{QStringLiteral("用户ID号只能是3位数字!"), boxCaption, QStringLiteral("userid")};
    // Saving a row sets its password anew: only the super user may do that to its own row,
    // and its code stays, or there would be no super user left.
    if (entry.iid != 0 && isSuperUser(storedCode(db, entry.iid)) &&
        (!isSuperUser(savingOperator) || !isSuperUser(code)))
        return Refusal{QStringLiteral("超级用户不能修改！"), applicationTitle(), QString()};
    // The row's own iid is left out, or saving an operator with an unchanged id would be refused.
    if (idTaken(db, entry.userid, entry.iid))
        return Refusal{QStringLiteral("用户ID不能重复！"), applicationTitle(), QStringLiteral("userid")};
    return std::nullopt;
}

PostCheck postCheck(const QString& savingOperator) {
    // The operator's code is captured by value, because the returned function is called after
    // postCheck() has ended.
    return [savingOperator](Database& db, RowValues& row, bool inserting) -> PostCheckResult {
        // The trimmed code is written back into the row, so the checks, the grants and the saved
        // row all use the same text.
        row.setValue(QStringLiteral("dm"), row.text(QStringLiteral("dm")).trimmed());
        const OperatorEntry entry{inserting ? 0 : row.value(QStringLiteral("iid")).toLongLong(),
                                  row.text(QStringLiteral("dm")), row.text(QStringLiteral("loginuser")),
                                  row.text(QStringLiteral("userid"))};
        if (const std::optional<Refusal> refusal = refuseEntry(db, entry, savingOperator))
            return {false, refusal->message, refusal->field};
        // A row typed into the grid and left there is not an operator yet: it has no password.
        if (inserting && row.isEmpty(QStringLiteral("pd")))
            return {false, QStringLiteral("新用户请点保存按钮并输入密码！"), {}};
        // When the code changes, the grants move with it; otherwise the operator would lose all
        // rights, as they are looked up by code. This works only while userk still holds the old
        // code: once the row was written, before and the new code would be equal and nothing would
        // move.
        if (!inserting) {
            const QString before = storedCode(db, entry.iid);
            if (before != entry.dm) {
                Query q(db, QStringLiteral("update yhqxb set loginuser= :dm where loginuser= :old"));
                q.bind(QStringLiteral("dm"), entry.dm).bind(QStringLiteral("old"), before);
                q.exec();
            }
        }
        return {};
    };
}

// Gives an empty string when no row has that iid.
QString storedCode(Database& db, qint64 iid) {
    Query q(db, QStringLiteral("select dm from userk where iid= :iid"));
    q.bindInt(QStringLiteral("iid"), iid);
    q.exec();
    return q.next() ? q.text(QStringLiteral("dm")) : QString();
}

bool idTaken(Database& db, const QString& userid, qint64 exceptIid) {
    Query q(db, QStringLiteral("select * from userk where userid=:userid and iid<> :iid"));
    q.bind(QStringLiteral("userid"), userid).bindInt(QStringLiteral("iid"), exceptIid);
    q.exec();
    return q.next();
}

// The returns before the deletes have changed nothing. The refusals have an order: a missing row
// is Gone, then the super user is refused, then the last operator. With two rows one may go; with
// one left count is 1 and it stays.
DeleteResult deleteOperator(Database& db, qint64 iid) {
    Transaction t(db);
    // Every row locked: two desks deleting the last two operators at once leave one.
    Query all(db, QStringLiteral("select iid,dm from userk order by iid"), Query::ForUpdate);
    all.exec();
    int count = 0;
    QString code;
    bool found = false;
    while (all.next()) {
        ++count;
        if (all.integer(QStringLiteral("iid")) == iid) {
            found = true;
            code = all.text(QStringLiteral("dm"));
        }
    }
    if (!found)
        return DeleteResult::Gone;
    if (isSuperUser(code))
        return DeleteResult::SuperUser;
    if (count <= 1)
        return DeleteResult::LastOperator;
    // Grants and operator go in one transaction. Grants left behind would pass to a later operator
    // given the same code.
    Query grants(db, QStringLiteral("delete from yhqxb where loginuser= :dm"));
    grants.bind(QStringLiteral("dm"), code);
    grants.exec();
    Query row(db, QStringLiteral("delete from userk where iid= :iid"));
    row.bindInt(QStringLiteral("iid"), iid);
    row.exec();
    t.commit();
    return DeleteResult::Deleted;
}

PasswordChange changePassword(Database& db, const QString& code, const QString& oldPassword,
                              const QString& newPassword) {
    Transaction t(db);
    // The row stays locked from the check of the old password to the update, so two changes at
    // once cannot both pass against the same old hash.
    Query q(db, QStringLiteral("select * from userk where dm= :sm"), Query::ForUpdate);
    q.bind(QStringLiteral("sm"), code.trimmed());
    q.exec();
    // An unknown code gives the same answer as a wrong password.
    if (!q.next())
        return PasswordChange::WrongOldPassword;
    const OperatorRow row{q.text(QStringLiteral("dm")), q.text(QStringLiteral("loginuser")),
                          q.text(QStringLiteral("pd")), q.text(QStringLiteral("userid"))};
    const qint64 iid = q.integer(QStringLiteral("iid"));
    if (!passwordMatches(row, oldPassword))
        return PasswordChange::WrongOldPassword;
    Query update(db, QStringLiteral("update userk set pd=:aaspd where iid=:qdsm"));
    update.bind(QStringLiteral("aaspd"), hashPassword(newPassword)).bindInt(QStringLiteral("qdsm"), iid);
    update.exec();
    t.commit();
    return PasswordChange::Changed;
}

// One to seven digits, so "0" and "0012345" pass while "12345678" and "-5" do not. This is
// narrower than isNumericPassword(), which also takes a sign and "$" with hexadecimal digits.
bool isOperatorPassword(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,7}$"));
    return digits.match(text).hasMatch();
}

// Gives repeated ids a free number and then lets an index keep them unique. The row with the
// lowest iid keeps its id. If the rows 1 to 4 hold 001, 001, null and 002, only row 2 changes, and
// it gets 003.
void makeOperatorIdsUnique(Database& db) {
    QSet<QString> used;
    QList<qint64> repeated;
    {
        Query q(db, QStringLiteral("select iid,userid from userk order by iid"));
        q.exec();
        while (q.next()) {
            const QString id = q.text(QStringLiteral("userid"));
            // Rows without an id are left alone; a unique index does not treat nulls as equal.
            if (q.isNull(QStringLiteral("userid")))
                continue;
            if (used.contains(id))
                repeated << q.integer(QStringLiteral("iid"));
            else
                used.insert(id);
        }
    }
    // All ids in use are known before the first is given out, so a new one cannot clash with a row
    // further down. next only moves forward, since every number behind it is taken.
    int next = 1;
    for (const qint64 iid : repeated) {
        while (next <= 999 && used.contains(QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'))))
            ++next;
        // Three digits end at 999, so the search stops there with a DbError.
        if (next > 999)
            throw DbError(QStringLiteral("no free operator id left for the operator %1").arg(iid));
        const QString id = QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
        used.insert(id);
        Query q(db, QStringLiteral("update userk set userid= :userid where iid= :iid"));
        q.bind(QStringLiteral("userid"), id).bindInt(QStringLiteral("iid"), iid);
        q.exec();
    }
    // Comes last, because the index cannot be created while ids repeat. Dropping it first lets the
    // function run again on a database that already has it.
    db.execute(QStringLiteral("drop index if exists userk_userid"));
    db.execute(QStringLiteral("create unique index userk_userid on userk (userid)"));
}

} // namespace operators
