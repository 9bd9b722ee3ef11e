#include "templates/widgets/tfcreatesabl.h"

#include <QGridLayout>
#include <QGroupBox>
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
    auto label = [this](const char *name, const QString &text) {
        auto *l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    LabelName = label("LabelName", QStringLiteral("Název šablony (8 znaků)"));
    Edit971 = edit("Edit971");
    Edit971->setMaxLength(8);
    LabelDes = label("LabelDes", QStringLiteral("Popis  systému pro panel šablon"));
    Edit972 = edit("Edit972");
    LabelInfo = label("LabelInfo", QStringLiteral("Informace o systému"));
    Edit973 = edit("Edit973");
    Edit973->setEnabled(false);
    for (QLabel *l : {LabelName, LabelDes, LabelInfo})
        l->setBuddy(l == LabelName ? Edit971 : l == LabelDes ? Edit972 : Edit973);

    auto *group = new QGroupBox(QStringLiteral("Dialog"), this);
    group->setObjectName(QStringLiteral("RadioGroupDialog"));
    auto *g = new QHBoxLayout(group);
    RadioAno = new QRadioButton(QStringLiteral("Ano"), group);
    RadioAno->setObjectName(QStringLiteral("RadioAno"));
    RadioNe = new QRadioButton(QStringLiteral("Ne"), group);
    RadioNe->setObjectName(QStringLiteral("RadioNe"));
    g->addWidget(RadioAno);
    g->addWidget(RadioNe);
    g->addStretch();

    ButtonOK = new QPushButton(QStringLiteral("OK"), this);
    ButtonOK->setObjectName(QStringLiteral("ButtonOK"));
    ButtonOK->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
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
    clearFields();
}

NewSet TFCreateSabl::newSet() const {
    NewSet s;
    s.name = Edit971->text();
    s.description = Edit972->text();
    s.info = Edit973->text();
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
