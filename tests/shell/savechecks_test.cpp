/*
 * Tests the checks that run before a grid's row is saved, against a test database. Rows are built
 * in memory and passed by reference to the check of their table, which either refuses them with a
 * message or lets them through, filling in defaults on the way. Posting runs only the check,
 * inside a transaction; storing posts first and then inserts the row, so later cases have
 * something to collide with. The tests go from refusals to defaults, edits and the stock rows kept
 * for fee items. The calculated fields are tested last, without a database.
 */
#include "platform/db/query.h"
#include "shell/savechecks.h"
#include "tests/support/dbfixture.h"

namespace {

// A column left out of the list stays absent from the row, which the cases use as distinct from a
// column set to an empty string.
RowValues row(std::initializer_list<std::pair<const char*, QVariant>> values) {
    RowValues r;
    for (const auto& [column, value] : values)
        r.setValue(column, value);
    return r;
}

} // namespace

class SaveChecks : public DbTest {
protected:
    // Runs the check as a grid's post does: in the post's transaction, kept when it lets the
    // row through.
    SaveCheckResult post(const QString& table, RowValues& r, PostMode mode = PostMode::Insert) {
        // A refused post leaves the function without a commit, so the transaction must outlive the
        // check and end with this scope.
        Transaction t(db());
        const SaveCheckResult result = saveCheckFor(table)(db(), r, mode);
        if (result.proceed)
            t.commit();
        return result;
    }
    // Writes a row as the grid would after its check let it through.
    void store(const QString& table, RowValues r) {
        // The row is a copy: what the check fills in goes into the insert below but not back to
        // the caller. A failed assertion leaves only this function, and the calling test goes on.
        ASSERT_TRUE(post(table, r).proceed);
        // Read after the post, so that columns the check added, such as an order number, are
        // inserted too.
        QStringList columns = r.columns(), params;
        for (const QString& c : columns)
            params << ":" + c;
        Query q(db(), "insert into " + table + " (" + columns.join(',') + ") values (" + params.join(',') + ")");
        for (const QString& c : columns) {
            const QVariant v = r.value(c);
            // The bind call follows the variant's type: true goes in as a bool, 2 and 3.5 as
            // numbers. Any other type is bound as text.
            if (v.typeId() == QMetaType::Bool)
                q.bindBool(c, v.toBool());
            else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::Double)
                q.bindNumber(c, v.toDouble());
            else
                q.bind(c, v.toString());
        }
        q.exec();
    }
};

