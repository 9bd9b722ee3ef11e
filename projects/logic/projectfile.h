#pragma once
// The project file (".prj"): a little-endian sequence of tagged values.
//
//   0x01 list start, 0x00 list end,
//   0x02 int8, 0x03 int16, 0x04 int32 (an integer is written in its smallest form),
//   0x06 length byte + bytes, 0x0C int32 length + bytes (texts of ASCII characters only),
//   0x14 int32 length + UTF-8 (every other text).
//
// Layout: a list of five texts (the tag "PrjVL", the project name, the project
// file path, the creation and the last-save time), then a list of nodes, each
// its level, its text and its picture index.
//
// Reading takes any bytes: it never reads beyond the end, never allocates more
// than the file holds, and stops at the first fault with what it read so far.
#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

namespace velmora {

// Picture indices of the project tree.
constexpr int kPictureNone = -1;
constexpr int kPictureEntry = 37;   // a file of the project
constexpr int kPictureProject = 38; // the project root
constexpr int kPictureOther = 39;   // the group of other files

// The file tag, first text of the header; any text is accepted when reading.
inline constexpr char kProjectFileTag[] = "PrjVL";

// The texts shown in the project information.
struct ProjectInfo {
    QString name;
    QString filePath; // empty until the project is saved
    QString created;
    QString lastSaved;
    bool operator==(const ProjectInfo &) const = default;
};

// One node: in the file its level as written; in a tree its depth (0 top level).
struct ProjectNode {
    int level = 0;
    QString text;
    int picture = kPictureNone;
    bool operator==(const ProjectNode &) const = default;
};

// Bounds that keep a hostile file from building a tree the program cannot show.
constexpr int kMaxProjectDepth = 64;       // nesting of the rebuilt tree
constexpr int kMaxProjectNodes = 250000;   // nodes of one file
constexpr qint64 kMaxProjectFileSize = 64 * 1024 * 1024;

// The message of every file that is not a readable project.
QString notAProjectText();

struct ProjectReadResult {
    bool ok = false;
    bool headerRead = false;  // the header list was read whole
    ProjectInfo info;         // the header texts read (all four when headerRead)
    QList<ProjectNode> nodes; // the nodes read, levels as written in the file
    qsizetype errorOffset = -1; // where reading stopped on a fault
    QString error;            // what was wrong, for a log or the command line
};

// Reads the bytes of a project file.
ProjectReadResult decodeProjectFile(QByteArrayView bytes);
// Reads a project file; a file that cannot be read or is too large fails as a bad one.
ProjectReadResult readProjectFile(const QString &path);

// The bytes of a project file holding `info` and `nodes` (written with their levels).
QByteArray encodeProjectFile(const ProjectInfo &info, const QList<ProjectNode> &nodes);
// Writes atomically: a failed save leaves the previous file as it was.
bool writeProjectFile(const QString &path, const ProjectInfo &info, const QList<ProjectNode> &nodes,
                      QString *error = nullptr);

// The depth a node of the given file level gets when it follows a node of depth
// `previousDepth` (-1 for the first node): the same level is a sibling, a deeper
// one a child, a shallower one a sibling of the node of its level up the tree.
int projectNodeDepth(int fileLevel, int previousDepth);

// The name with its extension set to ".prj" (added when it has none).
QString withProjectExtension(const QString &path);

// Date and time in the locale's format, the date first.
QString projectTimeText(const QDateTime &time, const QLocale &locale = QLocale::system());

} // namespace velmora
