/*
 * Moves the installation's settings between the ini file and one object shared by the whole
 * program, and answers the questions that depend on them. A table pairs each text key with a
 * field, so reading and writing walk the same list; the port is handled beside it. The remaining
 * methods turn the text values into decisions: which database to open and which hidden entries to
 * show.
 */
#include "shell/installation.h"

#include "platform/ini/inifile.h"
#include "platform/paths.h"
#include "platform/text/displaytext.h"

namespace {
const QString section = QStringLiteral("Installation");
}

Installation& installation() {
    // Built on the first call with the values from the field initialisers. Later calls return the
    // same object, so what load stores in it is seen by its other users.
    static Installation instance;
    return instance;
}

namespace {

// The text keys in the order the file lists them; the port, a number, follows the SQLite file.
const struct {
    const char* key;
    // A pointer to member, so that one table serves different objects: load writes through it into
    // its own object, writeDefaults reads through it from a fresh one. A new text setting needs a
    // row here to be loaded and written.
    QString Installation::*field;
} textKeys[] = {
    {"database", &Installation::database},
    {"sqlite_file", &Installation::sqliteFile},
    {"database_name", &Installation::databaseName},
    {"user", &Installation::user},
    {"mifare_key", &Installation::mifareKeyHex},
    {"printer", &Installation::printer},
    {"print_folder", &Installation::printFolder},
    {"mifare_card_file", &Installation::mifareCardFile},
    {"default_card_password", &Installation::defaultCardPassword},
    {"card_reset_password", &Installation::cardResetPassword},
    {"admin_password", &Installation::adminPassword},
    {"manual_discount_password", &Installation::manualDiscountPassword},
    {"station_cashier", &Installation::stationCashier},
    {"backup", &Installation::backup},
    {"lending", &Installation::lending},
    {"drawer_device", &Installation::drawerDevice},
    {"sms_outbox", &Installation::smsOutbox},
    {"idcard_card_folder", &Installation::idCardCardFolder},
    {"idcard_work_folder", &Installation::idCardWorkFolder},
};

const QString portKey = QStringLiteral("port");

} // namespace

void Installation::load(const IniFile& ini) {
    // The present value goes in as the fallback, so a key that the file lacks leaves its field as
    // it was.
    for (const auto& k : textKeys)
        this->*k.field = ini.value(section, QString::fromLatin1(k.key), this->*k.field);
    // Text that is no whole number, a zero or a negative number leaves the port unchanged.
    const std::optional<int> p = wholeNumber(ini.value(section, portKey));
    if (p && *p > 0)
        port = *p;
}

bool Installation::writeDefaults(IniFile& ini) {
    // The section counts as present in any letter case, and then nothing is written, not even a
    // key it lacks.
    if (ini.sections().contains(section, Qt::CaseInsensitive))
        return false;
    // A fresh object rather than the shared one, so the file gets the shipped values even after
    // load has changed the shared settings.
    const Installation shipped;
    for (const auto& k : textKeys) {
        ini.setValue(section, QString::fromLatin1(k.key), shipped.*k.field);
        if (k.field == &Installation::sqliteFile)
            ini.setValue(section, portKey, QString::number(shipped.port));
    }
    return true;
}

bool Installation::usesPostgreSQL() const {
    return database.compare(QStringLiteral("postgresql"), Qt::CaseInsensitive) == 0;
}

namespace {
// Any text but the one word means hidden: " Shown " gives true, "yes" and an empty value give
// false.
bool isShown(const QString& value) {
    return value.trimmed().compare(QStringLiteral("shown"), Qt::CaseInsensitive) == 0;
}
} // namespace

bool Installation::showsStationCashier() const {
    return isShown(stationCashier);
}

bool Installation::showsBackup() const {
    return isShown(backup);
}

bool Installation::showsLending() const {
    return isShown(lending);
}

// Fills only the fields the chosen backend needs. With SQLite the host is ignored, so the login's
// server box has no effect on the connection.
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
