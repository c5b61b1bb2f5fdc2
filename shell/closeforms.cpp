/*
 * Closes the main window's MDI children by walking a snapshot of them, with one loop behind both
 * public functions.
 */
#include "shell/closeforms.h"

#include "shell/main.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace {

void closeChildren(bool keepStation) {
    if (!Formmain || !Formmain->mdiArea())
        return;
    // Closing changes the area's own list, so the loop runs over a copy whose guarded pointers
    // turn null once a window is deleted.
    QList<QPointer<QMdiSubWindow>> children;
    for (QMdiSubWindow* w : Formmain->mdiArea()->subWindowList(QMdiArea::CreationOrder))
        children.append(w);
    for (const QPointer<QMdiSubWindow>& w : children) {
        // A window's close handler may already have closed another one.
        if (!w)
            continue;
        if (keepStation && w->widget() && w->widget()->objectName() == QLatin1StringView("TFormftgl"))
            continue;
        w->close();
    }
}

} // namespace

void closeOtherForms() {
    closeChildren(false);
}

void closeOtherFormsKeepStation() {
    closeChildren(true);
}
