/*
 * Wires the template subsystem into the host. It builds the dialog assistant, the set editor with
 * its add/edit window, and the new-set window, then attaches the "NewSabl" and "EditSabl"
 * commands. createSet is installed as the new-set window's check: it reports each problem that
 * checkNewSet finds and writes the set file only when there is none. After a set is accepted or
 * the editor returns true, the panel rebuilds its tabs.
 */
#include "templates/widgets/install.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/host.h"
#include "templates/logic/setfolder.h"
#include "templates/widgets/tfcreatesabl.h"
#include "templates/widgets/tfdialog.h"
#include "templates/widgets/tfsablony.h"
#include "templates/widgets/templatepanel.h"
#include "templates/widgets/templatetexts.h"

#include <QDir>
#include <QMainWindow>

namespace velmora {

namespace {

// Checks a new set, shows what is wrong, and writes the set file when nothing is.
bool createSet(Host &host, TemplatePanel *panel, const NewSet &set) {
    UserIO &io = host.userIO();
    const QString folder = programFile(QStringLiteral("sablony"));
    // Captions of the existing tabs are passed on so that a duplicate caption comes back as
    // CaptionTaken.
    QStringList captions;
    for (const EditorSet &s : panel->sets())
        captions << s.caption;
    switch (checkNewSet(set, folder, captions)) {
    case NewSetProblem::None: break;
    case NewSetProblem::Missing: io.error(templatesText("NoCreate")); return false;
    case NewSetProblem::Exists: io.error(templatesText("TExists")); return false;
    case NewSetProblem::BadName:
        io.error(templatesText("BadName", QStringLiteral("Název šablony smí mít nejvýše 8 znaků: písmena bez diakritiky, "
                                                         "číslice a podtržítko; nesmí začínat číslicí ani být názvem "
                                                         "zařízení (CON, PRN, AUX, NUL, COM1 až COM9, LPT1 až LPT9).")));
        return false;
    case NewSetProblem::BadDescription:
        io.error(templatesText("BadDes", QStringLiteral("Popis systému nesmí obsahovat znaky =, [ a ].")));
        return false;
    case NewSetProblem::CaptionTaken:
        io.error(templatesText("CaptionExists", QStringLiteral("Šablona s tímto popisem již existuje.")));
        return false;
    }
    QDir().mkpath(folder);
    const QString path = setFilePath(folder, set.name.trimmed());
    const SaveResult r = saveTextFile(path, newSetLines(set));
    if (!r.ok) {
        io.error(templateFileWriteErrorText(path, r));
        return false;
    }
    return true;
}

} // namespace

void installTemplates(Host &host, TemplatePanel &templates) {
    QMainWindow *main = host.mainWindow();
    UserIO &io = host.userIO();
    TemplatePanel *panel = &templates;
    panel->setDialogAssistant(new TFDialog(io, main));
    auto *addEdit = new TFAddEditSabl(main);
    auto *editor = new TFSablony(io, addEdit, main);
    // Passing the window's own flags keeps it a separate window rather than a child widget
    // embedded in the editor.
    addEdit->setParent(editor, addEdit->windowFlags()); // shown over the editor
    auto *create = new TFCreateSabl(main);
    // The lambda holds host by reference, so host must outlive the create window.
    create->check = [&host, panel](const NewSet &set) { return createSet(host, panel, set); };

    host.attach(QStringLiteral("NewSabl"), [panel, create] {
        // Fields are cleared on every run so that a previous entry does not carry over.
        create->clearFields();
        if (create->exec() != QDialog::Accepted)
            return;
        panel->rebuild(create->newSet().name.trimmed());
    });
    host.attach(QStringLiteral("EditSabl"), [panel, editor] {
        // An empty select makes rebuild keep the tab that was current.
        if (editor->run(panel->sets()))
            panel->rebuild();
    });
}

} // namespace velmora