// Each refused post with its message, for every table that has a check: a new row without a
// field it needs names that field.
TEST_P(SaveChecks, RefusedPostsAsATable) {
    // These rows are what the duplicate cases below collide with. The match can ignore case:
    // "vip卡" is refused because of "VIP卡".
    store("ftb", row({{"fjh", "A01"}, {"fjmc", "一号台"}, {"fjzt", "空闲"}}));
    store("sfxmb", row({{"xmmc", "可乐"}, {"dl", "饮料"}, {"xl", "碳酸"}, {"dw", "瓶"}}));
    store("qddwb", row({{"dwbh", "01"}, {"dwmc", "星光公司"}}));
    store("fyklxb", row({{"klx", "VIP卡"}}));
    store("fwydjb", row({{"ygxm", "张三"}}));

    // Each row breaks one rule, so the message shows which check refused it. A missing quantity is
    // refused like a quantity of 0.
    const struct {
        const char* table;
        RowValues values;
        const char* message;
    } cases[] = {
        {"ftb", row({{"fjmc", "二号台"}, {"fjzt", "空闲"}}), "餐台号不能为空！"},
        {"ftb", row({{"fjh", "A02"}, {"fjzt", "空闲"}}), "餐台名称不能为空！"},
        {"ftb", row({{"fjh", "A02"}, {"fjmc", "二号台"}, {"fjzt", ""}}), "餐台状态不能为空！"},
        {"ftb", row({{"fjh", "A02"}, {"fjmc", "一号台"}, {"fjzt", "空闲"}}), "餐台名称相同不能保存！"},
        {"ftb", row({{"fjh", "A01"}, {"fjmc", "二号台"}, {"fjzt", "空闲"}}), "餐台号相同不能保存！"},
        {"sfxmb", row({{"xmmc", "雪碧"}, {"dl", "饮料"}, {"xl", "碳酸"}}), "单位不能为空！"},
        {"sfxmb", row({{"xmmc", ""}, {"dl", "饮料"}, {"xl", "碳酸"}, {"dw", "瓶"}}), "项目名称不能为空！"},
        {"sfxmb", row({{"xmmc", "雪碧"}, {"xl", "碳酸"}, {"dw", "瓶"}}), "大类不能为空！"},
        {"sfxmb", row({{"xmmc", "雪碧"}, {"dl", "饮料"}, {"dw", "瓶"}}), "小类不能为空！"},
        {"sfxmb", row({{"xmmc", "可乐"}, {"dl", "饮料"}, {"xl", "碳酸"}, {"dw", "听"}, {"sfcykc", true}}),
         "项目名称相同不能保存！"},
        {"qddwb", row({{"dwmc", "新公司"}}), "签单单位编号不能为空！"},
        {"qddwb", row({{"dwbh", "03"}}), "单位名称不能为空！"},
        {"qddwb", row({{"dwbh", "02"}, {"dwmc", "星光公司"}}), "签单单位名称相同不能保存！"},
        {"fyklxb", row({{"jfl", 1}}), "会员类型不能为空！"},
        {"fyklxb", row({{"klx", "vip卡"}}), "会员类型相同不能保存！"},
        {"cprkb", row({{"rksl", 5}}), "项目名称不能为空！"},
        {"cprkb", row({{"xmmc", "可乐"}, {"rksl", 0}}), "入库数量不能为0"},
        {"cprkb", row({{"xmmc", "可乐"}}), "入库数量不能为0"},
        {"cpckb", row({{"cksl", 1}}), "项目名称不能为空！"},
        {"cpckb", row({{"xmmc", "可乐"}, {"cksl", 0}}), "出库数量不能为0"},
        {"fwydjb", row({{"ygxm", ""}}), "服务员姓名不能为空！"},
        {"fwydjb", row({{"ygxm", "张三"}}), "服务员姓名相同不能保存！"},
    };
    for (const auto& c : cases) {
        // The check may write into the row it is given, and the table of cases is const, so it
        // gets a copy.
        RowValues r = c.values;
        const SaveCheckResult result = post(c.table, r);
        EXPECT_FALSE(result.proceed) << c.table << " " << c.message;
        EXPECT_EQ(result.message, QString::fromUtf8(c.message)) << c.table;
    }
    // The refused 可乐 row has stock-keeping on, so a stock row written before the duplicate was
    // noticed would show here.
    EXPECT_EQ(rowCount("cpkcb"), 0) << "a refused fee item writes no stock row";
}

