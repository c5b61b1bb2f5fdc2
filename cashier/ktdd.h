#pragma once

#include "cashier/orderentry.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QueryGrid;

// "开台点单": a free station opened for a bill (guests, waiter, manual bill number), and the
// lines of an occupied station's bill: fee items found by their search code and picked from
// the list, sold, given free (赠单) or taken back (退单), removed again while the station is
// not picked for the checkout; the lines and what they charge. The rules are
// cashier/orderentry.h; the checkout is the cashier list's (前台收银管理).
class TFormktdd : public QWidget {
    Q_OBJECT
public:
    explicit TFormktdd(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 餐台
    QLineEdit* Edit2;     // 人数
    QComboBox* ComboBox2; // 服务员
    QLineEdit* Edit3;     // 手工单号
    QLabel* Label1;       // the open bill's serial and start
    QLineEdit* Edit1;     // 拼音检索码
    QLineEdit* Edit4;     // 数量
    QueryGrid* DBGrid2;   // fee items
    QueryGrid* DBGrid1;   // the station's open lines
    QLabel* lhj;          // 合计金额

private:
    void FormShow();
    void ComboBox1Change();                  // a station chosen: its opening and lines shown
    void openStation();                      // "开台"
    void listItems();                        // the items whose search code begins with the code typed
    void addLine(orderentry::LineKind kind); // "点单", "赠单", "退单"
    void removeLine();                       // "删除一条"
    void fillStations();                     // the stations with their states, the one chosen kept
    void showStation();                      // the chosen station's opening, lines and amount

    std::optional<orderentry::Station> shown_; // the chosen station as read last
    QPushButton* openButton_;
};
