// The shell's windows, by the menu item that opens them:
//   Tuserfm    用户管理      operators: code, name, id, password          shell/operators.cpp
#include "shell/entries.h"
#include "shell/user.h"

void registerShellWindows() {
    registerWindow(QStringLiteral("s_czygl"), {QStringLiteral("Tuserfm"), [] { return new Tuserfm; }});
}
