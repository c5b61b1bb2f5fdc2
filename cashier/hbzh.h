#pragma once

#include "cashier/stationmoveform.h"

// "合并餐台": the open lines of one occupied station join the bill of another occupied station,
// and the first becomes free (cashier/stationmoves.h).
class TFormhbzh : public StationMoveForm {
    Q_OBJECT
public:
    explicit TFormhbzh(QWidget* parent = nullptr);

protected:
    void act() override; // mergeStations
};
