/*
 * Keeps a template set as its list of lines and works on it by position. rows() scans for header
 * lines from index 4 on and parses each one into a name and a description. Every edit calls rows()
 * again, so a row number always refers to the current lines. A row's body runs from the line after
 * its header to the next header or the end of the file (bodyEnd). Edits replace a header line,
 * splice body lines in, or remove a header together with its body; checkSection vets a header
 * before it is written.
 */
#include "templates/logic/seteditor.h"

namespace velmora {

namespace {

// Rows begin at line 5 (index 4): lines 1 to 4 are the set's own head.
constexpr int kFirstSectionLine = 4;

// Only the first character counts: a line with a blank before "[" is not a header.
bool isHeader(const QString &line) { return line.startsWith(QLatin1Char('[')); }

} // namespace

// Example: "[Drill | deep hole]" has "|" at index 7 and "]" at index 18, which gives the name
// "Drill " (trailing blank kept) and the description " deep hole".
QList<SetRow> SetEditor::rows() const {
    QList<SetRow> out;
    for (int i = kFirstSectionLine; i < lines_.size(); ++i) {
        const QString &l = lines_[i];
        if (!isHeader(l))
            continue;
        SetRow row;
        row.header = i;
        const qsizetype bar = l.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            row.name = l.mid(1, bar - 1);
            const qsizetype close = l.lastIndexOf(QLatin1Char(']'));
            // Without a "]" after the "|", the description runs to the end of the line.
            row.description = close > bar ? l.mid(bar + 1, close - bar - 1) : l.mid(bar + 1);
        } else {
            // A header without "|": its name is all there is.
            const qsizetype close = l.lastIndexOf(QLatin1Char(']'));
            // "[Start]" and an unclosed "[Start" both give the name "Start"; close > 0 skips a "]"
            // that does not follow the opening bracket.
            row.name = close > 0 ? l.mid(1, close - 1) : l.mid(1);
        }
        out << row;
    }
    return out;
}

int SetEditor::bodyEnd(int header) const {
    int end = header + 1;
    while (end < lines_.size() && !isHeader(lines_[end]))
        ++end;
    return end;
}

// An out-of-range row gives an empty list, and so does a header that is directly followed by
// another header.
QStringList SetEditor::body(int row) const {
    const QList<SetRow> r = rows();
    if (row < 0 || row >= r.size())
        return {};
    const int first = r[row].header + 1;
    return lines_.mid(first, bodyEnd(r[row].header) - first);
}

// The old body is compared first, so an unchanged body reports false and leaves lines_ untouched.
// The new lines are then inserted one by one from the first body position.
bool SetEditor::replaceBody(int row, const QStringList &body) {
    const QList<SetRow> r = rows();
    if (row < 0 || row >= r.size())
        return false;
    const int first = r[row].header + 1;
    const int end = bodyEnd(r[row].header);
    if (lines_.mid(first, end - first) == body)
        return false;
    lines_.remove(first, end - first);
    for (int i = 0; i < body.size(); ++i)
        lines_.insert(first + i, body[i]);
    return true;
}

// Both parts are trimmed, so ("  Drill ", "deep ") becomes "[Drill | deep]".
QString SetEditor::header(const QString &name, const QString &description) {
    return QLatin1Char('[') + name.trimmed() + QStringLiteral(" | ") + description.trimmed() + QLatin1Char(']');
}

// Padding with empty lines up to index 4 puts the header where rows() starts looking, so the new
// row is found as the last one.
void SetEditor::appendSection(const QString &name, const QString &description) {
    // A set shorter than its head gets the head's lines first, so that the new
    // header stands where rows are looked for.
    while (lines_.size() < kFirstSectionLine)
        lines_ << QString();
    lines_ << header(name, description);
}

bool SetEditor::editSection(int row, const QString &name, const QString &description) {
    const QList<SetRow> r = rows();
    if (row < 0 || row >= r.size())
        return false;
    // Only the header line changes; the row's body lines stay as they are.
    lines_[r[row].header] = header(name, description);
    return true;
}

bool SetEditor::deleteSection(int row) {
    const QList<SetRow> r = rows();
    if (row < 0 || row >= r.size())
        return false;
    // The count bodyEnd − header covers the header and every body line; with a header at 10 and
    // the next at 14, four lines go.
    lines_.remove(r[row].header, bodyEnd(r[row].header) - r[row].header);
    return true;
}

QStringList SetEditor::fileLines() const {
    QStringList out = lines_;
    // The empty line is added only when the last line holds text and the set has at least one row;
    // lines_ itself is not changed.
    if (!out.isEmpty() && !out.last().isEmpty() && !rows().isEmpty())
        out << QString();
    return out;
}

// The checks run in this order: empty name, bad character in the name, bad character in the
// description, duplicate name. Names are compared trimmed and case-sensitively, skipping `row`
// itself; -1 skips none.
SectionProblem SetEditor::checkSection(const QString &name, const QString &description, int row) const {
    const QString n = name.trimmed();
    if (n.isEmpty())
        return SectionProblem::EmptyName;
    // The test runs over the trimmed name, so only blanks inside the name are refused.
    for (QChar c : n)
        if (c.isSpace() || c == u'[' || c == u']' || c == u'|')
            return SectionProblem::BadName;
    // The description is checked untrimmed and may contain "|", since rows() splits at the first
    // "|" only.
    for (QChar c : description)
        if (c == u']' || c == u'\r' || c == u'\n')
            return SectionProblem::BadDescription;
    const QList<SetRow> r = rows();
    for (int i = 0; i < r.size(); ++i)
        if (i != row && r[i].name.trimmed() == n)
            return SectionProblem::NameTaken;
    return SectionProblem::None;
}

// "" gives no lines, while "a\n" gives "a" and an empty last line.
QStringList boxLines(const QString &text) {
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

// For any non-empty text, boxText(boxLines(text)) gives back the same text.
QString boxText(const QStringList &lines) { return lines.join(QLatin1Char('\n')); }

} // namespace velmora
