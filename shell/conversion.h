#pragma once

#include <QString>
#include <stdexcept>

// A typed text that is not what the handler converts it to. It ends the handler before
// anything is written; its message is shown to the operator.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// A decimal number as typed ("12.5", " 3 ", "-1", "1e3"); throws ConversionError otherwise.
double strToFloat(const QString& text);
