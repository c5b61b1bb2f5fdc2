#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;
class QueryGrid;

// "挂失查询": the cards reported lost now, by card number.
class TFormgscx : public QWidget {
    Q_OBJECT
public:
    explicit TFormgscx(QWidget* parent = nullptr);

    void queryLostCards(); // "查询"

    QLineEdit* Edit1;     // 卡号
    QPushButton* BitBtn1; // 查询
    QPushButton* BitBtn2; // 返回
    QPushButton* BitBtn3; // 帮助&H
    QueryGrid* DBGrid1;

    QSize sizeHint() const override { return {460, 480}; }
};
