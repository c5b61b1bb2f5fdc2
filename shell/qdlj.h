#pragma once

class QLineEdit;

// The folder chooser "确定路径" of the backup window: the desktop's folder dialog. The chosen
// folder goes into the backup folder box; the program's data folder is refused there with the
// box set to the "data" folder beside the program, as the shipped chooser did.
class Tqdljfm {
public:
    explicit Tqdljfm(QLineEdit* backupFolderBox) : box_(backupFolderBox) {}

    // Runs the chooser; a cancelled chooser leaves the box as it was.
    void exec();

private:
    QLineEdit* box_;
};
