#pragma once

#include <QWidget>

class QComboBox;
class QueryGrid;
struct TimingMode;

// "计时方法管理": the timing modes of the charging items, filtered by an item-name prefix;
// new and changed modes go through the editor, and a mode that a card still names cannot
// be deleted.
class TFormjgsz : public QWidget {
    Q_OBJECT
public:
    explicit TFormjgsz(QWidget* parent = nullptr);

    // The size the window opens at, room allowing.
    QSize sizeHint() const override { return {900, 520}; }

private:
    void FormShow();                        // reads the list as the window opens
    void query();                           // "查询": the modes whose item starts with the typed text
    void addMode();                         // "新增"
    void editTimingMode();                  // "修改"
    void deleteMode();                      // "删除"
    void openEditor(const TimingMode* row); // null: a new mode
    void reopen();

    QComboBox* ComboBox1;
    QueryGrid* DBGrid1;
};
