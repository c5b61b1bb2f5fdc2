#pragma once

#include "goods/goodscard.h"
#include "goods/goodsposting.h"

#include <QWidget>
#include <optional>

class DateBox;
class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// The goods bill on a card "商品消费管理": the operator looks the card up, enters the bill's
// lines into the local scratch file and posts the bill paid ("结账") or on account
// ("暂时挂账"). The bill's number is fixed when the bill is started.
class TFormspxhcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormspxhcx(QWidget* parent = nullptr);

    DateBox* dateBox;  // Edit11 with its ">>>" BitBtn7
    QLineEdit* Edit12; // 单据号
    QLineEdit* Edit1;  // 会员卡号: typed or swiped, Enter looks it up
    QPushButton* BitBtn1;
    QLineEdit* Edit2;      // 会员姓名
    QLineEdit* Edit13;     // 折扣
    QLineEdit* Edit3;      // 是否储值卡
    QLineEdit* Edit4;      // 当前余额
    QLineEdit* eklx;       // the card type, hidden
    QLineEdit* Edit5;      // 商品编号: Enter looks it up
    QLineEdit* Edit6;      // 商品名称
    QLineEdit* Edit7;      // 单位
    QLineEdit* Edit8;      // 单价
    QLineEdit* Edit9;      // 数量
    QLineEdit* Edit10;     // 金额: the amount after discount, computed or typed
    QLineEdit* Edit14;     // 是否打折
    QPushButton* BitBtn12; // ">>>" goods lookup, shown while the goods number box has the focus
    QPushButton* BitBtn2;  // 输入完一行确定
    QPushButton* BitBtn3;  // 删除一行
    QPushButton* BitBtn4;  // 修改一行
    QPushButton* BitBtn9;  // 重填一行
    QueryGrid* DBGrid1;
    StatusPanels* sb1;
    QPushButton* BitBtn5;  // 新增一张消费单
    QPushButton* BitBtn10; // 打印预览
    QPushButton* BitBtn6;  // 结账
    QPushButton* BitBtn8;  // 暂时挂账
    QPushButton* BitBtn11; // 报表设计
    QPushButton* BitBtn13; // 返回

    // The card the bill is for, while the card box still shows it.
    const std::optional<GoodsCard>& card() const { return card_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildLayout();
    void startGoodsBill();
    void lookupGoodsCard();
    void dropCard();
    void lookupGoodsItem();
    void computeGoodsLineAmount();
    bool requiredBoxesFilled(bool withGoodsName);
    void addGoodsLine();
    void deleteGoodsLine();
    void editGoodsLine();
    void clearGoodsLineEntry();
    void showTotals();
    void reopenLines();

    // Posting and the receipt (spxhcxpost.cpp).
    void checkoutGoodsBill();
    void postGoodsBillOnAccount();
    void previewGoodsReceipt();
    std::optional<GoodsBill> billOnScreen();
    bool cardPasswordGiven(const GoodsCard& card);

    std::optional<GoodsCard> card_;
    QString goodsLineDiscountable_ = QStringLiteral("否"); // the sfdz of the item looked up last
};
