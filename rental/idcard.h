#pragma once

#include <QImage>
#include <QString>
#include <optional>

// Reading the renter's resident ID card on the ID-card reader (platform/devices/idcardreader.h).

struct IdCardRead {
    QString name;     // trimmed
    QString idNumber; // trimmed
    QImage photo;     // null when the read left no picture that could be loaded
};

// "读身份证": deletes the reader's files of any earlier read, opens the reader on port 1001
// ("打开设备失败" when it does not open), reads the card and closes the reader, then takes
// name, ID number and photo from the files it left and deletes them, so that no read is
// ever taken for another and no personal data stays on disk. nullopt when the reader did not
// open (the message shown) or no card lay on it (silently).
std::optional<IdCardRead> readIdCard();

inline const QString kIdCardReaderFailedMessage = QStringLiteral("打开设备失败");
