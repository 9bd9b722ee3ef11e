#pragma once
// The messages of the template windows: the keys of section "FSablony" of the
// language files, each with the program's own text for a file that lacks it.
#include <QString>

namespace velmora {

struct SaveResult;

// A text of section "FSablony"; without `builtIn`, "Error" for a missing key.
QString templatesText(const char *key, const QString &builtIn = QString());
// A set file or a help text that cannot be read ("ErrorRead").
QString templateFileReadErrorText(const QString &path, const QString &reason);
// A set file that cannot be written ("ErrorWrite"), naming the line whose
// character the file's code page cannot hold ("BadChar").
QString templateFileWriteErrorText(const QString &path, const SaveResult &result);

} // namespace velmora
