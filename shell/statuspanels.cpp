#include "shell/statuspanels.h"

#include <QLabel>

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("sb1"));
    setSizeGripEnabled(false);
    for (int width : widths) {
        auto* label = new QLabel(this);
        label->setFixedWidth(width);
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        addWidget(label);
        panels_ << label;
    }
}

void StatusPanels::setText(int panel, const QString& text) {
    panels_.at(panel)->setText(text);
}

QString StatusPanels::text(int panel) const {
    return panels_.at(panel)->text();
}
