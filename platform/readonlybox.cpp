/*
 * Hooks textChanged once per box, marking it with a dynamic property, so that switching a box back
 * and forth adds no second connection.
 */
#include "platform/readonlybox.h"

#include <QLineEdit>

namespace {

const char* const watched = "vqStartShown";

} // namespace

void setBoxReadOnly(QLineEdit* box, bool readOnly) {
    box->setReadOnly(readOnly);
    if (!box->property(watched).toBool()) {
        box->setProperty(watched, true);
        QObject::connect(box, &QLineEdit::textChanged, box, [box] {
            if (box->isReadOnly())
                box->home(false);
        });
    }
    if (readOnly)
        box->home(false);
}
