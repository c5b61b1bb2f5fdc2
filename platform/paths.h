#pragma once

#include <QString>

// The program's folder: the folder of the executable, or VELOQUANT_HOME when that is set
// (tests, packaging). Data, templates and help sit beside the program.
namespace paths {
QString programFolder();
QString inProgramFolder(const QString& relative); // programFolder() + "/" + relative
QString programBaseName();                         // "veloquant"
} // namespace paths
