#include "shell/mainentries.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

// The operator's guide in 操作说明 names menu paths ("基础数据管理 > 收费项目设置"), left-panel
// buttons and the buttons of the 前台收银 bar; each must be one the program has, with its caption
// as the program shows it.
TEST(HelpGuide, NamesOnlyTheProgramsMenuItemsAndButtons) {
    QFile file(qEnvironmentVariable("VELOQUANT_SOURCE") + "/help/操作说明.html");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString guide = QString::fromUtf8(file.readAll());

    QStringList menuPaths, panel, bar;
    for (const mainentries::TopMenu& top : mainentries::topMenus())
        for (const mainentries::Entry& e : top.items)
            menuPaths << QString::fromUtf8(top.caption) + " > " + e.text();
    for (const mainentries::Button& b : mainentries::panelButtons())
        panel << QString::fromUtf8(b.caption);
    for (const mainentries::Button& b : mainentries::outlookButtons())
        bar << QString::fromUtf8(b.caption);

    static const QRegularExpression named(QStringLiteral("<span class=\"(menu|panel|bar)\">([^<]*)</span>"));
    QMap<QString, int> seen;
    for (const QRegularExpressionMatch& m : named.globalMatch(guide)) {
        const QString kind = m.captured(1);
        const QString text = m.captured(2).replace("&gt;", ">");
        const QStringList& known = kind == "menu" ? menuPaths : kind == "panel" ? panel : bar;
        EXPECT_TRUE(known.contains(text)) << kind.toStdString() << ": " << text.toStdString();
        ++seen[kind];
    }
    EXPECT_GT(seen.value("menu"), 10);
    EXPECT_GT(seen.value("panel"), 3);
    EXPECT_GT(seen.value("bar"), 3);
}
