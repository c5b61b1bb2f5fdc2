/*
 * Shows a small box with a moving bar while a long step blocks the event loop. start() and stop()
 * switch the bar through its range, which is also the only record of whether it is moving.
 * BusyScope pairs the two calls and works through the global pointer, so it does nothing while
 * that is null.
 */
#include "shell/ts.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

Ttsfm* tsfm = nullptr;

Ttsfm::Ttsfm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), Label1(new QLabel(this)),
      Animate1(new QProgressBar(this)) {
    setObjectName(QStringLiteral("tsfm"));
    setWindowTitle(QStringLiteral("信息提示框"));
    setModal(false);
    setFixedSize(355, 65);

    Label1->setObjectName(QStringLiteral("Label1"));
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(14);
    Label1->setFont(font);
    QPalette palette = Label1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    Label1->setPalette(palette);

    Animate1->setObjectName(QStringLiteral("Animate1"));
    Animate1->setTextVisible(false);
    Animate1->setFixedHeight(12);
    Animate1->setRange(0, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->addWidget(Label1);
    layout->addWidget(Animate1);
}

void Ttsfm::start(const QString& text) {
    Label1->setText(text);
    Animate1->setRange(0, 0); // an endless busy bar
    // Centres the box: on a 1920 by 1080 screen at the origin, (959, 539) less the box's own
    // centre (177, 32) puts its corner at (782, 507).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    repaint();
}

void Ttsfm::stop() {
    // A maximum of 1 ends the endless mode, and animating() then returns false.
    Animate1->setRange(0, 1);
    close();
}

bool Ttsfm::animating() const {
    return Animate1->maximum() == 0;
}

void Ttsfm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        stop();
        return;
    }
    // Swallowed here, because QDialog would close the box on Esc.
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

BusyScope::BusyScope(const QString& text) {
    if (tsfm)
        tsfm->start(text);
}

// Scopes are not counted: when one ends inside another, the box closes for both.
BusyScope::~BusyScope() {
    if (tsfm)
        tsfm->stop();
}
