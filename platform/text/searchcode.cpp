/*
 * Derives a search code from trimmed text through its pinyin initials.
 */
#include "platform/text/searchcode.h"

#include "platform/text/pinyin.h"

QString pinyinSearchCode(const QString& text) {
    return pinyinInitials(text.trimmed());
}
