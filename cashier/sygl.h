#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QueryGrid;

// "前台收银管理": the occupied stations waiting for checkout, the stations picked for the next
// checkout and the work lines of the picked stations with their total (cashier/cashierlist.h);
// "结帐 (F7)" opens the checkout of the picked stations (TFormqrjz).
class TFormsygl : public QWidget {
    Q_OBJECT
public:
    explicit TFormsygl(QWidget* parent = nullptr);

    void Timer1Timer();
    void N1Click(); // F7: the checkout without recomputing the total

private:
    void FormShow();
    void DBGrid1DblClick();    // computeStationTimeFee: picks the current waiting station
    void spSkinButton5Click(); // picks the station typed
    void BitBtn1Click();       // computeHalfHourGraceFee: picks the typed station, grace rule
    void DBGrid2DblClick();    // un-picks the current picked station
    void spSkinButton2Click(); // openStationCheckout, "结帐 (F7)"
    void spSkinButton1Click(); // "优惠": the discount authorisation
    void pick(const QString& fjh, bool grace);
    void openStationCheckout();
    void reopenWaiting();
    void reopenPicked();
    void reopenLines();
    void showTotal();

    QueryGrid* DBGrid1;
    QueryGrid* DBGrid2;
    QueryGrid* DBGrid3;
    QLineEdit* Edit1;
    QLabel* lhj;
    QTimer* Timer1;
    bool linesByStation_ = true; // the work lines by station and id; after a grace pick by id
};
