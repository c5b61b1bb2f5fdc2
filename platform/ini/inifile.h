#pragma once

#include <QString>
#include <QStringList>

// A Windows profile file of our own: GBK text, "[section]" headers and "key=value" lines.
// Sections and keys match without regard to case, as the Windows profile functions did;
// values are trimmed. Everything the program does not touch (other sections, other keys,
// comments, the order of lines) is kept. save() writes the whole file atomically.
class IniFile {
public:
    explicit IniFile(const QString& path);

    void load(); // a missing or unreadable file reads as empty
    void save(); // throws std::runtime_error when the file cannot be written

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Writes into the section of that name, whatever its spelling in the file; a new section
    // is added with the spelling given here.
    void setValue(const QString& section, const QString& key, const QString& value);
    QStringList sections() const;

    const QString& path() const { return path_; }

private:
    int sectionLine(const QString& section) const;  // -1 when absent
    int sectionEnd(int headerLine) const;
    int keyLine(int headerLine, const QString& key) const;

    QString path_;
    QStringList lines_;
};
