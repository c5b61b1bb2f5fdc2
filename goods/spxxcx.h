#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QueryGrid;
class StatusPanels;

// The goods catalogue list "商品信息设置": search, add, change, delete and export the items
// that goods bills sell.
class TFormspxxcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormspxxcx(QWidget* parent = nullptr);

    QLineEdit* Edit1;
    QPushButton* spSkinButton5; // 查询
    QPushButton* spSkinButton2; // 新增
    QPushButton* spSkinButton6; // 修改
    QPushButton* spSkinButton1; // 删除
    QPushButton* spSkinButton3; // 导出Excel
    QPushButton* spSkinButton4; // 返回
    QueryGrid* DBGrid1;
    StatusPanels* sb1;

private:
    void search(); // BitBtn1Click
    void addItem();
    void changeItem();
    void deleteItem();
    void reopen();
    void showCount();
};
