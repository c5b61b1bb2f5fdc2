/*
 * Builds a modal-style box from a fixed-width panel on the left and a column of product details on
 * the right, and animates a text over the panel. The constructor creates the widgets, wires the
 * signals and starts the timer; each timeout then shifts the text until done stops the timer.
 */
#include "shell/about.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* label(const QString& text, const char* style, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QString::fromLatin1(style));
    return l;
}

} // namespace

// Panel1 must stay declared before Label5 in the class: members are initialised in declaration
// order, and Label5 takes Panel1 as its parent.
TFormabout::TFormabout(QWidget* parent)
    : QDialog(parent), Panel1(new QWidget(this)), Label5(new QLabel(Panel1)), Timer1(new QTimer(this)) {
    setObjectName(QStringLiteral("TFormabout"));
    setWindowTitle(QStringLiteral("关于本软件"));
    resize(900, 600);

    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedWidth(300);
    Panel1->setAutoFillBackground(true);
    Panel1->setStyleSheet(QStringLiteral("background-color: #1f4e79;"));
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setStyleSheet(QStringLiteral("color: white; font-size: 15px;"));
    Label5->setAlignment(Qt::AlignHCenter);
    Label5->setText(QStringLiteral("Veloquant\n会员卡收银管理系统\n\n"
                                   "平衡车、自行车计时租赁\n会员卡与积分\n商品消费\n"
                                   "物品借出与归还\n财务统计\n\n感谢您的使用！"));
    // No layout manages Label5, so it is sized and placed by hand. The width comes first so that
    // adjustSize only has the height left to fit; x 20 centres 260 in the panel's 300.
    Label5->setFixedWidth(260);
    Label5->adjustSize();
    Label5->move(20, 300);

    auto* details = new QVBoxLayout;
    details->addStretch();
    details->addWidget(label(QStringLiteral("Veloquant"), "font-size: 36px; font-weight: bold;", this));
    details->addWidget(label(QStringLiteral("会员卡收银管理系统"), "font-size: 22px;", this));
    details->addSpacing(24);
    details->addWidget(label(QStringLiteral("开发：Veloquant 软件工作室"), "font-size: 15px;", this));
    details->addWidget(label(QStringLiteral("技术支持电话：400-000-0000"), "font-size: 15px;", this));
    details->addWidget(
        label(QStringLiteral("电子邮件：support@veloquant.example"), "font-size: 15px;", this));
    details->addWidget(label(QStringLiteral("网址：www.veloquant.example"), "font-size: 15px;", this));
    details->addSpacing(24);
    auto* Button1 = new QPushButton(QStringLiteral("确定"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setFixedWidth(90);
    details->addWidget(Button1, 0, Qt::AlignLeft);
    details->addStretch();

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Panel1);
    layout->addSpacing(40);
    layout->addLayout(details, 1);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Timer1, &QTimer::timeout, this, &TFormabout::Timer1Timer);
    // One pixel per 100 ms makes 10 pixels a second.
    Timer1->setInterval(100);
    Timer1->start();
}

void TFormabout::Timer1Timer() {
    Label5->move(Label5->x(), Label5->y() - 1);
    // The panel's height is read at each restart, so the foot follows the window's current size:
    // at height 1000 the text restarts at y 970.
    if (Label5->y() < -(Label5->width() + 30))
        Label5->move(Label5->x(), Panel1->height() - 30);
}

// Maximised when shown: the opener gives the box its owner first, which starts it afresh.
void TFormabout::showEvent(QShowEvent* event) {
    // Or-ing the flag in keeps the other window states.
    setWindowState(windowState() | Qt::WindowMaximized);
    QDialog::showEvent(event);
}

// OK, Esc and the window's close button all end here, so one stop covers them.
void TFormabout::done(int result) {
    Timer1->stop();
    QDialog::done(result);
}
