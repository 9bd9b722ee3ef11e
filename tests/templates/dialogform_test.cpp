// The Dialog assistant's form: which rows a template's lines make, and the
// cycle written from the values typed into them.
#include "templates/logic/dialogform.h"

#include <gtest/gtest.h>

using namespace velmora;

namespace {

struct Row {
    QString left;
    QString right;
    FormField field;
};

void expectRows(const DialogForm &form, const std::vector<Row> &expected) {
    ASSERT_EQ(form.rows.size(), qsizetype(expected.size()));
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(form.rows[i].left, expected[i].left) << "row " << i;
        EXPECT_EQ(form.rows[i].right, expected[i].right) << "row " << i;
        EXPECT_EQ(form.rows[i].field, expected[i].field) << "row " << i;
    }
}

} // namespace

TEST(DialogForm, QParameterTemplateGivesOneRowPerParameterAndWritesAlignedLines) {
    const DialogForm form = buildDialogForm({"CYCL DEF 200 VRTANI ~", "Q200=2 ;BEZP. VZDALENOST ~", "Q201=-20 ;HLOUBKA ~",
                                             "Q206=150 ;POSUV PRISUVU"});
    EXPECT_EQ(form.title, "CYCL DEF 200 VRTANI ~");
    EXPECT_EQ(form.style, FormStyle::Q);
    // The continuation mark is not part of the comment; the blank before it is.
    // The last comment keeps its last letter.
    expectRows(form, {{"Q200=", ";BEZP. VZDALENOST ", FormField::Main},
                      {"Q201=", ";HLOUBKA ", FormField::Main},
                      {"Q206=", ";POSUV PRISUVU", FormField::Main}});
    // Rows stand one below the other, the first in the second row position (the title has the first).
    EXPECT_EQ(form.rows[0].slot, 2);
    EXPECT_EQ(form.rows[2].slot, 4);
    // The block goes on over its lines as the template's did: each line but the last keeps its "~".
    EXPECT_EQ(writeDialogCycle(form, {"2", "-20", "150"}),
              QStringList({"CYCL DEF 200 VRTANI ~", "Q200=2      ;BEZP. VZDALENOST ~", "Q201=-20    ;HLOUBKA ~",
                           "Q206=150    ;POSUV PRISUVU"}));
}

TEST(DialogForm, QLinesWithoutCommentValueOrRoomForPadding) {
    const struct {
        const char *line;
        int rows;
        const char *value;
        const char *written;
    } cases[] = {
        {"Q1=5", 1, "7", "Q1=7"},                                       // no comment: nothing to align
        {"Q1=5 ~", 1, "7", "Q1=7        ~"},                            // continued without a comment
        {"Q203=+0 ;KOORD. POVRCHU", 1, "+12.5", "Q203=+12.5  ;KOORD. POVRCHU"},
        {"Q204=50 ;2. BEZP.VZDAL.", 1, "123456789", "Q204=123456789;2. BEZP.VZDAL."}, // longer than 12: no blank
        {"Q200 ;BEZ ROVNITKA", 0, "", "Q200 ;BEZ ROVNITKA"},            // not a parameter: kept as it is
    };
    for (const auto &c : cases) {
        const DialogForm form = buildDialogForm({"CYCL DEF 200 VRTANI ~", c.line});
        ASSERT_EQ(form.rows.size(), c.rows) << c.line;
        EXPECT_EQ(writeDialogCycle(form, {c.value}).value(1), QString::fromUtf8(c.written)) << c.line;
    }
}

