/*
 * Exercises the deposit items of the rental desk against a test database, first through the plain
 * functions and then through the dialog that changes a deposit. Refused input comes back as a
 * message and success as an empty string, while a failing database write throws DbError. After a
 * step, the tests read the whole list back, so a stray, missing or altered row shows up as well as
 * a wrong return value. Row keys are looked up by name just before use, because saving a name
 * again gives it a new key.
 */
#include "cards/chargingitems.h"
#include "platform/db/query.h"
#include "rental/xgyj.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/typing.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Lists are compared in order and deposits by exact equality, with no tolerance for rounding.
class ChargingItems : public DbTest {
protected:
    // name -> deposit, in name order
    QList<std::pair<QString, double>> items() {
        QList<std::pair<QString, double>> list;
        for (const ChargingItem& i : chargingItems(db()))
            list.append({i.sflb, i.je});
        return list;
    }
    // Matches the exact spelling, case included, and returns 0 when no item has the name.
    qint64 iidOf(const QString& name) {
        for (const ChargingItem& i : chargingItems(db()))
            if (i.sflb == name)
                return i.iid;
        return 0;
    }
    using Items = QList<std::pair<QString, double>>;
};

TEST_P(ChargingItems, AddReplaceChangeAndDelete) {
    EXPECT_EQ(addChargingItem(db(), "单人车", "50"), "");
    EXPECT_EQ(addChargingItem(db(), "双人车", ""), "") << "an empty deposit is 0";
    EXPECT_EQ(addChargingItem(db(), "自行车", "12.5"), "");
    EXPECT_EQ(items(), Items({{"单人车", 50}, {"双人车", 0}, {"自行车", 12.5}}));

    // The same name again: one row, the new deposit, a new row key.
    const qint64 before = iidOf("单人车");
    EXPECT_EQ(addChargingItem(db(), "单人车", "80"), "");
    EXPECT_EQ(items(), Items({{"单人车", 80}, {"双人车", 0}, {"自行车", 12.5}}));
    // The key has to grow, not merely differ: a key still held from an older list then cannot
    // match the replacement.
    EXPECT_GT(iidOf("单人车"), before);

    EXPECT_EQ(changeChargingItemDeposit(db(), iidOf("双人车"), "100"), "");
    deleteChargingItem(db(), iidOf("自行车"));
    EXPECT_EQ(items(), Items({{"单人车", 80}, {"双人车", 100}}));

    EXPECT_EQ(chargingItemNames(db()), QStringList({"单人车", "双人车"}));
    EXPECT_EQ(chargingItemDeposit(db(), "双人车"), 100);
    // A 0 is also what an item saved with an empty deposit gives, so the result alone does not
    // tell the two apart.
    EXPECT_EQ(chargingItemDeposit(db(), "滑板车"), 0) << "no such item";
}

