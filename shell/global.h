#pragma once

#include <QString>

// The settings object: one text per key of the ini file's section "Judge", read at
// construction and written back, all keys at once, by saveSettings and at destruction.
class TGlobal {
public:
    explicit TGlobal(const QString& iniFileName);
    virtual ~TGlobal(); // writes every setting back

    void loadSettings();
    // Writes all keys, in their order, to the section "Judge". Throws std::runtime_error
    // when the file cannot be written; the values assigned stay in effect.
    void saveSettings();

    // The file beside the program: its base name + ".ini".
    static QString defaultIniFileName();

    const QString iniFileName;

    QString server_name;
    QString strfd;
    QString strtmd;
    QString stryfje;
    QString strleft;
    QString strcom;
    QString strsydw;
    QString strdyr;
    QString strqyfz;
    QString strfzje;
    QString strfdxr;
    QString strdxgg;
    QString icom;
    QString strdxnr;
    QString strghf;
    QString strkqx;
    QString strjczy;
    QString strjdyfs;
    QString export_folder; // where the last export went; empty before the first

    // No ini key: set by the main window when shown; the station cashier reads them as minutes.
    QString fullHourThreshold;
    QString halfHourThreshold;
};

extern TGlobal* globalSettings;

// The copies printed of each receipt and voucher: strjdyfs as a whole number, none when it is
// 0 or less. Any other text counts as one copy: the settings form saves only whole numbers, and
// a setting mistyped in the file must not stop a receipt whose ride or money is written already.
int copiesSetting();
