#include "shell/entries.h"

void registerCashierWindows() {
}
