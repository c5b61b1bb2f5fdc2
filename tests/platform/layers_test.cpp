#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The source folders from the bottom layer up: a folder includes only its own headers and
// those of the folders before it. The program (app/), the tests and the benchmarks sit above
// them all.
const QStringList kLayers = {"platform", "shell", "cards", "rental", "goods", "cashier"};

// The includes of one source file (its path from the tree's root) that reach a folder above
// its own, as "path:line: include".
QStringList upwardIncludes(const QString& path, const QString& text) {
    static const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^/"]+)/)"));
    const qsizetype own = kLayers.indexOf(path.section(u'/', 0, 0));
    QStringList found;
    const QStringList lines = text.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRegularExpressionMatch m = include.match(lines[i]);
        if (m.hasMatch() && kLayers.indexOf(m.captured(1)) > own)
            found << QStringLiteral("%1:%2: %3").arg(path).arg(i + 1).arg(lines[i].trimmed());
    }
    return found;
}

} // namespace

TEST(Layers, AnIncludeOfAFolderAboveIsFound) {
    const struct {
        const char* path;
        const char* text;
        int found;
    } cases[] = {
        {"shell/main.cpp", "#include \"shell/main.h\"\n#include \"rental/swipe.h\"\n", 1},
        {"platform/grid/a.cpp", "  #  include \"shell/guarded.h\"", 1},
        {"cards/a.h", "#include \"rental/a.h\"\n#include \"goods/b.h\"\n#include \"cashier/c.h\"", 3},
        {"cashier/a.cpp", "#include \"goods/a.h\"\n#include \"platform/db/query.h\"", 0},
        {"rental/a.cpp", "#include \"rental/b.h\"\n#include <QString>\n// #include \"goods/c.h\"", 0},
        {"cards/a.cpp", "#include \"tests/support/dbfixture.h\"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(upwardIncludes(c.path, QString::fromUtf8(c.text)).size(), c.found) << c.path << ": " << c.text;
    EXPECT_EQ(upwardIncludes("shell/main.cpp", "\n#include \"rental/swipe.h\""),
              QStringList({"shell/main.cpp:2: #include \"rental/swipe.h\""}));
}

TEST(Layers, EverySourceIncludesOnlyItsFolderAndThoseBelow) {
    const QDir root(qEnvironmentVariable("VELOQUANT_SOURCE"));
    ASSERT_TRUE(root.exists(QStringLiteral("cashier"))) << "VELOQUANT_SOURCE names the source tree";
    QStringList found;
    for (const QString& folder : kLayers) {
        int files = 0;
        QDirIterator it(root.filePath(folder), {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            found << upwardIncludes(root.relativeFilePath(file.fileName()), QString::fromUtf8(file.readAll()));
            ++files;
        }
        EXPECT_GT(files, 0) << folder.toStdString();
    }
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}
