#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;
class QAction;

// The operator's row in userk, as the login reads it.
struct OperatorRow {
    QString dm;        // code
    QString loginuser; // name
    QString pd;        // the password's hash
    QString userid;    // three-character id
};

// Passwords are whole numbers: the text must read as a 32-bit signed integer, in decimal
// with an optional sign or in hexadecimal after "$".
bool isNumericPassword(const QString& text);

// The operator whose code is exactly the text typed.
std::optional<OperatorRow> findOperator(Database& db, const QString& code);

// Whether the typed password is the one whose hash the row holds.
bool passwordMatches(const OperatorRow& row, const QString& typed);

// The names the operator's rights rows grant, in their order.
QStringList operatorGrants(Database& db, const QString& operatorCode);

// A top menu and every item under it, separators included.
struct RightsMenu {
    QAction* top;
    QList<QAction*> items;
};

// The rights pass over the top menus (the last one, "帮助", takes no part): without any
// grant the menu keeps its state; with grants, exactly the granted items are enabled.
// Top menus are never disabled.
void applyRights(const QList<RightsMenu>& menus, const QStringList& grants);

// The rights pass for the logged-in operator (shared.operatorCode) on the main window's menu.
void applyOperatorRights();
