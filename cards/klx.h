#pragma once

#include <QWidget>

class TableGrid;

// "会员类型设置": the card types edited directly in the grid. Posting a row runs the data
// module's check of fyklxb; the check-box columns take effect at once (the grid writes a
// flipped box with its row). A button copies the types' discounts into the cards already issued.
class TFormklx : public QWidget {
    Q_OBJECT
public:
    explicit TFormklx(QWidget* parent = nullptr);

    // The size the window opens at, room allowing.
    QSize sizeHint() const override { return {820, 520}; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();      // reads the list as the window opens
    void append();        // "新增"
    void deleteType();    // "删除"
    void save();          // "保存"
    void pushDiscounts(); // "卡折扣修改后更新发过的会员卡折扣"
    void enterPressed();  // Enter moves on to the next column to fill

    TableGrid* DBGrid1;
};
