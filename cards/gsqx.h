#pragma once

#include "cards/losswindow.h"

// "挂失取消": cancels the loss report of a card, found by its number or the holder's ID
// number; the card works again.
class TFormgsqx : public LossWindow {
    Q_OBJECT
public:
    explicit TFormgsqx(QWidget* parent = nullptr);

    void cancelLossReport(); // "确定"
};
