/*
 * Works out the program's folder anew at each call, a non-empty environment variable winning over
 * the executable's own folder, and builds paths beside the program on it.
 */
#include "platform/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace paths {

QString programFolder() {
    const QString home = qEnvironmentVariable("VELOQUANT_HOME");
    if (!home.isEmpty())
        return QDir(home).absolutePath();
    return QCoreApplication::applicationDirPath();
}

QString inProgramFolder(const QString& relative) {
    return QDir(programFolder()).filePath(relative);
}

QString programBaseName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

} // namespace paths
