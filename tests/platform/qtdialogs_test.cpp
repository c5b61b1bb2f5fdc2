#include "platform/dialogs/dialogs.h"
#include "tests/support/snapshot.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDir>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QLocale>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `look` on the modal box the Qt dialogs show, then presses its first button.
void whenShown(const std::function<void(QMessageBox&)>& look) {
    QTimer::singleShot(0, [look] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        look(*box);
        box->buttons().first()->click();
    });
}

// The box as a window manager frames it: a title bar with the window icon, the title (cut
// where it does not fit) and three buttons, over the box itself.
void snapshotFramed(QMessageBox& box) {
    const QString path = snapshotPath(QStringLiteral("message"), QStringLiteral("png"));
    if (path.isEmpty())
        return;
    const QPixmap inside = box.grab();
    const int bar = 28;
    QImage framed(inside.width(), inside.height() + bar, QImage::Format_RGB32);
    framed.fill(QColor(70, 110, 170));
    QPainter p(&framed);
    p.drawPixmap(0, bar, inside);
    p.fillRect(6, 6, 16, 16, Qt::white); // the window icon
    for (int i = 1; i <= 3; ++i)
        p.fillRect(framed.width() - i * 26, 5, 20, 18, QColor(200, 210, 230));
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    const QRect title(30, 0, framed.width() - 30 - 3 * 26 - 8, bar);
    p.drawText(title, Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetrics(font).elidedText(box.windowTitle(), Qt::ElideMiddle, title.width()));
    p.end();
    framed.save(path);
}

} // namespace

// A short message keeps its box wide enough for the whole title, with room for the title
// bar's icon and buttons beside it.
TEST(QtMessageBox, AShortTextKeepsItsWholeTitle) {
    const struct {
        const char* text;
        const char* caption;
    } cases[] = {{"保存成功！", "Veloquant"}, {"好", "数据备份与恢复"}, {"设置成功！", "提示"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        int width = 0;
        whenShown([&](QMessageBox& box) {
            EXPECT_EQ(box.windowTitle(), QString::fromUtf8(c.caption));
            width = box.width();
            snapshotFramed(box);
        });
        showMessage(QString::fromUtf8(c.text), QString::fromUtf8(c.caption));
        QFont bold = QApplication::font("QMdiSubWindowTitleBar");
        bold.setBold(true);
        EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(c.caption)) + 120);
    }
}

// The program's locale is Chinese from the start: Qt's calendar and file dialog speak it.
TEST(QtLocale, ChineseFromTheStart) {
    EXPECT_EQ(QLocale().name(), "zh_CN");
    QCalendarWidget calendar;
    EXPECT_EQ(calendar.locale().monthName(3), "三月");
    EXPECT_EQ(calendar.locale().dayName(1, QLocale::ShortFormat), "周一");
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("备份"));
    EXPECT_EQ(QFileIconProvider().type(QFileInfo(dir.filePath("备份"))), "文件夹");
    if (qEnvironmentVariableIsEmpty("LC_ALL")) {
        EXPECT_EQ(QLocale::system().monthName(3), "三月") << "the file dialog's dates";
    }

    QFileDialog files(nullptr, "另存为", dir.path(), "Excel文件(*.xls)");
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    files.resize(800, 450);
    files.show();
    QApplication::processEvents();
    snapshot(&files, "QFileDialog");
}
