/*
 * Builds a dockable editor that shows a fixed number of rows of a Heidenhain tool table held by a
 * ToolTableSession, and writes edits back to it. showRows copies the session's current page into
 * the fields, and storeRows copies the fields back into the session. The showing_ flag is set
 * while fields are being filled, so signals raised by the fill do not store half-shown rows.
 * Paging buttons, the slider and the Enter keys all store first and then move the session, so
 * typed text lands on the line it was typed for. The free functions at the end fetch message texts
 * and apply the language file to a panel's named widgets.
 */
#include "tooltables/widgets/tablepanel.h"

#include "common/ini.h"
#include "common/language.h"
#include "common/programfolder.h"
#include "common/setupkeys.h"
#include "shell/widgets/kit/named.h"
#include "tooltables/logic/tooltable.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QMimeData>
#include <QSlider>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora {

// Read on every drag event, so a change of the setting takes effect at the next drag without
// rebuilding the fields.
bool toolTableDropAllowed() {
    return readSetupBool(setupini::editor::DragToolTable);
}

// --- ToolDropEdit -------------------------------------------------------------

bool ToolDropEdit::wanted(const QMimeData *mime) const {
    // Only a node of the tool list, and only while the setting allows it.
    return acceptsNodes && mime && mime->hasFormat(QLatin1String(kToolNodeMime)) && toolTableDropAllowed();
}

