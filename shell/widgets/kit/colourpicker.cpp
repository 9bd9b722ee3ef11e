/*
 * Provides a combo box of colour values. Each entry stores its value as a uint in the item data
 * and shows a swatch and the colour's string name. With custom set, a last entry without data
 * opens a colour dialog. previous_ holds the last real entry, so a cancelled dialog can return to
 * it, and addColour keeps new colours above the dialog entry.
 */
#include "shell/widgets/kit/colourpicker.h"

#include <QAbstractItemView>
#include <QColorDialog>
#include <QStyle>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace velmora {

namespace {

QIcon swatch(ColorValue v) {
    QPixmap pm(24, 14);
    pm.fill(screenColour(v));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 23, 13);
    return QIcon(pm);
}

} // namespace

QColor screenColour(ColorValue value) {
    const ColorValue c = plainColour(value);
    return QColor(colorRed(c), colorGreen(c), colorBlue(c));
}

ColourPicker::ColourPicker(bool custom, QWidget *parent) : QComboBox(parent), custom_(custom) {
    setIconSize(QSize(24, 14));
    // As wide as the usual names; the list shows the long ones whole.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(12);
    for (const ColorValue c : namedColours())
        addColour(c);
    if (custom_)
        addItem(QStringLiteral("Vlastní..."));
    connect(this, &QComboBox::activated, this, [this](int index) {
        // This branch handles the dialog entry. The dialog starts from the previous choice, and a
        // cancelled dialog reselects that choice and emits nothing.
        if (custom_ && index == count() - 1) {
            const QColor picked = QColorDialog::getColor(screenColour(ColorValue(itemData(previous_).toUInt())), this);
            if (!picked.isValid()) {
                setCurrentIndex(previous_);
                return;
            }
            // setColour finds or inserts the picked colour, selects it and moves previous_ to it
            // before the signal below reports it.
            setColour(colorFromRgb(picked.red(), picked.green(), picked.blue()));
        } else {
            previous_ = index;
        }
        emit colourChosen(colour());
    });
}

void ColourPicker::addColour(ColorValue c) {
    // With custom set, the last item has no data, so new colours go just before it. While the
    // constructor is still filling the list, that entry does not exist yet and colours are
    // appended.
    const int at = custom_ && count() > 0 && itemData(count() - 1).isNull() ? count() - 1 : count();
    insertItem(at, swatch(c), colorToString(c), QVariant::fromValue(uint(c)));
}

void ColourPicker::showPopup() {
    // The closed box is only about 12 characters wide, so the popup is widened to its widest name
    // plus a scroll bar and a small margin.
    view()->setMinimumWidth(view()->sizeHintForColumn(0) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8);
    QComboBox::showPopup();
}

ColorValue ColourPicker::colour() const { return ColorValue(currentData().toUInt()); }

void ColourPicker::setColour(ColorValue c) {
    // The lookup compares the stored uint, so a colour already in the list is selected rather than
    // added a second time.
    int i = findData(QVariant::fromValue(uint(c)));
    if (i < 0) {
        addColour(c);
        i = findData(QVariant::fromValue(uint(c)));
    }
    setCurrentIndex(i);
    previous_ = i;
}

} // namespace velmora
