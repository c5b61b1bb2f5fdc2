#pragma once

#include <QString>

class QWidget;

// Pictures of what the tests show, so that windows and printouts can be looked at: written
// into the folder named by VQ_SNAPSHOT_DIR as "<test>-<label>.<suffix>" (numbered when a test
// shows the same label again). Nothing is written when the variable is not set.

// The path for the next snapshot, or an empty text when snapshots are off.
QString snapshotPath(const QString& label, const QString& suffix);

void snapshot(QWidget* widget, const QString& label);

// A snapshot of every top-level window still shown, each labelled with its object name.
void snapshotOpenWindows();
