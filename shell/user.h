#pragma once

#include "shell/operators.h"

#include <QWidget>

class QAction;
class QLineEdit;
class QPushButton;
class TableGrid;

// "用户管理": the operators who may log in (userk), with their code, name, three-digit id and
// password. Opens ready to take a new operator; 保存 asks the password (TDialogfm) and
// writes the row, 密码修改 changes a password after checking the old one (Tmmlr1_fm). Only
// the super user may save the super user's row, and it is never deleted.
class Tuserfm : public QWidget {
    Q_OBJECT
public:
    explicit Tuserfm(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {760, 560}; }

    QLineEdit* DBEdit1; // code
    QLineEdit* DBEdit2; // name
    QLineEdit* DBEdit3; // id
    TableGrid* DBGrid1;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void append();         // 新增
    void edit();           // 修改
    void deleteOperator(); // 删除
    void cancel();         // 取消
    void save();           // 保存
    void changePassword(); // 密码修改
    void gridClicked();
    void setEditing(bool editing);
    void lockCodeBoxFor(const QString& code);
    void focusField(const QString& field);
    void saveFailed(const DbError& error, const operators::OperatorEntry& entry);

    bool editing_ = false;
};
