#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QueryGrid;

// The lendable items "物品信息管理": search, add, change, delete and export the items that can
// be lent, with their stock.
class TFormwpgl : public QWidget {
    Q_OBJECT
public:
    explicit TFormwpgl(QWidget* parent = nullptr);

    QLineEdit* Edit1;           // 输入物品编号或名称
    QPushButton* spSkinButton5; // 查询
    QPushButton* spSkinButton2; // 新增
    QPushButton* spSkinButton6; // 修改
    QPushButton* spSkinButton1; // 删除
    QPushButton* spSkinButton3; // 导出Excel
    QPushButton* spSkinButton4; // 返回
    QueryGrid* DBGrid1;

private:
    void search();
    void addItem();
    void changeItem();
    void deleteItem();
    void reopen();
};
