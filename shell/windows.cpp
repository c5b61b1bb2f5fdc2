// The shell's windows, by the menu item that opens them:
//   Tuserfm    用户管理      operators: code, name, id, password          shell/operators.cpp
//   Tyhsqglfm  用户授权管理  grants of menu items to an operator           shell/grants.cpp
//   TFormcssz  参数设置      receipt, SMS and cash-drawer settings (ini)   shell/global.cpp
//   TFormrzcx  操作员日志查询  the operator log by days, and emptying it   shell/operatorlog.cpp
//   TFormcsh   系统初始化    empties chosen groups of business tables      shell/initialisation.cpp
//   TFormxtbf  数据备份与恢复  backup of the SQLite files, restore (ADMIN)  shell/backup.cpp; its
//                            folder chooser Tqdljfm                        shell/qdlj.cpp
//   TFormabout 关于本软件    the about box of 帮助 > 在线帮助, modal        (none)
#include "shell/about.h"
#include "shell/csh.h"
#include "shell/cssz.h"
#include "shell/entries.h"
#include "shell/rzcx.h"
#include "shell/user.h"
#include "shell/xtbf.h"
#include "shell/yhsqgl.h"

void registerShellWindows() {
    registerWindow(QStringLiteral("s_czygl"), {QStringLiteral("Tuserfm"), [] { return new Tuserfm; }});
    registerWindow(QStringLiteral("s_sqgl"), {QStringLiteral("Tyhsqglfm"), [] { return new Tyhsqglfm; }});
    registerWindow(QStringLiteral("s_qtcs"), {QStringLiteral("TFormcssz"), [] { return new TFormcssz; }});
    registerWindow(QStringLiteral("s_czrz"), {QStringLiteral("TFormrzcx"), [] { return new TFormrzcx; }});
    registerWindow(QStringLiteral("s_csh"), {QStringLiteral("TFormcsh"), [] { return new TFormcsh; }});
    registerWindow(QStringLiteral("s_sjbf"), {QStringLiteral("TFormxtbf"), [] { return new TFormxtbf; }});
    registerWindow(QStringLiteral("N4"), {QStringLiteral("TFormabout"), [] { return new TFormabout; }});
}
