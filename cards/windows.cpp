#include "cards/blxk.h"
#include "cards/czpzb.h"
#include "shell/entries.h"

void registerCardWindows() {
    // Issue and top-up.
    registerWindow(QStringLiteral("s_blxk"), {QStringLiteral("TFormblxk"), [] { return new TFormblxk; }});
    registerWindow(QStringLiteral("s_fycz"), {QStringLiteral("TFormczpzb"), [] { return new TFormczpzb; }});
}
