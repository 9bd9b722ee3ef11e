/*
 * Turns the static command catalogue into Qt objects: one QAction per command row, then menus and
 * toolbars that reuse those same actions, so a command shown in several places has one enabled and
 * check state. Actions start disabled and are found by name in a map; attach() connects a handler
 * and enables one. build() makes the menus before the toolbars, because a tool button's drop-down
 * is looked up by name among menus already made. Unknown names are reported through UserIO and
 * skipped.
 */
#include "shell/widgets/commands.h"

#include "shell/widgets/kit/badge.h"
#include "shell/logic/userio.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace velmora {

namespace {

// A standard pixmap wins over a badge; SP_CustomBase together with a null sign yields an empty
// icon.
QIcon pictureOf(const CommandPicture &p) {
    if (p.standard != QStyle::SP_CustomBase)
        return QApplication::style()->standardIcon(p.standard);
    if (p.sign)
        return badgeIcon(QString::fromUtf8(p.sign), QColor(p.colour));
    return QIcon();
}

// Returns a pointer into the static container table, so it stays valid for the program's life;
// null when no container has that name.
const ContainerRow *container(const QString &name) {
    for (const ContainerRow &row : commandContainers())
        if (name == QLatin1String(row.name))
            return &row;
    return nullptr;
}

} // namespace

// Unlike action(), an unknown name is not reported: it just gives an empty icon.
QIcon commandIcon(const QString &name) {
    for (const CommandRow &row : commandCatalogue())
        if (name == QLatin1String(row.name))
            return pictureOf(row.picture);
    return QIcon();
}

Commands::Commands(QMainWindow *window, UserIO &io) : QObject(window), io_(io) {
    for (const CommandRow &row : commandCatalogue()) {
        const QString name = QString::fromLatin1(row.name);
        auto *a = new QAction(QString::fromUtf8(row.caption), window);
        a->setObjectName(name);
        // An empty shortcut or hint keeps QAction's default: no key, and a tool tip taken from the
        // caption.
        if (*row.shortcut)
            a->setShortcut(QKeySequence(QString::fromLatin1(row.shortcut)));
        if (*row.hint)
            a->setToolTip(QString::fromUtf8(row.hint)); // a tool tip only: the status bar keeps its panels
        a->setCheckable(row.check != Check::None);
        a->setChecked(row.check == Check::CheckedAtStart);
        a->setIcon(pictureOf(row.picture));
        a->setEnabled(false); // until its subsystem attaches a handler
        window->addAction(a); // its key works also where no menu or toolbar shows it
        actions_[name] = a;
        ordered_ << a;
    }
    build(window);
}

QAction *Commands::find(const QString &name) {
    auto it = actions_.find(name);
    return it == actions_.end() ? nullptr : it->second;
}

QAction *Commands::action(const QString &name) {
    QAction *a = find(name);
    if (!a)
        io_.error(QStringLiteral("Příkaz „%1“ není v katalogu příkazů hlavního okna.").arg(name));
    return a;
}

QAction *Commands::attach(const QString &name, std::function<void()> handler) {
    QAction *a = action(name);
    if (!a)
        return nullptr;
    // Each call adds another connection, so attaching twice runs both handlers on one trigger;
    // attached_ still lists the name once.
    connect(a, &QAction::triggered, this, [handler = std::move(handler)] { handler(); });
    a->setEnabled(true);
    if (!attached_.contains(name))
        attached_ << name;
    return a;
}

bool Commands::isAttached(const QString &name) const { return attached_.contains(name); }

QMenu *Commands::menu(const QString &name) const {
    auto it = menus_.find(name);
    return it == menus_.end() ? nullptr : it->second;
}

QList<QAction *> Commands::actions() const { return ordered_; }

QMenu *Commands::makeMenu(QMainWindow *window, QMenu *parent, const ContainerRow &row) {
    const QString name = QString::fromLatin1(row.name);
    const QString caption = QString::fromUtf8(row.caption);
    QMenu *m = nullptr;
    // A popup menu is a free menu owned by the window, shown by whoever fetches it by name. Every
    // other kind joins its parent menu or the menu bar, and its menu action carries the same name.
    if (row.kind == ContainerKind::PopupMenu) {
        m = new QMenu(window);
    } else {
        m = parent ? parent->addMenu(caption) : window->menuBar()->addMenu(caption);
        m->menuAction()->setObjectName(name);
    }
    m->setObjectName(name);
    menus_[name] = m;
    fill(m, row, window);
    return m;
}

// Each entry is tried as a separator, then as a container, then as a command, so a name that is
// both a container and a command becomes a submenu. Submenus are made only here, so a SubMenu row
// that no menu lists is never built.
void Commands::fill(QMenu *menu, const ContainerRow &row, QMainWindow *window) {
    for (const char *entry : row.entries) {
        const QString name = QString::fromLatin1(entry);
        if (name.isEmpty())
            menu->addSeparator();
        else if (const ContainerRow *sub = container(name))
            makeMenu(window, menu, *sub);
        else if (QAction *a = action(name))
            menu->addAction(a);
    }
}

void Commands::build(QMainWindow *window) {
    for (const ContainerRow &row : commandContainers())
        if (row.kind == ContainerKind::MainMenu || row.kind == ContainerKind::PopupMenu)
            makeMenu(window, nullptr, row);
    // The count runs across all toolbars and includes only real tool buttons. ToolBar1 gives
    // thirteen, so Undo, the first button of ToolBar2, is ToolButton14.
    int buttonNo = 0;
    for (const ContainerRow &row : commandContainers()) {
        if (row.kind != ContainerKind::ToolBar)
            continue;
        const QString name = QString::fromLatin1(row.name);
        QToolBar *tb = window->addToolBar(QString::fromUtf8(row.caption));
        tb->setObjectName(name);
        tb->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tb->setIconSize(QSize(16, 16));
        for (const char *entry : row.entries) {
            if (!*entry) {
                tb->addSeparator();
                continue;
            }
            QAction *a = action(QString::fromLatin1(entry));
            if (!a)
                continue;
            tb->addAction(a);
            auto *button = qobject_cast<QToolButton *>(tb->widgetForAction(a));
            if (!button)
                continue;
            button->setObjectName(QStringLiteral("ToolButton%1").arg(++buttonNo));
            // Scans the catalogue for the row behind this action. Open names OpenRecentMenu, which
            // is found because the popup menus were made above; an unknown menu name gives null.
            for (const CommandRow &command : commandCatalogue())
                if (command.buttonMenu && a->objectName() == QLatin1String(command.name)) {
                    button->setMenu(menu(QString::fromLatin1(command.buttonMenu)));
                    button->setPopupMode(QToolButton::MenuButtonPopup);
                }
        }
        toolBars_ << tb;
        // The show/hide command's check mark always follows the toolbar.
        if (QAction *view = action(QString::fromLatin1(row.view))) {
            attach(view->objectName(), [view, tb] { tb->setVisible(view->isChecked()); });
            // isVisibleTo() the parent reads the toolbar's own shown or hidden state, so the check
            // mark follows the toolbar and not whether the window itself is on screen.
            connect(tb, &QToolBar::visibilityChanged, view,
                    [view, tb](bool) { view->setChecked(tb->isVisibleTo(tb->parentWidget())); });
        }
    }
}

} // namespace velmora
