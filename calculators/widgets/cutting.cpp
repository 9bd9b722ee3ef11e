/*
 * Builds three calculator dialogs: spindle speed, feed and drill point. Each "Spočti" button
 * passes the dialog's field texts to a calc:: function and writes the returned text into the
 * result field; a ConversionError (and, for feed, a calc::InputError) goes to UserIO::error
 * instead. The dialogs close through done() with a CloseResult code, so the caller can tell OK,
 * insert and (for speed) feed apart. setSpeed lets a caller copy a speed into both speed fields of
 * the feed dialog. In TFPosuv the radio groups pick which field is computed (drawn red), the
 * rounding tab's choice feeds both calculations and its caption is echoed under each tab, and
 * insertClick stores the chosen field's text in feedToInsert_ before closing.
 */
#include "calculators/widgets/cutting.h"

#include "calculators/logic/cutting.h"
#include "common/numbers.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/logic/userio.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace velmora {

namespace {

// Marks a field by its text colour: red for the field a calculation fills, black for an input.
void setTextColour(QLineEdit *e, Qt::GlobalColor colour) {
    // The palette is copied, changed in its Text role only and set back, so other colours of the
    // edit are kept.
    QPalette p = e->palette();
    p.setColor(QPalette::Text, colour);
    e->setPalette(p);
}

} // namespace

// --- speed ---------------------------------------------------------------------

TFOtacky::TFOtacky(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("FOtacky"));
    setWindowTitle(QStringLiteral("Výpočet otáček"));
    auto *form = new QFormLayout;
    // Speed and diameter start filled with 100 and 10, so a first click on "Spočti" already yields
    // a result.
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), QStringLiteral("100"), this);
    Edit972 = named<QLineEdit>(QStringLiteral("Edit972"), QStringLiteral("10"), this);
    Edit973 = named<QLineEdit>(QStringLiteral("Edit973"), QString(), this);
    form->addRow(named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Řezná rychlost :"), this), Edit971);
    form->addRow(named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Průměr  :"), this), Edit972);
    form->addRow(named<QLabel>(QStringLiteral("Label3"), QStringLiteral("Otáčky  :"), this), Edit973);
    rounding = new RadioGroup(QStringLiteral("RadioGroup"), QStringLiteral("Vložit do programu"),
                              {QStringLiteral("nezaokrouhlené"), QStringLiteral("zaokrouhlené na celé číslo"),
                               QStringLiteral("zaokrouhlené na 10")},
                              this);
    // Index 2 preselects the third option, rounding to 10.
    rounding->setItemIndex(2);
    auto *run = namedButton(QStringLiteral("ButtonRun"), QStringLiteral("Spočti"), this);
    auto *ok = namedButton(QStringLiteral("BitBtn1"), QStringLiteral("OK"), this);
    auto *insert = namedButton(QStringLiteral("BitBtnInsert"), QStringLiteral("&Vložit"), this);
    auto *feed = namedButton(QStringLiteral("BitBtnFeed"), QStringLiteral("&Posuv"), this);
    connect(run, &QPushButton::clicked, this, &TFOtacky::ButtonRunClick);
    // CloseInsert (2) and CloseFeed (3) lie outside Accepted and Rejected, so the result code
    // returned from the dialog tells the four buttons apart.
    connect(ok, &QPushButton::clicked, this, [this] { done(CloseOk); });
    connect(insert, &QPushButton::clicked, this, [this] { done(CloseInsert); });
    connect(feed, &QPushButton::clicked, this, [this] { done(CloseFeed); });
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {run, ok, insert, feed})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(rounding);
    layout->addLayout(buttons);
}

void TFOtacky::ButtonRunClick() {
    try {
        // qMax maps "nothing selected" (-1) to option 0 before the cast to SpeedRounding. If
        // speedText throws, setText is never reached and Edit973 keeps its previous text.
        Edit973->setText(calc::speedText(Edit971->text(), Edit972->text(), calc::SpeedRounding(qMax(0, rounding->itemIndex()))));
    } catch (const ConversionError &e) {
        io_.error(e.message());
    }
}

// --- feed ----------------------------------------------------------------------

