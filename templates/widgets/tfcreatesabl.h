#pragma once
// TFCreateSabl, "Vytvoření šablony pro CNC systém": the name, description and
// kind of a new template set. Made at start-up, it lives for the whole run.
//
// Component names: "LabelName", "Edit971" (name, at most 8 characters),
// "LabelDes", "Edit972" (description), the radio group "RadioGroupDialog" with
// "Ano" and "Ne" (RadioAno, RadioNe: items 0 and 1), "LabelInfo", "Edit973" (information, disabled), "ButtonOK",
// "ButtonCancel". The language file's section "FSablony" sets "LabelName" and
// "LabelDes".
#include "templates/logic/setfolder.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velmora {

class TFCreateSabl : public QDialog {
    Q_OBJECT
public:
    explicit TFCreateSabl(QWidget *parent = nullptr);

    QLabel *LabelName, *LabelDes, *LabelInfo;
    QLineEdit *Edit971, *Edit972, *Edit973;
    QRadioButton *RadioAno, *RadioNe;
    QPushButton *ButtonOK, *ButtonCancel;

    // Decides whether OK may close the window; it shows its own message when not.
    std::function<bool(const NewSet &)> check;

    NewSet newSet() const;
    // Empties the fields and chooses "Ne", as every opening starts.
    void clearFields();

    void accept() override;
};

} // namespace velmora
