// velmora-cli plugins: what the main window's plug-in search would load.
#include "cli/cli.h"

#include "common/codec.h"
#include "common/programfolder.h"
#include "common/userfolder.h"
#include "plugin/logic/tplugin.h"

#include <QDir>

namespace velmora::cli {
namespace {

// Decodes a plug-in's byte field as Windows-1250 and replaces each tab, CR or LF with a space, in
// place.
QString field(const QByteArray &bytes) {
    // A tab or line end inside a plug-in's text would break the columns.
    QString s = decodeCp1250(bytes);
    for (QChar &c : s)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    return s;
}

int runPlugins(const QStringList &args) {
    const Options opts(args, {}, {"folder"});
    if (!opts.positional().isEmpty())
        throw UsageError{QStringLiteral("takes no file names")};

    QStringList folders;
    if (opts.has(QStringLiteral("folder"))) {
        // The folder is made absolute before the check, so the error names the full path.
        const QString base = QDir(opts.value(QStringLiteral("folder"))).absolutePath();
        if (!QFileInfo(base).isDir())
            throw UsageError{QStringLiteral("%1: no such folder").arg(base)};
        folders.append(findFileNoCase(base, QStringLiteral("Plugin")));
    } else {
        // Without --folder, every folder returned by pluginFolders is searched in turn.
        folders = pluginFolders(); // an installed copy: the installed plug-ins, then the user's
    }

    // One TPlugIn serves all folders. Its reports and procedures accumulate, so firstReport marks
    // where this folder's reports begin, and procedure indices keep counting across folders.
    TPlugIn plugin;
    plugin.OnSkip = nullptr; // every skipped file is listed below instead
    QStringList out;
    bool skipped = false;
    for (const QString &folder : folders) {
        const qsizetype firstReport = plugin.reports().size();
        plugin.LoadPlugins(folder);
        // The check runs after LoadPlugins, and the message names the folder as plugin.Directory
        // holds it at that point.
        if (!QFileInfo(folder).isDir()) {
            out.append(QStringLiteral("%1: no plug-in folder").arg(plugin.Directory));
            continue;
        }
        out.append(QStringLiteral("Plug-in folder %1").arg(plugin.Directory));
        const QList<TPluginProc> &procs = plugin.procedures();
        for (qsizetype k = firstReport; k < plugin.reports().size(); ++k) {
            const PluginFileReport &r = plugin.reports()[k];
            // A path under the folder is shown relative to it: with Directory "/opt/p/" and path
            // "/opt/p/a.so" the line reads "a.so".
            const QString name = r.path.startsWith(plugin.Directory) ? r.path.mid(plugin.Directory.size()) : r.path;
            switch (r.outcome) {
            case PluginFileReport::Outcome::Loaded:
                out.append(QStringLiteral("%1: %2 procedure(s)").arg(name).arg(r.count));
                // Prints count entries starting at firstIndex, and also stops at the end of procs,
                // so a report claiming more entries than exist cannot index past them.
                for (int i = r.firstIndex; i < r.firstIndex + r.count && i < procs.size(); ++i) {
                    const TPluginProc &p = procs[i];
                    out.append(QStringLiteral("  %1\t%2\t%3\t%4\t%5")
                                   .arg(i)
                                   .arg(field(p.entryName), field(p.caption), field(p.hint), field(p.version)));
                }
                break;
            case PluginFileReport::Outcome::NoProcedures:
                out.append(QStringLiteral("%1: no procedures (no menu item)").arg(name));
                break;
            case PluginFileReport::Outcome::AlreadyLoaded:
                out.append(QStringLiteral("%1: loaded already").arg(name));
                break;
            case PluginFileReport::Outcome::Skipped:
                out.append(QStringLiteral("%1: skipped: %2").arg(name, r.reason));
                // Only skipped files change the exit status; files without procedures or loaded
                // already are listed but count as success.
                skipped = true;
                break;
            }
        }
        // No new reports for this folder means LoadPlugins found no library files in it.
        if (plugin.reports().size() == firstReport)
            out.append(QStringLiteral("no library files"));
    }
    writeLines(out);
    // Every folder's lines are written in one call, so the listing appears only after all folders
    // were searched.
    return skipped ? 1 : 0;
}

} // namespace

VELMORA_CLI_COMMAND(
    "plugins", "list the plug-ins found in Plugin/, their procedures and what was skipped",
    "velmora-cli plugins [--folder DIR]\n"
    "\n"
    "Searches Plugin/ of the program folder (or of DIR) as Velmora does at\n"
    "start-up: first the folder's own files, then each subfolder, in name\n"
    "order; every file whose name holds \".so\" (letter case ignored) is taken.\n"
    "An installed copy searches the installed plug-in folder first and then\n"
    "Plugin/ of the user's program folder; each gets its \"Plug-in folder\" line.\n"
    "Each library is loaded and registered as the main window would do it, so\n"
    "the listing shows what the \"Simulace\" menu receives, in load order:\n"
    "\n"
    "  FILE: N procedure(s)\n"
    "    INDEX<TAB>ENTRY<TAB>CAPTION<TAB>HINT<TAB>VERSION\n"
    "\n"
    "INDEX is the procedure's global index (the position of its menu item,\n"
    "counted from 0). A library without procedures gets no menu item; a file\n"
    "that is not a loadable library, lacks \"Initialize\" or \"RegisterProcs\",\n"
    "or names a procedure entry it does not export is listed with\n"
    "\"skipped:\" and the reason. No procedure is run.\n"
    "\n"
    "Exit status 1 when a file was skipped.",
    runPlugins);

} // namespace velmora::cli
