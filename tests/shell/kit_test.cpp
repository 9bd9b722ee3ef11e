// The widget kit the main window and the plug-ins share.
#include "shell/widgets/kit/named.h"
#include "shell/widgets/kit/radiogroup.h"

#include <QLineEdit>
#include <QWidget>

#include <gtest/gtest.h>

using namespace velmora;

TEST(Kit, RadioGroupNamesItsItemsAndKeepsOneChecked) {
    QWidget window;
    RadioGroup group(QStringLiteral("RadioGroupTo"), QStringLiteral("Přečíslovat k "), {"M30", "M2", "konec"}, &window);
    ASSERT_EQ(group.count(), 3);
    EXPECT_EQ(group.item(2)->objectName(), "RadioGroupTo.items[2]");
    EXPECT_EQ(group.item(2)->text(), "konec");
    EXPECT_EQ(group.itemIndex(), 0); // the first item is checked to begin with
    group.item(1)->click();
    EXPECT_EQ(group.itemIndex(), 1);
    EXPECT_FALSE(group.item(0)->isChecked());
    group.setItemIndex(2);
    EXPECT_EQ(group.itemIndex(), 2);
    // An index outside the items checks none; a click checks one again.
    group.setItemIndex(5);
    EXPECT_EQ(group.itemIndex(), -1);
    for (int i = 0; i < group.count(); ++i)
        EXPECT_FALSE(group.item(i)->isChecked()) << i;
    group.item(0)->click();
    EXPECT_EQ(group.itemIndex(), 0);
    EXPECT_EQ(group.item(5), nullptr);
}

TEST(Kit, NamedWidgetsCarryTheirComponentName) {
    QWidget window;
    auto *edit = named<QLineEdit>(QStringLiteral("Edit971"), QStringLiteral("100"), &window);
    EXPECT_EQ(edit->objectName(), "Edit971");
    EXPECT_EQ(edit->text(), "100");
    EXPECT_EQ(edit->parentWidget(), &window);
    QPushButton *b = namedButton(QStringLiteral("BitBtnInsert"), QStringLiteral("Vložit do programu"), &window);
    EXPECT_EQ(window.findChild<QPushButton *>("BitBtnInsert"), b);
    EXPECT_FALSE(b->autoDefault());
}
