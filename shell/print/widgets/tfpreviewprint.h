#pragma once
// TFPreviewPrint, "Náhled tisku": the pages of the shared print job as they
// will print, one at a time, the whole sheet fitted into the window.
//
// Component names (keys of its language section "FPreviewPrint"): toolbar
// "ToolBar1" with the commands "TBFirst", "TBPrev", "TBNext", "TBLast",
// "TBPrint", "TBClose"; the page number "LabelPage"; the sheet "PageView".
// Page Up, Page Down, Home, End and the mouse wheel turn the pages too.
#include <QDialog>
#include <functional>
#include <memory>

class QAction;
class QLabel;
class QPrinter;
class QToolBar;

namespace velmora {

class PrintJob;
class PrintPages;

class TFPreviewPrint : public QDialog {
    Q_OBJECT
public:
    // Shows `job` laid out for `printer`'s paper; the print command calls `print`.
    TFPreviewPrint(PrintJob &job, QPrinter &printer, std::function<void()> print, QWidget *parent = nullptr);
    ~TFPreviewPrint() override;

    // Opened maximised.
    int exec() override;

    // Lays the job out again (done each time the window is shown).
    void rebuild();
    int pageCount() const;
    int currentPage() const { return page_; } // 0-based
    void showPage(int page);
    const PrintPages *pages() const { return pages_.get(); }

    QAction *firstAction = nullptr, *previousAction = nullptr, *nextAction = nullptr, *lastAction = nullptr,
            *printAction = nullptr, *closeAction = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateControls();

    PrintJob &job_;
    QPrinter &printer_;
    std::function<void()> print_;
    std::unique_ptr<PrintPages> pages_;
    int page_ = 0;
    QToolBar *toolbar_ = nullptr;
    QLabel *pageLabel_ = nullptr;
    QWidget *view_ = nullptr;
};

} // namespace velmora
