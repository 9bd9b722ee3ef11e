/*
 * Declares TFPrimka, a GeoWindow whose tree, shapes, report, hiding and clearing go to a
 * calc::LineCalculator. Its form fields are public, and it offers a count action and blocks() for
 * insertion.
 */
#pragma once
// TFPrimka: holes along a straight line, created for each use of the command.
#include "calculators/logic/linepoints.h"
#include "calculators/widgets/geowindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace velmora {

class RadioGroup;

class TFPrimka : public GeoWindow {
    Q_OBJECT
public:
    TFPrimka(Host &host, QWidget *parent = nullptr);

    // Edit971 and Edit972 are the start point, Edit973 the angle, Edit974 the spacing, Edit975 the
    // count, and Edit976 the hole diameter.
    QLineEdit *Edit971, *Edit972, *Edit973, *Edit974, *Edit975, *Edit976;
    QLabel *Label2, *Label3;
    RadioGroup *planes;
    QCheckBox *CheckBoxSAxis;

    void ButtonCountClick();
    const calc::LineCalculator &calculator() const { return calc_; }
    QStringList blocks() const;

protected:
    const calc::GeoTree &geoTree() const override { return calc_.tree(); }
    void setGeoTree(const calc::GeoTree &tree) override { calc_.setTree(tree); }
    const QList<calc::Shape> &geoShapes() const override { return calc_.shapes(); }
    QStringList report() const override { return calc_.report(); }
    void recalculate() override;
    // Unlike the circle window, deleting passes no overlap question.
    void deleteGroup(int root, bool autoRecalc) override { calc_.deleteGroup(root, autoRecalc); }
    bool editNode(int index, const QString &value, bool autoRecalc) override;
    void setGroupHidden(int root, bool hidden) override { calc_.setGroupHidden(root, hidden); }
    void showAll() override { calc_.showAll(); }
    void clearAll() override { calc_.clearAll(); }
    bool reportIsStale() const override { return calc_.reportIsStale(); }

private:
    calc::LineTexts texts() const; // with the captions Label2 and Label3 have now
    // Holds no separate texts; its captions come from texts() on each count.
    calc::LineCalculator calc_;
};

} // namespace velmora
