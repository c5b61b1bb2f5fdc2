#pragma once

#include "platform/amounts.h" // roundTo
#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h" // numberText, dateTimeText, numberFromText, ...

#include <QString>

// An amount in Chinese capital numerals for vouchers: 1234.5 -> "壹仟贰佰叁拾肆元伍角整",
// 10.05 -> "壹拾元零伍分", 0 -> "元整". The amount is plain decimal text as typed or as
// numberText writes it; a leading minus sign writes "负" first. Throws UserError for any
// other character.
QString amountInChineseCapitals(const QString& amount);

// The message box with caption "提示" and an OK button; returns the button pressed.
Answer showInfoBox(const QString& text);

// The blank line between the parts of a message, as the system writes it: LF CR, twice.
inline const QString lineBreaks = QStringLiteral("\n\r\n\r");

// The two values of the system's yes/no text columns and settings.
namespace yesno {
inline const QString yes = QStringLiteral("是");
inline const QString no = QStringLiteral("否");
} // namespace yesno
