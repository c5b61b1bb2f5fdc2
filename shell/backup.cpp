#include "shell/backup.h"

#include "platform/db/sqlitefile.h"
#include "platform/paths.h"
#include "shell/dbware.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <functional>

namespace backup {

namespace {

// Tables that every version of each file has had.
const QStringList mainTables = {"schema_steps", "userk", "yhqxb", "fcd",   "scd",      "yhczrz", "fkb",
                                "fyklxb",       "gsb",   "bkpzh", "czpzb", "js_jsmxb", "js_jfb"};
const QStringList scratchTables = {"schema_steps", "tb_fyksbb", "tb_fyjsbb", "tb_ffyksbb", "tb_ffyjsbb",
                                   "js_spxhmxlsb", "tb_khb",    "tb_mxb",    "tb_cwbb"};

bool holdsAll(const QStringList& tables, const QStringList& names) {
    return std::all_of(names.begin(), names.end(),
                       [&tables](const QString& name) { return tables.contains(name); });
}

QString canonical(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

// The live files: the scratch file, and the main database's file when it is SQLite.
QStringList liveFiles(const Tdbhouse& house) {
    QStringList files{house.bdado.settings().sqlitePath};
    if (!mainOnServer(house))
        files << house.adoacccon.settings().sqlitePath;
    return files;
}

QString liveFile(const Tdbhouse& house, Restores kind) {
    return kind == Restores::ScratchFile ? house.bdado.settings().sqlitePath
                                         : house.adoacccon.settings().sqlitePath;
}

// Closes the connection of the file and opens it again once `change` has run.
void reopenAround(Tdbhouse& house, Restores kind, const std::function<void()>& change) {
    if (kind == Restores::ScratchFile) {
        const QString path = house.bdado.settings().sqlitePath;
        house.bdado.close();
        change();
        house.openLocal(path);
    } else {
        const ConnectionSettings settings = house.adoacccon.settings();
        house.adoacccon.close();
        change();
        house.openMain(settings);
    }
}

} // namespace

QString defaultFolder() {
    return paths::inProgramFolder(QStringLiteral("backup"));
}

QString pathOf(const QString& typed) {
    if (typed.trimmed().isEmpty())
        return {};
    return QDir(paths::programFolder()).filePath(QDir::fromNativeSeparators(typed.trimmed()));
}

bool mainOnServer(const Tdbhouse& house) {
    return house.adoacccon.settings().backend != Backend::SQLite;
}

bool isDataFolder(const QString& folder, const Tdbhouse& house) {
    const QString chosen = canonical(folder);
    if (chosen.isEmpty())
        return false;
    if (chosen == canonical(paths::inProgramFolder(QStringLiteral("dat"))))
        return true;
    for (const QString& file : liveFiles(house))
        if (chosen == canonical(QFileInfo(file).absolutePath()))
            return true;
    return false;
}

void backupTo(Tdbhouse& house, const QString& folder) {
    // One backup is the files of one moment: an earlier backup there stays whole, every file
    // of it, unless all the new copies are complete.
    QList<std::pair<QString, QString>> copies;
    for (const QString& file : liveFiles(house))
        copies.append({file, QDir(folder).filePath(QFileInfo(file).fileName())});
    sqlitefile::copyAllAs(copies);
}

std::optional<Restores> backupKind(const QString& file) {
    const sqlitefile::Contents contents = sqlitefile::inspect(file);
    if (!contents.isDatabase || contents.integrity != QLatin1StringView("ok"))
        return std::nullopt;
    if (holdsAll(contents.tables, mainTables))
        return Restores::MainDatabase;
    if (holdsAll(contents.tables, scratchTables))
        return Restores::ScratchFile;
    return std::nullopt;
}

bool isLiveFile(const QString& file, const Tdbhouse& house) {
    const QString chosen = canonical(file);
    if (chosen.isEmpty())
        return false;
    for (const QString& live : liveFiles(house))
        if (chosen == canonical(live))
            return true;
    return false;
}

void restoreFrom(Tdbhouse& house, const QString& file, Restores kind) {
    const QString live = liveFile(house, kind);
    const QString kept = live + QStringLiteral(".replaced");
    sqlitefile::copyAs(live, kept);
    try {
        reopenAround(house, kind, [&] { sqlitefile::copyInto(file, live); });
    } catch (const DbError&) {
        // The backup could not be copied in or opened: the program goes on with what it had.
        reopenAround(house, kind, [&] { sqlitefile::copyInto(kept, live); });
        sqlitefile::remove(kept);
        throw;
    }
    sqlitefile::remove(kept);
}

} // namespace backup
