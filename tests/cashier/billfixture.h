#pragma once

#include "cashier/cashierlist.h"
#include "cashier/checkout.h"
#include "cashier/stations.h"
#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "tests/support/dbfixture.h"

// Station bills on one small shop, for database tests (StationBillTest) and window tests
// (BillShop<StationWindowTest>): three fee items, stations with open lines, two card types
// with a card each and a signing unit. Station A01's open bill (serial KT0001), in iid order:
//   茶水 2 × 10, 果盘 1 × 30, 茶水 1 × 10, 香烟 1 × 20, 茶水 1 × 10 given free (赠单),
//   茶水 −1 × 10 taken back (退单)
// 茶水 and 果盘 take discounts, 香烟 does not; 茶水 and 香烟 earn points and are kept in stock
// (50 and 20); 茶水 pays a commission of 1 a unit, 香烟 0.5. Before discount the bill is 80; the
// free line is never charged, so at full price it charges 70, at rate 8 it charges 60.
template <class Base> class BillShop : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        if (Base::IsSkipped() || Base::HasFatalFailure())
            return;
        shared.operatorName = "收银员";
        addItem("茶水", 10, "吧台", "饮料", true, true, true, 1);
        addItem("果盘", 30, "厨部", "小吃", true, false, false, 0);
        addItem("香烟", 20, "吧台", "烟酒", false, true, true, 0.5);
        addStock("茶水", 50);
        addStock("香烟", 20);
        addStation("A01", "KT0001");
        addStation("A02", "KT0002");
        addBillOfA01();
        addCardType("贵宾卡", 8, 10, true);
        addCardType("普通卡", 9, 5, false);
        addCard("C1", "贵宾卡", "是", 500, "1234");
        addCard("N1", "普通卡", "否", 0);
        Query unit(this->db(), "insert into qddwb(dwbh,dwmc,zkd,bz) values(:b,:m,:z,:r)");
        unit.bind("b", "U1").bind("m", "星光公司").bindNumber("z", 7.5).bind("r", "").exec();
    }

    void addBillOfA01() {
        addLine("A01", "茶水", 2);
        addLine("A01", "果盘", 1);
        addLine("A01", "茶水", 1);
        addLine("A01", "香烟", 1);
        addLine("A01", "茶水", 1, "赠单");
        addLine("A01", "茶水", -1, "退单");
    }

    // Everything a checkout wrote goes, and the shop is as it was set up, for the next case.
    void resetShop() {
        for (const char* table : {"ftxhmxlsb", "ftjzmxlsb", "zbjzfjb", "dxjzfjb", "ftxhmxb", "ftxhhzb",
                                  "xhpzhhz", "xfjfhzb", "ygtcb", "zdlshb", "bill_numbers"})
            this->db().execute(QStringLiteral("delete from ") + table);
        Query stations(this->db(), "update ftb set fjzt= :z");
        stations.bind("z", "占用").exec();
        Query cards(this->db(), "update fkb set ye= :ye,kdhzjf= :j where khkh= :k");
        cards.bindMoney("ye", 500).bindNumber("j", 0).bind("k", "C1").exec();
        cards.bindMoney("ye", 0).bindNumber("j", 0).bind("k", "N1").exec();
        Query stock(this->db(), "update cpkcb set kcsl= :k where xmmc= :x");
        stock.bindNumber("k", 50).bind("x", "茶水").exec();
        stock.bindNumber("k", 20).bind("x", "香烟").exec();
        addBillOfA01();
    }

    void addItem(const QString& name, double price, const QString& dl, const QString& xl, bool discountable,
                 bool points, bool stock, double commission) {
        Query q(this->db(), "insert into sfxmb(xh,xmmc,dl,xl,dw,cbdj,yhhdj,sfcykc,sfcyjf,sfcyyf,ygtc,pyjsm) "
                            "values(:xh,:xmmc,:dl,:xl,:dw,:cbdj,:yhhdj,:kc,:jf,:yf,:tc,:py)");
        q.bindInt("xh", this->rowCount("sfxmb") + 1)
            .bind("xmmc", name)
            .bind("dl", dl)
            .bind("xl", xl)
            .bind("dw", "份");
        q.bindMoney("cbdj", price / 2).bindMoney("yhhdj", price).bindBool("kc", stock).bindBool("jf", points);
        q.bindBool("yf", discountable).bindMoney("tc", commission).bind("py", "");
        q.exec();
    }

    void addStock(const QString& name, double quantity) {
        Query q(this->db(),
                "insert into cpkcb(cplb,xmmc,pyjsm,dw,dj,kcsl,kcje) values(:l,:x,:p,:d,:dj,:k,:je)");
        q.bind("l", "").bind("x", name).bind("p", "").bind("d", "份").bindMoney("dj", 1).bindNumber("k",
                                                                                                    quantity);
        q.bindMoney("je", 0).exec();
    }

    // An occupied station opened an hour before the clock, with its open bill's serial.
    void addStation(const QString& fjh, const QString& zdlsh, bool charges = false, double hourly = 0,
                    double base = 0, const QDateTime& start = {}) {
        Query q(
            this->db(),
            "insert into ftb(xh,fjh,fjmc,fjzt,ftlx,edrs,sfjf,bxfy,bxlfy,fwy,xhrs,sgdh,zdlsh,rq,djsj) "
            "values(:xh,:fjh,:fjmc,:fjzt,:ftlx,:edrs,:sfjf,:bxfy,:bxlfy,:fwy,:xhrs,:sgdh,:zdlsh,:rq,:djsj)");
        q.bindInt("xh", this->rowCount("ftb") + 1)
            .bind("fjh", fjh)
            .bind("fjmc", fjh + " 大厅")
            .bind("fjzt", "占用");
        q.bind("ftlx", "大厅").bindInt("edrs", 4).bindBool("sfjf", charges).bindMoney("bxfy", hourly);
        q.bindMoney("bxlfy", base)
            .bind("fwy", "王芳")
            .bindInt("xhrs", 3)
            .bind("sgdh", "S" + fjh)
            .bind("zdlsh", zdlsh);
        q.bindDateTime("rq", this->clock.now().date().startOfDay());
        q.bindDateTime("djsj", start.isValid() ? start : this->clock.now().addSecs(-3600));
        q.exec();
    }

    // An open line of the station's bill, at the item's price; a mark "赠单" gives it free, "退单"
    // takes it back.
    void addLine(const QString& fjh, const QString& item, double quantity, const QString& mark = {}) {
        Query item_(this->db(), "select * from sfxmb where xmmc= :x");
        item_.bind("x", item).exec();
        item_.next();
        Query station(this->db(), "select * from ftb where fjh= :f");
        station.bind("f", fjh).exec();
        station.next();
        billlines::BillLine l;
        l.fjh = fjh;
        l.fjmc = station.text("fjmc");
        l.zdlsh = station.text("zdlsh");
        l.sgdh = station.text("sgdh");
        l.rs = int(station.integer("xhrs"));
        l.djsj = station.dateTime("djsj");
        l.djrq = station.dateTime("rq");
        l.czy = "点菜员";
        l.xmmc = item;
        l.xmmcbz = mark.isEmpty() ? item : item + "(" + mark + ")";
        l.dl = item_.text("dl");
        l.xl = item_.text("xl");
        l.dw = item_.text("dw");
        l.yfhdj = l.zkdj = item_.number("yhhdj");
        l.sl = quantity;
        l.xsje = l.yfhdj * quantity;
        l.zkhje = mark == "赠单" ? 0 : l.xsje;
        l.fwy = "王芳";
        l.dyf = "否";
        l.hbbz = "N";
        Query q(this->db(), billlines::insertOpenLineStatement());
        billlines::bind(q, l);
        q.exec();
    }

    void addCardType(const QString& klx, double zk, double jfl, bool password) {
        Query q(this->db(), "insert into fyklxb(klx,zk,jfl,sfymm,sfczk) values(:k,:z,:j,:m,:c)");
        q.bind("k", klx)
            .bindNumber("z", zk)
            .bindNumber("j", jfl)
            .bindBool("m", password)
            .bindBool("c", true)
            .exec();
    }

    void addCard(const QString& khkh, const QString& klx, const QString& kbz, double ye,
                 const QString& password = {}) {
        Query q(this->db(),
                "insert into fkb(khkh,khmc,klx,kbz,ye,kzk,mm,kdhzjf) values(:k,:m,:t,:b,:ye,:z,:mm,:j)");
        q.bind("k", khkh).bind("m", "会员" + khkh).bind("t", klx).bind("b", kbz).bindMoney("ye", ye);
        q.bindNumber("z", 10)
            .bind("mm", password.isEmpty() ? QString() : hashPassword(password))
            .bindNumber("j", 0);
        q.exec();
    }

    void pick(const QString& fjh) {
        cashierlist::pickStation(this->db(), fjh, cashierlist::FeeRule::Hours, "收银员", this->clock.now());
    }

    // A request as the dialog makes it, over the picked stations as they stand.
    checkout::Request request(int mode) {
        checkout::Request r;
        r.mode = mode;
        r.shown = checkout::readShownBill(this->db());
        r.operatorName = "收银员";
        r.businessDate = this->clock.now().date();
        r.branch = "01";
        r.stockDecrement = true;
        r.now = this->clock.now();
        return r;
    }

    double number(const QString& statement, const QString& key = {}) {
        Query q(this->db(), statement);
        if (!key.isEmpty())
            q.bind("k", key);
        q.exec();
        return q.next() ? q.number("v") : 0;
    }
    QString text(const QString& statement, const QString& key = {}) {
        Query q(this->db(), statement);
        if (!key.isEmpty())
            q.bind("k", key);
        q.exec();
        return q.next() ? q.text("v") : QString();
    }
    QDateTime when(const QString& statement) {
        Query q(this->db(), statement);
        q.exec();
        return q.next() ? q.dateTime("v") : QDateTime();
    }
    double balance(const QString& khkh) { return number("select ye as v from fkb where khkh= :k", khkh); }
    double stock(const QString& item) { return number("select kcsl as v from cpkcb where xmmc= :k", item); }
    QString stationState(const QString& fjh) { return text("select fjzt as v from ftb where fjh= :k", fjh); }
};

using StationBillTest = BillShop<DbTest>;
