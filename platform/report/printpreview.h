#pragma once

#include "platform/report/printing.h"

#include <QDialog>
#include <QPrinter>

class QPrintPreviewWidget;

// The print preview: the pages as they will come out, with buttons to zoom, turn pages and
// print. Printing opens the print dialog; a printer chosen there gets the same checks as any
// print, and the file it offers lies in the print folder.
class PrintPreview : public QDialog {
    Q_OBJECT
public:
    explicit PrintPreview(const PrintDocument& doc, QWidget* parent = nullptr);

private:
    void print();

    PrintDocument doc_;
    QPrinter printer_{QPrinter::HighResolution};
    QPrintPreviewWidget* view_ = nullptr;
};
