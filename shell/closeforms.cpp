#include "shell/closeforms.h"

#include "shell/main.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

void closeChildren(bool keepStation) {
    if (!Formmain)
        return;
    for (QMdiSubWindow* frame : Formmain->mdiArea()->subWindowList()) {
        const QWidget* window = frame->widget();
        if (keepStation && window && window->objectName() == QLatin1StringView("TFormftgl"))
            continue;
        frame->close();
    }
}

} // namespace

void closeOtherForms() {
    closeChildren(false);
}

void closeOtherFormsKeepStation() {
    closeChildren(true);
}
