/*
 * Replaces a QTabWidget's own tab bar with a widget that wraps the tabs into several rows.
 * packRows fills rows by each tab's style width and rotates them so the current tab's row comes
 * last, next to the pages. relayout stores those rows in rows_ and stretches each row across the
 * full width into rects_. Painting and clicks only read rows_ and rects_, so relayout runs on
 * resize, show and every page change. The widget's height follows its width through
 * heightForWidth.
 */
#include "shell/widgets/kit/tabrows.h"

#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabBar>
#include <QTabWidget>

namespace velmora {

namespace {

QStyleOptionTab tabOption(const QWidget *w, const QString &text) {
    QStyleOptionTab opt;
    opt.initFrom(w);
    opt.text = text;
    opt.shape = QTabBar::RoundedNorth;
    return opt;
}

} // namespace

TabRows::TabRows(QTabWidget *pages, QWidget *parent) : QWidget(parent), pages_(pages) {
    // The built-in bar is hidden because this widget draws the tabs and switches pages instead.
    pages_->tabBar()->hide();
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    // Height for width lets layouts give the strip more rows when it gets narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(pages_, &QTabWidget::currentChanged, this, [this] {
        relayout();
        update();
    });
}

int TabRows::tabWidth(int index) const {
    const QStyleOptionTab opt = tabOption(this, pages_->tabText(index));
    const int hframe = style()->pixelMetric(QStyle::PM_TabBarTabHSpace, &opt, this);
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    // The content is the text width plus the style's tab spacing. sizeFromContents then adds the
    // style's own margins.
    const QSize contents(fontMetrics().size(Qt::TextShowMnemonic, opt.text).width() + hframe, fontMetrics().height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this).width();
}

int TabRows::rowHeight() const {
    const QStyleOptionTab opt = tabOption(this, QStringLiteral("X"));
    const int vframe = style()->pixelMetric(QStyle::PM_TabBarTabVSpace, &opt, this);
    const QSize contents(fontMetrics().height(), fontMetrics().height() + vframe);
    return style()->sizeFromContents(QStyle::CT_TabBarTab, &opt, contents, this).height();
}

QList<QList<int>> TabRows::packRows(int width) const {
    QList<QList<int>> rows;
    int used = 0;
    for (int i = 0; i < pages_->count(); ++i) {
        const int w = tabWidth(i);
        // A new row starts when a tab would overflow, but never leaves a row empty, so a tab wider
        // than the strip sits alone.
        if (rows.isEmpty() || (used + w > width && !rows.last().isEmpty())) {
            rows.append(QList<int>());
            used = 0;
        }
        rows.last() << i;
        used += w;
    }
    // The row of the current tab goes next to the pages; the others keep their order around it.
    int current = 0;
    for (int r = 0; r < rows.size(); ++r)
        if (rows[r].contains(pages_->currentIndex()))
            current = r;
    QList<QList<int>> shown;
    // Rows 0, 1 and 2 with the current tab in row 0 are shown as 1, 2, 0. With no tabs the loop
    // does nothing.
    for (int k = 1; k <= rows.size(); ++k)
        shown << rows[(current + k) % rows.size()];
    return shown;
}

QList<QList<int>> TabRows::rows() const { return rows_; }

QRect TabRows::tabRect(int index) const { return rects_.value(index); }

// At least one row is counted even with no tabs.
int TabRows::heightForWidth(int width) const { return qMax(1, int(packRows(width).size())) * rowHeight(); }

QSize TabRows::sizeHint() const {
    // One row as wide as all tabs; a narrower strip takes more rows (heightForWidth).
    int all = 0;
    for (int i = 0; i < pages_->count(); ++i)
        all += tabWidth(i);
    return QSize(all, rowHeight());
}

QSize TabRows::minimumSizeHint() const {
    int widest = 0;
    for (int i = 0; i < pages_->count(); ++i)
        widest = qMax(widest, tabWidth(i));
    return QSize(widest, rowHeight());
}

void TabRows::relayout() {
    rows_ = packRows(width());
    const int h = rowHeight();
    rects_ = QList<QRect>(pages_->count());
    int y = 0;
    for (const QList<int> &row : std::as_const(rows_)) {
        // The tabs of a row share its whole width, each in proportion to its own.
        int natural = 0;
        for (int i : row)
            natural += tabWidth(i);
        int x = 0, spent = 0;
        for (int k = 0; k < row.size(); ++k) {
            spent += tabWidth(row[k]);
            // Right edges are proportional to the cumulative natural widths. With width 300 and
            // tabs of 50 and 150, the first ends at 50*300/200 = 75. The last tab ends exactly at
            // the width, which absorbs rounding.
            const int right = k == row.size() - 1 ? width() : int(qint64(spent) * width() / qMax(1, natural));
            rects_[row[k]] = QRect(x, y, right - x, h);
            x = right;
        }
        y += h;
    }
}

void TabRows::paintEvent(QPaintEvent *) {
    QStylePainter p(this);
    for (const QList<int> &row : std::as_const(rows_)) {
        for (int k = 0; k < row.size(); ++k) {
            const int i = row[k];
            QStyleOptionTab opt = tabOption(this, pages_->tabText(i));
            opt.rect = rects_.value(i);
            // The position tells the style which edges of the tab to round.
            opt.position = row.size() == 1 ? QStyleOptionTab::OnlyOneTab
                           : k == 0         ? QStyleOptionTab::Beginning
                           : k == row.size() - 1 ? QStyleOptionTab::End
                                                 : QStyleOptionTab::Middle;
            if (i == pages_->currentIndex())
                opt.state |= QStyle::State_Selected;
            if (!pages_->isTabEnabled(i))
                opt.state &= ~QStyle::State_Enabled;
            p.drawControl(QStyle::CE_TabBarTab, opt);
        }
    }
}

void TabRows::mousePressEvent(QMouseEvent *event) {
    for (int i = 0; i < rects_.size(); ++i)
        if (rects_[i].contains(event->position().toPoint()) && pages_->isTabEnabled(i)) {
            pages_->setCurrentIndex(i);
            return;
        }
    QWidget::mousePressEvent(event);
}

void TabRows::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    relayout();
}

void TabRows::showEvent(QShowEvent *event) {
    // The captions may have changed meanwhile (a language file was applied).
    QWidget::showEvent(event);
    // updateGeometry is needed because the size hints depend on the captions.
    relayout();
    updateGeometry();
}

} // namespace velmora
