#pragma once

#include "cashier/stationmoves.h"

#include <QWidget>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QueryGrid;

// What the merge and change windows share: the source station picked from the occupied ones
// with its open lines and their sum, the target picked from the second list, and the action
// button. The stations are held as they were listed, so that the action refuses a station
// that changed since.
class StationMoveForm : public QWidget {
    Q_OBJECT
public:
    QComboBox* ComboBox1; // 台号: the source
    QComboBox* ComboBox2; // 合并到 / 换到: the target
    QPushButton* spSkinButton1;
    QLabel* Label3;
    QLabel* lhj;
    QueryGrid* DBGrid1;

protected:
    StationMoveForm(const char* title, const char* targetCaption, const char* action, const QString& targetState,
                    QWidget* parent);

    virtual void act() = 0; // spSkinButton1Click
    // After a move: the grid closed, both picks and the captions gone. The lists stay as they
    // were listed.
    void afterMove();
    // Nothing happens without both picks.
    bool picked() const;
    // A source picked with its lines shown, and the operator's yes to the question.
    bool confirmed(const char* question);
    const std::optional<stationmoves::Listed>& source() const { return source_; }
    const std::optional<stationmoves::Listed>& target() const { return target_; }

private:
    void ComboBox1Change();
    void ComboBox2Change();
    void clearCaptions();

    QList<stationmoves::Listed> sources_, targets_;
    std::optional<stationmoves::Listed> source_, target_;
};
