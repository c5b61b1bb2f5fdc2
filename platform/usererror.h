#pragma once

#include <QString>
#include <stdexcept>

// A failure whose text is written for the operator (a typed value that is not a number, a
// file that cannot be written, a rule that refuses): the handler that catches it shows the
// text and stops, having written nothing.
class UserError : public std::runtime_error {
public:
    explicit UserError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}

    const QString& text() const { return text_; }

private:
    QString text_;
};
