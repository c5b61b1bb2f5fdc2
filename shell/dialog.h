#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;

// "对话输入框": the password of an operator row being saved, digits only, at most seven, shown
// as "*". Enter in a box with digits confirms; "取消", Esc and the close box leave it.
class TDialogfm : public QDialog {
    Q_OBJECT
public:
    explicit TDialogfm(QWidget* owner = nullptr);

    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Runs the dialog owned by the window and returns the password confirmed with 确定 or Enter;
// nothing when the dialog was left or confirmed empty. A box holding anything but digits
// (pasted text) is refused with the dialog's message.
std::optional<QString> askOperatorPassword(QWidget* owner);
