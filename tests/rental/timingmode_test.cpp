#include "platform/db/dialect.h"
#include "platform/db/query.h"
#include "rental/timingmode.h"
#include "rental/xzxjs.h"
#include "tests/rental/swipedesk.h"
#include "tests/support/dbfixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

using swipedesk::click;

namespace {

QLineEdit* box(QDialog& d, int n) {
    return d.findChild<QLineEdit*>(QStringLiteral("Edit%1").arg(n));
}
QComboBox* itemBox(QDialog& d) {
    return d.findChild<QComboBox*>(QStringLiteral("ComboBox2"));
}
void choose(QDialog& d, const QString& item) {
    itemBox(d)->setCurrentIndex(itemBox(d)->findText(item));
}
void fillRequired(QDialog& d) {
    for (int n = 1; n <= 8; ++n)
        box(d, n)->setText(QString::number(n));
}

const QStringList items = {QStringLiteral("单车"), QStringLiteral("双人车")};

} // namespace

class TimingModeEditor : public DbTest {
protected:
    // Opens the editor as "新增" (row null) or "修改"; the handler drives it.
    void open(const TimingMode* row, std::function<void(QDialog&)> handler,
              const QStringList& offered = items) {
        dialogs.modal(std::move(handler));
        openTimingModeEditor(nullptr, offered, row, [this] { ++saves; });
    }
    int saves = 0;
};

// The required boxes, in the order they are checked; nothing is written while one is empty.
TEST_P(TimingModeEditor, RequiredBoxesAsATable) {
    const char* const expected[] = {
        "收费项目名称不能为空！",   "半小时价格不能为空！",     "一小时价格不能为空！",
        "一个半小时价格不能为空！", "二小时价格不能为空！",     "二个半小时价格不能为空！",
        "三小时价格不能为空！",     "三个半小时价格不能为空！", "四小时价格不能为空！",
    };
    open(nullptr, [&](QDialog& d) {
        for (int step = 0; step <= 8; ++step) {
            click(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(expected[step])) << step;
            if (step == 0)
                choose(d, QStringLiteral("单车"));
            else
                box(d, step)->setText(QStringLiteral("1"));
        }
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(rowCount(QStringLiteral("js_jsb")), 0);
    EXPECT_EQ(saves, 0);

    // With no charging items there is nothing to choose.
    dialogs.clear();
    open(nullptr,
         [&](QDialog& d) {
             fillRequired(d);
             click(d, "BitBtn1");
         },
         {});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("收费项目名称不能为空！")});
    EXPECT_EQ(rowCount(QStringLiteral("js_jsb")), 0);
}

// Optional boxes left empty show "0" and store 0; after "新增成功！" the prices are emptied
// for the next mode and a second save stops at the first price.
TEST_P(TimingModeEditor, EmptyBoxesBecomeZero) {
    open(nullptr, [&](QDialog& d) {
        choose(d, QStringLiteral("单车"));
        fillRequired(d);
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("新增成功！"));
        EXPECT_TRUE(d.isVisible());
        for (int n = 1; n <= 52; ++n)
            EXPECT_TRUE(box(d, n)->text().isEmpty()) << n;
        EXPECT_EQ(box(d, 53)->text(), QStringLiteral("0"));
        EXPECT_EQ(itemBox(d)->currentText(), QStringLiteral("单车"));
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("半小时价格不能为空！"));
        click(d, "BitBtn2");
    });
    EXPECT_EQ(saves, 1);
    const TimingMode m = readTimingMode(db(), QStringLiteral("单车"));
    for (int i = 1; i <= 25; ++i)
        EXPECT_DOUBLE_EQ(m.xs[i], i <= 8 ? i : 0) << "xs" << i;
    for (int i = 1; i <= 24; ++i)
        EXPECT_DOUBLE_EQ(m.hxs[i], 0) << "hxs" << i;
    EXPECT_DOUBLE_EQ(m.byje + m.bbtje + m.bgyje + m.avefzje, 0);
    EXPECT_EQ(m.qyf, QStringLiteral("否"));
    EXPECT_EQ(globalSettings->strqyfz, QStringLiteral("0"));
    EXPECT_EQ(globalSettings->strfzje, QStringLiteral("0"));
}

