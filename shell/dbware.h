#pragma once

#include "platform/db/database.h"
#include "platform/db/schema.h"
#include "shell/sharedstate.h"

#include <QString>

// The data module: the main database connection and the local scratch file, for the
// whole run. Every window reads and writes through them.
class Tdbhouse {
public:
    Tdbhouse();
    ~Tdbhouse();

    Database adoacccon; // the main database, opened at login
    Database bdado;     // the local scratch file: print buffers and the goods bill being entered

    // Opens the scratch file in its existing folder (creating the file when missing) and brings its tables up
    // to date.
    void openLocal(const QString& path);
    // Opens the main database and brings its schema up to date (a new one gets its seed rows).
    void openMain(const ConnectionSettings& settings);

    // The statement that feeds the report dataset of that name ("qkdst"), or an empty text.
    static QString reportDatasetStatement(const QString& dataset);
};

extern Tdbhouse* dbhouse;

// The main database of the run: dbhouse->adoacccon.
Database& mainDb();

// The schema of the main database and of the scratch file: every subsystem's steps, in
// subsystem order. Each subsystem adds its own at start (its register function, subsystem.h).
void registerSchemaSteps(const QList<SchemaStep>& main, const QList<SchemaStep>& scratch = {});
QList<SchemaStep> mainSchemaSteps();
QList<SchemaStep> scratchSchemaSteps();
