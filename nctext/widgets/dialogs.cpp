/*
 * Builds the three modal dialogs of the NC text commands: renumbering, spacing and the file
 * compare. TFPrecislovani lays out a numbering style group above three tabbed pages (ISO,
 * Heidenhain, Pelton 50). It fills its fields from the setup ini each time it is shown and writes
 * them back each time it is hidden, and options() turns the widgets into a RenumberOptions for the
 * renumber logic. TFSpacing only holds the fields its caller reads after exec. TFCompare picks two
 * files through browse buttons and shows the report of compareFiles in a read-only monospaced
 * pane, with errors reported through UserIO.
 */
#include "nctext/widgets/dialogs.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "nctext/logic/compare.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/logic/userio.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

namespace velmora {

namespace {

// Puts OK and Cancel at the right end of a row. OK becomes the default button, so Enter accepts.
// The two clicks end exec with Accepted or Rejected, which the command methods check. The returned
// layout has no parent until the caller adds it to one.
QHBoxLayout *okCancel(QPushButton *ok, QPushButton *cancel, QDialog *dialog) {
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return row;
}

} // namespace

// --- TFPrecislovani ---------------------------------------------------------------

TFPrecislovani::TFPrecislovani(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("TFPrecislovani"));
    setWindowTitle(QStringLiteral("Přečíslování"));
    setWindowFlag(Qt::Tool);
    setModal(true);