// A box that is not a number, or not one a price column holds, or below 0 stops the save
// before anything is written; the "0"s already put into the empty boxes stay.
TEST_P(TimingModeEditor, BadNumbersAreRefused) {
    const struct {
        int box;
        const char* text;
        const char* message;
    } cases[] = {
        {10, "abc", "“abc”不是有效的数字！"},
        {30, "1.2.3", "“1.2.3”不是有效的数字！"},
        {2, "-", "“-”不是有效的数字！"},
        {9, "inf", "“inf”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
        {53, "0,5", "“0,5”不是有效的数字！"},
        {4, "1e20", "“1e20”超出允许的范围：数值必须是有限数，且绝对值小于1000000000000000！"},
        {3, "-2", "一个半小时价格不能小于0！"},
        {10, "-0.1", "四个半小时价格不能小于0！"},
        {49, "-1", "二四小时价格不能小于0！"},
        {9, "-5", "超过不计费时间不能小于0！"},
        {53, "-0.01", "每分钟金额不能小于0！"},
        {51, "-8", "包白天金额不能小于0！"},
    };
    for (const auto& c : cases) {
        open(nullptr, [&](QDialog& d) {
            choose(d, QStringLiteral("单车"));
            fillRequired(d);
            box(d, c.box)->setText(QString::fromUtf8(c.text));
            click(d, "BitBtn1");
            EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message));
            EXPECT_EQ(box(d, 25)->text(), QStringLiteral("0"));
            EXPECT_EQ(box(d, 50)->text(), QStringLiteral("0"));
        });
    }
    EXPECT_EQ(rowCount(QStringLiteral("js_jsb")), 0);
    EXPECT_EQ(saves, 0);
}

// Every box lands in its column; the per-minute settings go to the ini file.
TEST_P(TimingModeEditor, WritesEveryColumnAndTheSettings) {
    open(nullptr, [&](QDialog& d) {
        choose(d, QStringLiteral("双人车"));
        for (int n = 1; n <= 52; ++n)
            box(d, n)->setText(QString::number(n + 0.5));
        d.findChild<QCheckBox*>(QStringLiteral("cb1"))->setChecked(true);
        box(d, 53)->setText(QStringLiteral("0.05"));
        click(d, "BitBtn1");
        EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("新增成功！"));
    });
    const TimingMode m = readTimingMode(db(), QStringLiteral("双人车"));
    EXPECT_EQ(m.sflb, QStringLiteral("双人车"));
    for (int i = 1; i <= 25; ++i)
        EXPECT_DOUBLE_EQ(m.xs[i], i + 0.5) << "xs" << i;
    for (int i = 1; i <= 24; ++i)
        EXPECT_DOUBLE_EQ(m.hxs[i], 25 + i + 0.5) << "hxs" << i;
    EXPECT_DOUBLE_EQ(m.byje, 50.5);
    EXPECT_DOUBLE_EQ(m.bbtje, 51.5);
    EXPECT_DOUBLE_EQ(m.bgyje, 52.5);
    EXPECT_EQ(m.qyf, QStringLiteral("是"));
    EXPECT_DOUBLE_EQ(m.avefzje, 0.05);

    const TGlobal written(globalSettings->iniFileName);
    EXPECT_EQ(written.strqyfz, QStringLiteral("1"));
    EXPECT_EQ(written.strfzje, QStringLiteral("0.05"));
}

// Saving an item that already has a mode updates that row, whichever way the editor was
// opened, and closes the editor.
TEST_P(TimingModeEditor, ExistingItemIsUpdated) {
    TimingMode old;
    old.sflb = QStringLiteral("单车");
    old.qyf = QStringLiteral("是");
    old.xs[20] = 9;
    writeTimingMode(db(), old);
    open(nullptr, [&](QDialog& d) {
        choose(d, QStringLiteral("单车"));
        fillRequired(d);
        click(d, "BitBtn1");
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("修改成功！")});
    EXPECT_EQ(rowCount(QStringLiteral("js_jsb")), 1);
    const TimingMode m = readTimingMode(db(), QStringLiteral("单车"));
    EXPECT_DOUBLE_EQ(m.xs[8], 8);
    EXPECT_DOUBLE_EQ(m.xs[20], 0);
    EXPECT_EQ(m.qyf, QStringLiteral("否"));
    EXPECT_EQ(saves, 1);
}

