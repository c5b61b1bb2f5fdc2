#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;

// "参数设置": the settings that receipts, the SMS and the cash drawer read. Each group saves
// its own settings and writes the whole ini file; ticking the SMS box takes effect at once and
// reaches the file with the next save or at exit.
class TFormcssz : public QWidget {
    Q_OBJECT
public:
    explicit TFormcssz(QWidget* parent = nullptr);

    QSize sizeHint() const override { return {640, 460}; }

    QLineEdit* Edit1;     // 报表抬头
    QComboBox* ComboBox1; // 刷卡打印票据
    QLineEdit* Edit2;     // 打印份数
    QCheckBox* cbb1;      // 启用发短信功能
    QLineEdit* Edit43;    // 串口
    QLineEdit* Edit51;    // 短信广告
    QComboBox* ComboBox2; // 物品借出归还 (hidden group)
    QComboBox* ComboBox3; // 开钱箱

private:
    void FormShow();
    void BitBtn1Click();  // receipts
    void BitBtn41Click(); // SMS port
    void BitBtn44Click(); // SMS advertisement
    void BitBtn3Click();  // item lending
    void BitBtn4Click();  // cash drawer
};

// A number of copies the receipts can print: a whole number of at least 0, blanks around
// it allowed.
bool isCopiesSetting(const QString& text);
