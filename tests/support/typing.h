#pragma once

#include <QString>

class QWidget;

// Types the text into the widget key by key, Chinese characters included (QTest::keyClicks
// takes only ASCII).
void typeText(QWidget* widget, const QString& text);