    // options() casts the checked index straight to RenumberStyle, so the order of these three
    // items decides which style each one picks.
    RadioGroupStyle = new RadioGroup(QStringLiteral("RadioGroupStyle"), QStringLiteral("Styl číslování"),
                                     {QStringLiteral("Přečíslovat"), QStringLiteral("Zrušit"), QStringLiteral("Vytvořit")}, this);
    // options() casts the current tab index to RenumberPage, so the tabs are added in a fixed
    // order: ISO, Heidenhain, Pelton 50.
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    auto *iso = new QWidget;
    iso->setObjectName(QStringLiteral("TabSheetISO"));
    auto *isoGrid = new QGridLayout(iso);
    StaticTextFirstB = named<QLabel>(QStringLiteral("StaticTextFirstB"), QStringLiteral("První blok"), iso);
    StaticTextNextB = named<QLabel>(QStringLiteral("StaticTextNextB"), QStringLiteral("Další bloky"), iso);
    // These defaults hold only until the first show, because loadSettings replaces the first
    // number and the step with the stored values each time the dialog appears.
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), QStringLiteral("10"), iso);
    Edit972 = named<QLineEdit>(QStringLiteral("Edit972"), QStringLiteral("1"), iso);
    // The checked index is stored in the settings as an integer and is turned into an end marker
    // by endMarkerFromIndex.
    RadioGroupTo = new RadioGroup(QStringLiteral("RadioGroupTo"), QStringLiteral("Přečíslovat k "),
                                  {QStringLiteral("M30"), QStringLiteral("M2"), QStringLiteral("Celý program")}, iso);
    // loadSettings and storeSettings leave this box alone, so it keeps its last state for as long
    // as the dialog object lives. renumberDocument ignores it on the Heidenhain page.
    CheckBoxSelect = new QCheckBox(QStringLiteral("Přečíslovat jenom v oznečeném textu"), iso);
    CheckBoxSelect->setObjectName(QStringLiteral("CheckBoxSelect"));
    isoGrid->addWidget(StaticTextFirstB, 0, 0);
    isoGrid->addWidget(Edit971, 0, 1);
    isoGrid->addWidget(StaticTextNextB, 1, 0);
    isoGrid->addWidget(Edit972, 1, 1);
    // The end marker group spans rows 0 to 2 of column 2, beside the two number fields.
    isoGrid->addWidget(RadioGroupTo, 0, 2, 3, 1);
    isoGrid->addWidget(CheckBoxSelect, 3, 0, 1, 3);
    PageControl1->addTab(iso, QStringLiteral("ISO"));

    auto *heid = new QWidget;
    heid->setObjectName(QStringLiteral("TabSheetHeidenhain"));
    auto *heidLayout = new QVBoxLayout(heid);
    RadioGroup2 = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Přečíslování Heidenhain dialog"),
                                 {QStringLiteral("407"), QStringLiteral("426")}, heid);
    RadioGroup2->setEnabled(false); // its value comes from the settings only
    heidLayout->addWidget(RadioGroup2);
    heidLayout->addStretch();
    PageControl1->addTab(heid, QStringLiteral("Heidenhain"));

    auto *pelton = new QWidget;
    pelton->setObjectName(QStringLiteral("TabSheetPelton"));
    auto *peltonGrid = new QGridLayout(pelton);
    LabelMax = named<QLabel>(QStringLiteral("LabelMax"), QStringLiteral("Maximální počet číslovaných řádek"), pelton);
    // On the Pelton page, renumbering starts again at 1 once the next number would exceed this
    // maximum.
    Edit1 = named<QLineEdit>(QStringLiteral("Edit1"), QStringLiteral("999"), pelton);
    peltonGrid->addWidget(LabelMax, 0, 0);
    peltonGrid->addWidget(Edit1, 0, 1);
    peltonGrid->setRowStretch(1, 1);
    PageControl1->addTab(pelton, QStringLiteral("Pelton 50"));

    ButtonOK = named<QPushButton>(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ButtonCancel = named<QPushButton>(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(RadioGroupStyle);
    layout->addWidget(PageControl1);
    layout->addLayout(okCancel(ButtonOK, ButtonCancel, this));
}

// The field texts are passed on unparsed; the renumber logic reads them as integers. qBound keeps
// the style and page inside 0..2, so an index of -1 becomes 0, which is the first style and the
// ISO page.
RenumberOptions TFPrecislovani::options() const {
    RenumberOptions o;
    o.style = RenumberStyle(qBound(0, RadioGroupStyle->itemIndex(), 2));
    o.page = RenumberPage(qBound(0, PageControl1->currentIndex(), 2));
    o.first = Edit971->text();
    o.step = Edit972->text();
    o.max = Edit1->text();
    o.to = endMarkerFromIndex(RadioGroupTo->itemIndex());
    // Only index 1 gives TNC 426; every other index, including none checked, gives TNC 407.
    o.variant = RadioGroup2->itemIndex() == 1 ? HeidenhainVariant::Tnc426 : HeidenhainVariant::Tnc407;
    return o;
}

bool TFPrecislovani::selectionOnly() const { return CheckBoxSelect->isChecked(); }

// This is the only place where the Heidenhain variant group gets its value, which is why that
// group stays disabled.
void TFPrecislovani::loadSettings() {
    const RenumberSettings s = readRenumberSettings(setupIniPath());
    Edit971->setText(s.first);
    Edit972->setText(s.step);
    RadioGroupTo->setItemIndex(s.to);
    RadioGroup2->setItemIndex(s.variant);
    Edit1->setText(s.max);
}

// Every field is written back, changed or not, as one section of the setup ini. A failed write is
// reported with the ini path in front of the error text.
void TFPrecislovani::storeSettings() {
    RenumberSettings s;
    s.first = Edit971->text();
    s.step = Edit972->text();
    s.to = RadioGroupTo->itemIndex();
    s.variant = RadioGroup2->itemIndex();
    s.max = Edit1->text();
    QString error;
    if (!writeRenumberSettings(setupIniPath(), s, &error))
        io_.error(QStringLiteral("%1: %2").arg(setupIniPath(), error));
}

// Reloading on each show means the dialog always opens with the stored values. Because hideEvent
// stores on any hide, edits made before Cancel are still saved.
void TFPrecislovani::showEvent(QShowEvent *event) {
    loadSettings();
    QDialog::showEvent(event);
}

void TFPrecislovani::hideEvent(QHideEvent *event) {
    storeSettings();
    QDialog::hideEvent(event);
}

// --- TFSpacing --------------------------------------------------------------------

TFSpacing::TFSpacing(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFSpacing"));
    setWindowTitle(QStringLiteral("Mezery v kodu"));
    setWindowFlag(Qt::Tool);
    setModal(true);
    Label1 = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Počet mezer :"), this);
    // The blank count stays text; SpacingExecute hands it to applySpacing unchecked. Nothing here
    // is loaded from or saved to the settings.
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), QStringLiteral("1"), this);
    Label2 = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("0 - zruší všechny mezery"), this);
    RadioGroup1 = new RadioGroup(QStringLiteral("RadioGroup1"), QStringLiteral("Provést k"),
                                 {QStringLiteral("M30"), QStringLiteral("M2"), QStringLiteral("Celý program")}, this);
    ButtonOK = named<QPushButton>(QStringLiteral("ButtonOK"), QStringLiteral("OK"), this);
    ButtonCancel = named<QPushButton>(QStringLiteral("ButtonCancel"), QStringLiteral("Cancel"), this);
    auto *grid = new QGridLayout(this);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(Edit971, 0, 1);
    grid->addWidget(Label2, 1, 0, 1, 2);
    // The end marker group spans rows 0 to 2 of column 2, and the OK/Cancel row runs along row 3
    // across all three columns.
    grid->addWidget(RadioGroup1, 0, 2, 3, 1);
    grid->addLayout(okCancel(ButtonOK, ButtonCancel, this), 3, 0, 1, 3);
}

