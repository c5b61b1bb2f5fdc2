#pragma once

#include "platform/db/query.h"
#include "shell/statuspanels.h"
#include "tests/cashier/stationdesk.h"

#include <QDateTime>

// What checkout left behind in a small shop, for the settled-bill query windows. The clock
// stands at 2026-12-16 10:00; the default range is that day from 00:00:01 to 23:59:59.
//
//   bill station settled      day   settler method     card  amount after bar  kitchen other guests invoice
//   XH1  A01     12-16 09:00  12-16 收银员  现金        -     100    80    50   30      0     4      80
//   XH2  A02     12-16 01:30  12-15 小李    签单        U1    60     54    0    60      0     2      0
//   XH3  A01     12-16 20:15  12-16 收银员  储值卡结帐  C1    45.5   35.25 45.5 0       0     1      35.25
//   XH6  B01     12-16 15:00  12-16 小李    现金        -     25     25    25   0       0     1      0
//   XH7  B02     12-16 16:00  12-16 小李    银行卡      -     12     12    0    0       12    1      0
//   XH4  A03     12-15 21:00  12-15 收银员  现金        -     30     30    30   0       0     2      0
//   XH5  A01     12-16 00:00  12-15 收银员  银行卡      -     10     10    10   0       0     1      0
// XH4 lies the day before and XH5 at midnight sharp: both outside the default range. The
// day's sums: 242.5 before discount, 206.25 after, bar 120.5, kitchen 90, other 12, 9 guests,
// invoices 115.25; XH3 also carries a voucher of 5 and another discount of 0.25.
//
// The settled lines (item, class, quantity × price = amount, after discount, remark):
//   XH1  茶水 吧台/饮料 3 × 10 = 30, 24;  果盘 厨部/小吃 1 × 30 = 30, 24;  香烟 吧台/烟酒 2 × 20 = 40, 32
//   XH2  果盘 2 × 30 = 60, 54
//   XH3  茶水 2 × 10 = 20, 20;  茶水(赠单) 1 × 10 = 10, 0 "老客户";  茶水(退单) −1 × 10 = −10, −10 "上错";
//        香烟 1 × 20 = 20, 20;  瓜子 (no class) 1 × 5.5 = 5.5, 5.25
//   XH6  茶水 2.5 × 10 = 25, 25 "签单转现金"      (a signed bill paid later)
//   XH7  果盘 0.4 × 30 = 12, 12 "欠款结帐转银行卡" (arrears paid later)
//   XH4  茶水 3 × 10 = 30, 30;   XH5  茶水(赠单) 1 × 10 = 10, 0
//
// Waiters 王芳 (一部) and 李强 (二部); commissions 王芳 茶水 3 × 1 and 香烟 2 × 0.5 on 12-16, 茶水
// 1 × 1 on 12-15; 李强 茶水 2 × 1 on 12-16. Signing units U1 星光公司 and U2 月亮公司. Cards C1 and
// N1 with the vouchers XH3 (C1, 12-16, 45.5 → 35.25), XH9 (C1, 12-15, 20 → 16) and XH10 (N1,
// 12-16, 30 → 27, its bill's lines gone).
class SettledBills : public StationWindowTest {
protected:
    struct Bill {
        const char* reallsh;
        const char* fjh;
        QDateTime jzsj;
        QDate djrq;
        const char* jzr;
        const char* jzfs; // nullptr: none
        const char* khkh;
        double xsje, zkhje, btje, cbje, qtje;
        int rs;
        double fpje, zjje = 0, sgsryhje = 0;
    };
    struct Line {
        const char* reallsh;
        const char* xmmc;
        const char* mark; // "赠单", "退单" or nullptr
        const char* dl;   // nullptr: none, and no class either
        const char* xl;
        double sl, yfhdj, zkhje;
        const char* bz = "";
    };

    static QDateTime at(int day, int h, int m, int s = 0) { return {QDate(2026, 12, day), QTime(h, m, s)}; }

