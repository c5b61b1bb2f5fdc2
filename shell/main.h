#pragma once

#include <QMainWindow>

class QMdiArea;

// The main window: the MDI frame and the only entry to everything else.
class TFormmain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormmain(QWidget* parent = nullptr);

    QMdiArea* mdiArea() const { return mdi_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();

    QMdiArea* mdi_;
    bool shown_ = false;
};

extern TFormmain* Formmain;