// "修改" shows the row; choosing another item saves into that item's row and leaves the
// first one as it was. A row whose item is no longer offered opens with no item chosen.
TEST_P(TimingModeEditor, ModifyShowsTheRow) {
    TimingMode row;
    row.sflb = QStringLiteral("单车");
    row.qyf = QStringLiteral("是");
    row.xs[1] = 12.5;
    row.xs[9] = 10;
    row.hxs[24] = 50;
    row.avefzje = 0.02;
    writeTimingMode(db(), row);
    row = readTimingMode(db(), QStringLiteral("单车"));

    open(&row, [&](QDialog& d) {
        EXPECT_EQ(itemBox(d)->currentText(), QStringLiteral("单车"));
        EXPECT_EQ(box(d, 1)->text(), QStringLiteral("12.5"));
        EXPECT_EQ(box(d, 2)->text(), QStringLiteral("0"));
        EXPECT_EQ(box(d, 9)->text(), QStringLiteral("10"));
        EXPECT_EQ(box(d, 49)->text(), QStringLiteral("50"));
        EXPECT_EQ(box(d, 53)->text(), QStringLiteral("0.02"));
        EXPECT_TRUE(d.findChild<QCheckBox*>(QStringLiteral("cb1"))->isChecked());
        choose(d, QStringLiteral("双人车"));
        click(d, "BitBtn1");
    });
    EXPECT_EQ(dialogs.lastMessage(), QStringLiteral("新增成功！"));
    EXPECT_DOUBLE_EQ(readTimingMode(db(), QStringLiteral("双人车")).xs[1], 12.5);
    EXPECT_DOUBLE_EQ(readTimingMode(db(), QStringLiteral("单车")).xs[1], 12.5);
    EXPECT_EQ(rowCount(QStringLiteral("js_jsb")), 2);

    dialogs.clear();
    open(&row,
         [&](QDialog& d) {
             EXPECT_EQ(itemBox(d)->currentIndex(), -1);
             click(d, "BitBtn1");
         },
         {QStringLiteral("双人车")});
    EXPECT_EQ(dialogs.messages(), QStringList{QStringLiteral("收费项目名称不能为空！")});
}

// The list's delete: refused while a card names the item, else asked and done by iid.
TEST_P(TimingModeEditor, DeleteAsATable) {
    // The card table belongs to the cards subsystem; a two-column stand-in serves until it is here.
    if (!dialect::tableNames(db()).contains(QStringLiteral("fkb")))
        db().execute(dialect::translateDdl(
            QStringLiteral("create table fkb (iid IDENTITY, khkh TEXT(40), cx TEXT(80))"), db().backend()));
    Query card(db(), QStringLiteral("insert into fkb (khkh, cx) values (:khkh, :cx)"));
    card.bind(QStringLiteral("khkh"), QStringLiteral("8001"))
        .bind(QStringLiteral("cx"), QStringLiteral("单车"));
    card.exec();

    const struct {
        const char* item;
        std::optional<Answer> answer;
        bool deleted;
        const char* message;
    } cases[] = {
        {"单车", std::nullopt, false, "您在发新卡时已经设置了此计时收费方法，不能删除此计时方法！"},
        {"双人车", Answer::No, false, "您确定要删除此条记录吗？"},
        {"双人车", Answer::Yes, true, "您确定要删除此条记录吗？"},
    };
    for (const auto& c : cases) {
        TimingMode m;
        m.sflb = QString::fromUtf8(c.item);
        m.qyf = QStringLiteral("否");
        writeTimingMode(db(), m);
        const qint64 iid = readTimingMode(db(), m.sflb).iid;
        dialogs.clear();
        if (c.answer)
            dialogs.answer(*c.answer);
        EXPECT_EQ(deleteTimingMode(db(), iid, m.sflb), c.deleted) << c.item;
        EXPECT_EQ(dialogs.lastMessage(), QString::fromUtf8(c.message)) << c.item;
        EXPECT_EQ(readTimingMode(db(), m.sflb).iid == 0, c.deleted) << c.item;
    }
    EXPECT_EQ(dialogs.shown().last().caption, QStringLiteral("询问"));
}

VQ_DB_TESTS(TimingModeEditor);
