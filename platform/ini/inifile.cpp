/*
 * Keeps the whole file as a list of text lines and works on those lines directly, with no parsed
 * copy beside them, which is how untouched text survives a save. Lookups go from the section's
 * header line to the key's line within that section and read the value there. load() fills the
 * list, setValue() changes it in memory, and nothing reaches the disk before save().
 */
#include "platform/ini/inifile.h"

#include "platform/text/gbk.h"

#include <QFile>
#include <QSaveFile>
#include <stdexcept>

namespace {

bool isHeader(const QString& line, QString* name = nullptr) {
    const QString t = line.trimmed();
    if (!t.startsWith(u'[') || !t.endsWith(u']'))
        return false;
    if (name)
        *name = t.mid(1, t.size() - 2).trimmed();
    return true;
}

// Splits at the first "=", so "a=b=c" gives key "a" and value "b=c". A line with no "=", or with
// nothing before it, is not a key; nor is a commented one, so setValue() adds an entry rather than
// overwrite ";a=1".
bool splitKey(const QString& line, QString* key, QString* value) {
    const QString t = line.trimmed();
    if (t.startsWith(u';') || t.startsWith(u'#'))
        return false;
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return false;
    *key = t.left(eq).trimmed();
    if (value)
        *value = t.mid(eq + 1).trimmed();
    return true;
}

} // namespace

IniFile::IniFile(const QString& path) : path_(path) {}

void IniFile::load() {
    lines_.clear();
    QFile f(path_);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QString text = gbk::decode(f.readAll());
    text.remove(u'\r');
    lines_ = text.split(u'\n');
    // Trailing blank lines go, since save() ends the text with one newline of its own: they would
    // otherwise grow by one at each load and save.
    while (!lines_.isEmpty() && lines_.last().trimmed().isEmpty())
        lines_.removeLast();
}

void IniFile::save() {
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error(("cannot write " + path_ + ": " + f.errorString()).toStdString());
    f.write(gbk::encode(lines_.join(u'\n') + u'\n'));
    if (!f.commit())
        throw std::runtime_error(("cannot write " + path_ + ": " + f.errorString()).toStdString());
}

// The first header of that name wins; a later section of the same name is not searched.
int IniFile::sectionLine(const QString& section) const {
    QString name;
    for (int i = 0; i < lines_.size(); ++i)
        if (isHeader(lines_[i], &name) && name.compare(section, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int headerLine) const {
    int i = headerLine + 1;
    while (i < lines_.size() && !isHeader(lines_[i]))
        ++i;
    return i;
}

int IniFile::keyLine(int headerLine, const QString& key) const {
    // Takes the -1 of sectionLine(), so callers can chain the two without a test between them.
    if (headerLine < 0)
        return -1;
    const int end = sectionEnd(headerLine);
    QString k;
    for (int i = headerLine + 1; i < end; ++i)
        if (splitKey(lines_[i], &k, nullptr) && k.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const {
    return keyLine(sectionLine(section), key) >= 0;
}

QString IniFile::value(const QString& section, const QString& key, const QString& fallback) const {
    const int line = keyLine(sectionLine(section), key);
    if (line < 0)
        return fallback;
    QString k, v;
    splitKey(lines_[line], &k, &v);
    return v.isNull() ? QString(QLatin1StringView("")) : v;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    int header = sectionLine(section);
    if (header < 0) {
        if (!lines_.isEmpty() && !lines_.last().trimmed().isEmpty())
            lines_ << QString();
        lines_ << u'[' + section + u']';
        header = static_cast<int>(lines_.size()) - 1;
    }
    const QString entry = key + u'=' + value;
    const int line = keyLine(header, key);
    if (line >= 0) {
        lines_[line] = entry;
        return;
    }
    // After the section's last non-blank line, so that blank separators stay between sections.
    int at = sectionEnd(header);
    // With "[a]", "x=1", "", "[b]" the section ends at 3 and the blank moves it back to 2: the
    // entry lands right under "x=1".
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, entry);
}

QStringList IniFile::sections() const {
    QStringList names;
    QString name;
    for (const QString& line : lines_)
        if (isHeader(line, &name))
            names << name;
    return names;
}
