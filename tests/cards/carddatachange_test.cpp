#include "cards/blxk.h"
#include "cards/carddatachange.h"
#include "cards/cardissue.h"
#include "cards/cardlookup.h"
#include "cards/cardtypes.h"
#include "cards/memberphoto.h"
#include "cards/photopanel.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "platform/usererror.h"
#include "shell/sharedstate.h"
#include "tests/cards/carddesk.h"
#include "tests/cards/ledger.h"
#include "tests/support/dbfixture.h"
#include "tests/support/failingwrites.h"
#include "tests/support/recordingoutput.h"
#include "tests/support/snapshot.h"
#include "tests/support/twodesks.h"
#include "tests/support/typing.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <functional>
#include <memory>

namespace {

// The old password, then the new one twice, in the dialog of the change.
void typeOldAndNew(QDialog& d, const QString& old, const QString& fresh) {
    EXPECT_EQ(d.objectName(), "Tmmlr1_fm");
    typeText(d.findChild<QLineEdit*>("Edit1"), old);
    typeText(d.findChild<QLineEdit*>("Edit2"), fresh);
    typeText(d.findChild<QLineEdit*>("Edit3"), fresh);
    d.findChild<QPushButton*>("BitBtn1")->click();
}

// The card password prompt, answered.
void typeOld(QDialog& d, const QString& old) {
    EXPECT_EQ(d.objectName(), "TFormmmsr");
    typeText(d.findChild<QLineEdit*>("Edit1"), old);
    d.findChild<QPushButton*>("BitBtn1")->click();
}

QByteArray jpeg(Qt::GlobalColor colour) {
    QImage image(16, 20, QImage::Format_RGB32);
    image.fill(colour);
    return memberphoto::toJpeg(image);
}

} // namespace

// Cards issued at the desk, then looked up, corrected and saved on the issue window an hour
// later by another operator:
//   M1 会员卡 (password 1234, photo, paid 100, balance 120, 微信)   chip S1
//   M2 普通会员 (no password, no photo, last ride on 自行车)        chip S2
//   V1 临时卡 (a vehicle on 自行车)                                 chip S3
//   C1 次数卡 (10 uses)                                             chip S4
//   Y1 年卡 (until 2027-12-15)                                      chip S5
class CardDataChange : public CardDeskTest {
protected:
    void SetUp() override {
        CardDeskTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        addCardType(db(), "临时卡", false, false, 10);
        addCardType(db(), "临时卡B", false, false, 9);
        addCardType(db(), "普通会员", true, false, 8);
        addCardType(db(), "金卡", true, false, 7.5);

        issue("M1", "S1", "会员卡", 100, 120, "1234", jpeg(Qt::blue));
        issue("M2", "S2", "普通会员", 50, 50, {}, {});
        Query ride(db(), "update fkb set cx= :cx where khkh= :khkh");
        ride.bind("cx", "自行车").bind("khkh", "M2");
        ride.exec();
        issue("C1", "S4", "次数卡", 100, 10, "1", {});
        NewCard year = card("Y1", "S5", "年卡", 1200, 0, "1");
        year.validUntil = QDateTime(QDate(2027, 12, 15), QTime());
        issueMemberCard(db(), year);
        NewCard vehicle = card("V1", "S3", "临时卡", 0, 0, {});
        vehicle.cx = "自行车";
        issueOtherCard(db(), vehicle);

        clock.advance(3600);
        shared.operatorName = "王二";
        window = std::make_unique<TFormblxk>();
        window->show();
        dialogs.clear();
    }
    void TearDown() override {
        snapshotOpenWindows();
        window.reset();
        DbTest::TearDown();
    }

    NewCard card(const QString& khkh, const QString& snr, const QString& klx, double cash, double balance,
                 const QString& password) {
        NewCard c;
        c.khkh = khkh;
        c.snr = snr;
        c.klx = klx;
        c.khmc = "李四";
        c.tell = "13900000001";
        c.csrq = "05-20";
        c.bzsm = "常客";
        c.cash = cash;
        c.balance = balance;
        c.skfs = "微信";
        c.mm = password.isEmpty() ? defaultCardPasswordHash() : cardPasswordHash(password);
        c.kzk = readCardType(db(), klx)->zk;
        return c;
    }
    void issue(const QString& khkh, const QString& snr, const QString& klx, double cash, double balance,
               const QString& password, const QByteArray& photo) {
        NewCard c = card(khkh, snr, klx, cash, balance, password);
        c.photo = photo;
        issueMemberCard(db(), c);
    }

