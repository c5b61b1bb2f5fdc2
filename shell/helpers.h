#pragma once

#include "platform/dialogs/dialogs.h"
#include "platform/text/displaytext.h" // numberText, dateTimeText, numberFromText, ...

#include <QString>

// Rounds to n decimals: the value times 10^n (1 when n <= 0), in extended precision, rounded
// to the nearest integer with ties to the even neighbour, divided by 10^n. So 0.125 -> 0.12
// and 0.375 -> 0.38 at two decimals, 2.5 -> 2 at none; 0.155 -> 0.15 because 0.155 is a
// little less than that in binary.
double roundTo(double value, int decimals);

// An amount in Chinese capital numerals for vouchers: 1234.5 -> "壹仟贰佰叁拾肆元伍角整",
// 10.05 -> "壹拾元零伍分", 0 -> "元整". The amount is plain decimal text as typed or as
// numberText writes it; a leading minus sign writes "负" first. Throws UserError for any
// other character.
QString amountInChineseCapitals(const QString& amount);

// The message box with caption "提示" and an OK button; returns the button pressed.
Answer showInfoBox(const QString& text);
