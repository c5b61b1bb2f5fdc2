#pragma once

#include <QList>
#include <QString>

class Database;

// A text typed into a box, with the column it is saved into. SQLite would store a longer text
// whole and PostgreSQL refuse it with its driver's text; the program refuses it alike on both,
// with a message that names the box.
struct TypedText {
    QString field; // the box's caption: "卡号"
    QString text;
    QString column; // of the table checked against
};

// Whether the text has more characters than `length`, as the databases count them: a
// character beyond the basic plane is one.
bool longerThan(const QString& text, int length);

// The message that refuses a text too long for its column: "卡号的长度不能超过20个字符！".
QString textTooLongMessage(const QString& field, int length);
// The same where no box names the text (the last check of a written statement): the text's
// beginning stands for its box.
QString textTooLongForColumnMessage(const QString& text, int length);

// Throws UserError with textTooLongMessage for the first text longer than its column of
// `table` holds, as the schema declares it (Database::textLength).
void checkTypedTexts(const Database& db, const QString& table, const QList<TypedText>& texts);
