#pragma once

#include <QPalette>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QueryGrid;

// "用户授权管理": grants and revokes, per operator, the groups and items of the main menu
// (yhqxb). The three lists are the groups, the items of the current group and the operator's
// grants; the list entered last (its caption red) decides what 授权 grants. Grants take effect
// at the operator's next login.
class Tyhsqglfm : public QWidget {
    Q_OBJECT
public:
    explicit Tyhsqglfm(QWidget* parent = nullptr);
    ~Tyhsqglfm() override;

    QSize sizeHint() const override { return {900, 600}; }

    QComboBox* ComboBox1; // operator code
    QLineEdit* Edit1;     // operator name
    QueryGrid* DBGrid1;   // 主要功能
    QueryGrid* DBGrid2;   // 相关子功能
    QueryGrid* DBGrid3;   // 当前使用功能
    QPushButton* BitBtn1; // 授权
    QPushButton* BitBtn2; // 全部授权
    QPushButton* BitBtn3; // 撤消
    QPushButton* BitBtn4; // 全部撤消

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class List { None, Groups, Items, Grants };

    void FormShow();
    QString code() const;
    void codeChanged();
    void loadGrants();
    void openItems();
    void entered(List list);
    void setButtons(bool granting);
    void grantGroup(bool fromDoubleClick);
    void grantItem(bool fromDoubleClick);
    bool mayGrant(bool fromDoubleClick) const;
    void revokeOne(bool fromButton);
    void grantAll();
    void revokeAll();
    bool refuseSuperUser() const;

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    List last_ = List::None;
    QPalette hintPalette_;
};