    void SetUp() override {
        StationWindowTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const Bill bills[] = {
            {"XH1", "A01", at(16, 9, 0), {2026, 12, 16}, "收银员", "现金", "", 100, 80, 50, 30, 0, 4, 80},
            {"XH2", "A02", at(16, 1, 30), {2026, 12, 15}, "小李", "签单", "U1", 60, 54, 0, 60, 0, 2, 0},
            {"XH3",
             "A01",
             at(16, 20, 15),
             {2026, 12, 16},
             "收银员",
             "储值卡结帐",
             "C1",
             45.5,
             35.25,
             45.5,
             0,
             0,
             1,
             35.25,
             5,
             0.25},
            {"XH6", "B01", at(16, 15, 0), {2026, 12, 16}, "小李", "现金", "", 25, 25, 25, 0, 0, 1, 0},
            {"XH7", "B02", at(16, 16, 0), {2026, 12, 16}, "小李", "银行卡", "", 12, 12, 0, 0, 12, 1, 0},
            {"XH4", "A03", at(15, 21, 0), {2026, 12, 15}, "收银员", "现金", "", 30, 30, 30, 0, 0, 2, 0},
            {"XH5", "A01", at(16, 0, 0), {2026, 12, 15}, "收银员", "银行卡", "", 10, 10, 10, 0, 0, 1, 0},
        };
        for (const Bill& b : bills)
            addBill(b);
        const Line lines[] = {
            {"XH1", "茶水", nullptr, "吧台", "饮料", 3, 10, 24},
            {"XH1", "果盘", nullptr, "厨部", "小吃", 1, 30, 24},
            {"XH1", "香烟", nullptr, "吧台", "烟酒", 2, 20, 32},
            {"XH2", "果盘", nullptr, "厨部", "小吃", 2, 30, 54},
            {"XH3", "茶水", nullptr, "吧台", "饮料", 2, 10, 20},
            {"XH3", "茶水", "赠单", "吧台", "饮料", 1, 10, 0, "老客户"},
            {"XH3", "茶水", "退单", "吧台", "饮料", -1, 10, -10, "上错"},
            {"XH3", "香烟", nullptr, "吧台", "烟酒", 1, 20, 20},
            {"XH3", "瓜子", nullptr, nullptr, nullptr, 1, 5.5, 5.25},
            {"XH6", "茶水", nullptr, "吧台", "饮料", 2.5, 10, 25, "签单转现金"},
            {"XH7", "果盘", nullptr, "厨部", "小吃", 0.4, 30, 12, "欠款结帐转银行卡"},
            {"XH4", "茶水", nullptr, "吧台", "饮料", 3, 10, 30},
            {"XH5", "茶水", "赠单", "吧台", "饮料", 1, 10, 0},
        };
        for (const Line& l : lines)
            addLine(l);
        addWaiter("王芳", "一部");
        addWaiter("李强", "二部");
        addCommission("王芳", "茶水", 3, 1, 10, 16, "XH1");
        addCommission("王芳", "香烟", 2, 0.5, 20, 16, "XH1");
        addCommission("李强", "茶水", 2, 1, 10, 16, "XH3");
        addCommission("王芳", "茶水", 1, 1, 10, 15, "XH4");
        addUnit("U1", "星光公司");
        addUnit("U2", "月亮公司");
        addCard("C1");
        addCard("N1");
        addVoucher("XH3", "C1", 16, 45.5, 35.25, 500, 464.75, "是");
        addVoucher("XH9", "C1", 15, 20, 16, 464.75, 448.75, "是");
        addVoucher("XH10", "N1", 16, 30, 27, 0, 0, "否");
    }

    void addBill(const Bill& b) {
        Query q(db(),
                "insert into ftxhhzb(fjh,fjmc,zdlsh,sgdh,rs,djsj,djrq,czy,xsje,zkhje,khkh,btje,cbje,qtje,"
                "zjje,sgsryhje,fpje,jzfs,jzsj,jzr,reallsh,nyf,xjjer,yhkjer,qdjer) "
                "values(:fjh,:fjmc,:zdlsh,:sgdh,:rs,:djsj,:djrq,:czy,:xsje,:zkhje,:khkh,:btje,:cbje,:qtje,"
                ":zjje,:sgsryhje,:fpje,:jzfs,:jzsj,:jzr,:reallsh,:nyf,:xjjer,:yhkjer,:qdjer)");
        const QString method = b.jzfs ? QString::fromUtf8(b.jzfs) : QString();
        q.bind("fjh", b.fjh)
            .bind("fjmc", QString::fromUtf8(b.fjh) + " 大厅")
            .bind("zdlsh", "KT" + QString(b.reallsh));
        q.bind("sgdh", "S" + QString(b.reallsh))
            .bindInt("rs", b.rs)
            .bindDateTime("djsj", b.jzsj.addSecs(-3600));
        q.bindDateTime("djrq", b.djrq.startOfDay()).bind("czy", "点菜员").bindMoney("xsje", b.xsje);
        q.bindMoney("zkhje", b.zkhje)
            .bind("khkh", b.khkh)
            .bindMoney("btje", b.btje)
            .bindMoney("cbje", b.cbje);
        q.bindMoney("qtje", b.qtje).bindMoney("zjje", b.zjje).bindMoney("sgsryhje", b.sgsryhje);
        q.bindMoney("fpje", b.fpje)
            .bindDateTime("jzsj", b.jzsj)
            .bind("jzr", b.jzr)
            .bind("reallsh", b.reallsh);
        q.bind("nyf", b.djrq.toString("yyyyMM"));
        if (b.jzfs)
            q.bind("jzfs", method);
        else
            q.bindNull("jzfs");
        q.bindMoney("xjjer", method == "现金" ? b.zkhje : 0)
            .bindMoney("yhkjer", method == "银行卡" ? b.zkhje : 0);
        q.bindMoney("qdjer", method == "签单" ? b.zkhje : 0);
        q.exec();
    }

