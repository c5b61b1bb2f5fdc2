#include "shell/statuspanels.h"

#include <QLabel>
#include <algorithm>

StatusPanels::StatusPanels(const QList<int>& widths, QWidget* parent) : QStatusBar(parent) {
    setObjectName(QStringLiteral("sb1"));
    setSizeGripEnabled(false);
    for (int width : widths) {
        auto* label = new QLabel(this);
        // Each panel as wide as asked where there is room; on a narrow screen they all shrink,
        // down to what a caption or a sum needs, rather than push the window past the screen.
        label->setMaximumWidth(width);
        label->setMinimumWidth(std::min(width, 60));
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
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