TEST_P(ChargingItems, RefusedInputWritesNothing) {
    addChargingItem(db(), "单人车", "50");
    const qint64 iid = iidOf("单人车");
    // Bad names carry a good deposit and bad deposits a good name, so one check answers for each
    // row. "." and "5元" do not parse, "1e20" and "nan" parse but break the range, and "-5" is
    // refused only for its sign.
    const struct {
        const char* name;
        const char* deposit;
        const char* message;
    } adds[] = {
        {"", "10", "项目名称不能为空！"},
        {"  ", "10", "项目名称不能为空！"},
        {"单人车", ".", "“.”不是有效的数字！"},
        {"单人车", "5元", "“5元”不是有效的数字！"},
        {"单人车", "-5", "押金不能小于0！"},
        {"单人车", "1e20", "“1e20”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
        {"单人车", "nan", "“nan”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
    };
    for (const auto& a : adds)
        EXPECT_EQ(addChargingItem(db(), a.name, a.deposit), QString::fromUtf8(a.message))
            << a.name << a.deposit;
    // The change dialog has no default: an emptied box is not a number.
    EXPECT_EQ(changeChargingItemDeposit(db(), iid, ""), "“”不是有效的数字！");
    EXPECT_EQ(changeChargingItemDeposit(db(), iid, "."), "“.”不是有效的数字！");
    EXPECT_EQ(changeChargingItemDeposit(db(), iid, "-0.5"), "押金不能小于0！");
    EXPECT_EQ(changeChargingItemDeposit(db(), iid, "inf"),
              "“inf”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！");
    EXPECT_EQ(items(), Items({{"单人车", 50}}));
    // The same key shows the row was not deleted and inserted again with its old deposit, which
    // the list alone would not reveal.
    EXPECT_EQ(iidOf("单人车"), iid);
}

// The deposit change of a row listed before another desk replaced or deleted it: told, and
// nothing written to the row that replaced it.
TEST_P(ChargingItems, ChangeOfARowGoneIsTold) {
    addChargingItem(db(), "单人车", "50");
    const qint64 listed = iidOf("单人车");
    addChargingItem(db(), "单人车", "60"); // saved again at another desk: a new row
    EXPECT_EQ(changeChargingItemDeposit(db(), listed, "70"), kChargingItemGoneMessage);
    EXPECT_EQ(items(), Items({{"单人车", 60}}));
}

// Replacing an item deletes and inserts together: when the insert fails, the item is still there.
TEST_P(ChargingItems, FailedReplacementLosesNothing) {
    addChargingItem(db(), "单人车", "50");
    // Set up after the first add, which still has to succeed.
    FailingWrites failing(db(), "js_xmb");
    EXPECT_THROW(addChargingItem(db(), "单人车", "80"), DbError);
    EXPECT_EQ(items(), Items({{"单人车", 50}}));
    // A transaction left open would take in whatever this connection runs next.
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(ChargingItems, NamesCompareWithoutCaseAndTypedBlanksAreDropped) {
    addChargingItem(db(), "Bike", "50");
    // The blanks go first, then "BIKE" matches "Bike" and replaces it, so the newer spelling is
    // the one kept.
    addChargingItem(db(), " BIKE ", "60");
    EXPECT_EQ(items(), Items({{"BIKE", 60}}));
    EXPECT_EQ(chargingItemDeposit(db(), "bike"), 60);
}

TEST_P(ChargingItems, ChangeDepositDialog) {
    addChargingItem(db(), "单人车", "50");
    const ChargingItem item = chargingItems(db()).first();

    // Queued before the dialog is run, since that call does not return until the dialog has been
    // closed.
    dialogs.modal([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "修改押金");
        auto* name = d.findChild<QLineEdit*>("Edit1");
        auto* deposit = d.findChild<QLineEdit*>("Edit2");
        ASSERT_TRUE(name && deposit);
        EXPECT_EQ(name->text(), "单人车");
        EXPECT_TRUE(name->isReadOnly());
        EXPECT_EQ(deposit->text(), "50");

        // Not a number: the message, the dialog stays open, nothing written.
        deposit->clear();
        // "." passes the key filter, so only the check behind the button can refuse it.
        typeText(deposit, ".");
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
        EXPECT_TRUE(d.isVisible());

        // The key filter: digits and "." only, anything else beeps.
        deposit->clear();
        typeText(deposit, "-7a5.5");
        EXPECT_EQ(deposit->text(), "75.5");
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn1"), Qt::LeftButton);
    });
    EXPECT_TRUE(runChangeDepositDialog(nullptr, item));
    EXPECT_EQ(dialogs.messages(), QStringList({"“.”不是有效的数字！", "修改成功！"}));
    // One beep for "-" and one for "a"; the remaining keys leave "75.5".
    EXPECT_EQ(dialogs.beeps(), 2);
    EXPECT_EQ(items(), Items({{"单人车", 75.5}}));

    dialogs.clear();
    dialogs.modal([](QDialog& d) {
        // setText sends no key presses, so the filter plays no part; 90 differs from the stored
        // 75.5, so a cancel that saved would be noticed.
        d.findChild<QLineEdit*>("Edit2")->setText("90");
        QTest::mouseClick(d.findChild<QPushButton*>("BitBtn2"), Qt::LeftButton);
    });
    EXPECT_FALSE(runChangeDepositDialog(nullptr, item));
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(items(), Items({{"单人车", 75.5}}));
}

VQ_DB_TESTS(ChargingItems);
