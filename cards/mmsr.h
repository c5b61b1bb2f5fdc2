#pragma once

#include <QDialog>
#include <optional>

class QLineEdit;
class QPushButton;
class QLabel;

// The card password prompt: one instance for the run, shown modally by the swipe, the
// manual consumption and the goods checkout. It checks nothing itself; the caller checks the
// entry against the card's stored password hash and shows its own message.
class TFormmmsr : public QDialog {
    Q_OBJECT
public:
    enum ModalResult { Yes = 6, No = 7 };

    explicit TFormmmsr(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
};

extern TFormmmsr* Formmmsr;

// Shows the prompt; the text entered when it was closed with "确定", nothing when cancelled.
std::optional<QString> promptCardPassword();

// Whether an entered password is the one whose hash the card stores (fkb.mm).
bool cardPasswordMatches(const QString& entered, const QString& storedMm);
