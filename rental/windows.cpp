#include "rental/bklxcx.h"
#include "rental/jgsz.h"
#include "shell/entries.h"

void registerRentalWindows() {
    registerWindow("s_sfxmsz", {"TFormbklxcx", [] { return new TFormbklxcx; }});
    registerWindow("s_ctsz", {"TFormjgsz", [] { return new TFormjgsz; }});
}
