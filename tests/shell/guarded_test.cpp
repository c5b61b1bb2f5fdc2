#include "platform/db/query.h"
#include "shell/guarded.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"

// What a window's button shows when the database fails: the Chinese message of the failure's
// kind, never the database's own words, which wait in the details.
class GuardedAction : public DbTest {
protected:
    void rename(const QString& name) {
        Query(db(), "update userk set loginuser= :u where dm= :dm")
            .bind("u", name)
            .bind("dm", "admin")
            .exec();
    }

    QString operatorName() {
        Query q(db(), "select loginuser from userk where dm= :dm");
        q.bind("dm", "admin").exec();
        q.next();
        return q.text("loginuser");
    }
};

TEST_P(GuardedAction, EachKindOfFailureIsToldInChinese) {
    const QString before = operatorName();
    Database other(QStringLiteral("other"));
    other.open(dbSettings());
    const struct {
        const char* kind;
        std::function<void()> action;
        QString told;
        const char* inDetails; // of the database's own words, on both databases
    } cases[] = {
        {"refused",
         [&] {
             FailingWrites failing(db(), "userk", FailingWrites::Write::Update);
             rename("x");
         },
         "数据库操作失败，请核对数据后重试！", "injected failure"},
        {"duplicate",
         [&] {
             Query(db(), "insert into userk(dm,loginuser) values(:dm,:n)")
                 .bind("dm", "admin")
                 .bind("n", "y")
                 .exec();
         },
         "要保存的数据与已有的数据重复（编号已被使用），请核对数据后重试！", "unique"},
        // Another desk holds the row past this one's wait, the program's own.
        {"lock held past the wait",
         [&] {
             Transaction held(other);
             Query(other, "update userk set loginuser= :u where dm= :dm")
                 .bind("u", "z")
                 .bind("dm", "admin")
                 .exec();
             rename("x");
         },
         "数据正被其他收银台使用，等待超时，本次操作没有完成。请稍后重试！", "lock"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        dialogs.clear();
        EXPECT_FALSE(guarded(c.action));
        ASSERT_EQ(dialogs.messages(), QStringList{c.told});
        const QString details = dialogs.shown().last().details;
        EXPECT_TRUE(details.contains(QLatin1StringView(c.inDetails), Qt::CaseInsensitive))
            << details.toStdString();
        EXPECT_EQ(operatorName(), before) << "nothing written";
    }
}

VQ_DB_TESTS(GuardedAction);