TFPosuv::TFPosuv(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("FPosuv"));
    setWindowTitle(QStringLiteral("Výpočet posuvů"));
    // Tabs are added in this order: turning, milling, rounding. insertClick tells them apart by
    // object name, not by index.
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("PageControl1"));

    auto *turn = new QWidget;
    turn->setObjectName(QStringLiteral("TabSheetTurn"));
    {
        coT = new RadioGroup(QStringLiteral("RadioGroupCoT"), QStringLiteral("Spočítat a vložit do programu"),
                             {QStringLiteral("Posuv/ 1 ot "), QStringLiteral("Posuv/ 1 min ")}, turn);
        // Index 0 (per revolution) is preselected, which matches EditOt being drawn red below as
        // the computed field.
        coT->setItemIndex(0);
        EditOtacky = named<QLineEdit>(QStringLiteral("EditOtacky"), QString(), turn);
        EditMin = named<QLineEdit>(QStringLiteral("EditMin"), QString(), turn);
        EditOt = named<QLineEdit>(QStringLiteral("EditOt"), QString(), turn);
        setTextColour(EditOt, Qt::red);
        auto *form = new QFormLayout;
        form->addRow(named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Otáčky :"), turn), EditOtacky);
        form->addRow(named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Posuv/min :"), turn), EditMin);
        form->addRow(named<QLabel>(QStringLiteral("Label3"), QStringLiteral("Posuv/ot :"), turn), EditOt);
        auto *run = namedButton(QStringLiteral("TButtonRun"), QStringLiteral("Spočti"), turn);
        connect(run, &QPushButton::clicked, this, &TFPosuv::TButtonRunClick);
        Label9 = named<QLabel>(QStringLiteral("Label9"), QString(), turn);
        auto *l = new QVBoxLayout(turn);
        l->addWidget(coT);
        l->addLayout(form);
        l->addWidget(Label9);
        l->addWidget(run);
        // Each radio button's index is captured by value, so chooseCoT learns which item was
        // clicked.
        for (int i = 0; i < coT->count(); ++i)
            connect(coT->item(i), &QRadioButton::clicked, this, [this, i] { chooseCoT(i); });
    }
    pages->addTab(turn, QStringLiteral("Soustružení a vrtání"));

    auto *cut = new QWidget;
    cut->setObjectName(QStringLiteral("TabSheetCut"));
    {
        co = new RadioGroup(QStringLiteral("RadioGroupCo"), QStringLiteral("Spočítat a vložit do programu"),
                            {QStringLiteral("Posuv/ 1 zub"), QStringLiteral("Posuv/ 1 min ")}, cut);
        // Milling starts with per minute as the computed value, so Edit975 (per minute) is the
        // field drawn red.
        co->setItemIndex(1);
        // These milling edits reuse the speed dialog's field names, but they are separate members
        // of TFPosuv.
        Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), QString(), cut);
        Edit973 = named<QLineEdit>(QStringLiteral("Edit973"), QString(), cut);
        Edit974 = named<QLineEdit>(QStringLiteral("Edit974"), QString(), cut);
        Edit975 = named<QLineEdit>(QStringLiteral("Edit975"), QString(), cut);
        setTextColour(Edit975, Qt::red);
        auto *form = new QFormLayout;
        form->addRow(named<QLabel>(QStringLiteral("Label4"), QStringLiteral("Otáčky :"), cut), Edit971);
        form->addRow(named<QLabel>(QStringLiteral("Label5"), QStringLiteral("Posuv/zub :"), cut), Edit973);
        form->addRow(named<QLabel>(QStringLiteral("Label6"), QStringLiteral("Počet zubů :"), cut), Edit974);
        form->addRow(named<QLabel>(QStringLiteral("Label7"), QStringLiteral("Posuv/min:"), cut), Edit975);
        auto *run = namedButton(QStringLiteral("FButtonRun"), QStringLiteral("Spočti"), cut);
        connect(run, &QPushButton::clicked, this, &TFPosuv::FButtonRunClick);
        Label10 = named<QLabel>(QStringLiteral("Label10"), QString(), cut);
        auto *l = new QVBoxLayout(cut);
        l->addWidget(co);
        l->addLayout(form);
        l->addWidget(Label10);
        l->addWidget(run);
        for (int i = 0; i < co->count(); ++i)
            connect(co->item(i), &QRadioButton::clicked, this, [this, i] { chooseCo(i); });
    }
    pages->addTab(cut, QStringLiteral("Frézování"));

    auto *round = new QWidget;
    round->setObjectName(QStringLiteral("TabSheetRound"));
    {
        roundingR = new RadioGroup(QStringLiteral("RadioGroupR"), QString(),
                                   {QStringLiteral("Nezaokrouhleno"), QStringLiteral("Zaokrouhleno na 3 desetinná čísla"),
                                    QStringLiteral("Zaokrouhleno na 2 desetinná čísla"),
                                    QStringLiteral("Zaokrouhleno na 1 desetinné číslo"),
                                    QStringLiteral("Zaokrouhleno na celé číslo"), QStringLiteral("Zaokrouhleno na desítky")},
                                   round);
        // Index 3 (one decimal) is the starting rounding. chooseCo later overwrites it whenever
        // the milling mode is clicked.
        roundingR->setItemIndex(3);
        auto *l = new QVBoxLayout(round);
        l->addWidget(roundingR);
    }
    pages->addTab(round, QStringLiteral("Zaokrouhlení"));
    // Switching tabs refreshes the captions under the turning and milling pages, so a choice made
    // on the rounding tab shows up as soon as the user leaves it.
    connect(pages, &QTabWidget::currentChanged, this, [this] { showRoundingText(); });

    auto *ok = namedButton(QStringLiteral("BitBtn1"), QStringLiteral("OK"), this);
    auto *insert = namedButton(QStringLiteral("FBitBtnInsert"), QStringLiteral("&Vložit"), this);
    auto *cancel = namedButton(QStringLiteral("BitBtn3"), QStringLiteral("Cancel"), this);
    connect(ok, &QPushButton::clicked, this, [this] { done(CloseOk); });
    connect(insert, &QPushButton::clicked, this, &TFPosuv::insertClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ok, insert, cancel})
        buttons->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pages);
    layout->addLayout(buttons);
    // Fills the captions once, because currentChanged does not fire for the first tab added.
    showRoundingText();
}

