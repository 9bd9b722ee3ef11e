/*
 * Builds the template windows' messages from section "FSablony" of the language files, falling
 * back to the program's own text and filling in the native path and the reason.
 */
#include "templates/widgets/templatetexts.h"

#include "common/language.h"
#include "common/textfile.h"

#include <QDir>

namespace velmora {

QString templatesText(const char *key, const QString &builtIn) {
    const QString section = QStringLiteral("FSablony"), name = QString::fromLatin1(key);
    // An empty `builtIn` takes the two-argument languageText, so a missing key gives that call's
    // own result.
    return builtIn.isEmpty() ? languageText(section, name) : languageText(section, name, builtIn);
}

QString templateFileReadErrorText(const QString &path, const QString &reason) {
    return templatesText("ErrorRead", QStringLiteral("Soubor %1 nelze přečíst: %2")).arg(QDir::toNativeSeparators(path), reason);
}

QString templateFileWriteErrorText(const QString &path, const SaveResult &result) {
    // badLine counts from 0 and is shown from 1, so 4 reads "řádku 5"; a negative badLine means no
    // character problem, and the save's own error text is given.
    const QString why = result.badLine >= 0
                            ? templatesText("BadChar", QStringLiteral("znak na řádku %1 nelze do souboru zapsat")).arg(result.badLine + 1)
                            : result.error;
    return templatesText("ErrorWrite", QStringLiteral("Soubor %1 nelze uložit: %2")).arg(QDir::toNativeSeparators(path), why);
}

} // namespace velmora
