#pragma once
// The template panel of the main window: "PageControl1" in the scroll area
// "PageScroller1" above the editing area, one tab per template set of
// sablony/*.sab, each a row of buttons that insert their template before the
// caret's line of the active document. It is disabled while no document is
// open, shown and hidden by the command "Funkce", and keeps its active tab
// ("stroje_index") and the tabs shown (section "Visible") in SetupCNC.ini.
#include <QList>
#include <QObject>
#include <QStringList>

class QScrollArea;
class QTabWidget;

namespace velmora {

class Host;
class SetupWriter;

class TemplatePanel : public QObject {
    Q_OBJECT
public:
    explicit TemplatePanel(Host &host);

    // One tab per template file in the order the folder gives them, the tab
    // chosen and the tabs shown as SetupCNC.ini has them; disabled until a document is open.
    void build();
    // The template files the panel was built from.
    int fileCount() const { return int(files_.size()); }
    QScrollArea *widget() const { return scroller_; }
    QTabWidget *tabs() const { return tabs_; }

private:
    void insertTemplate(const QString &setName, const QString &section, const QString &hint);
    void applyStoredLayout();
    void writeSettings(SetupWriter &writer) const;
    void followDocuments();

    Host &host_;
    QScrollArea *scroller_;
    QTabWidget *tabs_;
    QStringList files_;    // the set file of each tab
    QList<bool> visible_;  // whether each tab is shown
};

// Makes the template panel in the main window's template area and builds it.
TemplatePanel *installTemplatePanel(Host &host);

} // namespace velmora
