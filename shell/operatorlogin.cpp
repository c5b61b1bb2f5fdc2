/*
 * Reads an operator and the granted rights from the database and applies those rights to the main
 * menu. applyOperatorRights() ties the parts together: it collects the menus from Formmain, reads
 * the grants for shared.operatorCode and passes both to applyRights(), which works only on the
 * actions it is given.
 */
#include "shell/operatorlogin.h"

#include "platform/crypto/passwordhash.h"
#include "platform/db/query.h"
#include "shell/dbware.h"
#include "shell/main.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <limits>

bool isNumericPassword(const QString& text) {
    static const QRegularExpression form(QStringLiteral("^([+-]?)(?:([0-9]+)|\\$([0-9A-Fa-f]+))$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    // Group 3 is filled only by the "$" form, so its length tells the base: "$1F" is read as 31.
    const bool hex = m.capturedLength(3) > 0;
    const QString digits = hex ? m.captured(3) : m.captured(2);
    bool ok = false;
    const qulonglong magnitude = digits.toULongLong(&ok, hex ? 16 : 10);
    if (!ok)
        return false;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    // "$FFFFFFFF" fails too, as it is read as 4294967295 and not as -1.
    const qulonglong limit = m.captured(1) == QLatin1StringView("-")
                                 ? qulonglong(std::numeric_limits<qint32>::max()) + 1
                                 : qulonglong(std::numeric_limits<qint32>::max());
    return magnitude <= limit;
}

std::optional<OperatorRow> findOperator(Database& db, const QString& code) {
    Query q(db, QStringLiteral("select * from userk where dm=:tj1 "));
    q.bind(QStringLiteral("tj1"),
           code.trimmed()); // codes compare without case; blanks typed around do not count
    q.exec();
    if (!q.next())
        return std::nullopt;
    return OperatorRow{q.text(QStringLiteral("dm")), q.text(QStringLiteral("loginuser")),
                       q.text(QStringLiteral("pd")), q.text(QStringLiteral("userid"))};
}

bool passwordMatches(const OperatorRow& row, const QString& typed) {
    return verifyPassword(typed, row.pd);
}

QStringList operatorGrants(Database& db, const QString& operatorCode) {
    // In yhqxb the column loginuser holds the operator's code, whereas in userk it holds the name.
    Query q(db, QStringLiteral("select * from yhqxb where loginuser=:tjq1"));
    q.bind(QStringLiteral("tjq1"), operatorCode);
    q.exec();
    QStringList names;
    while (q.next())
        names << q.text(QStringLiteral("funcename"));
    return names;
}

void applyRights(const QList<RightsMenu>& menus, const QStringList& grants) {
    const QList<RightsMenu> ruled = menus.mid(0, menus.size() - 1);
    // Separators are items too: they are disabled with the rest and never granted.
    for (const QString& name : grants) {
        // Disabling sits inside the loop over the grants, so an empty list changes nothing.
        for (const RightsMenu& top : ruled) {
            if (top.top->objectName() == name)
                top.top->setEnabled(true);
            for (QAction* item : top.items)
                item->setEnabled(false);
        }
    }
    // A second pass is needed: enabling in the first would be undone by the next grant. With
    // grants A and B, A would end up disabled.
    for (const QString& name : grants) {
        for (const RightsMenu& top : ruled) {
            if (top.top->objectName() == name)
                top.top->setEnabled(true);
            for (QAction* item : top.items)
                if (item->objectName() == name)
                    item->setEnabled(true);
        }
    }
}

void applyOperatorRights() {
    if (!Formmain)
        return;
    QList<RightsMenu> menus;
    // menuItems() also lists the hidden items, so their rights are set as well.
    for (QMenu* top : Formmain->topMenus())
        menus.append({top->menuAction(), Formmain->menuItems(top)});
    applyRights(menus, operatorGrants(dbhouse->adoacccon, shared.operatorCode));
}
