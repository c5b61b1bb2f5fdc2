#include "shell/installation.h"

#include "platform/ini/inifile.h"
#include "platform/paths.h"

namespace {
const QString section = QStringLiteral("Installation");
}

Installation& installation() {
    static Installation instance;
    return instance;
}

void Installation::load(const IniFile& ini) {
    auto read = [&ini](const char* key, QString& field) {
        field = ini.value(section, QString::fromLatin1(key), field);
    };
    read("database", database);
    read("sqlite_file", sqliteFile);
    read("database_name", databaseName);
    read("user", user);
    read("mifare_key", mifareKeyHex);
    read("printer", printer);
    read("print_folder", printFolder);
    read("mifare_card_file", mifareCardFile);
    read("default_card_password", defaultCardPassword);
    read("card_reset_password", cardResetPassword);
    read("admin_password", adminPassword);
    read("manual_discount_password", manualDiscountPassword);
    read("station_cashier", stationCashier);
    read("drawer_device", drawerDevice);
    read("sms_outbox", smsOutbox);
    read("idcard_card_folder", idCardCardFolder);
    read("idcard_work_folder", idCardWorkFolder);
    bool ok = false;
    const int p = ini.value(section, QStringLiteral("port")).toInt(&ok);
    if (ok && p > 0)
        port = p;
}

bool Installation::usesPostgreSQL() const {
    return database.compare(QStringLiteral("postgresql"), Qt::CaseInsensitive) == 0;
}

bool Installation::showsStationCashier() const {
    return stationCashier.trimmed().compare(QStringLiteral("shown"), Qt::CaseInsensitive) == 0;
}

ConnectionSettings Installation::mainConnection(const QString& host) const {
    ConnectionSettings s;
    if (usesPostgreSQL()) {
        s.backend = Backend::PostgreSQL;
        s.host = host;
        s.port = port;
        s.databaseName = databaseName;
        s.user = user;
    } else {
        s.backend = Backend::SQLite;
        s.sqlitePath = paths::inProgramFolder(sqliteFile);
    }
    return s;
}