    void lookUp(const QString& snr) {
        window->Edit12->setText(snr);
        window->spSkinButton1->click();
    }
    void save() { window->spSkinButton2->click(); }

    // Every value of the card's rows in the tables a change may touch, as "table.column#row".
    QMap<QString, QVariant> cardRows(const QString& khkh) {
        QMap<QString, QVariant> values;
        for (const char* table : {"fkb", "gsb", "bkpzh", "czpzb", "x_tpb"}) {
            Query q(db(), QStringLiteral("select * from %1 where khkh= :khkh order by iid").arg(table));
            q.bind("khkh", khkh);
            q.exec();
            for (int row = 0; q.next(); ++row)
                for (const QString& column : q.columns())
                    values.insert(QStringLiteral("%1.%2#%3").arg(table, column).arg(row), q.value(column));
        }
        return values;
    }
    // The columns ("table.column") whose values differ, or that one side has and the other not.
    static QStringList changedColumns(const QMap<QString, QVariant>& before,
                                      const QMap<QString, QVariant>& after) {
        QSet<QString> keys(before.keyBegin(), before.keyEnd());
        keys.unite(QSet<QString>(after.keyBegin(), after.keyEnd()));
        QSet<QString> changed;
        for (const QString& key : keys)
            if (before.value(key) != after.value(key))
                changed.insert(key.section(u'#', 0, 0));
        QStringList list(changed.begin(), changed.end());
        list.sort();
        return list;
    }

    QString stored(const QString& khkh, const char* column) {
        Query q(db(), QStringLiteral("select * from fkb where khkh= :khkh"));
        q.bind("khkh", khkh);
        q.exec();
        return q.next() ? q.text(column) : QStringLiteral("(none)");
    }

    RecordingOutput output;
    std::unique_ptr<TFormblxk> window;
};

TEST_P(CardDataChange, LookupShowsTheCardByItsChipSerial) {
    lookUp("S1");
    EXPECT_TRUE(dialogs.messages().isEmpty()) << dialogs.lastMessage().toStdString();
    EXPECT_EQ(window->ComboBox1->currentText(), "会员卡");
    EXPECT_EQ(window->Edit1->text(), "M1");
    EXPECT_EQ(window->Edit2->text(), "李四");
    EXPECT_EQ(window->Edit5->text(), "13900000001");
    EXPECT_EQ(window->Edit7->text(), "100");
    EXPECT_EQ(window->Edit8->text(), "120");
    EXPECT_EQ(window->Edit10->text(), "05-20");
    EXPECT_TRUE(window->Edit11->text().isEmpty()) << "the lookup does not fill the remark";
    EXPECT_EQ(window->Edit6->text(), "2026-12-16 11:00:00") << "nor the issue date";
    EXPECT_EQ(window->photo->photo(), jpeg(Qt::blue));
    snapshot(window.get(), "member-card-looked-up");

    lookUp("S3");
    EXPECT_EQ(window->ComboBox1->currentText(), "临时卡");
    EXPECT_EQ(window->ComboBox2->currentText(), "自行车");
    EXPECT_TRUE(window->ComboBox2->isVisibleTo(window.get()));
    EXPECT_EQ(window->Edit1->text(), "V1");
    EXPECT_EQ(window->photo->photo(), jpeg(Qt::blue)) << "an other card leaves the photo as it was";

    // Refusals, each with the kind on the form when the card is not found.
    Query wrongKind(db(), "insert into fkb(khkh,snr,klx,kbz) values(:khkh,:snr,:klx,:kbz)");
    wrongKind.bind("khkh", "X1").bind("snr", "S9").bind("klx", "临时卡").bind("kbz", "是");
    wrongKind.exec();
    const struct {
        const char* typeShown;
        const char* snr;
        const char* message;
        const char* serialAfter;
    } cases[] = {
        {"会员卡", "", "查询会员信息时，ID卡编号不能为空!", ""},
        {"会员卡", "S0", "没有找到此卡的信息，请确认你这张卡已经发新卡过！", "S0"},
        {"临时卡", "S0", "没有找到此会员卡信息！", ""},
        {"会员卡", "S9", "没有找到您需要查询的数据，请您确认的选择的卡类型正确或卡号输入正确", "S9"},
    };
    for (const auto& c : cases) {
        window->ComboBox1->setCurrentText(c.typeShown);
        dialogs.clear();
        lookUp(c.snr);
        EXPECT_EQ(dialogs.lastMessage(), c.message) << c.snr;
        EXPECT_EQ(window->Edit12->text(), c.serialAfter) << c.snr;
    }
    // A card not found leaves nothing to change.
    dialogs.clear();
    save();
    EXPECT_EQ(dialogs.lastMessage(), "请先输入ID卡编号并点“查询”，查出要修改的卡！");
}

