#pragma once

#include <QList>
#include <QStatusBar>

class QLabel;

// The panelled status bar of a child window ("sb1"): sunken panels of the widths asked (less
// on a narrow screen) that the window writes by index, e.g. panel 0 "总记录数：" and panel 1
// the count.
class StatusPanels : public QStatusBar {
    Q_OBJECT
public:
    // One panel per width, in order: its width where there is room.
    explicit StatusPanels(const QList<int>& widths, QWidget* parent = nullptr);

    void setText(int panel, const QString& text);
    QString text(int panel) const;

private:
    QList<QLabel*> panels_;
};
