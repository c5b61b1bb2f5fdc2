#pragma once

#include <QString>
#include <optional>

// The text of a PDF file as pdftotext (poppler-utils) reads it, what a reader of the paper
// would see; nullopt when pdftotext cannot run or cannot read the file.
std::optional<QString> pdfText(const QString& path);
