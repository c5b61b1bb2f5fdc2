#include "shell/entries.h"

void registerShellWindows() {
}
