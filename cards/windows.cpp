#include "shell/entries.h"

void registerCardWindows() {
}