// --- TFCompare --------------------------------------------------------------------

TFCompare::TFCompare(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("TFCompare"));
    setWindowTitle(QStringLiteral("Porovnání dvou NC souboru"));
    setModal(true);
    resize(640, 480);
    Label1 = named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Originální soubor :"), this);
    Label2 = named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Porovnávaný  soubor :"), this);
    FilenameEdit1 = named<QLineEdit>(QStringLiteral("FilenameEdit1"), QString(), this);
    FilenameEdit2 = named<QLineEdit>(QStringLiteral("FilenameEdit2"), QString(), this);
    auto *grid = new QGridLayout;
    int row = 0;
    // Builds one row per file: label, name edit and browse button. The browse button takes its
    // object name from the edit, for example "FilenameEdit1Browse". target copies e because a
    // structured binding cannot be captured by a lambda before C++20.
    for (auto [l, e] : {std::pair{Label1, FilenameEdit1}, std::pair{Label2, FilenameEdit2}}) {
        auto *browseButton = new QToolButton(this);
        browseButton->setObjectName(e->objectName() + QStringLiteral("Browse"));
        browseButton->setText(QStringLiteral("…"));
        QLineEdit *target = e;
        connect(browseButton, &QToolButton::clicked, this, [this, target] { browse(target); });
        grid->addWidget(l, row, 0);
        grid->addWidget(e, row, 1);
        grid->addWidget(browseButton, row, 2);
        ++row;
    }
    ButtonCompare = named<QPushButton>(QStringLiteral("ButtonCompare"), QStringLiteral("Porovnat"), this);
    ButtonClose = named<QPushButton>(QStringLiteral("ButtonClose"), QStringLiteral("Zavřít"), this);
    // The dialog has no Cancel button. Close accepts, and FileCompareExecute ignores the result of
    // exec.
    connect(ButtonCompare, &QPushButton::clicked, this, &TFCompare::compare);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ButtonCompare);
    buttons->addWidget(ButtonClose);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 3, 2, 1);

    // The report is shown read-only and unwrapped in a fixed-pitch font so that its columns line
    // up. The TypeWriter hint lets Qt choose another monospace face when Courier New is missing.
    SynMemo1 = new QPlainTextEdit(this);
    SynMemo1->setObjectName(QStringLiteral("SynMemo1"));
    SynMemo1->setReadOnly(true);
    SynMemo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::TypeWriter);
    mono.setFixedPitch(true);
    SynMemo1->setFont(mono);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(SynMemo1, 1);
}

// The file dialog opens at the edit's current text. An empty answer, as on cancel, leaves the edit
// unchanged.
void TFCompare::browse(QLineEdit *target) {
    const QString name = io_.openFileName(windowTitle(), QString(), target->text());
    if (!name.isEmpty())
        target->setText(name);
}

// The old report is cleared first, so a rejected request leaves the pane empty.
void TFCompare::compare() {
    SynMemo1->clear();
    // Only blank names are refused here, and the names are passed on untrimmed. Any report that
    // compareFiles returns is shown even when it also returns an error.
    if (FilenameEdit1->text().trimmed().isEmpty() || FilenameEdit2->text().trimmed().isEmpty()) {
        io_.error(languageText(QStringLiteral("Messages"), QStringLiteral("CompareNoFile")));
        return;
    }
    const CompareResult r = compareFiles(FilenameEdit1->text(), FilenameEdit2->text());
    SynMemo1->setPlainText(r.report.join(QLatin1Char('\n')));
    if (!r.error.isEmpty())
        io_.error(r.error);
}

} // namespace velmora
