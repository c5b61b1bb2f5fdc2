#pragma once

#include <QDialog>

class QLineEdit;
class QTimer;

// The login dialog: connects the main database on the server named in Edit3, identifies the
// operator by code and password (checked against its stored hash), allows three failed
// attempts, fills the operator state, applies the operator's rights and switches card swipes
// on. Leaving it without a login ends the program.
class Tloginfm : public QDialog {
    Q_OBJECT
public:
    explicit Tloginfm(QWidget* parent = nullptr);

    void BitBtn1Click(); // 登陆
    void BitBtn2Click(); // 退出

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool connectMainDatabase();
    void afterLookup();

    QLineEdit* Edit1_; // user code
    QLineEdit* Edit2_; // password
    QLineEdit* Edit3_; // server
    QTimer* Timer1_;
};