TEST(DialogForm, CyclKeywordRulesMakeRowsAndWriteBlocks) {
    const struct {
        const char *line;
        std::vector<Row> rows;
        QStringList values;
        const char *written;
    } cases[] = {
        {"CYCL DEF 1.1 VZDAL. 2", {{"CYCL DEF 1.1", "VZDAL.", FormField::Main}}, {"2"}, "CYCL DEF 1.1 VZDAL.  2"},
        {"CYCL DEF 1.2 HLOUBKA -20", {{"CYCL DEF 1.2", "HLOUBK", FormField::Main}}, {"-20"}, "CYCL DEF 1.2 HLOUBK  -20"},
        {"CYCL DEF 1.3 PRISUV 5 F80",
         {{"CYCL DEF 1.3", "PRISUV", FormField::Main}, {"", "POSUV PRISUVU", FormField::Feed}},
         {"5", "80"},
         "CYCL DEF 1.3 PRISUV  5 F80"},
        {"CYCL DEF 1.3 PRISUV 5", {{"CYCL DEF 1.3", "PRISUV", FormField::Main}}, {"4"}, "CYCL DEF 1.3 PRISUV  4"},
        {"CYCL DEF 2.3 PRODLV 0", {{"CYCL DEF 2.3", "PRODLV", FormField::Main}}, {"0.5"}, "CYCL DEF 2.3 PRODLV  0.5"},
        {"CYCL DEF 17.3 STOUPN 1.5", {{"CYCL DEF 17.3", "STOUPN", FormField::Main}}, {"1.25"}, "CYCL DEF 17.3 STOUPN 1.25"},
        // The rest " X+10" is five characters: no row, and the line stays as it is.
        {"CYCL DEF 7.1 X+10", {}, {}, "CYCL DEF 7.1 X+10"},
        // Four characters: a row "X", written without blanks.
        {"CYCL DEF 7.1 X+1", {{"CYCL DEF 7.1", "X", FormField::Main}}, {"+25"}, "CYCL DEF 7.1 X+25"},
        {"CYCL DEF 7.3 Z", {{"CYCL DEF 7.3", "Z", FormField::Main}}, {"-5"}, "CYCL DEF 7.3 Z-5"},
        {"CYCL DEF 7.4 YZ", {{"CYCL DEF 7.4", "Y", FormField::Main}}, {"+1"}, "CYCL DEF 7.4 Y+1"},
        {"CYCL DEF 8.1 C+0", {{"CYCL DEF 8.1", "C", FormField::Main}}, {"+90"}, "CYCL DEF 8.1 C+90"},
        {"CYCL DEF 1.5 F80", {{"CYCL DEF 1.5", "F", FormField::Main}}, {"100"}, "CYCL DEF 1.5 F100"},
        {"CYCL DEF 1.5 F100", {}, {}, "CYCL DEF 1.5 F100"},
        {"CYCL DEF 5.4 RADIUS 20", {{"CYCL DEF 5.4", "RADIUS", FormField::Main}}, {"12"}, "CYCL DEF 5.4 RADIUS  12"},
        {"CYCL DEF 5.5 F100 DR-",
         {{"CYCL DEF 5.5", "F", FormField::Main}, {"", "SMER", FormField::Direction}},
         {"100", "DR-"},
         "CYCL DEF 5.5 F100 DR-"},
        {"CYCL DEF 4.5 F100 DR+ RADIUS 5",
         {{"CYCL DEF 4.5", "F", FormField::Main}, {"", "SMER", FormField::Direction}, {"", "RADIUS", FormField::Radius}},
         {"100", "DR+", "5"},
         "CYCL DEF 4.5 F100 DR+ RADIUS 5"},
        // A plunge feed and a direction on one line: each value is written.
        {"CYCL DEF 4.3 PRISUV 5 F80 DR+",
         {{"CYCL DEF 4.3", "F", FormField::Main}, {"", "POSUV PRISUVU", FormField::Feed}, {"", "SMER", FormField::Direction}},
         {"5", "80", "DR-"},
         "CYCL DEF 4.3 F5 F80 DR-"},
        // Short blocks carry no parameter.
        {"CYCL CALL", {}, {}, "CYCL CALL"},
        {"CYCL DEF 10.0 ROTACE", {}, {}, "CYCL DEF 10.0 ROTACE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        const DialogForm form = buildDialogForm({"CYCL DEF 1.0 TITULEK", c.line});
        expectRows(form, c.rows);
        EXPECT_EQ(form.style, FormStyle::Cycl);
        EXPECT_EQ(writeDialogCycle(form, c.values), QStringList({"CYCL DEF 1.0 TITULEK", QString::fromUtf8(c.written)}));
    }
}

TEST(DialogForm, PlungeFeedRowMovesTheLaterRowsDownAndOverlapsGoBelow) {
    const DialogForm peck = buildDialogForm({"CYCL DEF 1.0 HLUBOKE VRTANI", "CYCL DEF 1.1 VZDAL. 2", "CYCL DEF 1.2 HLOUBKA -20",
                                             "CYCL DEF 1.3 PRISUV 5 F80", "CYCL DEF 1.4 PRODLV 0", "CYCL DEF 1.5 F80"});
    QList<int> positions;
    for (const FormRow &r : peck.rows)
        positions << r.slot;
    EXPECT_EQ(positions, QList<int>({2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(writeDialogCycle(peck, {"2", "-30", "6", "90", "0", "120"}),
              QStringList({"CYCL DEF 1.0 HLUBOKE VRTANI", "CYCL DEF 1.1 VZDAL.  2", "CYCL DEF 1.2 HLOUBK  -30",
                           "CYCL DEF 1.3 PRISUV  6 F90", "CYCL DEF 1.4 PRODLV  0", "CYCL DEF 1.5 F120"}));

    // The direction row claims the position of the next line's row: that row goes
    // below it, and every value is still read from its own field.
    const DialogForm pocket = buildDialogForm({"CYCL DEF 5.0 KRUHOVA KAPSA", "CYCL DEF 5.1 F100 DR+", "CYCL DEF 5.2 VZDAL. 2"});
    ASSERT_EQ(pocket.rows.size(), 3);
    EXPECT_EQ(pocket.rows[0].slot, 2);
    EXPECT_EQ(pocket.rows[1].slot, 3);
    EXPECT_EQ(pocket.rows[2].slot, 4);
    EXPECT_EQ(writeDialogCycle(pocket, {"150", "DR-", "3"}),
              QStringList({"CYCL DEF 5.0 KRUHOVA KAPSA", "CYCL DEF 5.1 F150 DR-", "CYCL DEF 5.2 VZDAL.  3"}));
}

TEST(DialogForm, LinesWithoutRowsAreWrittenAsTheTemplateHasThem) {
    // A template that ends with a block of its own and mixes the two styles.
    const DialogForm form = buildDialogForm(
        {"CYCL DEF 200 VRTANI ~", "Q200=2 ;BEZP. VZDALENOST ~", "Q201=-20 ;HLOUBKA", " ", "CYCL DEF 7.1 X+1", "L Z+100 R0 FMAX"});
    EXPECT_EQ(form.style, FormStyle::None);
    ASSERT_EQ(form.rows.size(), 3);
    EXPECT_EQ(writeDialogCycle(form, {"3", "-12", "+40"}),
              QStringList({"CYCL DEF 200 VRTANI ~", "Q200=3      ;BEZP. VZDALENOST ~", "Q201=-12    ;HLOUBKA", " ",
                           "CYCL DEF 7.1 X+40", "L Z+100 R0 FMAX"}));
    // A missing value is written empty; the direction list starts on DR+.
    const DialogForm dir = buildDialogForm({"T", "CYCL DEF 5.5 F100 DR-"});
    EXPECT_EQ(writeDialogCycle(dir, {}).value(1), "CYCL DEF 5.5 F DR+");
    EXPECT_EQ(directionItems(), QStringList({"DR+", "DR-"}));
    // Only a title.
    EXPECT_EQ(writeDialogCycle(buildDialogForm({"CYCL DEF 200 VRTANI"}), {}), QStringList({"CYCL DEF 200 VRTANI"}));
    EXPECT_TRUE(writeDialogCycle(buildDialogForm({}), {}).isEmpty());
}

TEST(DialogForm, PictureAndHelpFilesAreNamedAfterTheDescription) {
    EXPECT_EQ(cyclePictureFile(" Vrtani"), "image/ Vrtani.jpg");
    EXPECT_EQ(cycleHelpFile(" Vrtani"), "image/Vrtani.txt");
    EXPECT_EQ(cycleHelpFile("  Hluboké vrtání"), "image/Hluboké vrtání.txt");
    EXPECT_EQ(cycleHelpFile("Kapsa "), "image/Kapsa .txt");
}
