#include "shell/widgets/tfaddfunction.h"

#include "shell/widgets/kit/named.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace velmora {

TFAddFunction::TFAddFunction(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFAddFunction"));
    setWindowTitle(QStringLiteral("Funkce"));
    setWindowFlag(Qt::Tool, true);
    setModal(true);

    label1_ = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Název funkce"), this);
    edit1_ = named<QLineEdit>(QStringLiteral("Edit1"), this);
    label1_->setBuddy(edit1_);
    label2_ = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Popis funkce"), this);
    edit2_ = named<QLineEdit>(QStringLiteral("Edit2"), this);
    label2_->setBuddy(edit2_);

    auto *cancel = named<QPushButton>(QStringLiteral("ButtonCancel"), QStringLiteral("Zrušit"), this);
    auto *ok = named<QPushButton>(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // The name field on the left, the wider description field beside it,
    // Cancel on the left and OK on the right below them.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setVerticalSpacing(2);
    grid->addWidget(label1_, 0, 0);
    grid->addWidget(edit1_, 1, 0);
    grid->addWidget(label2_, 0, 1);
    grid->addWidget(edit2_, 1, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    grid->setRowMinimumHeight(2, 6);
    grid->setRowStretch(2, 1); // the room left goes between the fields and the buttons
    grid->addLayout(buttons, 3, 0, 1, 2);

    resize(393, 115);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TFAddFunction::ask(const Request &request, const std::function<bool(const QString &, const QString &)> &commit) {
    setWindowTitle(request.caption);
    label1_->setText(request.nameCaption);
    label2_->setText(request.descriptionCaption);
    edit1_->setText(request.name);
    edit1_->setReadOnly(!request.nameEditable);
    edit2_->setText(request.description);
    (request.nameEditable ? edit1_ : edit2_)->setFocus();
    commit_ = commit;
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    const bool done = exec() == QDialog::Accepted;
    commit_ = nullptr;
    edit1_->setReadOnly(false); // the name can be changed again at the next use
    return done;
}

void TFAddFunction::accept() {
    if (commit_ && !commit_(edit1_->text(), edit2_->text()))
        return;
    QDialog::accept();
}

} // namespace velmora
