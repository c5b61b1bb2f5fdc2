/*
 * Writes a decimal amount given as text in Chinese capital numerals, digit by digit from the left,
 * and shows information boxes. The integer part gets a unit per place, the decimals 角 and 分; zeros
 * are held back and written as one 零 before a later digit that is not zero. So 1005.20 becomes
 * 壹仟零伍元贰角整.
 */
#include "shell/helpers.h"

#include "platform/usererror.h"

namespace {

const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");

// The unit of an integer place, chosen by the first character of its index in decimal.
QChar placeUnit(int place) {
    // For 120000, place 5 gives 壹拾, place 4 gives 贰万 and place 0 adds 元, together 壹拾贰万元整.
    switch (QString::number(place).at(0).unicode()) {
    case u'0':
        return u'元';
    case u'1':
    case u'5':
    case u'9':
        return u'拾';
    case u'2':
    case u'6':
        return u'佰';
    case u'3':
    case u'7':
        return u'仟';
    case u'4':
        return u'万';
    default:
        return u'亿'; // 8
    }
}

int digitOf(QChar c, const QString& amount) {
    if (c < u'0' || c > u'9')
        throw UserError(QStringLiteral("“%1”不是有效的金额！").arg(amount));
    return c.unicode() - u'0';
}

} // namespace

QString amountInChineseCapitals(const QString& amount) {
    QString digits = amount;
    QString result;
    if (digits.startsWith(u'-')) {
        result = QStringLiteral("负");
        digits.remove(0, 1);
    }
    const qsizetype point = digits.indexOf(u'.');
    const QString integerPart = point < 0 ? digits : digits.left(point);
    const QString decimalPart = point < 0 ? QString() : digits.mid(point + 1);
    bool zeroPending = false;

    for (qsizetype i = 0; i < integerPart.size(); ++i) {
        const int digit = digitOf(integerPart[i], amount);
        const int place = static_cast<int>(integerPart.size() - 1 - i);
        // A zero writes no numeral, but 万 and 元 must still appear: 100000 is 壹拾万元整. Directly after
        // 亿 the 万 is left out: 100000000 is 壹亿元整.
        if (digit == 0) {
            zeroPending = true;
            if (QString::number(place).startsWith(u'4') && !result.endsWith(u'亿'))
                result += u'万';
            if (place == 0)
                result += u'元';
            continue;
        }
        if (zeroPending)
            result += u'零';
        result += numerals[digit];
        result += placeUnit(place);
        zeroPending = false;
    }

    for (qsizetype i = 0; i < decimalPart.size(); ++i) {
        const int digit = digitOf(decimalPart[i], amount);
        if (digit == 0) {
            zeroPending = true;
            continue;
        }
        const QString unit = i == 0 ? QStringLiteral("角") : i == 1 ? QStringLiteral("分") : QString();
        // A zero held over from the integer part is not written before 角: 10.50 is 壹拾元伍角整, but
        // 10.05 is 壹拾元零伍分.
        if (zeroPending && i != 0)
            result += u'零';
        result += numerals[digit] + unit;
        zeroPending = false;
    }

    if (!result.contains(u'分'))
        result += u'整';
    return result;
}

Answer showInfoBox(const QString& text) {
    return dialogs().messageBox(text, QStringLiteral("提示"), MessageButtons::Ok, MessageIcon::Information);
}
