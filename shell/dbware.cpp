/*
 * Holds the run's two databases and the schema steps that bring them up to date. Subsystems add
 * their steps through registerSchemaSteps; openLocal and openMain then open a connection and apply
 * the steps collected so far. Registration therefore has to come before opening, as steps added
 * later are not applied to a database already open.
 */
#include "shell/dbware.h"

#include <QMap>

Tdbhouse* dbhouse = nullptr;
// Each thread has its own copy, so a value set in one thread is not seen in another.
thread_local SharedState shared;

Database& mainDb() {
    return dbhouse->adoacccon;
}

bool isSuperUser(const QString& operatorCode) {
    // Blanks around the code and its case do not matter: " admin " counts as ADMIN.
    return operatorCode.trimmed().compare(QStringLiteral("ADMIN"), Qt::CaseInsensitive) == 0;
}

namespace {

QList<SchemaStep>& mainSteps() {
    // A static inside the function is created on first use, so registration works even during
    // static initialisation.
    static QList<SchemaStep> steps;
    return steps;
}

QList<SchemaStep>& scratchSteps() {
    static QList<SchemaStep> steps;
    return steps;
}

} // namespace

void registerSchemaSteps(const QList<SchemaStep>& main, const QList<SchemaStep>& scratch) {
    mainSteps() += main;
    scratchSteps() += scratch;
}

QList<SchemaStep> mainSchemaSteps() {
    return mainSteps();
}

QList<SchemaStep> scratchSchemaSteps() {
    return scratchSteps();
}

Tdbhouse::Tdbhouse() : adoacccon(QStringLiteral("adoacccon")), bdado(QStringLiteral("bdado")) {}

Tdbhouse::~Tdbhouse() = default;

void Tdbhouse::openLocal(const QString& path) {
    // The folder is part of the installation: a missing one is an error, not created here.
    ConnectionSettings s;
    s.backend = Backend::SQLite;
    s.sqlitePath = path;
    bdado.open(s);
    SchemaRunner(scratchSchemaSteps()).apply(bdado);
}

void Tdbhouse::openMain(const ConnectionSettings& settings) {
    adoacccon.open(settings);
    SchemaRunner(mainSchemaSteps()).apply(adoacccon);
}

QString Tdbhouse::reportDatasetStatement(const QString& dataset) {
    static const QMap<QString, QString> statements = {
        {QStringLiteral("qkdst"), QStringLiteral("select * from tb_fyksbb")},
        {QStringLiteral("qfyjs"), QStringLiteral("select * from tb_fyjsbb")},
        {QStringLiteral("qffyks"), QStringLiteral("select * from tb_ffyksbb")},
        {QStringLiteral("qffyjs"), QStringLiteral("select * from tb_ffyjsbb")},
        {QStringLiteral("qcwbb"), QStringLiteral("select * from tb_cwbb")},
        {QStringLiteral("qkh"), QStringLiteral("select * from tb_khb")},
        {QStringLiteral("qdd"), QStringLiteral("select * from tb_mxb")},
    };
    // An unknown dataset name yields an empty string, as value() returns a default-constructed
    // one.
    return statements.value(dataset);
}
