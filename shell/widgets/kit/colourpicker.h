#pragma once
// A colour choice: the named colours of the colour strings (the 16 standard
// colours, the 4 extended ones and the system colours), each shown as a swatch
// beside its name; with `custom`, a last entry "Vlastní..." picks any colour.
// A colour that is none of the named ones is added to the list when set.
#include "common/colour.h"

#include <QColor>
#include <QComboBox>

namespace velmora {

class ColourPicker : public QComboBox {
    Q_OBJECT
public:
    explicit ColourPicker(bool custom, QWidget *parent = nullptr);
    ColorValue colour() const;
    void setColour(ColorValue c);
    void showPopup() override;

signals:
    // The user chose another colour.
    void colourChosen(velmora::ColorValue colour);

private:
    void addColour(ColorValue c);
    bool custom_;
    int previous_ = 0;
};

// The colour a colour value shows as on the screen (system colours as their usual values).
QColor screenColour(ColorValue value);

} // namespace velmora
