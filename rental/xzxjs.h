#pragma once

#include "rental/timingmode.h"

#include <QDialog>
#include <QStringList>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;

// The timing-mode editor "计时方式设置": one charging item's ladder, grace minutes and
// per-minute price. Opened modally by the timing-mode list for a new or a selected mode;
// "保存" writes the row of the chosen item, whichever way the editor was opened.
class TFormxjssz : public QDialog {
    Q_OBJECT
public:
    explicit TFormxjssz(QWidget* owner = nullptr);

    // The charging items to choose from; nothing is selected.
    void setItems(const QStringList& items);
    // "修改": the selected row in the boxes; its item selected when it is still offered.
    void showMode(const TimingMode& mode);
    // Empties Edit1..Edit52 (not the per-minute price, its check box or the item).
    void ini();

    QLineEdit* edit(int n) const { return edits_[n]; } // Edit1..Edit53

signals:
    void saved(); // a mode was written: the list reopens its query

private:
    void saveTimingMode(); // "保存"

    QComboBox* ComboBox2;
    QCheckBox* cb1;
    std::array<QLineEdit*, 54> edits_{}; // [1]..[53]
};

// The editor's caption of a half hour's price, half hours 1 to 48 ("半小时价格" ...).
QString halfHourCaption(int halfHour);

// "新增" (row null) and "修改" of the timing-mode list: the editor owned by the list, shown
// modally and freed; onSaved runs after every save.
void openTimingModeEditor(QWidget* owner, const QStringList& items, const TimingMode* row,
                          const std::function<void()>& onSaved);
