#pragma once
// The command catalogue of the main window, and the commands, menus and
// toolbars made from it.
//
// Every command of the main window is one row of the catalogue in
// commandtable.cpp: its name (the component name, which is also the key of
// its caption in section "Editor" of the language files), caption,
// shortcut, hint, whether it is checkable (and checked at start), its
// picture and the drop-down menu of its tool button. The same file lists the
// menus of the menu bar, their submenus, the popup menus and the toolbars,
// each with the commands it shows in order. Subsystems attach their handlers
// by name (Host::attach); a name the catalogue does not have is an error,
// reported when it is asked for.
#include <QList>
#include <QObject>
#include <QRgb>
#include <QStringList>
#include <QIcon>
#include <QStyle>

#include <functional>
#include <initializer_list>
#include <map>
#include <span>

class QAction;
class QMainWindow;
class QMenu;
class QToolBar;

namespace velmora {

class UserIO;

// A command's picture: one of the style's standard pictures, or a badge of
// the command's group colour with a short sign (shell/widgets/kit/badge.h).
struct CommandPicture {
    QStyle::StandardPixmap standard = QStyle::SP_CustomBase; // SP_CustomBase: no standard picture
    const char *sign = nullptr;                              // UTF-8; null: no badge
    QRgb colour = 0;
};

enum class Check { None, Checkable, CheckedAtStart };

struct CommandRow {
    const char *name;
    const char *caption;        // UTF-8
    const char *shortcut = "";
    const char *hint = "";      // the tool tip; empty: the caption is the tool tip
    Check check = Check::None;
    CommandPicture picture = {};
    const char *buttonMenu = nullptr; // the popup menu its tool button drops down
};

enum class ContainerKind { MainMenu, SubMenu, PopupMenu, ToolBar };

// A menu, a submenu, a popup menu or a toolbar: its entries in order, each
// the name of a command or of a submenu; "" is a separator.
struct ContainerRow {
    ContainerKind kind;
    const char *name;
    const char *caption; // UTF-8; empty for popup menus
    std::initializer_list<const char *> entries;
    const char *view = nullptr; // a toolbar's show/hide command
};

// The catalogue (commandtable.cpp). Commands in the order they are made;
// containers in the order they stand in the window.
std::span<const CommandRow> commandCatalogue();
std::span<const ContainerRow> commandContainers();
// The picture of a catalogue command, by its name, for a button that stands
// for the command elsewhere (the preview window's "Tisk"); null for none.
QIcon commandIcon(const QString &name);

class Commands : public QObject {
    Q_OBJECT
public:
    // Makes every command of the catalogue as an action of `window`, disabled
    // until a handler is attached, and the menu bar, the popup menus and the
    // toolbars; tool buttons are named "ToolButton1", "ToolButton2", ... in
    // toolbar order. `io` reports a name the catalogue does not have.
    Commands(QMainWindow *window, UserIO &io);

    // The command of that name; null, reported as an error, for a name the catalogue does not have.
    QAction *action(const QString &name);
    // Connects `handler` to the command and enables it; returns the command (null as action()).
    QAction *attach(const QString &name, std::function<void()> handler);
    // Whether a handler is attached to the command.
    bool isAttached(const QString &name) const;

    // Menus, submenus and popup menus by name; null for a name that is none.
    QMenu *menu(const QString &name) const;
    // The toolbars in the order they stand.
    const QList<QToolBar *> &toolBars() const { return toolBars_; }
    // Every command, in catalogue order.
    QList<QAction *> actions() const;

private:
    QAction *find(const QString &name);
    void build(QMainWindow *window);
    QMenu *makeMenu(QMainWindow *window, QMenu *parent, const ContainerRow &row);
    void fill(QMenu *menu, const ContainerRow &row, QMainWindow *window);

    UserIO &io_;
    std::map<QString, QAction *> actions_;
    QList<QAction *> ordered_;
    QStringList attached_;
    std::map<QString, QMenu *> menus_;
    QList<QToolBar *> toolBars_;
};

} // namespace velmora
