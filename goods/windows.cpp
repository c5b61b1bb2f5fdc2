#include "shell/entries.h"

void registerGoodsWindows() {
}
