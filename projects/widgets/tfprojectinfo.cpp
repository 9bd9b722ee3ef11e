/*
 * Builds the project information dialog: a grid of four rows, each a caption and a bold,
 * selectable plain-text value, with one OK button that accepts. setInfo fills the four values from
 * a ProjectInfo and shrinks or grows the window to fit them. info reads the labels back, so the
 * file path it returns carries native separators.
 */
#include "projects/widgets/tfprojectinfo.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace velmora {

TFProjectInfo::TFProjectInfo(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFProjectInfo"));
    setWindowTitle(QStringLiteral("Informace o projektu"));
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->setColumnStretch(1, 1);
    const char *captions[] = {"Název projektu :", "Soubor projektu :", "Vytvořen :", "Poslední úprava :"};
    const char *names[] = {"LabelName", "LabelFile", "LabelCreated", "LabelSaved"};
    // Addresses of the four label fields, in the same row order as captions and names, so the loop
    // can store each value label it creates in its field.
    QLabel **values[] = {&name_, &file_, &created_, &saved_};
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(QString::fromUtf8(captions[i]), this);
        // Captions are named Label1 to Label4 in row order, matching the keys of the language
        // files.
        caption->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        auto *value = new QLabel(this);
        value->setObjectName(QString::fromLatin1(names[i]));
        // Plain text, so a project name or path holding markup characters is shown as typed.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        value->setMinimumWidth(260);
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        grid->addWidget(caption, i, 0, Qt::AlignLeft);
        grid->addWidget(value, i, 1);
        *values[i] = value;
    }
    v->addLayout(grid);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("ButtonOK"));
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    v->addWidget(buttons);
}

void TFProjectInfo::setInfo(const ProjectInfo &info) {
    name_->setText(info.name);
    file_->setText(QDir::toNativeSeparators(info.filePath));
    // The tool tip repeats the full path for when it is wider than the label.
    file_->setToolTip(file_->text());
    created_->setText(info.created);
    saved_->setText(info.lastSaved);
    adjustSize();
}

// The path comes back as shown, with native separators, not as it was passed to setInfo.
ProjectInfo TFProjectInfo::info() const { return {name_->text(), file_->text(), created_->text(), saved_->text()}; }

} // namespace velmora