    void addLine(const Line& l) {
        Query bill(db(), "select * from ftxhhzb where reallsh= :r");
        bill.bind("r", l.reallsh).exec();
        bill.next();
        Query q(
            db(),
            "insert into ftxhmxb(iid,fjh,fjmc,zdlsh,sgdh,reallsh,djsj,djrq,xmmc,xmmcbz,dl,xl,dw,sl,yfhdj,"
            "xsje,zkd,zkhje,khkh,jzfs,jzsj,jzr,bz) "
            "values(:iid,:fjh,:fjmc,:zdlsh,:sgdh,:reallsh,:djsj,:djrq,:xmmc,:xmmcbz,:dl,:xl,:dw,:sl,:yfhdj,"
            ":xsje,:zkd,:zkhje,:khkh,:jzfs,:jzsj,:jzr,:bz)");
        const QString item = QString::fromUtf8(l.xmmc);
        q.bindInt("iid", ++lineId_).bind("fjh", bill.text("fjh")).bind("fjmc", bill.text("fjmc"));
        q.bind("zdlsh", bill.text("zdlsh")).bind("sgdh", bill.text("sgdh")).bind("reallsh", l.reallsh);
        q.bindDateTime("djsj", bill.dateTime("djsj")).bindDateTime("djrq", bill.dateTime("djrq"));
        q.bind("xmmc", item).bind("xmmcbz", l.mark ? item + "(" + QString::fromUtf8(l.mark) + ")" : item);
        for (const auto& [name, value] : {std::pair{"dl", l.dl}, std::pair{"xl", l.xl}}) {
            if (value)
                q.bind(name, value);
            else
                q.bindNull(name);
        }
        q.bind("dw", "份")
            .bindNumber("sl", l.sl)
            .bindMoney("yfhdj", l.yfhdj)
            .bindMoney("xsje", l.sl * l.yfhdj);
        q.bindNumber("zkd", 10).bindMoney("zkhje", l.zkhje).bind("khkh", bill.text("khkh"));
        q.bind("jzfs", bill.text("jzfs"))
            .bindDateTime("jzsj", bill.dateTime("jzsj"))
            .bind("jzr", bill.text("jzr"));
        q.bind("bz", l.bz);
        q.exec();
    }

    void addWaiter(const QString& name, const QString& department) {
        Query q(db(), "insert into fwydjb(xh,ygxm,bmmc,pyjsm) values(:xh,:n,:b,:p)");
        q.bindInt("xh", rowCount("fwydjb") + 1).bind("n", name).bind("b", department).bind("p", "").exec();
    }

    void addCommission(const QString& waiter, const QString& item, double quantity, double each, double price,
                       int day, const QString& bill) {
        Query q(db(), "insert into ygtcb(ygxm,xmmc,sl,dwtcje,ztcje,rq,zdlsh,xmdj) "
                      "values(:y,:x,:sl,:d,:z,:rq,:b,:p)");
        q.bind("y", waiter).bind("x", item).bindNumber("sl", quantity).bindMoney("d", each);
        q.bindMoney("z", quantity * each).bindDateTime("rq", QDate(2026, 12, day).startOfDay());
        q.bind("b", bill).bindMoney("p", price).exec();
    }

    void addUnit(const QString& code, const QString& name) {
        Query q(db(), "insert into qddwb(dwbh,dwmc,zkd,bz) values(:b,:m,:z,:r)");
        q.bind("b", code).bind("m", name).bindNumber("z", 10).bind("r", "").exec();
    }

    void addCard(const QString& khkh) {
        Query q(db(), "insert into fkb(khkh,khmc,ye) values(:k,:m,:ye)");
        q.bind("k", khkh).bind("m", "会员" + khkh).bindMoney("ye", 0).exec();
    }

    void addVoucher(const QString& bill, const QString& card, int day, double before, double after,
                    double was, double now, const QString& storedValue) {
        Query q(db(),
                "insert into xhpzhhz(xhpzh,khkh,khmc,yhhje,xye,jsr,rq,yye,yhje,sfzh,drq,xhzt,djh,fd,xhje,"
                "kzk,kbz) values(:p,:k,:m,:a,:x,:j,:rq,:y,:yh,:s,:d,:z,:djh,:fd,:b,:kzk,:kbz)");
        q.bind("p", bill).bind("k", card).bind("m", "会员" + card).bindMoney("a", after).bindMoney("x", now);
        q.bind("j", "收银员").bindDateTime("rq", at(day, 20, 15)).bindMoney("y", was).bindMoney("yh", 0);
        q.bind("s", "  ").bindDate("d", QDate(2026, 12, day)).bind("z", "正常消费").bind("djh", "S" + bill);
        q.bind("fd", "01").bindMoney("b", before).bindNumber("kzk", 8).bind("kbz", storedValue).exec();
    }

    // The texts of the status bar's panels, captions and values, from the first on.
    QStringList panels(int count) {
        QStringList texts;
        for (int n = 0; n < count; ++n)
            texts << find<StatusPanels>("sb1")->text(n);
        return texts;
    }

private:
    qint64 lineId_ = 0;
};
