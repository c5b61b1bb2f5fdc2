#pragma once

#include <QString>

// The upper-case pinyin initials of a text: the first letter of each Chinese character's
// pinyin; ASCII letters and digits pass through (upper-cased), anything else is dropped.
QString pinyinInitials(const QString& text);
