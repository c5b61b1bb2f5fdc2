#include "platform/grid/textlength.h"

#include <QComboBox>
#include <QLineEdit>

void holdToLength(QWidget* box, int length) {
    if (length <= 0)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setMaxLength(length);
}
