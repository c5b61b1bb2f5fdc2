#pragma once

#include <QByteArray>
#include <QString>

// The text an ID-card read leaves in "wz.txt": UTF-16 little-endian, two bytes per
// character, fixed-width fields one after the other from the first character, each padded
// with blanks: name 15, sex 1, nation code 2, birth date 8 (yyyymmdd), address 35, ID number
// 18 (so the ID number starts at character 62). The text ends at its first zero character.
struct IdCardText {
    QString name;
    QString sex;
    QString nation;
    QString birthDate;
    QString address;
    QString idNumber;
};

// The fields of the file's bytes, blanks trimmed at both ends. A field past the end of the
// text (a short file, a zero character earlier) is empty or cut short; an odd last byte is
// ignored.
IdCardText parseIdCardText(const QByteArray& bytes);
