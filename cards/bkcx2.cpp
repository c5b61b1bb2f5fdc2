#include "cards/bkcx2.h"

#include "cards/cardqueries.h"
#include "cards/queryparts.h"
#include "platform/dialogs/dialogs.h"
#include "platform/grid/querygrid.h"
#include "shell/guarded.h"
#include "shell/namedbutton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace queryparts;

TFormbkcx::TFormbkcx(QWidget* parent)
    : QWidget(parent), Edit1(box(this, "Edit1")), Edit2(box(this, "Edit2")), ComboBox1(choices(this, "ComboBox1")),
      BitBtn1(namedButton(this, "BitBtn1", "查询")), BitBtn2(namedButton(this, "BitBtn2", "返回")),
      DBGrid1(new QueryGrid(this)) {
    setObjectName(QStringLiteral("TFormbkcx"));
    setWindowTitle(QStringLiteral("补卡查询"));
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setColumns({{"ybh", "原卡号", 110},
                         {"xbh", "换后卡号", 110},
                         {"khmc", "姓名", 90},
                         {"klx", "卡类型", 80},
                         {"ye", "换卡时余额/余次", 110},
                         {"hkrq", "换卡日期", 140}});

    auto* top = new QHBoxLayout;
    addField(top, this, "原卡号", Edit1);
    addField(top, this, "姓名", Edit2);
    addField(top, this, "卡类型", ComboBox1);
    for (QPushButton* b : {BitBtn1, BitBtn2})
        top->addWidget(b);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1);

    connect(BitBtn1, &QPushButton::clicked, this, &TFormbkcx::queryReissues);
    connect(BitBtn2, &QPushButton::clicked, this, &QWidget::close);
    guarded([this] {
        ComboBox1->addItems(
            cardqueries::typeChoices(mainDb(), QStringLiteral("select distinct klx from gzkgs order by klx ")));
    });
    ComboBox1->setCurrentIndex(0);
}

void TFormbkcx::queryReissues() {
    guarded([this] {
        const cardqueries::Select s = cardqueries::reissues({Edit1->text(), Edit2->text(), ComboBox1->currentText()});
        DBGrid1->open(mainDb(), s.list, s.bind);
        if (DBGrid1->recordCount() == 0) {
            showMessage(QStringLiteral("没有找到您需要的数据!"));
            DBGrid1->close();
        }
    });
}
