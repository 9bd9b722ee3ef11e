// The project file reader on any bytes: it stops within the input, every node
// it keeps is whole, and what it read survives the round trip write, read,
// write unchanged; the tree rebuilt from the nodes, saved and read again, is
// the same tree.
#include "fuzz/fuzz_check.h"
#include "projects/logic/projectfile.h"
#include "projects/logic/projecttree.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace velmora;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const ProjectReadResult r = decodeProjectFile(bytes);
    FUZZ_CHECK(r.ok == r.error.isEmpty());
    FUZZ_CHECK(r.ok || (r.errorOffset >= 0 && r.errorOffset <= qsizetype(size)));
    FUZZ_CHECK(r.headerRead || r.nodes.isEmpty());
    // A node takes at least six bytes of the file.
    FUZZ_CHECK(r.nodes.size() * 6 <= qsizetype(size));

    const QByteArray written = encodeProjectFile(r.info, r.nodes);
    const ProjectReadResult back = decodeProjectFile(written);
    FUZZ_CHECK(back.ok);
    FUZZ_CHECK(back.info == r.info);
    FUZZ_CHECK(back.nodes == r.nodes);
    FUZZ_CHECK(encodeProjectFile(back.info, back.nodes) == written);

    const QString other = QStringLiteral("Ostatní soubory"), untitled = QStringLiteral("Bez názvu");
    ProjectTree tree;
    tree.load(r.nodes, other);
    FUZZ_CHECK(tree.isOpen() == !r.nodes.isEmpty());
    if (!tree.isOpen())
        return 0;
    FUZZ_CHECK(tree.otherGroup() == tree.size() - 1);
    for (int i = 0; i < tree.size(); ++i) {
        const int p = tree.parent(i);
        FUZZ_CHECK(p < i);
        FUZZ_CHECK(tree.node(i).level == (p < 0 ? 0 : tree.node(p).level + 1));
        FUZZ_CHECK(tree.node(i).level < kMaxProjectDepth);
    }
    const QList<ProjectNode> saved = tree.savedNodes(untitled);
    const ProjectReadResult reread = decodeProjectFile(encodeProjectFile(r.info, saved));
    FUZZ_CHECK(reread.ok);
    ProjectTree again;
    again.load(reread.nodes, other);
    FUZZ_CHECK(again.savedNodes(untitled) == saved);
    return 0;
}
