// velmora-cli project: the information texts and the nodes of a project file.
#include "cli/cli.h"

#include "projects/logic/projectfile.h"

namespace velmora::cli {
namespace {

// Takes exactly one positional argument and no options. A file that cannot be read as a project
// becomes a UsageError, so nothing is printed; otherwise it prints the four information lines
// followed by one line per node, and returns 0.
int runProject(const QStringList &args) {
    const Options opts(args, {}, {});
    if (opts.positional().size() != 1)
        throw UsageError{QStringLiteral("give one project file")};
    const QString path = opts.positional().first();
    const ProjectReadResult r = readProjectFile(path);
    if (!r.ok) {
        QString where = path;
        // A negative offset means the reader gave no position. Offset 12 on "a.prj" gives "a.prj
        // (byte 12)" in front of the message.
        if (r.errorOffset >= 0)
            where += QStringLiteral(" (byte %1)").arg(r.errorOffset);
        throw UsageError{QStringLiteral("%1: %2: %3").arg(where, notAProjectText(), r.error)};
    }
    // The order name, file path, created, last saved is the order the help text promises, so
    // scripts can rely on it.
    QStringList lines{r.info.name, r.info.filePath, r.info.created, r.info.lastSaved};
    for (const ProjectNode &n : r.nodes)
        lines << QStringLiteral("%1\t%2\t%3").arg(n.level).arg(n.picture).arg(n.text);
    writeLines(lines);
    return 0;
}

} // namespace

VELMORA_CLI_COMMAND("project", "print the information and the nodes of a project file",
                    "velmora-cli project FILE.prj\n"
                    "\n"
                    "Prints the four information texts of the project (name, project file path,\n"
                    "creation time, last save time), one a line, then one line per node of the\n"
                    "tree in the order the file holds them: LEVEL<TAB>PICTURE<TAB>TEXT, with the\n"
                    "level and the picture index as the file writes them (level 0 the project,\n"
                    "1 an entry, 2 its folder; pictures 38 project, 37 entry, -1 none).\n"
                    "A file that is not a project gives \"Soubor nemí projekt pro Velmora\" and exit 2.",
                    runProject);

} // namespace velmora::cli