TEST_P(SaveChecks, DefaultsAndOrderNumbersFromOne) {
    RowValues station = row({{"fjh", "A01"}, {"fjmc", "一号台"}, {"fjzt", "空闲"}});
    ASSERT_TRUE(post("ftb", station).proceed);
    EXPECT_EQ(station.value("xh").toInt(), 1);
    EXPECT_EQ(station.value("edrs").toInt(), 4);

    // Inserted directly, past the check, to fix the highest order number at 7. The next is then 8,
    // where counting the rows would give 2.
    Query existing(db(), "insert into fwydjb (ygxm, xh) values (:ygxm, :xh)");
    existing.bind("ygxm", "李四").bindInt("xh", 7);
    existing.exec();
    RowValues waiter = row({{"ygxm", "王五"}});
    ASSERT_TRUE(post("fwydjb", waiter).proceed);
    EXPECT_EQ(waiter.value("xh").toInt(), 8);
    EXPECT_EQ(waiter.value("nl").toInt(), 0);
    EXPECT_EQ(waiter.text("pyjsm"), "WW");

    RowValues type = row({{"klx", "金卡"}});
    ASSERT_TRUE(post("fyklxb", type).proceed);
    EXPECT_EQ(type.number("jfl"), 0);
    EXPECT_EQ(type.number("zk"), 10);

    RowValues unit = row({{"dwbh", "9"}, {"dwmc", "某单位"}});
    ASSERT_TRUE(post("qddwb", unit).proceed);
    EXPECT_EQ(unit.number("zkd"), 10);

    // The blanks around the name add nothing to the search code: three characters give the three
    // letters KQS.
    RowValues item = row({{"xmmc", " 矿泉水 "}, {"dl", "饮料"}, {"xl", "水"}, {"dw", "瓶"}});
    ASSERT_TRUE(post("sfxmb", item).proceed);
    EXPECT_EQ(item.value("xh").toInt(), 1);
    EXPECT_EQ(item.text("pyjsm"), "KQS");
    for (const char* money : {"cbdj", "yhhdj", "ygtc"})
        EXPECT_EQ(item.number(money), 0) << money;
}

// A changed row skips the checks of a new one but keeps names and numbers unique: it is
// compared with every row but itself.
TEST_P(SaveChecks, EditsKeepNamesUnique) {
    // The order of these calls matters: the second row stored in each table is the one the cases
    // address as iid 2.
    store("ftb", row({{"fjh", "A01"}, {"fjmc", "一号台"}, {"fjzt", "空闲"}}));
    store("ftb", row({{"fjh", "A02"}, {"fjmc", "二号台"}, {"fjzt", "空闲"}}));
    store("sfxmb", row({{"xmmc", "可乐"}, {"dl", "饮料"}, {"xl", "碳酸"}, {"dw", "瓶"}}));
    store("sfxmb", row({{"xmmc", "雪碧"}, {"dl", "饮料"}, {"xl", "碳酸"}, {"dw", "瓶"}}));
    store("fwydjb", row({{"ygxm", "张三"}}));
    store("fwydjb", row({{"ygxm", "李四"}}));
    // A row posted with its own name passes, while "a01 " collides with A01 despite its case and
    // trailing blank. Empty fields that would stop a new row pass here.
    const struct {
        const char* table;
        RowValues values; // iid 2: the second row of its table
        const char* message; // nullptr: posted
    } cases[] = {
        {"ftb", row({{"iid", 2}, {"fjh", "A02"}, {"fjmc", "二号台"}, {"fjzt", "占用"}}), nullptr},
        {"ftb", row({{"iid", 2}, {"fjh", "A02"}, {"fjmc", "", }, {"fjzt", ""}}), nullptr},
        {"ftb", row({{"iid", 2}, {"fjh", "A02"}, {"fjmc", "一号台"}}), "餐台名称相同不能保存！"},
        {"ftb", row({{"iid", 2}, {"fjh", "a01 "}, {"fjmc", "二号台"}}), "餐台号相同不能保存！"},
        {"sfxmb", row({{"iid", 2}, {"xmmc", "雪碧"}, {"dw", ""}}), nullptr},
        {"sfxmb", row({{"iid", 2}, {"xmmc", " 可乐"}}), "项目名称相同不能保存！"},
        {"fwydjb", row({{"iid", 2}, {"ygxm", "李四"}}), nullptr},
        {"fwydjb", row({{"iid", 2}, {"ygxm", "张三"}}), "服务员姓名相同不能保存！"},
    };
    for (const auto& c : cases) {
        RowValues r = c.values;
        const SaveCheckResult result = post(c.table, r, PostMode::Edit);
        EXPECT_EQ(result.proceed, c.message == nullptr) << c.table << " " << r.text("fjh").toStdString();
        EXPECT_EQ(result.message, c.message ? QString::fromUtf8(c.message) : QString()) << c.table;
        EXPECT_FALSE(r.contains("xh")) << "an edit keeps its order number";
    }
    RowValues waiter = row({{"iid", 2}, {"ygxm", "赵六"}});
    EXPECT_TRUE(post("fwydjb", waiter, PostMode::Edit).proceed);
    EXPECT_EQ(waiter.text("pyjsm"), "ZL") << "the search code follows every edit";
}

