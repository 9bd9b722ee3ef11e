#include "shell/widgets/statuspanels.h"

#include "shell/widgets/document.h"
#include "shell/widgets/locks.h"

#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

using namespace Qt::StringLiterals;

namespace velmora {

namespace {

QString highlighterStatus(Highlighter h) {
    switch (h) {
    case Highlighter::ISO: return u"ISO"_s;
    case Highlighter::ISO2: return u"ISO 2"_s;
    case Highlighter::Dialog: return u"Dialog"_s;
    default: return QString();
    }
}

} // namespace

StatusPanels::StatusPanels(QMainWindow *window, QMenu *highlighterMenu) : QObject(window), highlighterMenu_(highlighterMenu) {
    QStatusBar *sb = window->statusBar();
    sb->setObjectName(u"StatusBar1"_s);
    sb->setSizeGripEnabled(true);
    // Panel 5 (the folder) takes the width the others leave, so that the lock
    // panels at the end are never cut off.
    // The others have their width, or the width of the widest text they show.
    const int widths[] = {60, 80, 80, 80, 60, 0, 50, 50};
    const QStringList texts[] = {{u"999999 :999"_s}, {u"Vkládat"_s, u"Přepisovat"_s}, {}, {}, {u"ISO 2"_s, u"Dialog"_s},
                                 {}, {u"NumLock"_s}, {u"CapsLock"_s}};
    for (int i = 0; i < 8; ++i) {
        auto *l = new QLabel(sb);
        l->setObjectName(u"StatusPanel%1"_s.arg(i));
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        int width = widths[i];
        for (const QString &t : texts[i])
            width = qMax(width, l->fontMetrics().horizontalAdvance(t) + 2 * l->frameWidth() + 8);
        if (i == 2) {
            QFont bold = l->font();
            bold.setBold(true);
            bold.setPointSize(8);
            width = qMax(width, QFontMetrics(bold).horizontalAdvance(u"Upraveno"_s) + 2 * l->frameWidth() + 16);
        }
        if (width)
            l->setFixedWidth(width);
        if (i == 1 || i == 2 || i == 4 || i == 6 || i == 7)
            l->setAlignment(Qt::AlignCenter);
        sb->addWidget(l, widths[i] ? 0 : 1);
        panels_ << l;
    }
    panels_[5]->setMinimumWidth(20);
    panels_[5]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    panels_[6]->setText(u"NumLock"_s);
    panels_[7]->setText(u"CapsLock"_s);
    panels_[4]->setCursor(Qt::PointingHandCursor);
    panels_[4]->installEventFilter(this);
    // The folder panel's width follows the window.
    window->installEventFilter(this);
    lockTimer_.setInterval(100);
    connect(&lockTimer_, &QTimer::timeout, this, [this] { updateLockKeys(); });
    lockTimer_.start();
    updateLockKeys();
    show(nullptr);
}

void StatusPanels::show(Document *doc) {
    QLabel *modified = panels_[2];
    if (!doc) {
        for (int i : {0, 2, 3, 4, 5})
            panels_[i]->clear();
        for (int i : {3, 5}) {
            panels_[i]->setProperty("velmoraFullText", QString());
            panels_[i]->setToolTip(QString());
        }
        panels_[1]->setText(u"Vkládat"_s);
        modified->setStyleSheet(QString());
        return;
    }
    panels_[0]->setText(QString::asprintf("%6d :%3d", doc->caretLine(), doc->caretColumn()));
    panels_[1]->setText(doc->overwriteMode() ? u"Přepisovat"_s : u"Vkládat"_s);
    if (doc->isModified()) {
        modified->setText(u"Upraveno"_s);
        modified->setStyleSheet(
            u"QLabel { background: red; color: blue; font-weight: bold; font-size: 8pt; padding-left: 8px; padding-top: 2px; }"_s);
        modified->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    } else {
        modified->clear();
        modified->setStyleSheet(QString());
    }
    const QFileInfo fi(doc->filePath());
    panels_[3]->setProperty("velmoraFullText", doc->filePath().isEmpty() ? QString() : fi.fileName());
    panels_[4]->setText(highlighterStatus(doc->highlighter()));
    panels_[5]->setProperty("velmoraFullText",
                            doc->filePath().isEmpty() ? QString() : QDir::toNativeSeparators(fi.absolutePath()));
    fitPathPanels();
}

void StatusPanels::fitPathPanels() {
    // The file name panel widens for a longer name (the folder panel gives the
    // width); a name or folder that still does not fit is shortened in the
    // middle and shown whole as the panel's hint.
    QLabel *name = panels_[3], *folder = panels_[5];
    const int margin = 2 * name->frameWidth() + 8;
    const QString fullName = name->property("velmoraFullText").toString();
    name->setFixedWidth(qBound(80, name->fontMetrics().horizontalAdvance(fullName) + margin, 240));
    for (QLabel *panel : {name, folder}) {
        const QString full = panel->property("velmoraFullText").toString();
        const int room = (panel == name ? name->width() : panel->contentsRect().width()) - margin;
        panel->setToolTip(full);
        panel->setText(room > 0 && panel->fontMetrics().horizontalAdvance(full) > room
                           ? panel->fontMetrics().elidedText(full, Qt::ElideMiddle, room)
                           : full);
    }
}

QString StatusPanels::text(int panel) const {
    QLabel *l = panels_.value(panel);
    if (!l)
        return QString();
    // The whole name or folder, also when the panel shows it shortened.
    return panel == 3 || panel == 5 ? l->property("velmoraFullText").toString() : l->text();
}

void StatusPanels::updateLockKeys() {
    const LockKeys k = lockKeyState();
    panels_[6]->setFrameStyle(QFrame::Panel | (k.numLock ? QFrame::Sunken : QFrame::Raised));
    panels_[7]->setFrameStyle(QFrame::Panel | (k.capsLock ? QFrame::Sunken : QFrame::Raised));
}

bool StatusPanels::eventFilter(QObject *watched, QEvent *event) {
    if (watched == panels_.value(4) && event->type() == QEvent::MouseButtonPress) {
        highlighterMenu_->popup(QCursor::pos());
        return true;
    }
    if (event->type() == QEvent::Resize && qobject_cast<QMainWindow *>(watched))
        QTimer::singleShot(0, this, [this] { fitPathPanels(); });
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
