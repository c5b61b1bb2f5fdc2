#pragma once

#include <QComboBox>

// A drop-down that does not grow with its entries. Names typed into the database can be as
// long as their column; a drop-down sized to them would push its window off the screen. The
// closed box keeps the width its window gives it (room for about eight Chinese characters at
// least) and elides a longer entry; the open list shows every entry whole, as far as the
// screen reaches. The windows make theirs with formparts::choiceBox.
class ChoiceBox : public QComboBox {
public:
    explicit ChoiceBox(QWidget* parent = nullptr);

    void showPopup() override;

protected:
    void initStyleOption(QStyleOptionComboBox* option) const override;

private:
    int widestEntry() const;
};
