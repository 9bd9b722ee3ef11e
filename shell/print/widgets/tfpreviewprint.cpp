/*
 * A modal preview dialog that lays out the shared job for the printer's current paper and
 * resolution every time it is opened, and paints one page at a time on a PageView that fits the
 * whole sheet into the window. Toolbar actions, keys and the wheel all turn pages through
 * showPage, which clamps the page, refreshes the controls and repaints the view. The print action
 * only calls the callback its owner passed in, so what printing means is decided outside the
 * window.
 */
#include "shell/print/widgets/tfpreviewprint.h"

#include "shell/print/printjob.h"
#include "shell/widgets/commands.h"
#include "shell/widgets/kit/badge.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace velmora {

// The sheet of the current page, fitted into the widget on a grey desk.
class PageView : public QWidget {
public:
    // Strong focus lets it take keyboard focus as the dialog's focus proxy; the keys it does not
    // handle reach the dialog's keyPressEvent.
    explicit PageView(TFPreviewPrint *window) : QWidget(window), window_(window) {
        setObjectName(QStringLiteral("PageView"));
        setMinimumSize(200, 200);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override {
        QPainter p(this);
        // The desk is painted even when nothing is laid out yet.
        p.fillRect(rect(), QColor(0x80, 0x86, 0x8c));
        const PrintPages *pages = window_->pages();
        if (!pages)
            return;
        const QSizeF paper = pages->paperPixels();
        const double margin = 14;
        // The largest scale that fits the sheet with 14 pixels on every side, the smaller of the
        // two axes: a 528 by 528 view and a 1000 by 1414 pixel sheet give min(500/1000, 500/1414)
        // = 0.354.
        const double scale = qMin((width() - 2 * margin) / paper.width(), (height() - 2 * margin) / paper.height());
        // A view smaller than its margins gives a scale of zero or less and shows only the desk.
        if (scale <= 0)
            return;
        const QSizeF size = paper * scale;
        // The sheet is centred; its shadow is drawn first, 4 pixels down and right, so the sheet
        // covers all but its edge.
        const QRectF sheet(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
        p.fillRect(sheet.translated(4, 4), QColor(0, 0, 0, 70));
        p.fillRect(sheet, Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        // Translate then scale, so the page paints in the same device pixels as on the printer;
        // the clip keeps any overrun on the sheet.
        p.translate(sheet.topLeft());
        p.scale(scale, scale);
        p.setClipRect(QRectF(QPointF(0, 0), paper));
        pages->paint(p, window_->currentPage());
    }
    void wheelEvent(QWheelEvent *e) override {
        // Deltas add up until a full notch of 120: turning down (negative) goes forward, up goes
        // back, and the remainder of a high-resolution wheel is kept for the next event.
        wheel_ += e->angleDelta().y();
        while (wheel_ <= -120) {
            window_->showPage(window_->currentPage() + 1);
            wheel_ += 120;
        }
        while (wheel_ >= 120) {
            window_->showPage(window_->currentPage() - 1);
            wheel_ -= 120;
        }
        e->accept();
    }

private:
    TFPreviewPrint *window_;
    int wheel_ = 0;
};

// An empty `print` leaves the print action doing nothing.
TFPreviewPrint::TFPreviewPrint(PrintJob &job, QPrinter &printer, std::function<void()> print, QWidget *parent)
    : QDialog(parent), job_(job), printer_(printer), print_(std::move(print)) {
    setObjectName(QStringLiteral("TFPreviewPrint"));
    setWindowTitle(QStringLiteral("Náhled tisku"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(true);
    resize(900, 700);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    toolbar_ = new QToolBar(this);
    toolbar_->setObjectName(QStringLiteral("ToolBar1"));
    toolbar_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toolbar_->setIconSize(QSize(24, 24));
    layout->addWidget(toolbar_);

    const QColor navigation(0x3b, 0x6e, 0xa8);
    // A shortcut is set only when one is given; of all the actions, only Tisk gets one, Ctrl+P.
    auto add = [this](const char *name, const QString &text, const QIcon &icon, const QKeySequence &key) {
        QAction *a = toolbar_->addAction(icon, text);
        a->setObjectName(QLatin1String(name));
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    firstAction = add("TBFirst", QStringLiteral("První strana"), badgeIcon(QStringLiteral("|«"), navigation), {});
    previousAction = add("TBPrev", QStringLiteral("Předchozí strana"), badgeIcon(QStringLiteral("«"), navigation), {});
    nextAction = add("TBNext", QStringLiteral("Další strana"), badgeIcon(QStringLiteral("»"), navigation), {});
    lastAction = add("TBLast", QStringLiteral("Poslední strana"), badgeIcon(QStringLiteral("»|"), navigation), {});
    toolbar_->addSeparator();
    printAction = add("TBPrint", QStringLiteral("Tisk"), commandIcon(QStringLiteral("Print")), QKeySequence(Qt::CTRL | Qt::Key_P));
    toolbar_->addSeparator();
    closeAction = add("TBClose", QStringLiteral("Zavřít"), badgeIcon(QStringLiteral("×"), QColor(0xa8, 0x3b, 0x3b)), {});
    auto *spacer = new QWidget(toolbar_);
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    toolbar_->addWidget(spacer);
    pageLabel_ = new QLabel(toolbar_);
    pageLabel_->setObjectName(QStringLiteral("LabelPage"));
    pageLabel_->setContentsMargins(8, 0, 12, 0);
    toolbar_->addWidget(pageLabel_);

    view_ = new PageView(this);
    layout->addWidget(view_, 1);
    // Focus given to the dialog goes to the view, so Page Up and Page Down work as soon as it
    // opens.
    setFocusProxy(view_);

    connect(firstAction, &QAction::triggered, this, [this] { showPage(0); });
    connect(previousAction, &QAction::triggered, this, [this] { showPage(page_ - 1); });
    connect(nextAction, &QAction::triggered, this, [this] { showPage(page_ + 1); });
    // With no pages this asks for page -1, which showPage clamps to 0.
    connect(lastAction, &QAction::triggered, this, [this] { showPage(pageCount() - 1); });
    connect(printAction, &QAction::triggered, this, [this] {
        if (print_)
            print_();
    });
    connect(closeAction, &QAction::triggered, this, &QDialog::reject);
    // Set up before any layout exists: no pages, so every action but Zavřít is disabled and the
    // label is empty.
    updateControls();
}

TFPreviewPrint::~TFPreviewPrint() = default;

// The window is sized to the screen's available area before it is maximised, then exec blocks
// until it closes.
int TFPreviewPrint::exec() {
    // The whole screen also where no window manager maximises windows.
    if (QScreen *s = parentWidget() ? parentWidget()->screen() : screen())
        setGeometry(s->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    return QDialog::exec();
}

void TFPreviewPrint::rebuild() {
    // The old layout is released before the new one is built, so two never exist at once; every
    // rebuild starts again at the first page.
    pages_.reset();
    pages_ = std::make_unique<PrintPages>(job_, printer_.pageLayout(), printer_.resolution());
    page_ = 0;
    updateControls();
    view_->update();
}

int TFPreviewPrint::pageCount() const { return pages_ ? pages_->pageCount() : 0; }

void TFPreviewPrint::showPage(int page) {
    // Clamped to the pages that exist, 0 when there are none: with 5 pages, showPage(7) shows page
    // 4 and showPage(-1) page 0; the same page again repaints nothing.
    const int clamped = qBound(0, page, qMax(0, pageCount() - 1));
    if (clamped == page_)
        return;
    page_ = clamped;
    updateControls();
    view_->update();
}

void TFPreviewPrint::updateControls() {
    const int count = pageCount();
    // First and Previous need a page before this one, Next and Last one after it, Print at least
    // one page.
    firstAction->setEnabled(page_ > 0);
    previousAction->setEnabled(page_ > 0);
    nextAction->setEnabled(page_ + 1 < count);
    lastAction->setEnabled(page_ + 1 < count);
    printAction->setEnabled(count > 0);
    pageLabel_->setText(count > 0 ? QStringLiteral("%1 / %2").arg(page_ + 1).arg(count) : QString());
}

void TFPreviewPrint::showEvent(QShowEvent *event) {
    // Only shows asked for by the program rebuild, such as exec; a show the window system sends,
    // such as restoring from minimised, keeps the current layout and page.
    if (!event->spontaneous())
        rebuild();
    QDialog::showEvent(event);
}

void TFPreviewPrint::keyPressEvent(QKeyEvent *event) {
    switch (event->key()) {
    case Qt::Key_PageDown: showPage(page_ + 1); return;
    case Qt::Key_PageUp: showPage(page_ - 1); return;
    case Qt::Key_Home: showPage(0); return;
    case Qt::Key_End: showPage(pageCount() - 1); return;
    // Other keys go to QDialog, so Escape still closes the window.
    default: QDialog::keyPressEvent(event);
    }
}

} // namespace velmora
