/*
 * Builds the new-set window in code: the name, description and information fields in one column
 * with the Dialog Ano/Ne group among them, and OK and Cancel at the bottom. newSet() reads the
 * fields into a NewSet, accept() asks the caller's `check` before the window may close, and
 * clearFields() resets the window for its next opening.
 */
#include "templates/widgets/tfcreatesabl.h"

#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace velmora {

TFCreateSabl::TFCreateSabl(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFCreateSabl"));
    setWindowTitle(QStringLiteral("Vytvoření šablony pro CNC systém"));
    auto *grid = new QGridLayout(this);
    LabelName = named<QLabel>(QStringLiteral("LabelName"), QStringLiteral("Název šablony (8 znaků)"), this);
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), this);
    // The name field refuses a ninth character, so the set's name is never longer than 8.
    Edit971->setMaxLength(8);
    LabelDes = named<QLabel>(QStringLiteral("LabelDes"), QStringLiteral("Popis  systému pro panel šablon"), this);
    Edit972 = named<QLineEdit>(QStringLiteral("Edit972"), this);
    LabelInfo = named<QLabel>(QStringLiteral("LabelInfo"), QStringLiteral("Informace o systému"), this);
    Edit973 = named<QLineEdit>(QStringLiteral("Edit973"), this);
    // Disabled, so nothing can be typed in it; newSet() still reads its text, which clearFields()
    // empties.
    Edit973->setEnabled(false);
    // Each label's buddy is the field beneath it, so the label's shortcut puts the focus there.
    for (QLabel *l : {LabelName, LabelDes, LabelInfo})
        l->setBuddy(l == LabelName ? Edit971 : l == LabelDes ? Edit972 : Edit973);

    auto *group = new RadioGroup(QStringLiteral("RadioGroupDialog"), QStringLiteral("Dialog"),
                                 {QStringLiteral("Ano"), QStringLiteral("Ne")}, this);
    // The group's items come in the order given: 0 is "Ano", 1 is "Ne".
    RadioAno = group->item(0);
    RadioNe = group->item(1);

    ButtonOK = named<QPushButton>(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ButtonOK->setDefault(true);
    ButtonCancel = named<QPushButton>(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    // OK goes through the overridden accept(), so `check` is asked; Cancel closes without it.
    connect(ButtonOK, &QPushButton::clicked, this, &TFCreateSabl::accept);
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);

    grid->addWidget(LabelName, 0, 0);
    grid->addWidget(Edit971, 1, 0);
    grid->addWidget(LabelDes, 2, 0);
    grid->addWidget(Edit972, 3, 0);
    grid->addWidget(group, 4, 0);
    grid->addWidget(LabelInfo, 5, 0);
    grid->addWidget(Edit973, 6, 0);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    grid->addLayout(buttons, 7, 0);
    setMinimumWidth(360);
    // Called last, when the fields and the radio items exist; the window starts with "Ne" checked.
    clearFields();
}

NewSet TFCreateSabl::newSet() const {
    NewSet s;
    s.name = Edit971->text();
    s.description = Edit972->text();
    s.info = Edit973->text();
    // The set is a Dialog set only when "Ano" is checked.
    s.dialog = RadioAno->isChecked();
    return s;
}

void TFCreateSabl::clearFields() {
    // The language file's section "FSablony" names this window's labels, and
    // its caption key belongs to the template editor: the caption is set here.
    setWindowTitle(QStringLiteral("Vytvoření šablony pro CNC systém"));
    Edit971->clear();
    Edit972->clear();
    Edit973->clear();
    RadioNe->setChecked(true);
    Edit971->setFocus();
}

void TFCreateSabl::accept() {
    // A refused set keeps the window open with what was typed, to be put right.
    if (check && !check(newSet()))
        return;
    QDialog::accept();
}

} // namespace velmora
