#pragma once

#include <QList>

class QHBoxLayout;
class QPushButton;

// A dialog's buttons centred in a row, `spacing` apart.
QHBoxLayout* centredButtons(const QList<QPushButton*>& buttons, int spacing = 24);
