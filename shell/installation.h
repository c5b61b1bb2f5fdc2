#pragma once

#include "platform/db/database.h"

#include <QString>

class IniFile;

// The installation's own settings: which database the program works on, device paths and
// the keys that the original program carried as constants. They live in the section
// "Installation" of the ini file; the program reads them, and writes them only once, with the
// shipped values below, into a file that lacks the section.
struct Installation {
    QString database = QStringLiteral("sqlite");             // "sqlite" or "postgresql"
    QString sqliteFile = QStringLiteral("dat/iddb.sqlite3"); // relative to the program folder
    int port = 8829;                                         // PostgreSQL; the host is the login's server box
    QString databaseName = QStringLiteral("iddb");
    QString user; // PostgreSQL user; empty = libpq's default
    QString mifareKeyHex = QStringLiteral("9C2E7B5A1D08");
    QString printer;                               // a CUPS printer; empty = PDF files
    QString printFolder = QStringLiteral("print"); // where PDF prints go, relative to the program folder
    // The card of the simulated card reader, relative to the program folder.
    QString mifareCardFile = QStringLiteral("dat/mifare-card.ini");
    // Stored, as its hash, on every card whose type asks for no password.
    QString defaultCardPassword = QStringLiteral("649");
    // What the super user's reset of a card's password sets (as its hash), and then shows.
    QString cardResetPassword = QStringLiteral("503916");
    // The super user's password in a new database (stored as its hash); the login's hint names it.
    QString adminPassword = QStringLiteral("1");
    // The password that allows a manual discount at the station checkout, stored (as its hash)
    // when the database has none yet.
    QString manualDiscountPassword = QStringLiteral("649");
    // "shown": the station cashier's menu items and the outlook bar with its station windows
    // are shown (under the rights granted); the shipped "hidden" keeps them out of sight.
    QString stationCashier = QStringLiteral("hidden");
    // "shown": 数据备份恢复 appears in 系统维护 and on the left panel (under the right granted);
    // the shipped "hidden" keeps it out of sight.
    QString backup = QStringLiteral("hidden");
    // "shown": 借出归还物品信息设置, 物品借出与归还 and the left button 物品借出与归还 appear
    // (under the rights granted); the shipped "hidden" keeps them out of sight.
    QString lending = QStringLiteral("hidden");
    // The cash drawer's device: the receipt printer's port. Absolute, or relative to the program folder.
    QString drawerDevice = QStringLiteral("/dev/lp0");
    // Where the SMS sender appends the messages it sends, relative to the program folder.
    QString smsOutbox = QStringLiteral("sms/outbox.txt");
    // The card of the simulated ID-card reader: a folder holding the "wz.txt" and "zp.bmp" of
    // the card on the reader (no folder: no reader; no wz.txt: no card). Relative to the program folder.
    QString idCardCardFolder = QStringLiteral("dat/idcard-card");
    // Where the ID-card reader leaves its files during a read, owner-only and emptied after
    // each read. Relative to the program folder.
    QString idCardWorkFolder = QStringLiteral("dat/idcard");

    void load(const IniFile& ini);
    // The first start: an ini file without the section gets it, with every key at its shipped
    // value, so that the installer finds what can be set. True when the section was added.
    static bool writeDefaults(IniFile& ini);

    bool usesPostgreSQL() const;
    bool showsStationCashier() const;
    bool showsBackup() const;
    bool showsLending() const;
    // The main database's connection; host is the server named at login.
    ConnectionSettings mainConnection(const QString& host) const;
};

Installation& installation();
