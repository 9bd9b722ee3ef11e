#pragma once
// The status bar of the main window ("StatusBar1"): eight panels
// "StatusPanel0" to "StatusPanel7" — caret position, insert or overwrite,
// "Upraveno", file name, highlighter (a click opens the highlighter menu),
// folder, and the NumLock and CapsLock indicators refreshed every 100 ms.
#include <QList>
#include <QObject>
#include <QTimer>

class QLabel;
class QMainWindow;
class QMenu;

namespace velmora {

class Document;

class StatusPanels : public QObject {
    Q_OBJECT
public:
    // Makes the panels in `window`'s status bar; a click on the highlighter panel opens `highlighterMenu`.
    StatusPanels(QMainWindow *window, QMenu *highlighterMenu);

    // Panels 0 to 5 for the active document; null empties panels 0, 2, 3, 4 and 5.
    void show(Document *doc);
    // A panel's text as it shows now; the file name and the folder whole, also when the panel shortens them.
    QString text(int panel) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPathPanels();
    void updateLockKeys();

    QList<QLabel *> panels_;
    QMenu *highlighterMenu_;
    QTimer lockTimer_;
};

} // namespace velmora
