#include "shell/widgets/languagemenu.h"

#include "common/ini.h"
#include "common/language.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/host.h"

#include <QAction>
#include <QActionGroup>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace velmora {
namespace {

QString languageFolder() { return programFile(QStringLiteral("Language")); }

QActionGroup *languageGroup(Host &host) {
    QMenu *menu = host.menu(QStringLiteral("Jazyk"));
    return menu ? menu->findChild<QActionGroup *>(QStringLiteral("LanguageItems")) : nullptr;
}

void checkItem(Host &host, const QString &name) {
    if (QActionGroup *group = languageGroup(host))
        for (QAction *a : group->actions())
            a->setChecked(a->objectName() == name);
}

} // namespace

void chooseLanguage(Host &host, const QString &name) {
    const QString fileName = name + QStringLiteral(".lng");
    setCurrentLanguageFile(fileName);
    const QString path = findFileNoCase(languageFolder() + QLatin1Char('/'), fileName);
    if (!applyLanguageFile(path))
        host.userIO().error(QStringLiteral("%1\n%2").arg(path, loadTextFile(path).error));
    applyQtTranslation();
    IniFile setup(setupIniPath());
    if (!setup.writeString(setupini::language::Lng.sectionName(), setupini::language::Lng.keyName(), name))
        host.userIO().error(QStringLiteral("%1\n%2").arg(setup.path(), setup.lastError()));
    checkItem(host, name);
}

void installLanguageMenu(Host &host) {
    QMenu *menu = host.menu(QStringLiteral("Jazyk"));
    if (!menu)
        return;
    auto *group = new QActionGroup(menu);
    group->setObjectName(QStringLiteral("LanguageItems"));
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QString folder = languageFolder();
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.lng")}, QDir::Files, QDir::Name);
    const QString stored = readSetup(setupini::language::Lng);
    for (const QString &file : files) {
        const QString name = languageItemName(file);
        if (name.isEmpty())
            continue;
        const QString caption = IniFile(QDir(folder).filePath(file))
                                    .readString(QStringLiteral("Language"), QStringLiteral("Language"), QStringLiteral("ERROR"));
        QAction *item = menu->addAction(caption);
        item->setObjectName(name);
        item->setCheckable(true);
        item->setChecked(name == stored);
        group->addAction(item);
        QObject::connect(item, &QAction::triggered, &host, [&host, name] { chooseLanguage(host, name); });
    }
}

QString startupLanguageName() { return QStringLiteral("Cestina"); }

void chooseStartupLanguage() {
    IniFile setup(setupIniPath());
    const QString stored = readSetup(setup, setupini::language::Lng);
    const QString folder = languageFolder() + QLatin1Char('/');
    const auto existing = [&](const QString &name) {
        const QString path = findFileNoCase(folder, name + QStringLiteral(".lng"));
        return QFileInfo(path).isFile() ? QFileInfo(path).fileName() : QString();
    };
    QString file = stored.isEmpty() ? QString() : existing(stored);
    if (file.isEmpty()) {
        // A first start, or a chosen file that has gone: the program speaks Czech.
        file = existing(startupLanguageName());
        if (!file.isEmpty() && stored.isEmpty())
            setup.writeString(setupini::language::Lng.sectionName(), setupini::language::Lng.keyName(), languageItemName(file));
    }
    setCurrentLanguageFile(file);
    applyQtTranslation();
}

void applyStartupLanguage(Host &host) {
    (void)host;
    const QString file = currentLanguageFile();
    if (file.isEmpty())
        return; // the built-in captions stay
    if (!applyLanguageFile(currentLanguagePath()))
        setCurrentLanguageFile(QString());
}

} // namespace velmora