// Each box the operator corrects writes its own columns and nothing else: not the issue date,
// the remark, the payment method or the voucher's amounts and operator unless corrected.
TEST_P(CardDataChange, EachFieldWritesOnlyItsColumns) {
    const QString photoFile = QDir(home()).filePath("new.bmp");
    QImage image(24, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(photoFile, "BMP"));
    TFormblxk* w = window.get();
    const struct {
        const char* what;
        const char* snr;
        std::function<void()> edit;
        QStringList changed;
    } cases[] = {
        {"name",
         "S2",
         [w] { w->Edit2->setText(" 王五 "); },
         {"bkpzh.khmc", "czpzb.khmc", "fkb.khmc", "gsb.sfzh"}},
        {"ID number", "S2", [w] { w->Edit3->setText("110101199001011234"); }, {"czpzb.sfzh", "fkb.sfzh"}},
        {"address", "S2", [w] { w->Edit4->setText("北京路1号"); }, {"fkb.addr"}},
        {"phone", "S2", [w] { w->Edit5->setText("13700000002"); }, {"fkb.tell"}},
        {"birthday", "S2", [w] { w->Edit10->setText("12-01"); }, {"fkb.csrq"}},
        {"remark", "S2", [w] { w->Edit11->setText("换了新号码"); }, {"fkb.bzsm"}},
        {"payment method", "S2", [w] { w->ComboBox3->setCurrentText("支付宝"); }, {"czpzb.skfs"}},
        {"cash and balance boxes",
         "S2",
         [w] {
             w->Edit7->setText("999");
             w->Edit8->setText("999");
         },
         {}},
        {"photo",
         "S2",
         [this, w, photoFile] {
             dialogs.file(photoFile);
             w->photo->BitBtn14->click();
         },
         {"x_tpb.iid", "x_tpb.khkh", "x_tpb.tp"}},
        {"photo removed",
         "S2",
         [w] { w->photo->BitBtn15->click(); },
         {"x_tpb.iid", "x_tpb.khkh", "x_tpb.tp"}},
        {"type, same kind: its discount; the ride's item stays",
         "S2",
         [w] { w->ComboBox1->setCurrentText("金卡"); },
         {"fkb.klx", "fkb.kzk"}},
        {"charging item", "S3", [w] { w->ComboBox2->setCurrentText("单人车"); }, {"fkb.cx"}},
        {"vehicle type and item",
         "S3",
         [w] {
             w->ComboBox1->setCurrentText("临时卡B");
             w->ComboBox2->setCurrentText("自行车");
         },
         {"fkb.cx", "fkb.klx", "fkb.kzk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        lookUp(c.snr);
        const QString khkh = window->Edit1->text();
        const auto before = cardRows(khkh);
        c.edit();
        dialogs.clear();
        save(); // no password dialog is queued: none may open
        EXPECT_EQ(dialogs.lastMessage(), "修改成功");
        EXPECT_EQ(changedColumns(before, cardRows(khkh)), c.changed);
        EXPECT_TRUE(window->Edit12->text().isEmpty());
        EXPECT_TRUE(window->Edit1->text().isEmpty());
    }
    EXPECT_EQ(stored("M2", "khmc"), "王五");
    EXPECT_EQ(stored("M2", "kzk"), "7.5");
    EXPECT_EQ(stored("M2", "cx"), "自行车");
    EXPECT_EQ(stored("V1", "kzk"), "9");
    EXPECT_EQ(output.printed(), 0);
}

// A change of type that would change what the card holds is refused before any password is
// asked, and writes nothing.
TEST_P(CardDataChange, TypeChangesAcrossKindsAreRefused) {
    const QString period =
        QStringLiteral("卡类型不能从“%1”改为“%2”：年卡、半年卡、季卡、月卡的有效日期只在发卡"
                       "或充值时确定，请另发新卡！");
    const QString uses =
        QStringLiteral("卡类型不能从“%1”改为“%2”：次数卡的余额是次数，其它储值卡的余额是金额，不能互换！");
    const struct {
        const char* snr;
        const char* khkh;
        const char* klx;
        QString message;
    } cases[] = {
        {"S1", "M1", "临时卡", "储值卡不能改为非储值卡类型“临时卡”：卡上的余额将无法再用！"},
        {"S3", "V1", "普通会员", "非储值卡（临时卡）不能改为储值卡类型“普通会员”，请另发新卡！"},
        {"S2", "M2", "年卡", period.arg("普通会员", "年卡")},
        {"S5", "Y1", "月卡", period.arg("年卡", "月卡")},
        {"S5", "Y1", "会员卡", period.arg("年卡", "会员卡")},
        {"S4", "C1", "会员卡", uses.arg("次数卡", "会员卡")},
        {"S2", "M2", "次数卡", uses.arg("普通会员", "次数卡")},
    };
    for (const auto& c : cases) {
        lookUp(c.snr);
        const auto before = cardRows(c.khkh);
        window->ComboBox1->setCurrentText(c.klx);
        window->Edit2->setText("王五");
        dialogs.clear();
        save();
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(dialogs.shown().last().caption, "系统");
        EXPECT_EQ(dialogs.shown().size(), 1) << "no password asked";
        EXPECT_EQ(changedColumns(before, cardRows(c.khkh)), QStringList()) << c.khkh << " to " << c.klx;
        EXPECT_EQ(window->Edit12->text(), c.snr) << "refused: the chip serial stays";
    }
}

// The old password is checked against the stored hash whenever the card's type or its new
// one asks for a password; a new type without one stores the default password.
TEST_P(CardDataChange, PasswordsOfAChange) {
    // A type with password: the old one and a new one.
    lookUp("S1");
    auto before = cardRows("M1");
    window->Edit5->setText("13700000002");
    dialogs.modal([](QDialog& d) { typeOldAndNew(d, "1111", "5678"); });
    save();
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到您需要的数据");
    EXPECT_EQ(dialogs.shown().last().caption, "系统");
    EXPECT_EQ(changedColumns(before, cardRows("M1")), QStringList());

    dialogs.modal([](QDialog& d) { typeOldAndNew(d, "1234", "5678"); });
    save();
    EXPECT_EQ(dialogs.lastMessage(), "修改成功");
    EXPECT_TRUE(verifyPassword("5678", stored("M1", "mm")));
    EXPECT_EQ(stored("M1", "tell"), "13700000002");
    EXPECT_EQ(shared.hasPasswordFlag, "是");

    // To a type without password: the old one is asked all the same.
    lookUp("S1");
    before = cardRows("M1");
    window->ComboBox1->setCurrentText("普通会员");
    dialogs.modal([](QDialog& d) { typeOld(d, "1234"); });
    save();
    EXPECT_EQ(dialogs.lastMessage(), "没有查询到您需要的数据");
    EXPECT_EQ(changedColumns(before, cardRows("M1")), QStringList());
    dialogs.modal([](QDialog& d) { typeOld(d, "5678"); });
    save();
    EXPECT_EQ(dialogs.lastMessage(), "修改成功");
    EXPECT_TRUE(verifyPassword("649", stored("M1", "mm")));
    EXPECT_EQ(stored("M1", "kzk"), "8");
    EXPECT_EQ(shared.hasPasswordFlag, "否");

    // From the default password to a type with one.
    lookUp("S2");
    window->ComboBox1->setCurrentText("会员卡");
    dialogs.modal([](QDialog& d) { typeOldAndNew(d, "649", "4321"); });
    save();
    EXPECT_EQ(dialogs.lastMessage(), "修改成功");
    EXPECT_TRUE(verifyPassword("4321", stored("M2", "mm")));

    // Leaving the dialog ends the change silently.
    lookUp("S2");
    before = cardRows("M2");
    window->Edit2->setText("王五");
    dialogs.clear();
    dialogs.modal([](QDialog& d) { d.reject(); });
    save();
    EXPECT_TRUE(dialogs.messages().isEmpty());
    EXPECT_EQ(changedColumns(before, cardRows("M2")), QStringList());
}

// What another desk did to the card since the lookup is never undone: the change says so and
// writes nothing.
TEST_P(CardDataChange, CardChangedMeanwhileIsNotOverwritten) {
    const auto run = [this](const char* sql, const std::function<void(Query&)>& bind) {
        Query q(db(), sql);
        bind(q);
        q.exec();
    };
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        QString message;
    } cases[] = {
        {"phone changed at another desk",
         [&] {
             run("update fkb set tell= :v where khkh= :k",
                 [](Query& q) { q.bind("v", "1").bind("k", "M2"); });
         },
         kCardChangedMeanwhileMessage},
        {"a ride started",
         [&] {
             run("update fkb set cx= :cx,bzsm= :bz where khkh= :k",
                 [](Query& q) { q.bind("cx", "单人车").bind("bz", "两人").bind("k", "M2"); });
         },
         kCardChangedMeanwhileMessage},
        {"password changed",
         [&] {
             run("update fkb set mm= :v where khkh= :k",
                 [](Query& q) { q.bind("v", cardPasswordHash("7")).bind("k", "M2"); });
         },
         kCardChangedMeanwhileMessage},
        {"discount pushed",
         [&] {
             run("update fkb set kzk= :v where khkh= :k",
                 [](Query& q) { q.bindNumber("v", 5).bind("k", "M2"); });
         },
         kCardChangedMeanwhileMessage},
        {"photo stored", [&] { memberphoto::store(db(), "M2", jpeg(Qt::red)); },
         kCardChangedMeanwhileMessage},
        {"renumbered",
         [&] {
             run("update fkb set khkh= :v where khkh= :k",
                 [](Query& q) { q.bind("v", "M9").bind("k", "M2"); });
         },
         "没有查询到您需要的数据"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        run("update fkb set khkh= :v where khkh= :k", [](Query& q) { q.bind("v", "M2").bind("k", "M9"); });
        lookUp("S2");
        c.meanwhile();
        const auto before = cardRows("M2");
        window->Edit2->setText("王五");
        dialogs.clear();
        save();
        EXPECT_EQ(dialogs.lastMessage(), c.message);
        EXPECT_EQ(changedColumns(before, cardRows("M2")), QStringList());
        EXPECT_NE(stored("M9", "khmc"), "王五");
    }
}

TEST_P(CardDataChange, LostCardAndAnotherNumberAreRefused) {
    lookUp("S2");
    Query lost(db(), "update gsb set gsflag= :f where khkh= :k");
    lost.bind("f", "Y").bind("k", "M2");
    lost.exec();
    window->Edit2->setText("王五");
    save();
    EXPECT_EQ(dialogs.lastMessage(), "此卡已挂失！");
    EXPECT_EQ(dialogs.shown().last().caption, "提示");
    // Whoever calls the change: a card reported lost after the window looked is refused inside it.
    CardChange change;
    change.read = *findCardBySerial(db(), "S2");
    change.edited = change.read;
    change.edited.khmc = "王五";
    try {
        changeCardData(db(), change);
        ADD_FAILURE() << "a lost card was changed";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "此卡已挂失！");
    }
    EXPECT_EQ(stored("M2", "khmc"), "李四");

    // The number box is the card's key.
    lookUp("S1");
    window->Edit1->setText("M2");
    save();
    EXPECT_EQ(dialogs.lastMessage(), "此卡已挂失！");
    window->Edit1->setText("V1");
    save();
    EXPECT_EQ(dialogs.lastMessage(), "客户卡号不能修改！");
    EXPECT_EQ(stored("V1", "khmc"), "李四");
    EXPECT_EQ(stored("M1", "khmc"), "李四");
}

// Whoever calls the change: a holder's text longer than its column holds is refused by its
// box's name on both databases, and the card stays as it was.
TEST_P(CardDataChange, TooLongTextsAreRefusedByName) {
    CardChange change;
    change.read = *findCardBySerial(db(), "S2");
    change.edited = change.read;
    change.edited.khmc = QString(81, u'王');
    try {
        changeCardData(db(), change);
        ADD_FAILURE() << "a name of 81 characters was stored";
    } catch (const UserError& e) {
        EXPECT_EQ(e.text(), "名称的长度不能超过80个字符！");
    }
    EXPECT_EQ(stored("M2", "khmc"), "李四");
}

// A failure half-way through a change leaves the card as it was.
TEST_P(CardDataChange, FailureInTheMiddleWritesNothing) {
    const struct {
        const char* table;
        FailingWrites::Write write;
    } faults[] = {{"bkpzh", FailingWrites::Write::Update}, {"x_tpb", FailingWrites::Write::Insert}};
    for (const auto& f : faults) {
        SCOPED_TRACE(f.table);
        FailingWrites failing(db(), f.table, f.write);
        lookUp("S2");
        const auto before = cardRows("M2");
        window->Edit2->setText("王五");
        window->photo->showPhoto(jpeg(Qt::red));
        save();
        EXPECT_EQ(dialogs.lastMessage(), "数据修改失败，请核对一下数据后，再重新修改");
        EXPECT_EQ(changedColumns(before, cardRows("M2")), QStringList());
        EXPECT_EQ(window->Edit12->text(), "S2");
        EXPECT_FALSE(db().inTransaction());
    }
}

// The voucher printed after a change and the one reprinted show the card as stored: its
// issue date, what was paid in, its balance and validity; the operator printing it.
TEST_P(CardDataChange, VoucherAfterAChangeAndItsReprint) {
    lookUp("S2");
    window->CheckBox1->setChecked(true);
    window->Edit2->setText("王五");
    window->Edit7->setText("999");
    save();
    ASSERT_EQ(output.printed(), 1);
    QString paper = output.pages.last().text();
    for (const char* expected :
         {"办卡凭证表", "日期:2026-12-16 10:00:00", "经办人:王二", "M2", "王五", "50.00", "伍拾元整"})
        EXPECT_TRUE(paper.contains(QString::fromUtf8(expected))) << expected << "\n" << paper.toStdString();
    EXPECT_FALSE(paper.contains("999"));

    const struct {
        std::optional<QString> typed;
        QStringList expected; // empty: no voucher
    } cases[] = {
        {" Y1 ",
         {"办卡凭证表", "日期:2026-12-16 10:00:00", "经办人:王二", "Y1", "李四", "1200.00", "壹仟贰佰元整",
          "余额:", "0.00", "有效期至:", "2027-12-15"}},
        {"C1", {"C1", "可用次数", "10.00"}},
        {std::nullopt, {}},
        {"", {}},
        {"X404", {}},
    };
    for (const auto& c : cases) {
        output.pages.clear();
        dialogs.clear();
        dialogs.input(c.typed);
        window->N1->trigger();
        EXPECT_EQ(dialogs.shown().first().caption, "系统提示");
        EXPECT_EQ(dialogs.shown().first().text, "请输入卡号");
        EXPECT_EQ(dialogs.messages(), QStringList());
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(output.pages.isEmpty());
            continue;
        }
        ASSERT_EQ(output.pages.size(), 1);
        EXPECT_EQ(output.pages.first().kind, "preview");
        paper = output.pages.first().text();
        for (const QString& e : c.expected)
            EXPECT_TRUE(paper.contains(e)) << e.toStdString() << "\n" << paper.toStdString();
    }
}

// Two desks save a change of one card from the same lookup: one change is stored, the other
// desk is told the card changed meanwhile, whatever the order.
TEST_P(CardDataChange, TwoDesksChangingOneCard) {
    CardData read;
    const int rounds = twodesks::rounds();
    const auto desks = twodesks::race(
        dbSettings(), rounds,
        [&read](Database& desk, int index, int) {
            CardChange change;
            change.read = read;
            change.edited = read;
            change.edited.tell = QStringLiteral("desk %1").arg(index);
            changeCardData(desk, change);
        },
        [this, &read](int) {
            Query reset(db(), "update fkb set tell= :t where khkh= :k");
            reset.bind("t", "13900000001").bind("k", "M2");
            reset.exec();
            read = *readCard(db(), "M2");
        });
    ledger::expectNoFailures(desks);
    EXPECT_EQ(desks[0].done + desks[1].done, rounds);
    for (const auto& d : desks)
        for (const QString& refusal : d.refusals)
            EXPECT_EQ(refusal, kCardChangedMeanwhileMessage);
}

VQ_DB_TESTS(CardDataChange);
