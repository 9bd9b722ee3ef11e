#pragma once
// "Informace o projektu": the project's name, its file, when it was created and last saved.
//
// Component names (keys of section "FProjectInfo" of the language files):
// window "TFProjectInfo"; captions "Label1" to "Label4"; the texts "LabelName",
// "LabelFile", "LabelCreated", "LabelSaved"; the button "ButtonOK".
#include "projects/logic/projectfile.h"

#include <QDialog>

class QLabel;

namespace velmora {

class TFProjectInfo : public QDialog {
    Q_OBJECT
public:
    explicit TFProjectInfo(QWidget *parent = nullptr);
    void setInfo(const ProjectInfo &info);
    ProjectInfo info() const;

private:
    QLabel *name_, *file_, *created_, *saved_;
};

} // namespace velmora
