#pragma once

#include <QString>
#include <optional>

class Tdbhouse;

// Backup and restore of the program's SQLite files: the local scratch file always, and the
// main database when it is the embedded SQLite file. A main database on a PostgreSQL server
// is backed up and restored with the server's own means. Files are copied with SQLite's own
// backup, never as plain files, so a copy taken while the program writes is sound.
namespace backup {

// The default backup folder: "backup" beside the program.
QString defaultFolder();

// A folder or file as typed into a path box: a relative one lies in the program's folder; an
// empty box names none (an empty text).
QString pathOf(const QString& typed);

// True when the main database is kept by a server and so is not copied here.
bool mainOnServer(const Tdbhouse& house);

// True when the folder is the program's dat folder or holds one of the program's live files
// (compared as canonical paths): a backup there would write over them.
bool isDataFolder(const QString& folder, const Tdbhouse& house);

// Copies each file into the folder under the file's own name. An earlier backup there is
// replaced only once every new copy is complete: a failed backup leaves all of it as it was.
// Throws DbError.
void backupTo(Tdbhouse& house, const QString& folder);

// The live file that a backup replaces.
enum class Restores { MainDatabase, ScratchFile };

// What a chosen file is a backup of; nullopt when it is no database of this program: not a
// SQLite database, a damaged one, or one without the program's tables.
std::optional<Restores> backupKind(const QString& file);

// True when the file is one of the live files themselves (canonical paths).
bool isLiveFile(const QString& file, const Tdbhouse& house);

// Replaces the live file of that kind with the backup. The current content is first copied
// beside the live file ("<file>.replaced"); then its connection is closed, the backup copied in
// and the connection opened again, which brings an older backup's tables up to date. The kept
// copy goes once the new content is open. On any failure the kept content is put back and
// opened, and the DbError goes on (the kept copy stays when even that fails).
void restoreFrom(Tdbhouse& house, const QString& file, Restores kind);

} // namespace backup
