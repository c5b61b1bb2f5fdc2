/*
 * Equal stretches at both ends keep the buttons centred, with gaps only between them; the returned
 * layout has no parent yet.
 */
#include "platform/dialogs/buttonrow.h"

#include <QHBoxLayout>
#include <QPushButton>

QHBoxLayout* centredButtons(const QList<QPushButton*>& buttons, int spacing) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons) {
        if (b != buttons.first())
            row->addSpacing(spacing);
        row->addWidget(b);
    }
    row->addStretch();
    return row;
}
