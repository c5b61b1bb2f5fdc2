#include "platform/text/typedtext.h"

#include "platform/usererror.h"

QString textTooLongMessage(const QString& field, int length) {
    return QStringLiteral("%1的长度不能超过%2个字符！").arg(field).arg(length);
}

void checkTypedTexts(const QList<TypedText>& texts) {
    for (const TypedText& t : texts)
        // Characters as the databases count them: a character beyond the basic plane is one.
        if (t.text.toUcs4().size() > t.length)
            throw UserError(textTooLongMessage(t.field, t.length));
}
