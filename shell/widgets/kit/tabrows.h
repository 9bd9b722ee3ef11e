#pragma once
// The tabs of a QTabWidget in as many rows as its width needs, for a dialog
// whose page captions do not fit one row. The tab widget keeps its pages,
// their captions (so the language files set them as ever) and the current
// page; its own tab bar is hidden, and this strip stands above it instead.
// As on a multi-row tab control, the tabs of a row share its width and the
// row that holds the current tab lies next to the pages.
#include <QList>
#include <QRect>
#include <QWidget>

class QTabWidget;

namespace velmora {

class TabRows : public QWidget {
    Q_OBJECT
public:
    explicit TabRows(QTabWidget *pages, QWidget *parent = nullptr);

    // The rows as they are laid out now: the tab indexes of each, the top row first.
    QList<QList<int>> rows() const;
    // The place of a tab in the strip.
    QRect tabRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // As many rows as the width needs.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    int tabWidth(int index) const;
    int rowHeight() const;
    QList<QList<int>> packRows(int width) const;
    void relayout();

    QTabWidget *pages_;
    QList<QList<int>> rows_;
    QList<QRect> rects_;
};

} // namespace velmora
