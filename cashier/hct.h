#pragma once

#include "cashier/stationmoveform.h"

// "换餐台": an occupied station's open lines and occupation move to a free station, and the
// first becomes free (cashier/stationmoves.h).
class TFormhct : public StationMoveForm {
    Q_OBJECT
public:
    explicit TFormhct(QWidget* parent = nullptr);

protected:
    void act() override; // changeStation
};
