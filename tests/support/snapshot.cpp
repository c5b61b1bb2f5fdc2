/*
 * Builds picture paths from the running test's name and saves widgets to them; an empty path from
 * snapshotPath is what switches saving off.
 */
#include "tests/support/snapshot.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

QString currentTestName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Null when no test is running, as in a global set-up.
    if (info == nullptr)
        return QStringLiteral("outside");
    return QString::fromUtf8(info->test_suite_name()) + QLatin1Char('.') + QString::fromUtf8(info->name());
}

} // namespace

QString snapshotPath(const QString& label, const QString& suffix) {
    const QString folder = qEnvironmentVariable("VQ_SNAPSHOT_DIR");
    if (folder.isEmpty())
        return {};
    QDir().mkpath(folder);
    QString base = currentTestName() + QLatin1Char('-') + label;
    // Parameterised tests have slashes in their names, which would point into folders nobody made:
    // "Sizes/Grid.Fits/0" becomes "Sizes_Grid.Fits_0".
    base.replace(QLatin1Char('/'), QLatin1Char('_'));
    QString path = QDir(folder).filePath(base + QLatin1Char('.') + suffix);
    // A path counts as taken only once its file exists, so write it before asking again for the
    // same label.
    for (int n = 2; QFileInfo::exists(path); ++n)
        path = QDir(folder).filePath(QStringLiteral("%1-%2.%3").arg(base).arg(n).arg(suffix));
    return path;
}

void snapshot(QWidget* widget, const QString& label) {
    const QString path = snapshotPath(label, QStringLiteral("png"));
    if (!path.isEmpty() && widget != nullptr)
        widget->grab().save(path);
}

void snapshotOpenWindows() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->isVisible())
            snapshot(widget, widget->objectName());
}
