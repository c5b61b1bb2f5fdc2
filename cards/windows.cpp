#include "cards/klx.h"
#include "shell/entries.h"

void registerCardWindows() {
    registerWindow("s_fylx", {"TFormklx", [] { return new TFormklx; }});
}
