#pragma once
// The Heidenhain Dialog assistant: TFDialog, the fill-in form of a cycle
// template with the cycle's picture, and TFHelpDialog, the help text beside
// it. Both are made at start-up and live for the whole run; the form is built
// for each insertion and emptied afterwards.
//
// Component names: TFDialog: "LabelNadpis" (title), "Panel1" (picture panel)
// with "Image1", "ScrollBarH", "ScrollBarV"; rows "Label<n>", "Edit<n>" or
// "ComboBox<n>" (the DR+/DR- list), "StaticText<n>", n from 1 in the order the
// rows are made; buttons "BitBtn1" (OK), "BitBtn2" (Cancel), "BitBtn3" (Help).
// TFHelpDialog: "Memo1", "ButtonClose".
#include "templates/logic/dialogform.h"

#include <QDialog>
#include <QImage>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QScrollBar;

namespace velmora {

class UserIO;

// The picture of a cycle with its two scroll bars; without a picture it says why.
class CyclePicture : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 409, kHeight = 345;
    static constexpr int kViewWidth = 409, kViewHeight = 314;

    explicit CyclePicture(QWidget *parent = nullptr);
    // The scroll bars are placed by the window: the vertical one to the right of the panel.
    QScrollBar *ScrollBarH, *ScrollBarV;

    void setPicture(const QImage &image);
    void clearPicture(const QString &why = QString());
    const QImage &picture() const { return image_; }
    QString note() const { return note_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage image_;
    QString note_;
};

class TFHelpDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFHelpDialog(QWidget *parent = nullptr);
    QPlainTextEdit *Memo1;
    QPushButton *ButtonClose;
    // Shows the text beside `form` (to its right, or to its left when there is no room), not modally.
    void showText(const QStringList &lines, QWidget *form);
};

class TFDialog : public QDialog {
    Q_OBJECT
public:
    TFDialog(UserIO &io, QWidget *parent = nullptr);

    QLabel *LabelNadpis;
    CyclePicture *Panel1;
    QPushButton *BitBtn1, *BitBtn2, *BitBtn3;
    TFHelpDialog *help;

    // Builds the form of a template (its body lines) and its description (the
    // button's hint), shows it modally and, on OK, gives the lines to write.
    // The form is emptied afterwards whatever the answer.
    bool run(const DialogForm &form, const QString &description, QStringList *lines);

    // The steps of run(), for a caller that drives the form itself.
    void build(const DialogForm &form, const QString &description);
    QStringList values() const; // one text per row, in the order of the form's rows
    QWidget *input(int row) const; // the QLineEdit or QComboBox of a row
    int rowCount() const { return int(inputs_.size()); }
    void clearForm();
    void BitBtn3Click(); // Help

private:
    void loadPicture(const QString &description);
    UserIO &io_;
    QScrollArea *rowsArea_;
    QWidget *rows_ = nullptr;
    QList<QWidget *> inputs_;
    DialogForm form_;
    QString description_;
};

} // namespace velmora
