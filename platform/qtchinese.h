#pragma once

// Qt's own texts in Chinese: the print, file and folder dialogs, the buttons of standard
// boxes, the menus of text boxes and of child windows. Read from the translations Qt ships
// (QLibraryInfo's translations folder); false when they are not installed there, and Qt then
// keeps its English texts.
bool installQtChinese();
