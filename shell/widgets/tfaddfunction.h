#pragma once
// TFAddFunction: the small window in which a function or a parameter of the
// function catalogue is given its name and description ("Funkce"). It lives
// for the whole run; every use sets its captions anew.
//
// Component names (keys of section "FAddFunction" of the language files):
// Label1, Edit1 (name), Label2, Edit2 (description), ButtonOK, ButtonCancel.
#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;

namespace velmora {

class TFAddFunction : public QDialog {
    Q_OBJECT
public:
    explicit TFAddFunction(QWidget *parent = nullptr);

    // What one use asks: the window's caption, the captions over the two
    // fields, the fields' texts and whether the name may be changed.
    struct Request {
        QString caption;
        QString nameCaption;
        QString descriptionCaption;
        QString name;
        QString description;
        bool nameEditable = true;
    };
    // Shows the window modally. OK calls `commit` with the two texts; while it
    // returns false (the change was refused or could not be written, and the
    // user was told) the window stays open with what was typed. True when a
    // change was committed, false for Cancel.
    bool ask(const Request &request, const std::function<bool(const QString &name, const QString &description)> &commit);

    void accept() override;

private:
    QLabel *label1_, *label2_;
    QLineEdit *edit1_, *edit2_;
    std::function<bool(const QString &, const QString &)> commit_;
};

} // namespace velmora
