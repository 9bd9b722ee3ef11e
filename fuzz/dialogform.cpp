// The Dialog assistant on any template lines: every row belongs to a line and
// has a position of its own below the rows before it; writing gives the title
// and one line per body line, keeping the lines that made no row as they are;
// the values typed land in the written line of their row.
#include "fuzz/fuzz_check.h"
#include "templates/logic/dialogform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace velmora;
    FuzzInput in(data, size);
    const QStringList lines = in.lines();
    const DialogForm form = buildDialogForm(lines);
    FUZZ_CHECK(form.lines.size() == lines.size());
    int lastSlot = 1;
    QList<bool> hasRow(lines.size(), false);
    for (const FormRow &r : form.rows) {
        FUZZ_CHECK(r.line >= 1 && r.line < lines.size());
        FUZZ_CHECK(r.slot > lastSlot);
        lastSlot = r.slot;
        hasRow[r.line] = true;
        const FormLineKind kind = form.lines[r.line].kind;
        FUZZ_CHECK(kind == FormLineKind::Q || kind == FormLineKind::Cycl);
    }
    // A value no template holds, so that it can be found in what is written.
    QStringList values;
    for (int k = 0; k < form.rows.size(); ++k)
        values << (form.rows[k].isList() ? QStringLiteral("DR-") : QStringLiteral("\x01%1\x02").arg(k));
    const QStringList written = writeDialogCycle(form, values);
    FUZZ_CHECK(written.size() == lines.size());
    if (lines.isEmpty())
        return 0;
    FUZZ_CHECK(written[0] == lines[0]);
    for (int i = 1; i < lines.size(); ++i)
        if (!hasRow[i])
            FUZZ_CHECK(written[i] == lines[i]);
    for (int k = 0; k < form.rows.size(); ++k) {
        const FormRow &r = form.rows[k];
        FUZZ_CHECK(written[r.line].contains(values[k]));
    }
    return 0;
}
