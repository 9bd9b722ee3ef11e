/*
 * Builds the pitch-circle hole window on top of GeoWindow: a form of text fields, a polar choice,
 * a plane choice, an axes box, and buttons whose print, insert and delete-all actions are
 * GeoWindow's. Counting gathers the raw field texts into a calc::CircleInput and hands them to
 * calc_. The GeoWindow overrides read calc_'s tree, shapes and report back. Calculator calls that
 * take an OverlapQuestion get one that asks the user Yes or No. The plane choice and the axes box
 * keep the axis captions and the preview's axes in step through planeChosen.
 */
#include "calculators/widgets/kruznice.h"

#include "calculators/logic/settings.h"
#include "calculators/widgets/cutting.h"
#include "calculators/widgets/preview.h"
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"
#include "shell/logic/userio.h"
#include "shell/widgets/host.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace velmora {

namespace {

// GeoWindow settings for .kge geometry files, with one title serving both the open and the save
// dialog; focalLength, distance and filterLine are passed on as they are.
GeoWindowSetup circleSetup() {
    GeoWindowSetup s;
    s.objectName = QStringLiteral("FKruznice");
    s.caption = QStringLiteral("Výpočet bodů na kružnici");
    s.toolNames = {QStringLiteral("SBOpen"),       QStringLiteral("SBSave"),       QStringLiteral("SBZoomUp"),
                   QStringLiteral("SBZoomDown"),   QStringLiteral("SBHideCircle"), QStringLiteral("SBShowCircle"),
                   QStringLiteral("SBShowAllCircle")};
    s.openTitle = s.saveTitle = QStringLiteral("Uložení geometrie kružnic");
    s.filterLine = 2;
    s.builtInFilter = QStringLiteral("Geometrie(*.kge)|*.kge|Vše(*.*)|*.*");
    s.extension = QStringLiteral(".kge");
    s.printSection = QStringLiteral("FKruznice");
    s.focalLength = 70;
    s.distance = 3;
    return s;
}

} // namespace

