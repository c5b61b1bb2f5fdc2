#include "shell/entries.h"

void registerRentalWindows() {
}