TEST_P(SaveChecks, StockKeptFeeItemsCreateAndRefreshTheirStockRow) {
    // The lambda returns a value, so it can't use ASSERT_TRUE, which needs a void function; a
    // missing row is reported and the comparison then fails as well.
    auto stock = [this](const QString& name) {
        Query q(db(), "select cplb, dw, dj, pyjsm, kcsl, kcje from cpkcb where xmmc= :xmmc");
        q.bind("xmmc", name);
        q.exec();
        EXPECT_TRUE(q.next()) << name.toStdString();
        return std::tuple(q.text("cplb"), q.text("dw"), q.number("dj"), q.text("pyjsm"), q.number("kcsl"));
    };
    RowValues off = row({{"xmmc", "红茶"}, {"dl", "饮料"}, {"xl", "茶"}, {"dw", "杯"}, {"cbdj", 2}, {"sfcykc", false}});
    store("sfxmb", off);
    EXPECT_EQ(rowCount("cpkcb"), 0) << "no stock row while stock-keeping is off";
    // The insert happened on a copy, so the row's number is set by hand: 1, as the first row of
    // its table. Without it the edits below would not say which row they change.
    off.setValue("iid", 1);

    off.setValue("sfcykc", true);
    ASSERT_TRUE(post("sfxmb", off, PostMode::Edit).proceed);
    EXPECT_EQ(stock("红茶"), std::tuple(QString("茶"), QString("杯"), 2.0, QString("HC"), 0.0));

    // The unit, cost price and small class of the item appear in the stock row as dw, dj and cplb.
    off.setValue("dw", "壶");
    off.setValue("cbdj", 3.5);
    off.setValue("xl", "热饮");
    ASSERT_TRUE(post("sfxmb", off, PostMode::Edit).proceed);
    EXPECT_EQ(stock("红茶"), std::tuple(QString("热饮"), QString("壶"), 3.5, QString("HC"), 0.0));

    // A new name takes the stock row along, stock and all.
    Query kept(db(), "update cpkcb set kcsl= :kcsl where xmmc= :xmmc");
    // A quantity of 5 tells a renamed stock row from a newly created one, which starts at 0.
    kept.bindNumber("kcsl", 5).bind("xmmc", "红茶").exec();
    // The posts here don't update the item's own row, so 红茶 is still its stored name when the
    // check sees 绿茶 under iid 1.
    off.setValue("xmmc", "绿茶");
    ASSERT_TRUE(post("sfxmb", off, PostMode::Edit).proceed);
    EXPECT_EQ(rowCount("cpkcb"), 1);
    EXPECT_EQ(stock("绿茶"), std::tuple(QString("热饮"), QString("壶"), 3.5, QString("LC"), 5.0));
}

// The stock value is price times quantity, 2.5 * 4 = 10; the difference is counted minus recorded,
// 7.5 - 10 = -2.5, so a shortage is negative.
TEST(CalculatedFields, StockValueAndCountDifference) {
    RowValues stock = row({{"dj", 2.5}, {"kcsl", 4}});
    computeCalculatedFields("kccx", stock);
    EXPECT_DOUBLE_EQ(stock.number("kcje2"), 10.0);
    RowValues count = row({{"kcsl", 10}, {"pdsl", 7.5}});
    computeCalculatedFields("pdcx", count);
    EXPECT_DOUBLE_EQ(count.number("yksl"), -2.5);
}

VQ_DB_TESTS(SaveChecks);
