#pragma once
// The function catalogue in the main window: the edit window TFAddFunction,
// created once, and the two catalogue pages.
//
// Until the settings dialog holds the pages, "Nastavení" (F8) opens a window
// "TFSetup" with just these two pages, so that the catalogue can be edited.
#include <QList>

namespace velmora {

class CatalogueEditor;
class Host;
class TFAddFunction;

struct CatalogueWindows {
    TFAddFunction *editWindow = nullptr;
    QList<CatalogueEditor *> pages; // "Pomocník ISO", "Pomocník Heidenhain dialog"
};

// Creates TFAddFunction and the pages in the stand-in settings window, and
// connects "Setup" to it: each opening reloads both function lists.
CatalogueWindows installCatalogue(Host &host);

} // namespace velmora
