#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;

// "新增收费项目": adds charging items one after the other; a name that exists gets the new
// deposit. The dialog stays open after each item, ready for the next.
class TFormxzbkcx : public QDialog {
    Q_OBJECT
public:
    explicit TFormxzbkcx(QWidget* parent = nullptr);

signals:
    void saved(); // an item was written: the list reopens

private:
    void save();

    QLineEdit* Edit1;
    QLineEdit* Edit2;
};

// "新增" of the charging-items list: the dialog owned by the list, shown modally and freed;
// onSaved runs after every item saved.
void runAddChargingItemDialog(QWidget* owner, const std::function<void()>& onSaved);
