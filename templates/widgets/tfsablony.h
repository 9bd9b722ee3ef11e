#pragma once
// TFSablony, the template editor ("Šablony"), and TFAddEditSabl, the small
// window that names a template ("Přidat" or "Editace"). Both are made at
// start-up and live for the whole run; the editor remembers the set it loaded
// last and writes it back when another set is chosen, even in a later use.
//
// Component names: TFSablony: "LabelSy", "ComboBox1" (the sets), "LabelS",
// "ListView1" (columns "Název" and "Popis"), "LabelNC", "Memo1" (the NC code of
// the selected template), "ButtonAdd", "ButtonEdit", "ButtonDel", "ButtonOK",
// "ButtonCancel". TFAddEditSabl: "Label1", "Edit971" (name), "Label2",
// "Edit972" (description), "ButtonOK", "ButtonCancel".
#include "templates/logic/seteditor.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

namespace velmora {

class UserIO;

class TFAddEditSabl : public QDialog {
    Q_OBJECT
public:
    explicit TFAddEditSabl(QWidget *parent = nullptr);
    QLabel *Label1, *Label2;
    QLineEdit *Edit971, *Edit972;
    QPushButton *ButtonOK, *ButtonCancel;
    // Shows the window captioned `caption` with the two texts; false when cancelled.
    bool ask(const QString &caption, QString &name, QString &description);
};

// A set the editor can choose: the tab's name (the file's base name) and caption.
struct EditorSet {
    QString name;
    QString caption;
};

class TFSablony : public QDialog {
    Q_OBJECT
public:
    TFSablony(UserIO &io, TFAddEditSabl *addEdit, QWidget *parent = nullptr);

    QLabel *LabelSy, *LabelS, *LabelNC;
    QComboBox *ComboBox1;
    QTreeWidget *ListView1;
    QPlainTextEdit *Memo1;
    QPushButton *ButtonAdd, *ButtonEdit, *ButtonDel, *ButtonOK, *ButtonCancel;

    // Fills "Systém" with the sets and chooses the first; the caller then shows the window.
    void open(const QList<EditorSet> &sets);
    // open() and exec(): true when closed with OK.
    bool run(const QList<EditorSet> &sets);

    void ComboBox1Change();
    void ButtonAddClick();
    void ButtonEditClick();
    void ButtonDelClick();

    // The set in memory and its file ("" when none is loaded).
    const SetEditor &set() const { return set_; }
    QString loadedFile() const { return loadedFile_; }
    int selectedRow() const;
    void selectRow(int row);

    void accept() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fillRows(int select);
    void showRow(int row);
    void leaveRow();
    bool commitCode();
    bool writeSet();
    void reread(int select);
    bool store(int select); // writes the set and re-reads it
    bool checkHeader(const QString &name, const QString &description, int row);

    UserIO &io_;
    TFAddEditSabl *addEdit_;
    QList<EditorSet> sets_;
    SetEditor set_;
    QString loadedFile_;
    bool dirty_ = false;  // the set in memory differs from its file
    int shownRow_ = -1;   // the row whose body the code box shows
    bool filling_ = false;
    bool showing_ = false;     // the code box is being filled, not edited
    bool codeChanged_ = false; // the code box was edited since it showed its row
};

} // namespace velmora
