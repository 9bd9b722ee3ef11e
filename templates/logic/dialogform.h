#pragma once
// The Heidenhain Dialog assistant's form, made from a template's body lines,
// and the cycle it writes from the values typed into the form.
//
// Line 0 is the title. A line beginning with "Q" is a Q-parameter line
// ("Q200=2 ;BEZP. VZDALENOST ~"): one row labelled with the prefix "Q200=" and
// the comment. A line beginning with "C" is a CYCL DEF block ("CYCL DEF 1.3
// PRISUV 5 F80"): its first three words are the prefix and the rest is matched
// against the parameter keywords, which may give several rows (the plunge
// feed, the direction DR+/DR-, the radius). Other lines give no row.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

enum class FormLineKind { Title, Q, Cycl, Plain };

// Which value of its line a row holds.
enum class FormField { Main, Feed, Direction, Radius };

struct FormLine {
    QString text;            // the template line
    FormLineKind kind = FormLineKind::Plain;
    QString prefix;          // "Q200=" or "CYCL DEF 1.3"
    QString keyword;         // Q: the comment as shown ("~" taken off); CYCL: the keyword
    QString extra;           // "", "POSUV PRISUVU" or "SMER"
    QString radius;          // "RADIUS" or ""
    bool continued = false;  // Q: the line ends with the block's continuation mark "~"
};

struct FormRow {
    int line = 0;            // index into DialogForm::lines
    FormField field = FormField::Main;
    int slot = 1;            // vertical position in rows of 21 pixels; never shared
    QString left, right;     // texts before and after the input
    bool isList() const { return field == FormField::Direction; }
};

enum class FormStyle { None, Q, Cycl };

struct DialogForm {
    QString title;           // line 0
    QList<FormLine> lines;
    QList<FormRow> rows;     // in the order they are made
    FormStyle style = FormStyle::None; // what the last line made
};

// The form of a template body (the lines a button would insert).
DialogForm buildDialogForm(const QStringList &body);

// The items of the direction list; the first is chosen at first.
QStringList directionItems();

// The lines the form writes, `values` holding the text of each row's input
// in the order of `rows` (a missing value is empty). The title first, then one
// line per body line:
//   Q line: prefix + value, padded with blanks to 12 characters, + the comment
//   (+ "~" when the template line continued the block);
//   CYCL line with rows: prefix + " " + keyword, padded to 21 characters unless
//   the keyword is one of X, Y, Z, A, C, F; the main value; " F" + the feed;
//   " " + the direction; " RADIUS " + the radius;
//   a line without rows: as the template has it.
QStringList writeDialogCycle(const DialogForm &form, const QStringList &values);

// The files of a template's description D (the button's hint, leading blanks
// included): the picture "image/" + D + ".jpg" and the help text "image/" +
// D without its leading blanks + ".txt", relative to the program folder.
QString cyclePictureFile(const QString &description);
QString cycleHelpFile(const QString &description);

} // namespace velmora
