#pragma once

#include <QByteArray>
#include <QString>

// GBK (code page 936), the code page of the ini file and of the text cells of .xls files.
namespace gbk {
QByteArray encode(const QString& text); // characters GBK lacks become "?"
QString decode(const QByteArray& bytes);
} // namespace gbk
