#pragma once
// A template set as the template editor holds it: the file's lines, its
// sections as rows (from line 5 on, every line that begins with "["), the
// body of a row, and the changes the editor makes.
#include <QList>
#include <QString>
#include <QStringList>

namespace velmora {

struct SetRow {
    QString name;        // "Název": after "[" up to the "|", the blank before it included
    QString description; // "Popis": between the "|" and the last "]"
    int header = -1;     // index of the header line in the set's lines
};

// What the editor refuses in a section header.
enum class SectionProblem {
    None,
    EmptyName,     // no name
    BadName,       // a blank or one of "[", "]", "|" in the name
    BadDescription,// "]" or a line break in the description
    NameTaken,     // another section of the set has this name
};

class SetEditor {
public:
    SetEditor() = default;
    explicit SetEditor(QStringList lines) : lines_(std::move(lines)) {}

    const QStringList &lines() const { return lines_; }
    void setLines(QStringList lines) { lines_ = std::move(lines); }

    QList<SetRow> rows() const;
    // The lines after the row's header up to the next line that begins with "[" or the end.
    QStringList body(int row) const;
    // Replaces the row's body; false when the row does not exist or the body is unchanged.
    bool replaceBody(int row, const QStringList &body);
    // Appends "[" + name + " | " + description + "]" (both trimmed); the new row is the last.
    void appendSection(const QString &name, const QString &description);
    // Replaces the row's header line by "[" + name + " | " + description + "]",
    // also when the header is the set's last line (a section added just now).
    bool editSection(int row, const QString &name, const QString &description);
    // Deletes the row's header and body.
    bool deleteSection(int row);

    // The lines to write to the file: the panel never inserts a set's last
    // line, so a set whose last line holds text gets an empty line after it,
    // and every line the editor shows in a section is inserted by its button.
    QStringList fileLines() const;

    // Checks a header before appendSection (row -1) or editSection (the row edited).
    SectionProblem checkSection(const QString &name, const QString &description, int row = -1) const;

    static QString header(const QString &name, const QString &description);

private:
    int bodyEnd(int header) const;
    QStringList lines_;
};

// Lines of a text box: "" is no line at all, otherwise the text split at each
// line break (a break at the end leaves an empty last line, as the box shows it).
QStringList boxLines(const QString &text);
QString boxText(const QStringList &lines);

} // namespace velmora
