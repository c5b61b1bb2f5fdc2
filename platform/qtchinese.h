#pragma once

// The program speaks Chinese whatever the desktop's language. Called before the QApplication
// is made: the default locale is Chinese (zh_CN), so that Qt's widgets and dialogs show
// Chinese month and day names and dates; Qt's file dialog, which writes its dates in the
// desktop's locale, gets Chinese dates too (through LC_TIME, unless LC_ALL decides for every
// part of the locale).
void useChineseLocale();

// Qt's own texts in Chinese: the print, file and folder dialogs, the buttons of standard
// boxes, the menus of text boxes and of child windows. Read from the translations Qt ships
// (QLibraryInfo's translations folder), with the few texts of the file dialog that those
// lack; false when they are not installed there, and Qt then keeps its English texts.
bool installQtChinese();
