/*
 * Maps the ini file's keys to the members of TGlobal through one table, which loading and saving
 * both walk, so a new setting needs a member and a row there. The two threshold fields have no row
 * and are touched by neither. Changed settings reach the file at saveSettings or when the object
 * is destroyed.
 */
#include "shell/global.h"

#include "platform/ini/inifile.h"
#include "platform/paths.h"
#include "platform/text/displaytext.h"

#include <QDir>
#include <algorithm>
#include <cstdio>
#include <stdexcept>

TGlobal* globalSettings = nullptr;

namespace {

// Loading asks for "judge" and saving writes "Judge": a saved value comes back only while IniFile
// takes both spellings for the same section.
const QString readSection = QStringLiteral("judge");
const QString writeSection = QStringLiteral("Judge");

struct Key {
    const char* name;
    const char* fallback;
    QString TGlobal::*field;
};

// In the order in which they are read and written.
const Key keys[] = {
    {"server_name", "127.0.0.1", &TGlobal::server_name},
    {"strfd", "01", &TGlobal::strfd},
    {"strtmd", "255", &TGlobal::strtmd},
    {"stryfje", "0", &TGlobal::stryfje},
    {"strleft", "1", &TGlobal::strleft},
    {"strcom", "0", &TGlobal::strcom},
    {"strsydw", "Torvan软件", &TGlobal::strsydw},
    {"strdyr", "否", &TGlobal::strdyr},
    {"strqyfz", "0", &TGlobal::strqyfz},
    {"strfzje", "0.02", &TGlobal::strfzje},
    {"strfdxr", "N", &TGlobal::strfdxr},
    {"strdxgg", "【Torvan软件】感谢惠顾，服务电话：400-800-6618", &TGlobal::strdxgg},
    {"icom", "1", &TGlobal::icom},
    {"strdxnr", "", &TGlobal::strdxnr},
    {"strghf", "是", &TGlobal::strghf},
    {"strkqx", "否", &TGlobal::strkqx},
    {"strjczy", "admin", &TGlobal::strjczy},
    {"strjdyfs", "1", &TGlobal::strjdyfs},
    {"export_folder", "", &TGlobal::export_folder},
};

} // namespace

TGlobal::TGlobal(const QString& iniFileName) : iniFileName(iniFileName) {
    loadSettings();
}

TGlobal::~TGlobal() {
    try {
        // An exception leaving a destructor would end the program, so a failed save is only
        // reported on stderr.
        saveSettings();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    }
}

QString TGlobal::defaultIniFileName() {
    return QDir(paths::programFolder()).filePath(paths::programBaseName() + QStringLiteral(".ini"));
}

void TGlobal::loadSettings() {
    IniFile ini(iniFileName);
    ini.load();
    for (const Key& k : keys)
        this->*k.field = ini.value(readSection, QString::fromLatin1(k.name), QString::fromUtf8(k.fallback));
}

void TGlobal::saveSettings() {
    IniFile ini(iniFileName);
    // Read before writing, so that what the file holds besides these keys is kept.
    ini.load();
    for (const Key& k : keys)
        ini.setValue(writeSection, QString::fromLatin1(k.name), this->*k.field);
    ini.save();
}

int copiesSetting() {
    const std::optional<int> copies = wholeNumber(globalSettings->strjdyfs);
    // A parsed 2 gives 2, a parsed -1 gives 0, and text that is no whole number gives 1.
    return copies ? std::max(*copies, 0) : 1;
}
