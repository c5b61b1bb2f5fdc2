#include "cards/blxk.h"
#include "cards/czpzb.h"
#include "cards/klx.h"
#include "shell/entries.h"

void registerCardWindows() {
    registerWindow("s_fylx", {"TFormklx", [] { return new TFormklx; }});
    registerWindow("s_blxk", {"TFormblxk", [] { return new TFormblxk; }});
    registerWindow("s_fycz", {"TFormczpzb", [] { return new TFormczpzb; }});
}
