#include "projects/widgets/install.h"

#include "projects/widgets/projectpage.h"
#include "shell/widgets/host.h"
#include "tooltables/widgets/install.h"

namespace velmora {

void installProjects(Host &host) {
    auto *projects = new ProjectController(host);
    // A new tool table becomes an entry; one saved under a name renames its entry.
    setToolTableProjectHooks({[projects] { return projects->isOpen(); },
                              [projects](const QString &path) { projects->addEntry(path, true); },
                              [projects](const QString &previousName, const QString &path) {
                                  projects->renameEntry(previousName, path);
                              }});
    QObject::connect(projects, &QObject::destroyed, [] { setToolTableProjectHooks({}); });
}

} // namespace velmora
