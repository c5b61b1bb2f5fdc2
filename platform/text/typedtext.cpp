/*
 * Checks typed texts against the lengths of their columns and words the refusals.
 */
#include "platform/text/typedtext.h"

#include "platform/db/database.h"
#include "platform/usererror.h"

bool longerThan(const QString& text, int length) {
    // The count of UTF-16 units is never below the count of characters, so the costlier conversion
    // runs only for texts that might be too long.
    return text.size() > length && text.toUcs4().size() > length;
}

QString textTooLongMessage(const QString& field, int length) {
    return QStringLiteral("%1的长度不能超过%2个字符！").arg(field).arg(length);
}

QString textTooLongForColumnMessage(const QString& text, int length) {
    qsizetype shown = 0; // ten characters, a pair of surrogates being one
    // Steps over a surrogate pair as a whole, so the quoted beginning never ends in half a
    // character.
    for (int n = 0; n < 10 && shown < text.size(); ++n)
        shown += text[shown].isHighSurrogate() && shown + 1 < text.size() ? 2 : 1;
    return QStringLiteral("输入的文字“%1…”太长，这一项最多只能有%2个字符！")
        .arg(text.left(shown))
        .arg(length);
}

void checkTypedTexts(const Database& db, const QString& table, const QList<TypedText>& texts) {
    for (const TypedText& t : texts) {
        const int length = db.textLength(table, t.column);
        // A length of zero or less means no limit is checked.
        if (length > 0 && longerThan(t.text, length))
            throw UserError(textTooLongMessage(t.field, length));
    }
}