// Writes the same text into the milling speed field (Edit971) and the turning speed field
// (EditOtacky), so both tabs start from one speed.
void TFPosuv::setSpeed(const QString &speed) {
    Edit971->setText(speed);
    EditOtacky->setText(speed);
}

// Refreshes the captions before the dialog appears, since the rounding choice may have changed
// while the dialog was hidden.
void TFPosuv::showEvent(QShowEvent *e) {
    showRoundingText();
    QDialog::showEvent(e);
}

void TFPosuv::showRoundingText() {
    const int r = roundingR->itemIndex();
    // With no rounding item selected (-1) both captions become empty rather than indexing
    // item(-1).
    const QString text = r >= 0 ? roundingR->item(r)->text() : QString();
    Label9->setText(text);
    Label10->setText(text);
}

// Item 0 makes EditOt the red target and clears EditMin. Any other item makes EditMin the target
// and clears EditOt.
void TFPosuv::chooseCoT(int item) {
    if (item == 0) {
        EditMin->clear();
        setTextColour(EditOt, Qt::red);
        setTextColour(EditMin, Qt::black);
    } else {
        EditOt->clear();
        setTextColour(EditMin, Qt::red);
        setTextColour(EditOt, Qt::black);
    }
}

// Item 0 computes per tooth: Edit973 is cleared and marked, and the rounding switches to index 1
// (three decimals). Otherwise Edit975 is the target and the rounding becomes index 4 (whole
// number).
void TFPosuv::chooseCo(int item) {
    if (item == 0) {
        Edit973->clear();
        setTextColour(Edit973, Qt::red);
        setTextColour(Edit975, Qt::black);
        roundingR->setItemIndex(1);
    } else {
        Edit975->clear();
        setTextColour(Edit975, Qt::red);
        setTextColour(Edit973, Qt::black);
        roundingR->setItemIndex(4);
    }
    // Needed because setItemIndex above changed the rounding without going through the tab-change
    // signal.
    showRoundingText();
}

namespace {

// Gathers only the fields of one tab. For milling, perRev stays unset; for turning, perTooth and
// teeth stay unset.
calc::FeedFields feedFields(const TFPosuv &w, bool milling) {
    calc::FeedFields f;
    if (milling) {
        f.speed = w.Edit971->text();
        f.perTooth = w.Edit973->text();
        f.teeth = w.Edit974->text();
        f.perMinute = w.Edit975->text();
    } else {
        f.speed = w.EditOtacky->text();
        f.perMinute = w.EditMin->text();
        f.perRev = w.EditOt->text();
    }
    return f;
}

} // namespace