TFKruznice::TFKruznice(Host &host, QWidget *parent)
    : GeoWindow(host, circleSetup(), parent), texts_(calc::CircleTexts::fromLanguage()), calc_(texts_, calc::geometryDecimals()) {
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *grid = new QGridLayout;
    auto field = [&](const QString &name, const QString &text) { return named<QLineEdit>(name, text, panel); };
    auto label = [&](const QString &name, const QString &text) { return named<QLabel>(name, text, panel); };
    // The defaults are diameter 100, 8 holes, start angle 30, step 45, centre 0,0 and hole
    // diameter 8, matching the fields BitBtnCountClick reads.
    Edit971 = field(QStringLiteral("Edit971"), QStringLiteral("100"));
    Edit972 = field(QStringLiteral("Edit972"), QStringLiteral("8"));
    Edit973 = field(QStringLiteral("Edit973"), QStringLiteral("30"));
    Edit976 = field(QStringLiteral("Edit976"), QStringLiteral("45"));
    Edit974 = field(QStringLiteral("Edit974"), QStringLiteral("0"));
    Edit975 = field(QStringLiteral("Edit975"), QStringLiteral("0"));
    Edit977 = field(QStringLiteral("Edit977"), QStringLiteral("8"));
    // Label5 and Label6 head the two centre columns, and planeChosen replaces X and Y with the
    // chosen plane's axes.
    Label5 = label(QStringLiteral("Label5"), QStringLiteral("X"));
    Label6 = label(QStringLiteral("Label6"), QStringLiteral("Y"));
    int row = 0;
    grid->addWidget(label(QStringLiteral("Label1"), QStringLiteral("Průměr roztečné kružnice")), row, 0);
    grid->addWidget(Edit971, row++, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Label2"), QStringLiteral("Počet otvorů")), row, 0);
    grid->addWidget(Edit972, row++, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Label3"), QStringLiteral("Počáteční úhel")), row, 0);
    grid->addWidget(Edit973, row++, 1, 1, 2);
    grid->addWidget(label(QStringLiteral("Label4"), QStringLiteral("Další úhel")), row, 0);
    grid->addWidget(Edit976, row++, 1, 1, 2);
    grid->addWidget(Label5, row, 1);
    grid->addWidget(Label6, row++, 2);
    grid->addWidget(label(QStringLiteral("Label7"), QStringLiteral("Souřadnice středu")), row, 0);
    grid->addWidget(Edit974, row, 1);
    grid->addWidget(Edit975, row++, 2);
    grid->addWidget(label(QStringLiteral("Label8"), QStringLiteral("Průměry otvoru")), row, 0);
    grid->addWidget(Edit977, row++, 1, 1, 2);

    polar = new RadioGroup(QStringLiteral("RadioGroup2"), QStringLiteral("Polárně Heidenhain ISO"),
                           {QStringLiteral("Ano"), QStringLiteral("Ne")}, panel);
    polar->item(0)->setObjectName(QStringLiteral("RadioGroup2.colums[0]"));
    polar->item(1)->setObjectName(QStringLiteral("RadioGroup2.colums[1]"));
    // Index 1 is Ne, so polar output starts off, because BitBtnCountClick treats only index 0 as
    // polar.
    polar->setItemIndex(1);
    planes = new RadioGroup(QStringLiteral("RadioGroupCS"), QStringLiteral("Souřadný systém"),
                            {QStringLiteral("XY"), QStringLiteral("XZ"), QStringLiteral("YZ")}, panel);
    planes->setItemIndex(0);
    // Each plane button and the axes box call planeChosen, so the captions and the preview follow
    // every user change.
    for (int i = 0; i < planes->count(); ++i)
        connect(planes->item(i), &QRadioButton::clicked, this, &TFKruznice::planeChosen);
    CheckBox1 = new QCheckBox(QStringLiteral("Zobrazit osy"), panel);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    connect(CheckBox1, &QCheckBox::toggled, this, &TFKruznice::planeChosen);

    auto button = [&](const QString &name, const QString &text) { return namedButton(name, text, panel); };
    QPushButton *count = button(QStringLiteral("BitBtnCount"), QStringLiteral("Spočti"));
    QPushButton *print = button(QStringLiteral("BitBtnPrint"), QStringLiteral("Tiskni"));
    QPushButton *insert = button(QStringLiteral("BitBtnInsert"), QStringLiteral("Vložit do programu"));
    QPushButton *del = button(QStringLiteral("BitBtnDel"), QStringLiteral("Vše smazat"));
    QPushButton *close = button(QStringLiteral("BitBtnClose"), QStringLiteral("&Zavřít"));
    connect(count, &QPushButton::clicked, this, &TFKruznice::BitBtnCountClick);
    connect(print, &QPushButton::clicked, this, &GeoWindow::printClick);
    connect(insert, &QPushButton::clicked, this, &GeoWindow::insertClick);
    connect(del, &QPushButton::clicked, this, &GeoWindow::deleteAllClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(panel);
    layout->addLayout(grid);
    layout->addWidget(polar);
    layout->addWidget(planes);
    layout->addWidget(CheckBox1);
    for (QPushButton *b : {count, print, insert, del, close})
        layout->addWidget(b);
    layout->addStretch();
    setInputPanel(panel);
    // Called once here so the captions and preview axes match the XY default before the window is
    // shown.
    planeChosen();
}

// The button index is cast straight to calc::Plane, so the button order XY, XZ, YZ must follow
// that enum; a negative index becomes 0.
calc::Plane TFKruznice::plane() const { return calc::Plane(qMax(0, planes->itemIndex())); }

void TFKruznice::planeChosen() {
    const calc::Plane p = plane();
    Label5->setText(QString(calc::firstAxis(p)));
    Label6->setText(QString(calc::secondAxis(p)));
    // Passes CheckBox1's state and the same two axis letters as the captions to the preview; the
    // 0.6 is passed unchanged.
    preview->setAxes(CheckBox1->isChecked(), 0.6, calc::firstAxis(p), calc::secondAxis(p));
}

calc::OverlapQuestion TFKruznice::overlapQuestion() {
    // The returned callable captures this, so it must not run after the window is destroyed; it
    // returns true only for a Yes answer.
    return [this] {
        return host_.userIO().message(MessageKind::Information, calc::overlapQuestionText(), kYesNo) == Answer::Yes;
    };
}

void TFKruznice::BitBtnCountClick() {
    // The fields go over as raw text, unparsed.
    calc::CircleInput in;
    in.diameter = Edit971->text();
    in.holes = Edit972->text();
    in.startAngle = Edit973->text();
    in.stepAngle = Edit976->text();
    in.centre1 = Edit974->text();
    in.centre2 = Edit975->text();
    in.holeDiameter = Edit977->text();
    in.polar = polar->itemIndex() == 0;
    in.plane = plane();
    // Decimals are read from the settings again on each count and each recalculation, so a changed
    // setting applies to the next result.
    calc_.setDecimals(calc::geometryDecimals());
    guarded([&] { calc_.calculate(in, overlapQuestion()); });
}

void TFKruznice::recalculate() {
    calc_.setDecimals(calc::geometryDecimals());
    calc_.recalculate(overlapQuestion());
}

void TFKruznice::deleteGroup(int root, bool autoRecalc) { calc_.deleteGroup(root, autoRecalc, overlapQuestion()); }

bool TFKruznice::editNode(int index, const QString &value, bool autoRecalc) {
    return calc_.editNode(index, value, autoRecalc, overlapQuestion());
}

// Built from calc_'s current report, the texts fixed at construction, and the block prefix as it
// is read now.
QStringList TFKruznice::blocks() const { return calc::circleBlocks(calc_.report(), texts_, calc::blockPrefix()); }

} // namespace velmora
