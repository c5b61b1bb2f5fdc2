#pragma once

#include "cashier/basedata.h"
#include "cashier/billrecords.h"
#include "cashier/paymentmodes.h"
#include "cashier/resettle.h"
#include "platform/text/displaytext.h"
#include "tests/cashier/billfixture.h"

#include <functional>

// Settled station bills that still owe or can be put back, on the shop of the bill tests: a
// bill of station A01 settled by the checkout in any mode, and bills in arrears as the shop's
// records hold them (the program never writes one). An arrears bill is A01's bill at full
// price, settled by "前台" on the day given: 果盘 30, 香烟 20, 茶水 3 × 10, 茶水 given free and
// 茶水 taken back; 80 before discount, 70 owed.
template <class Base> class LaterBills : public BillShop<Base> {
protected:
    void SetUp() override {
        BillShop<Base>::SetUp();
        if (Base::IsSkipped() || Base::HasFatalFailure())
            return;
        basedata::setManualDiscountPassword(this->db(), "649");
        basedata::saveReceiptHeader(this->db(), {"星光茶楼", "欢迎再次光临"});
    }

    // Picks A01 and settles its bill as chosen.
    checkout::Result settleA01(int mode, const std::function<void(checkout::Request&)>& choose = {}) {
        this->pick("A01");
        checkout::Request r = this->request(mode);
        if (choose)
            choose(r);
        return checkout::checkoutBill(this->db(), r);
    }

    void addArrearsBill(const QString& reallsh, const QDate& day, const QString& fjh = "A02") {
        const struct {
            const char* item;
            double sl;
            double price;
            const char* mark;
        } lines[] = {{"茶水", 3, 10, ""}, {"果盘", 1, 30, ""}, {"香烟", 1, 20, ""},
                     {"茶水", 1, 10, "赠单"}, {"茶水", -1, 10, "退单"}};
        QList<billlines::BillLine> written;
        Query q(this->db(), billlines::insertStatement("ftxhmxb"));
        for (const auto& l : lines) {
            billlines::BillLine b;
            b.iid = ++lineId_;
            b.xh = int(written.size()) + 1;
            b.fjh = fjh;
            b.fjmc = fjh + " 大厅";
            b.zdlsh = b.reallsh = reallsh;
            b.sgdh = "S" + reallsh;
            b.rs = 3;
            b.djsj = QDateTime(day, QTime(9, 0));
            b.djrq = day.startOfDay();
            b.czy = "点菜员";
            b.xmmc = l.item;
            b.xmmcbz = QString::fromUtf8(l.mark).isEmpty() ? b.xmmc : b.xmmc + "(" + l.mark + ")";
            b.sl = l.sl;
            b.yfhdj = b.zkdj = l.price;
            b.xsje = l.sl * l.price;
            b.zkhje = QString::fromUtf8(l.mark) == "赠单" ? 0 : b.xsje;
            b.fwy = "王芳";
            b.dyf = "否";
            b.jzfs = resettle::arrearsState;
            b.jzsj = QDateTime(day, QTime(11, 0));
            b.dw = "份";
            b.dl = QString::fromUtf8(l.item) == "果盘" ? "厨部" : "吧台";
            b.xl = QString::fromUtf8(l.item) == "果盘" ? "小吃" : QString::fromUtf8(l.item) == "香烟" ? "烟酒" : "饮料";
            b.jzr = "前台";
            b.hbbz = "N";
            billlines::bind(q, b);
            q.exec();
            written << b;
        }
        billrecords::Summary s;
        s.fjh = fjh;
        s.fjmc = fjh + " 大厅";
        s.first = billlines::inReceiptOrder(written).first();
        s.djsj = s.first.djsj;
        s.djrq = day.startOfDay();
        s.xsje = 80;
        s.zkhje = 70;
        billrecords::setCategorySums(s, written, false);
        s.jzfs = resettle::arrearsState;
        s.jzsj = QDateTime(day, QTime(11, 0));
        s.jzr = "前台";
        s.reallsh = reallsh;
        billrecords::insertSummary(this->db(), s);
    }

    // A later payment as its dialog asks for it, of the bill as its list shows it.
    resettle::Request laterPayment(resettle::Kind kind, const QString& reallsh, int mode) {
        resettle::Request r;
        r.kind = kind;
        r.mode = mode;
        r.bill = *resettle::readBill(this->db(), reallsh);
        r.operatorName = "补交员";
        r.businessDate = this->clock.now().date();
        r.branch = "01";
        r.now = this->clock.now();
        return r;
    }

    // The bill's summary, as text.
    QString summaryOf(const QString& reallsh) {
        Query q(this->db(), "select * from ftxhhzb where reallsh= :k");
        q.bind("k", reallsh).exec();
        if (!q.next())
            return "no summary";
        QStringList parts;
        for (const char* c : {"xsje", "zkd", "zkhje", "zjje", "sgsryhje", "fpje", "btje", "cbje", "qtje", "xjjer"})
            parts << QStringLiteral("%1=%2").arg(c, q.isNull(c) ? "null" : numberText(q.number(c)));
        for (const char* c : {"jzfs", "khkh", "jzr", "sfybz", "fjmc"})
            parts << QStringLiteral("%1=%2").arg(c, q.text(c));
        return parts.join(' ');
    }

    // The bill's lines in receipt order: printed name, amount after discount, rate, remark, card, settler.
    QStringList linesOf(const QString& reallsh) {
        Query q(this->db(), "select * from ftxhmxb where reallsh= :k order by xl,iid");
        q.bind("k", reallsh).exec();
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(q.text("xmmcbz"), numberText(q.number("zkhje")), numberText(q.number("zkd")), q.text("bz"),
                            q.text("khkh"), q.text("jzr"))
                       .simplified();
        return out;
    }

    double points(const QString& khkh) {
        return this->number("select kdhzjf as v from fkb where khkh= :k", khkh);
    }

private:
    qint64 lineId_ = 1000;
};