// A dropped node is copied: the tool list keeps it.
void ToolDropEdit::dragEnterEvent(QDragEnterEvent *event) {
    // An ignored enter means Qt sends no move or drop events to this field for the rest of the
    // drag.
    if (wanted(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void ToolDropEdit::dragMoveEvent(QDragMoveEvent *event) {
    if (wanted(event->mimeData())) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

// The test is repeated at drop time, so turning the setting off in the middle of a drag rejects
// the drop.
void ToolDropEdit::dropEvent(QDropEvent *event) {
    if (!wanted(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // The payload is the node's text decoded as UTF-8; with no callback set, the drop is still
    // accepted but changes nothing.
    if (onDrop)
        onDrop(QString::fromUtf8(event->mimeData()->data(QLatin1String(kToolNodeMime))));
}

// --- ToolTablePanel ------------------------------------------------------------

ToolTablePanel::ToolTablePanel(ToolTableKind kind, QWidget *parent) : QDockWidget(parent), session_(kind) {
    // The kind picks object names, captions and columns, and the iTNC 530 names mostly carry a 530
    // suffix, so the language file can give each panel its own texts.
    const bool t407 = kind == ToolTableKind::Tnc407;
    setObjectName(t407 ? QStringLiteral("Panel") : QStringLiteral("Panel530"));
    setWindowTitle(t407 ? QStringLiteral("Tabulka nástrojů pro Heidenhain 407, 426")
                        : QStringLiteral("Tabulka nástrojů Heidenhain iTNC530"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);

    auto *body = new QWidget(this);
    body->setObjectName(t407 ? QStringLiteral("PanelBody") : QStringLiteral("PanelBody530"));
    auto *outer = new QVBoxLayout(body);
    auto *head = new QHBoxLayout;
    head->addWidget(named<QLabel>(t407 ? QStringLiteral("LabelTabulka") : QStringLiteral("LabelTabulka530"),
                               QStringLiteral("Tabulka :"), body));
    tableName_ = named<QLabel>(t407 ? QStringLiteral("LabelTableName") : QStringLiteral("LabelTableName530"),
                            session_.tableName(), body);
    head->addWidget(tableName_, 1);
    outer->addLayout(head);

    auto *middle = new QHBoxLayout;
    auto *grid = new QGridLayout;
    const QString suffix = t407 ? QString() : QStringLiteral("530");
    grid->addWidget(named<QLabel>(QStringLiteral("LabelT") + suffix, QStringLiteral("T"), body), 0, 0);
    grid->addWidget(named<QLabel>(QStringLiteral("LabelNazev") + suffix, QStringLiteral("Název nástroje"), body), 0, 1);
    grid->addWidget(named<QLabel>(QStringLiteral("LabelPolomer") + suffix, QStringLiteral("Poloměr"), body), 0, 2);
    if (!t407)
        grid->addWidget(named<QLabel>(QStringLiteral("LabelTTROFFS"), QStringLiteral("TT:R-OFFS"), body), 0, 3);

    const QFontMetrics fm(font());
    // Row k shows session row k, and its widgets are named with k + 1: the first name field is
    // EditN1 on the 407/426 panel and EditDes1 on the iTNC 530 panel.
    for (int k = 0; k < ToolTableSession::kRows; ++k) {
        Row &r = rows_[k];
        const QString n = QString::number(k + 1);
        r.number = named<QLabel>((t407 ? QStringLiteral("LabelN") : QStringLiteral("Labeli")) + n, QString(), body);
        // Widths come from the panel font: room for a three-digit number plus a space, 18 wide
        // letters for a name, and 10 digits for a radius.
        r.number->setMinimumWidth(fm.horizontalAdvance(QStringLiteral("100 ")));
        r.name = new ToolDropEdit(body);
        r.name->setObjectName((t407 ? QStringLiteral("EditN") : QStringLiteral("EditDes")) + n);
        r.radius = new ToolDropEdit(body);
        r.radius->setObjectName((t407 ? QStringLiteral("EditP") : QStringLiteral("EditRad")) + n);
        r.name->setMinimumWidth(fm.horizontalAdvance(QString(18, u'M')));
        r.radius->setMinimumWidth(fm.horizontalAdvance(QString(10, u'0')));
        grid->addWidget(r.number, k + 1, 0);
        grid->addWidget(r.name, k + 1, 1);
        grid->addWidget(r.radius, k + 1, 2);
        if (!t407) {
            // Typing is limited to the table's name width, so on this panel the field itself cuts
            // over-long names and storeRows does not see a name cut.
            r.name->setMaxLength(toolTableLayout(kind).nameWidth);
            r.drill = new QCheckBox(QStringLiteral("Vrták"), body);
            r.drill->setObjectName(QStringLiteral("CheckBox") + n);
            grid->addWidget(r.drill, k + 1, 3);
            // setChecked in showRows also emits toggled; the showing_ test keeps that from
            // storing.
            connect(r.drill, &QCheckBox::toggled, this, [this] {
                if (!showing_)
                    storeRows();
            });
        }
        // Storing when a field is left (or Enter is pressed) after a change.
        connect(r.name, &QLineEdit::editingFinished, this, [this] {
            if (!showing_)
                storeRows();
        });
        connect(r.radius, &QLineEdit::editingFinished, this, [this] {
            if (!showing_)
                storeRows();
        });
        // Enter in a name fills the radius from it; Enter in the radius is wired only for the
        // bottom row, where it pages on.
        if (t407) {
            connect(r.name, &QLineEdit::returnPressed, this, [this, k] { nameEnter(k); });
            if (k == ToolTableSession::kRows - 1)
                connect(r.radius, &QLineEdit::returnPressed, this, [this, k] { radiusEnter(k); });
        }
        // Drops: every field of the 407/426 panel, only the first name field of the iTNC 530 panel.
        r.name->acceptsNodes = t407 || k == 0;
        r.radius->acceptsNodes = t407;
        // Each callback captures its row index, so a drop writes into the row it landed on.
        r.name->onDrop = [this, k](const QString &t) { dropped(k, true, t); };
        r.radius->onDrop = [this, k](const QString &t) { dropped(k, false, t); };
    }
    middle->addLayout(grid, 1);

    auto *side = new QVBoxLayout;
    auto *up = new QToolButton(body);
    up->setObjectName(t407 ? QStringLiteral("SpeedButtonUp") : QStringLiteral("SpeedButtonUp530"));
    up->setArrowType(Qt::UpArrow);
    auto *down = new QToolButton(body);
    down->setObjectName(t407 ? QStringLiteral("SpeedButtonDown") : QStringLiteral("SpeedButtonDown530"));
    down->setArrowType(Qt::DownArrow);
    track_ = new QSlider(Qt::Vertical, body);
    track_->setObjectName(t407 ? QStringLiteral("TrackBar1") : QStringLiteral("TrackBar2"));
    // Set before valueChanged is connected at the end of the constructor, so this first value does
    // not call trackMoved.
    track_->setRange(t407 ? 1 : 0, 100);
    track_->setInvertedAppearance(true); // the first tools at the top
    track_->setValue(session_.firstLine());
    side->addWidget(up);
    side->addWidget(track_, 1);
    side->addWidget(down);
    middle->addLayout(side);
    outer->addLayout(middle);
    message_ = named<QLabel>(t407 ? QStringLiteral("LabelMessage") : QStringLiteral("LabelMessage530"), QString(), body);
    message_->setWordWrap(true);
    message_->hide();
    outer->addWidget(message_);
    // One-shot timer that clears and hides the message five seconds after the last showMessage.
    messageTimer_ = new QTimer(this);
    messageTimer_->setSingleShot(true);
    messageTimer_->setInterval(5000);
    connect(messageTimer_, &QTimer::timeout, message_, [this] {
        message_->clear();
        message_->hide();
    });
    setWidget(body);

    // The title bar: the caption, a minimise button that folds the panel to
    // its title bar and opens it again, and the close button.
    auto *bar = new QWidget(this);
    bar->setObjectName(t407 ? QStringLiteral("PanelTitle") : QStringLiteral("PanelTitle530"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(6, 2, 2, 2);
    barLayout->setSpacing(2);
    auto *title = new QLabel(windowTitle(), bar);
    title->setObjectName(t407 ? QStringLiteral("LabelPanelTitle") : QStringLiteral("LabelPanelTitle530"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    barLayout->addWidget(title, 1);
    fold_ = new QToolButton(bar);
    fold_->setObjectName(t407 ? QStringLiteral("ButtonMinimize") : QStringLiteral("ButtonMinimize530"));
    fold_->setAutoRaise(true);
    barLayout->addWidget(fold_);
    auto *close = new QToolButton(bar);
    close->setObjectName(t407 ? QStringLiteral("ButtonClosePanel") : QStringLiteral("ButtonClosePanel530"));
    close->setAutoRaise(true);
    close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close->setToolTip(QStringLiteral("Zavřít"));
    barLayout->addWidget(close);
    setTitleBarWidget(bar);
    // Keeps the custom caption in step with windowTitle, including titles set later by
    // applyToolTablesTexts.
    connect(this, &QWidget::windowTitleChanged, title, &QLabel::setText);
    connect(fold_, &QToolButton::clicked, this, [this] { setFolded(!isFolded()); });
    connect(close, &QToolButton::clicked, this, &QWidget::hide);
    // Gives the fold button its first icon and tooltip, which are not set anywhere above.
    setFolded(false);

    connect(up, &QToolButton::clicked, this, &ToolTablePanel::pageUp);
    connect(down, &QToolButton::clicked, this, &ToolTablePanel::pageDown);
    connect(track_, &QSlider::valueChanged, this, &ToolTablePanel::trackMoved);
    // Fills the rows, or clears and disables them when the session holds no table.
    showRows();
}

void ToolTablePanel::showRows() {
    // Kept set for the whole fill, because setting the check boxes emits toggled and the handlers
    // skip storeRows while this flag is set.
    showing_ = true;
    // Without a table there is nothing to type into.
    widget()->setEnabled(session_.isLoaded());
    for (int k = 0; k < ToolTableSession::kRows; ++k) {
        Row &r = rows_[k];
        if (!session_.isLoaded()) {
            r.number->clear();
            r.name->clear();
            r.radius->clear();
            if (r.drill)
                r.drill->setChecked(false);
            continue;
        }
        const ToolTableSession::Row row = session_.row(k);
        r.number->setText(row.number);
        // Shown without the field's trailing blanks, so that typing at the end
        // of a name does not run past the field; storing blank-fills again.
        r.name->setText(withoutTrailingBlanks(row.name));
        r.radius->setText(withoutTrailingBlanks(row.radius));
        r.name->setModified(false);
        if (r.drill)
            r.drill->setChecked(row.drill);
    }
    // Blocks valueChanged, so moving the slider to the session's line does not re-enter
    // trackMoved, which would store and show the rows again.
    const QSignalBlocker block(track_);
    track_->setValue(session_.firstLine());
    showing_ = false;
}

// Writes every visible row into the session, changed or not; the number is passed empty, since
// only name, radius and drill come from the fields.
void ToolTablePanel::storeRows() {
    if (!session_.isLoaded())
        return;
    const ToolTableLayout &lay = session_.table().layout();
    bool nameCut = false, radiusCut = false;
    for (int k = 0; k < ToolTableSession::kRows; ++k) {
        Row &r = rows_[k];
        const FieldCuts cuts =
            session_.storeRow(k, {QString(), r.name->text(), r.radius->text(), r.drill && r.drill->isChecked()});
        nameCut |= cuts.name;
        radiusCut |= cuts.radius;
        // A cut value is shown back at once under showing_, so the field matches the shorter text
        // the table now holds.
        if (cuts.any()) {
            // The field shows what the table holds.
            showing_ = true;
            const ToolTableSession::Row row = session_.row(k);
            r.name->setText(withoutTrailingBlanks(row.name));
            r.radius->setText(withoutTrailingBlanks(row.radius));
            showing_ = false;
        }
    }
    // Messages follow the loop, one per kind of cut however many rows were cut. When both kinds
    // apply, the radius message replaces the name message, because showMessage overwrites the
    // label. The %s in the name message becomes the layout's name width.
    if (nameCut)
        showMessage(toolTablesMessage("TncNameCut").replace(QLatin1String("%s"), QString::number(lay.nameWidth)));
    if (radiusCut)
        showMessage(toolTablesMessage("TncRadiusCut"));
}

// Stores first so nothing typed is lost; the rows are shown again only when the session actually
// moved.
void ToolTablePanel::pageUp() {
    storeRows();
    if (session_.pageUp())
        showRows();
}

void ToolTablePanel::pageDown() {
    // At the end of the table only the 407/426 panel warns, and only when a warning callback is
    // set.
    storeRows();
    if (session_.pageDown())
        showRows();
    else if (session_.kind() == ToolTableKind::Tnc407 && warning)
        warning(QStringLiteral("Konec souboru"));
}

// Skipped while showRows is filling. Otherwise the current rows are stored at the old position
// before the session moves to the slider's line.
void ToolTablePanel::trackMoved(int position) {
    if (showing_)
        return;
    // The rows always show the line the table would store them into.
    storeRows();
    session_.track(position);
    showRows();
}

// An empty name does nothing. Otherwise the radius is filled from the name, focus moves to the
// radius for checking, and all rows are stored.
void ToolTablePanel::nameEnter(int k) {
    const QString name = rows_[k].name->text();
    if (name.isEmpty())
        return;
    rows_[k].radius->setText(radiusTextFromName(name));
    rows_[k].radius->setFocus();
    storeRows();
}

// Reached only from the bottom row: the rows are stored and paged down, then focus goes back to
// that row's name field. Focus moves there even when paging fails.
void ToolTablePanel::radiusEnter(int k) {
    pageDown();
    rows_[k].name->setFocus();
}

// With no table loaded, the field has already accepted the drop but it is discarded here.
void ToolTablePanel::dropped(int k, bool onName, const QString &nodeText) {
    if (!session_.isLoaded())
        return;
    const QString text = droppedToolText(nodeText);
    // setText emits no editingFinished, so the flag only guards here; storeRows at the end writes
    // the row once both fields are set.
    showing_ = true;
    if (onName) {
        const int width = session_.table().layout().nameWidth;
        // On the iTNC 530 panel, setText cuts to the field's maximum length, so storeRows sees no
        // name cut and the message below is the only notice.
        rows_[k].name->setText(text);
        rows_[k].radius->setText(radiusTextFromName(text));
        // The iTNC 530 name field holds 17 characters and cuts by itself; say so.
        if (session_.kind() == ToolTableKind::Itnc530 && text.size() > width)
            showMessage(toolTablesMessage("TncNameCut").replace(QLatin1String("%s"), QString::number(width)));
    } else {
        rows_[k].radius->setText(text);
    }
    showing_ = false;
    storeRows();
}

void ToolTablePanel::refreshTableName() { tableName_->setText(session_.tableName()); }

// Shows the panel floating on first use or after it was closed, applying the language texts before
// it appears. An already visible panel keeps its place and is only unfolded and raised.
void ToolTablePanel::bringUp() {
    if (!isVisible()) {
        applyToolTablesTexts(this);
        setFloating(true);
        show();
    }
    setFolded(false); // expanded
    raise();
}

// Folded means the body is hidden while the title bar stays.
bool ToolTablePanel::isFolded() const { return widget()->isHidden(); }

void ToolTablePanel::setFolded(bool folded) {
    widget()->setVisible(!folded);
    fold_->setIcon(style()->standardIcon(folded ? QStyle::SP_TitleBarNormalButton : QStyle::SP_TitleBarMinButton));
    fold_->setToolTip(folded ? QStringLiteral("Obnovit") : QStringLiteral("Minimalizovat"));
    // A docked panel gets its size from the dock area, so only a floating panel is resized.
    if (!isFloating())
        return;
    // Activating the layout first makes the size hints reflect the body just shown or hidden. When
    // folded, the height shrinks to the minimum hint; when unfolded, it never shrinks below the
    // height the user set.
    layout()->activate();
    resize(width(), folded ? minimumSizeHint().height() : qMax(height(), sizeHint().height()));
}

// Each call replaces the text and restarts the timer, so the latest message stays for the full
// five seconds.
void ToolTablePanel::showMessage(const QString &text) {
    message_->setText(text);
    message_->show();
    messageTimer_->start();
}

void ToolTablePanel::showEvent(QShowEvent *event) {
    QDockWidget::showEvent(event);
    // Also emitted when the close button hides the panel, so listeners can track visibility
    // without watching the button.
    emit shownChanged(true);
}

void ToolTablePanel::hideEvent(QHideEvent *event) {
    QDockWidget::hideEvent(event);
    emit shownChanged(false);
}

// --- language texts ----------------------------------------------------------

QString toolTablesMessage(const char *key) {
    // Built once on the first call. These texts are the defaults passed to languageText; keys not
    // listed here are looked up without a default, and %s marks where callers insert a value.
    static const QHash<QString, QString> own = {
        {QStringLiteral("TncShortTable"),
         QStringLiteral("Soubor není typu TNC.\r Tabulka má jen %s řádek, úplná tabulka jich má 104.")},
        {QStringLiteral("TncReadError"), QStringLiteral("Soubor %s nelze přečíst:")},
        {QStringLiteral("TncSaveChar"), QStringLiteral("Znak na řádce %s nelze uložit v kódování Windows-1250.")},
        {QStringLiteral("TncNameCut"), QStringLiteral("Název nástroje je delší než %s znaků, byl zkrácen.")},
        {QStringLiteral("TncRadiusCut"), QStringLiteral("Poloměr je delší než 12 znaků, byl zkrácen.")},
        {QStringLiteral("TncTableNameCut"), QStringLiteral("Název souboru je delší než %s znaků, v hlavičce tabulky byl zkrácen.")},
        {QStringLiteral("TncMoveCut"), QStringLiteral("Názvy nástrojů delší než 17 znaků byly zkráceny (%s).")},
        {QStringLiteral("ToolListReadError"), QStringLiteral("Soubor %s nelze přečíst:")},
        {QStringLiteral("ToolListWriteError"), QStringLiteral("Soubor %s nelze uložit:")},
        {QStringLiteral("ToolListFilter"), QStringLiteral("Výpis nástrojů (*.txt)|*.txt|Všechny soubory (*.*)|*.*")},
    };
    const QString k = QString::fromLatin1(key);
    const auto it = own.find(k);
    const QString section = QStringLiteral("Messages");
    return it == own.end() ? languageText(section, k) : languageText(section, k, it.value());
}

// Matches each key of the ToolTables section of the current language file against object names
// under root. Returns without change when root is null, no language path is set, or the section is
// missing.
void applyToolTablesTexts(QWidget *root) {
    if (!root)
        return;
    const QString path = currentLanguagePath();
    if (path.isEmpty())
        return;
    // The file is read again on every call, so edits to the language file apply the next time a
    // panel is brought up.
    const IniData data = IniFile(path).read();
    const IniSection *section = data.section(QStringLiteral("ToolTables"));
    if (!section)
        return;
    for (const IniEntry &e : section->entries) {
        const QString text = expandLineBreaks(e.value);
        // Setting the root's title also updates the custom title-bar label through
        // windowTitleChanged.
        if (e.key == root->objectName())
            root->setWindowTitle(text);
        // findChildren searches the whole tree, so a key reaches every descendant with that name.
        // Labels are tested before buttons, and a plain widget gets a title only when it is a
        // window.
        for (QObject *o : root->findChildren<QObject *>(e.key)) {
            if (auto *l = qobject_cast<QLabel *>(o))
                l->setText(text);
            else if (auto *b = qobject_cast<QAbstractButton *>(o))
                b->setText(text);
            else if (auto *a = qobject_cast<QAction *>(o))
                a->setText(text);
            else if (auto *w = qobject_cast<QWidget *>(o); w && w->isWindow())
                w->setWindowTitle(text);
        }
    }
}

} // namespace velmora
