#pragma once

#include <QString>

// The search code of fee items, stock rows, waiters and packages: the upper-case pinyin
// initials of the text without its surrounding blanks ("茶水" -> "CS"); letters and digits
// pass through upper-cased, characters without a reading give nothing.
QString pinyinSearchCode(const QString& text);
