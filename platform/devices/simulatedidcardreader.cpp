/*
 * Plays an ID-card reader from files on disk. The calls build on each other: CVR_InitComm() sets
 * open_, CVR_Authenticate() needs it to set found_, and CVR_Read_Content() needs found_ to copy
 * the files. A step taken too early returns 0.
 */
#include "platform/devices/simulatedidcardreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

bool copyReplacing(const QString& from, const QString& to) {
    // QFile::copy() does not overwrite, so the target goes first; there may be none, hence the
    // ignored result.
    QFile::remove(to);
    return QFile::copy(from, to) &&
           QFile::setPermissions(to, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace

SimulatedIdCardReader::SimulatedIdCardReader(QString cardFolder, QString workFolder)
    : cardFolder_(std::move(cardFolder)), workFolder_(std::move(workFolder)) {}

bool SimulatedIdCardReader::cardOnReader() const {
    return QFileInfo::exists(QDir(cardFolder_).filePath(QStringLiteral("wz.txt")));
}

int SimulatedIdCardReader::CVR_InitComm(int) {
    // An empty folder name is refused here because QDir would take it for the current directory.
    open_ = !cardFolder_.isEmpty() && !workFolder_.isEmpty() && QFileInfo(cardFolder_).isDir();
    found_ = false;
    return open_ ? 1 : 0;
}

int SimulatedIdCardReader::GetManuID(QByteArray& id) {
    if (!open_)
        return 0;
    id = QByteArrayLiteral("SIMULATED");
    return 1;
}

int SimulatedIdCardReader::CVR_Authenticate() {
    // Looks at the folder anew on each call, so a card taken away also clears an earlier find.
    found_ = open_ && cardOnReader();
    return found_ ? 1 : 0;
}

int SimulatedIdCardReader::CVR_Read_Content(int) {
    if (!found_)
        return 0;
    QDir().mkpath(workFolder_);
    // Set on every read, so a folder that already existed is restricted too.
    QFile::setPermissions(workFolder_,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QDir card(cardFolder_);
    const QDir work(workFolder_);
    const QString photo = card.filePath(QStringLiteral("zp.bmp"));
    if (QFileInfo::exists(photo) && !copyReplacing(photo, work.filePath(QStringLiteral("zp.bmp"))))
        return 0;
    // The text last: a reader that finds wz.txt finds the photo of the same read beside it.
    return copyReplacing(card.filePath(QStringLiteral("wz.txt")), work.filePath(QStringLiteral("wz.txt")))
               ? 1
               : 0;
}

int SimulatedIdCardReader::CVR_CloseComm() {
    open_ = false;
    found_ = false;
    return 1;
}