void TFPosuv::TButtonRunClick() {
    // Any index other than 1, including -1 for no selection, means per revolution.
    const bool perRev = coT->itemIndex() != 1;
    try {
        const QString r = calc::feedText(perRev ? calc::FeedMode::TurnPerRev : calc::FeedMode::TurnPerMin, feedFields(*this, false),
                                         calc::FeedRounding(qMax(0, roundingR->itemIndex())));
        (perRev ? EditOt : EditMin)->setText(r);
    } catch (const calc::InputError &) {
        // The message comes from the static InputError::text(), not from the caught object.
        io_.error(calc::InputError::text());
    } catch (const ConversionError &e) {
        io_.error(e.message());
    }
}

void TFPosuv::FButtonRunClick() {
    // Only index 0 means per tooth; no selection (-1) falls through to per minute.
    const bool perTooth = co->itemIndex() == 0;
    try {
        const QString r = calc::feedText(perTooth ? calc::FeedMode::MillPerTooth : calc::FeedMode::MillPerMin, feedFields(*this, true),
                                         calc::FeedRounding(qMax(0, roundingR->itemIndex())));
        (perTooth ? Edit973 : Edit975)->setText(r);
    } catch (const calc::InputError &) {
        io_.error(calc::InputError::text());
    } catch (const ConversionError &e) {
        io_.error(e.message());
    }
}

// Picks the field that the current tab's mode computes, using the same index tests as the two run
// handlers.
void TFPosuv::insertClick() {
    const QWidget *page = pages->currentWidget();
    if (page->objectName() == QLatin1String("TabSheetTurn"))
        feedToInsert_ = coT->itemIndex() == 1 ? EditMin->text() : EditOt->text();
    else if (page->objectName() == QLatin1String("TabSheetCut"))
        feedToInsert_ = co->itemIndex() == 0 ? Edit973->text() : Edit975->text();
    // On the rounding tab neither branch runs, so feedToInsert_ keeps whatever it held before, and
    // the dialog still closes with CloseInsert.
    done(CloseInsert);
}

// --- drill point ---------------------------------------------------------------

TFVrchliky::TFVrchliky(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("FVrchliky"));
    setWindowTitle(QStringLiteral("Vrchlik"));
    // Diameter 15 and point angle 118 are prefilled; the caption above the table states that the
    // table is for 118°.
    Edit971 = named<QLineEdit>(QStringLiteral("Edit971"), QStringLiteral("15"), this);
    Edit972 = named<QLineEdit>(QStringLiteral("Edit972"), QStringLiteral("118"), this);
    Edit973 = named<QLineEdit>(QStringLiteral("Edit973"), QString(), this);
    auto *form = new QFormLayout;
    form->addRow(named<QLabel>(QStringLiteral("Label1"), QStringLiteral("Průměr vrtáku :"), this), Edit971);
    form->addRow(named<QLabel>(QStringLiteral("Label2"), QStringLiteral("Vrcholový úhel :"), this), Edit972);
    form->addRow(named<QLabel>(QStringLiteral("Label3"), QStringLiteral("Vrchlík :"), this), Edit973);
    auto *run = namedButton(QStringLiteral("FButtonF"), QStringLiteral("Spočti"), this);
    connect(run, &QPushButton::clicked, this, &TFVrchliky::FButtonFClick);

    // Each row pair from drillPointTable fills one line: first in column 0, second in column 1.
    const auto rows = calc::drillPointTable();
    ValueListEditor1 = new QTableWidget(int(rows.size()), 2, this);
    ValueListEditor1->setObjectName(QStringLiteral("ValueListEditor1"));
    ValueListEditor1->setHorizontalHeaderLabels({QStringLiteral("Prúměr"), QStringLiteral("Vrchlík")});
    ValueListEditor1->verticalHeader()->hide();
    // The reference table is read-only: no edit trigger is enabled.
    ValueListEditor1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < rows.size(); ++i) {
        ValueListEditor1->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        ValueListEditor1->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
    auto *ok = namedButton(QStringLiteral("BitBtn1"), QStringLiteral("OK"), this);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(run);
    layout->addWidget(named<QLabel>(QStringLiteral("Label4"), QStringLiteral("Přednastavené pro úhel 118°"), this));
    layout->addWidget(ValueListEditor1);
    layout->addWidget(ok);
}

void TFVrchliky::FButtonFClick() {
    try {
        // If drillPointText throws, Edit973 keeps its previous text.
        Edit973->setText(calc::drillPointText(Edit971->text(), Edit972->text()));
    } catch (const ConversionError &e) {
        io_.error(e.message());
    }
}

} // namespace velmora
