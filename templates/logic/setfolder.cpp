/*
 * Reads the folder of *.sab template sets into a table of name, caption and kind, decides from
 * that table which panel tabs a filter shows, and checks and builds the lines of a new set.
 * readSetTable lists the files with templateSetFiles, loads each with loadTextFile and turns it
 * into an entry through setTableEntry, which uses parseTemplateSet and isIsoTemplateSet; files
 * that cannot be read or parsed are left out. checkNewSet combines isValidSetName, setFilePath and
 * a caption comparison, and newSetLines then produces the new file's content.
 */
#include "templates/logic/setfolder.h"

#include "common/programfolder.h"
#include "common/textfile.h"
#include "templates/logic/templateset.h"

#include <QDir>
#include <QFileInfo>

namespace velmora {

bool setTableEntry(const QStringList &lines, const QString &fallbackName, SetTableEntry &entry) {
    // The entry is reset first, so a failed parse leaves a default entry rather than the values of
    // an earlier file.
    entry = SetTableEntry();
    TemplateSet set;
    if (!parseTemplateSet(lines, fallbackName, set))
        return false;
    entry.name = set.name;
    entry.caption = set.caption;
    // The kind is simply the opposite of isIsoTemplateSet on the same lines.
    entry.dialog = !isIsoTemplateSet(lines);
    return true;
}

QStringList templateSetFiles(const QString &folder) {
    // Without QDir::CaseSensitive, the "*.sab" filter matches any letter case; the sort ignores
    // case too, so the order is the same on every file system.
    return QDir(folder).entryList({QStringLiteral("*.sab")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
}

QList<SetTableEntry> readSetTable(const QString &folder) {
    QList<SetTableEntry> table;
    const QDir dir(folder);
    const QStringList files = templateSetFiles(folder);
    for (const QString &f : files) {
        const LoadResult r = loadTextFile(dir.filePath(f));
        SetTableEntry entry;
        // completeBaseName drops only the last suffix, so "a.b.sab" falls back to the name "a.b".
        if (r.ok && setTableEntry(r.lines, QFileInfo(f).completeBaseName(), entry))
            table << entry;
    }
    return table;
}

bool tabPassesFilter(SetFilter filter, const QString &caption, const QList<SetTableEntry> &table,
                     bool uncheckedInSettings) {
    // Being unchecked in the settings hides a tab even under the All filter.
    if (uncheckedInSettings)
        return false;
    if (filter == SetFilter::All)
        return true;
    const bool wantDialog = filter == SetFilter::Dialog;
    // The caption must match exactly, with letter case and the leading blank, and the entry must
    // be of the wanted kind.
    for (const SetTableEntry &e : table)
        if (e.caption == caption && e.dialog == wantDialog)
            return true;
    return false;
}

// Examples: "Drill_2" passes; "2D" fails because it starts with a digit; a nine-character name
// fails on length. "COM1" fails, while "COM0" and "COM12" pass.
bool isValidSetName(const QString &name) {
    if (name.isEmpty() || name.size() > 8)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        const bool digit = c >= u'0' && c <= u'9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    const QString upper = name.toUpper();
    if (upper == QLatin1String("CON") || upper == QLatin1String("PRN") || upper == QLatin1String("AUX") ||
        upper == QLatin1String("NUL"))
        return false;
    // Only four-character names whose last character is 1 to 9 match COM and LPT device names.
    if (upper.size() == 4 && (upper.startsWith(QLatin1String("COM")) || upper.startsWith(QLatin1String("LPT"))) &&
        upper[3] >= u'1' && upper[3] <= u'9')
        return false;
    return true;
}

QString setFilePath(const QString &folder, const QString &name) {
    return findFileNoCase(folder, name + QStringLiteral(".sab"));
}

// Checks run in this order: missing parts, name, description characters, existing file, caption.
NewSetProblem checkNewSet(const NewSet &set, const QString &folder, const QStringList &captions) {
    const QString name = set.name.trimmed();
    if (name.isEmpty() || set.description.trimmed().isEmpty())
        return NewSetProblem::Missing;
    if (!isValidSetName(name))
        return NewSetProblem::BadName;
    // The caption is a key of section "Visible" of the settings file.
    for (QChar c : set.description)
        if (c == u'=' || c == u'[' || c == u']' || c == u'\r' || c == u'\n')
            return NewSetProblem::BadDescription;
    // The check uses the trimmed name, the same one newSetLines writes.
    if (QFileInfo::exists(setFilePath(folder, name)))
        return NewSetProblem::Exists;
    const QString caption = QStringLiteral(" ") + set.description;
    for (const QString &c : captions)
        if (c.trimmed().compare(caption.trimmed(), Qt::CaseInsensitive) == 0)
            return NewSetProblem::CaptionTaken;
    return NewSetProblem::None;
}

QStringList newSetLines(const NewSet &set) {
    // The name is trimmed but the description and info are written as given; a Dialog set's fourth
    // line ends with a backslash.
    return {QStringLiteral("[popis | popis]"), set.name.trimmed() + QStringLiteral(": ") + set.description,
            QStringLiteral("info: ") + set.info,
            set.dialog ? QStringLiteral("dialog:dialog\\") : QStringLiteral("dialog:none")};
}

} // namespace velmora
