#include "shell/namedbutton.h"

#include <QPushButton>
#include <QRadioButton>

QPushButton* namedButton(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // Room for the whole caption: Chinese text drawn in a fallback font can be wider than the
    // size hint allows.
    b->setMinimumWidth(b->fontMetrics().horizontalAdvance(b->text()) + 24);
    return b;
}

QRadioButton* namedRadio(QWidget* parent, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
    r->setObjectName(QString::fromLatin1(name));
    return r;
}
