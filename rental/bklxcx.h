#pragma once

#include <QWidget>

class QueryGrid;

// "收费项目设置": the charging items with their deposits. Items are added through the add
// dialog, their deposits changed through the change-deposit dialog.
class TFormbklxcx : public QWidget {
    Q_OBJECT
public:
    explicit TFormbklxcx(QWidget* parent = nullptr);

    // The size the window opens at, room allowing.
    QSize sizeHint() const override { return {540, 460}; }

private:
    void FormShow();   // reads the list as the window opens
    void add();        // "新增"
    void change();     // "修改"
    void deleteItem(); // "删除"
    void reopen();

    QueryGrid* DBGrid1;
};
