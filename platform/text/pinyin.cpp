/*
 * Builds pinyin initials by asking ICU for the Latin reading of one Chinese character at a time
 * and keeping its first letter. ASCII is handled without ICU. The transliterator is created on
 * first use and shared by later calls.
 */
#include "platform/text/pinyin.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

icu::Transliterator* hanToLatin() {
    // A failed creation is remembered as null and not tried again; Chinese characters then give
    // nothing.
    static std::unique_ptr<icu::Transliterator> instance = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> t(icu::Transliterator::createInstance(
            icu::UnicodeString::fromUTF8("Han-Latin; Latin-ASCII"), UTRANS_FORWARD, status));
        return U_FAILURE(status) ? nullptr : std::move(t);
    }();
    return instance.get();
}

QChar initialOf(QChar han) {
    icu::Transliterator* t = hanToLatin();
    if (!t)
        return {};
    // The character is read alone, so one with several readings gets the same initial whatever
    // stands beside it.
    icu::UnicodeString s(static_cast<UChar>(han.unicode()));
    t->transliterate(s);
    // A character without a reading comes back unchanged, has no ASCII letter and gives a null
    // QChar.
    for (int32_t i = 0; i < s.length(); ++i) {
        const QChar c(s.charAt(i));
        if (c.isLetter() && c.unicode() < 128)
            return c.toUpper();
    }
    return {};
}

} // namespace

QString pinyinInitials(const QString& text) {
    QString out;
    for (const QChar c : text) {
        if (c.unicode() < 128) {
            if (c.isLetterOrNumber())
                out += c.toUpper();
        } else if (c.script() == QChar::Script_Han) {
            const QChar initial = initialOf(c);
            if (!initial.isNull())
                out += initial;
        }
    }
    return out;
}
