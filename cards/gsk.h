#pragma once

#include "cards/losswindow.h"

// "卡挂失": reports a card lost, found by its number or the holder's ID number. A lost card
// is refused by the swipe, the top-up and the refund until the report is cancelled, and only
// a lost card can be reissued.
class TFormgsk : public LossWindow {
    Q_OBJECT
public:
    explicit TFormgsk(QWidget* parent = nullptr);

    void reportCardLost(); // "确定"
};
