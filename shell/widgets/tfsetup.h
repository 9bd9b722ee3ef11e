#pragma once
// The settings dialog "Nastavení" (F8, command "Setup"): made once after the
// main window and kept for the whole run. Its fields are the program's live
// settings: they edit the store in force (common/setupstore.h), which every
// reader of these settings reads, so what the user enters counts at once,
// also after Cancel; WriteIniSetings writes them. OK writes the settings and
// the keyword files and applies them (Host::settingsApplied, the active
// document's editor options). The keyword files and pripony.ext are edited
// here; the function catalogue is edited on its two pages, written at once.
//
// Pages (component names are the keys of section "FSetup" of the language files):
//   TabSheet1 "Editor": RadioGroupCursor, Label1/SpinEdit1, Label2/ColorBox1,
//     Label3/SpinEdit3, CheckBox1/Edit1, CheckBox2/SpinEdit2, CheckBox3,
//     CheckBox7, CheckBox8, CheckBox9, CheckBox10, CheckPreviewDialog,
//     CheckBox4, CheckBoxPrintColor, CheckBoxSaveForm, CheckBoxTrimChar,
//     CheckBoxKBD, LabelVisible/CheckListBox1, RadioGroup2, RadioGroup3, RadioGroup4;
//   TabSheet2 "Barevná syntaxe editoru ": GroupBoxISO (LabelG.. with
//     ColorBox2..ColorBox6, ColorBox13), GroupBoxISO2 (LabelG2.. with
//     ColorBox8..ColorBox12, ColorBox14);
//   TabSheet3, TabSheet4: the catalogue pages (shell/widgets/catalogueeditor.h);
//   TabSheet5 "Rezervované kody": GroupBoxIsoCodes (LabelMemo1/Memo1,
//     LabelMemo2/Memo2), GroupBoxDialogCodes (LabelMemo3/Memo3, LabelMemo4/Memo4);
//   TabSheet6 "Geometrie": LabelBackGr/ColorBoxBackGr, GroupBoxGeometry
//     (CheckBox11), GroupBoxCircles (LabelRoz/ColorBoxRoz, LabelOtvory/ColorBoxOtvory),
//     RadioGroup5;
//   TabSheet7 "Přípony souborů": LabelDialogs/ListBox1, StringGrid1,
//     ButtonAddRow, ButtonDelRow;
// and ButtonOK, ButtonCancel.
#include "common/setupstore.h"

#include <QDialog>
#include <QList>

class QListWidget;
class QPlainTextEdit;
class QTableWidget;
class QTabWidget;

namespace velmora {

class CatalogueEditor;
class Host;
class TFAddFunction;

class TFSetup : public QDialog {
    Q_OBJECT
public:
    // Builds every page; the fields take SetupCNC.ini, the keyword fields
    // their files (each file that cannot be read is named in a message and
    // leaves its field empty). The store becomes the one in force.
    explicit TFSetup(Host &host);
    ~TFSetup() override;

    SetupStore &store() { return store_; }
    QTabWidget *pages() const { return pages_; }
    QList<CatalogueEditor *> cataloguePages() const { return catalogue_; }
    TFAddFunction *functionWindow() const { return addFunction_; }

    // The template tab list ("Viditelnost záložek v panelu šablon") for the
    // template panel's tabs: a caption listed before keeps its check.
    void setTemplateTabs(const QStringList &captions);

    // SetupExecute: reloads the function lists and shows the dialog modally
    // on the first page it shows; OK stores and applies the settings.
    void execute();
    // What OK does after the dialog closed: WriteIniSetings, the keyword
    // files, then every subsystem applies the settings; the active document
    // takes the editor options.
    void applySettings();

    // "Přípony souborů": the grid is left, or the row buttons were used: when
    // the grid was changed, the line of the dialog chosen in the list is
    // rebuilt from it and written to pripony.ext.
    void storeFilters();

protected:
    void done(int result) override;

private:
    QWidget *editorPage();
    QWidget *coloursPage();
    QWidget *keywordsPage();
    QWidget *geometryPage();
    QWidget *filtersPage();
    void readKeywordFiles();
    void writeKeywordFiles();
    void chooseFileDialog(int index);
    void fillTemplateList();

    Host &host_;
    SetupStore store_;
    QTabWidget *pages_ = nullptr;
    QList<CatalogueEditor *> catalogue_;
    TFAddFunction *addFunction_ = nullptr;
    QListWidget *templateList_ = nullptr;
    QList<QPlainTextEdit *> memos_;
    QList<bool> memoRead_; // whether each keyword field was filled from its file
    QListWidget *fileDialogs_ = nullptr;
    QTableWidget *grid_ = nullptr;
    bool filtersEdited_ = false; // the grid changed since its line was read or stored
};

// Makes the settings dialog and attaches "Setup" to it.
TFSetup *installSetup(Host &host);

} // namespace velmora
