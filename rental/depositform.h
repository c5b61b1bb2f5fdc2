#pragma once

class QDialog;
class QLineEdit;
class QPushButton;
class QString;

// The boxes shared by the charging-item dialogs: the item name, its deposit (digits and "."
// only) with the note that it may stay empty, and the buttons "保存" and "取消".
struct DepositForm {
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

// Lays the boxes out in a fixed, centred dialog with that caption; "取消" rejects it.
DepositForm buildDepositForm(QDialog& dialog, const QString& caption);
