#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

// GBK (code page 936), the code page of the ini file and of the text cells of .xls files.
namespace gbk {
QByteArray encode(const QString& text); // characters GBK lacks become "?"
QString decode(const QByteArray& bytes);

// Encodes many texts in a row (the cells of a spreadsheet) with one converter.
class Encoder {
public:
    Encoder();
    ~Encoder();
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    QByteArray encode(const QString& text);

private:
    struct Converter;
    std::unique_ptr<Converter> converter_;
};
} // namespace gbk
