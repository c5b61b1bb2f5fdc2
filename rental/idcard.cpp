#include "rental/idcard.h"

#include "platform/devices/idcardreader.h"
#include "platform/devices/idcardtext.h"
#include "platform/dialogs/dialogs.h"

#include <QDir>
#include <QFile>

namespace {

constexpr int readerPort = 1001;
constexpr int readTextAndPhoto = 1;

struct ReaderFiles {
    QString text; // empty when the reader names no folder
    QString photo;
};

ReaderFiles readerFiles(const IdCardReader& reader) {
    const QString folder = reader.outputFolder();
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("wz.txt")), dir.filePath(QStringLiteral("zp.bmp"))};
}

void removeReaderFiles(const ReaderFiles& files) {
    if (files.text.isEmpty())
        return;
    QFile::remove(files.text);
    QFile::remove(files.photo);
}

} // namespace

std::optional<IdCardRead> readIdCard() {
    IdCardReader& reader = idCardReader();
    const ReaderFiles files = readerFiles(reader);
    removeReaderFiles(files);
    if (reader.CVR_InitComm(readerPort) != 1) {
        showMessage(kIdCardReaderFailedMessage);
        reader.CVR_CloseComm();
        return std::nullopt;
    }
    QByteArray maker;
    reader.GetManuID(maker);
    reader.CVR_Authenticate();
    reader.CVR_Read_Content(readTextAndPhoto);
    reader.CVR_CloseComm();

    QFile text(files.text);
    if (files.text.isEmpty() || !text.open(QIODevice::ReadOnly)) {
        removeReaderFiles(files); // a photo without its text belongs to no read
        return std::nullopt;      // no card on the reader
    }
    const IdCardText card = parseIdCardText(text.readAll());
    text.close();
    IdCardRead read{card.name, card.idNumber, QImage()};
    read.photo.load(files.photo); // a missing or broken picture leaves the photo as it was
    removeReaderFiles(files);
    return read;
}
