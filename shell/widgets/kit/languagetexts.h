#pragma once
// Applying a language file to windows. Any window, of the main program or of
// a plug-in, takes its texts this way.
//
// A window takes the section named like its object name without the leading
// "T" ("TFSetup" takes "FSetup"; a window named like a section, "FOtacky",
// takes it too); the main window "TFEditor" takes "Editor",
// and "TFCreateSabl" takes "FSablony" as well. Components are found by object
// name within their own window (a dialog parented to the main window is a
// window of its own).
#include <QString>

class QWidget;

namespace velmora {

// Applies a language file (full path) to every top-level window; false when the file cannot be read.
bool applyLanguageFile(const QString &path);
// Applies one window's section of the language file in force ("FKruznice", "FPrimka", "FDrazka")
// to that window: a window made for one use takes its texts when it is made.
void applyWindowSection(QWidget *window, const QString &section);
// The Qt translation of the standard dialogs' buttons and texts (message boxes,
// input boxes, file dialogs) that the language file in force names under key
// "Qt" of its section "Language" ("cs"); none without that key.
void applyQtTranslation();

} // namespace velmora
