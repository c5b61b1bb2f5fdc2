#include "platform/grid/textlength.h"

#include "platform/text/typedtext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// The box's own maximum length counts UTF-16 units: it would keep a character beyond the basic
// plane by half. The text is trimmed here instead, character by character.
class ColumnLength : public QValidator {
public:
    ColumnLength(int length, QObject* parent) : QValidator(parent), length_(length) {}

    void setLength(int length) { length_ = length; }

    // What came in ends at the cursor: its last characters go first (the end of the text once
    // the cursor is at its start).
    State validate(QString& text, int& pos) const override {
        if (!longerThan(text, length_))
            return Acceptable;
        qsizetype excess = text.toUcs4().size() - length_;
        for (; excess > 0; --excess) {
            const qsizetype end = pos > 0 ? pos : text.size();
            const qsizetype width =
                end >= 2 && text[end - 1].isLowSurrogate() && text[end - 2].isHighSurrogate() ? 2 : 1;
            text.remove(end - width, width);
            if (pos > 0)
                pos -= static_cast<int>(width);
        }
        return Acceptable;
    }

private:
    int length_;
};

} // namespace

void holdToLength(QWidget* box, int length) {
    if (length <= 0)
        return;
    if (auto* combo = qobject_cast<QComboBox*>(box))
        box = combo->lineEdit();
    auto* line = qobject_cast<QLineEdit*>(box);
    if (!line)
        return;
    // Held again when its list is read again: the one validator takes the new length.
    auto* held = const_cast<ColumnLength*>(dynamic_cast<const ColumnLength*>(line->validator()));
    if (held) {
        held->setLength(length);
    } else {
        held = new ColumnLength(length, line);
        line->setValidator(held);
    }
    // A text already there that the length cannot hold loses its end.
    QString text = line->text();
    int end = static_cast<int>(text.size());
    held->validate(text, end);
    if (text != line->text())
        line->setText(text);
}
