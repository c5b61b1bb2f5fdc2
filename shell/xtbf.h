#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// Backup and restore "数据备份与恢复": copies the program's SQLite files into a backup folder
// and, for the super user, copies a backup back (logic in shell/backup.h).
class TFormxtbf : public QWidget {
    Q_OBJECT
public:
    explicit TFormxtbf(QWidget* parent = nullptr);

    QRadioButton* RadioButton1; // 备份到系统默认路径
    QRadioButton* RadioButton2; // 备份到指定路径
    QRadioButton* RadioButton3; // 数据恢复时需选择的源数据路径 (super user)
    QLineEdit* Edit1;           // the backup folder
    QPushButton* BitBtn4;       // "..." of Edit1: the folder chooser
    QLineEdit* Edit2;           // the restore source (super user)
    QPushButton* BitBtn5;       // "..." of Edit2: shown while Edit2 has the focus
    QPushButton* BitBtn1;       // 备份
    QPushButton* BitBtn2;       // 恢复 (super user)
    QPushButton* BitBtn3;       // 返回
    QLabel* Label2;             // the note shown when the main database is on a server

    // What the "..." of the restore source does: the file dialog.
    void chooseRestoreSource();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void optionChosen();
    void backupFiles();
    void restoreFiles();
};
