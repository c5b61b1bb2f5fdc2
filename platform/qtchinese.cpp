#include "platform/qtchinese.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstring>

namespace {

// The kinds of entry in Qt's file dialog, which Qt's Chinese catalogue does not translate.
class FileKindsInChinese : public QTranslator {
public:
    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char*, int) const override {
        static const struct {
            const char* source;
            const char* chinese;
        } kinds[] = {{"Folder", "文件夹"},
                     {"File", "文件"},
                     {"Drive", "驱动器"},
                     {"Shortcut", "快捷方式"},
                     {"Unknown", "未知"}};
        if (std::strcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        for (const auto& k : kinds)
            if (std::strcmp(source, k.source) == 0)
                return QString::fromUtf8(k.chinese);
        return {};
    }
};

} // namespace

void useChineseLocale() {
    // Qt reads the desktop's locale from the environment once, with the first locale made.
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "zh_CN.UTF-8");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

bool installQtChinese() {
    // One translator for the whole run; "qt_zh_CN" brings in the catalogues of each Qt module.
    static QTranslator translator;
    static FileKindsInChinese fileKinds;
    if (!translator.isEmpty())
        return true;
    if (!translator.load(QStringLiteral("qt_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator) &&
           QCoreApplication::installTranslator(&fileKinds);
}
