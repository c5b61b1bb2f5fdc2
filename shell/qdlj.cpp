/*
 * Asks for a folder, starting in the box's own folder if that exists and otherwise in the
 * program's, and writes the choice back to the box.
 */
#include "shell/qdlj.h"

#include "platform/dialogs/dialogs.h"
#include "platform/paths.h"
#include "shell/backup.h"
#include "shell/dbware.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

void Tqdljfm::exec() {
    const QString current = backup::pathOf(box_->text());
    const QString start = QFileInfo(current).isDir() ? current : paths::programFolder();
    const QString chosen = dialogs().chooseFolder(QStringLiteral("确定路径"), start);
    if (chosen.isEmpty())
        return;
    box_->setText(QDir::toNativeSeparators(QDir::cleanPath(chosen)));
    // The refused folder stays visible in the box until the message is closed.
    if (dbhouse && backup::isDataFolder(chosen, *dbhouse)) {
        showMessage(QStringLiteral("不是系统备份路径，错误的路径!"), QStringLiteral("提示"));
        box_->setText(paths::inProgramFolder(QStringLiteral("data")));
    }
}
