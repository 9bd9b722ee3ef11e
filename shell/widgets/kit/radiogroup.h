#pragma once
// A captioned group of radio buttons with an item index, like the dialogs' radio
// groups. Item i is named "<group>.items[i]", the key of its caption in the
// language files. With several columns the items fill the first column from
// the top, then the next.
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QList>
#include <QRadioButton>
#include <QStringList>

namespace velmora {

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    RadioGroup(const QString &name, const QString &caption, const QStringList &items, QWidget *parent = nullptr, int columns = 1)
        : QGroupBox(caption, parent), group_(new QButtonGroup(this)) {
        setObjectName(name);
        auto *layout = new QGridLayout(this);
        const int rows = (int(items.size()) + columns - 1) / qMax(1, columns);
        for (int i = 0; i < items.size(); ++i) {
            auto *b = new QRadioButton(items[i], this);
            b->setObjectName(QStringLiteral("%1.items[%2]").arg(name).arg(i));
            group_->addButton(b, i);
            layout->addWidget(b, i % qMax(1, rows), i / qMax(1, rows));
        }
        setItemIndex(0);
        connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
            if (checked)
                emit itemIndexChanged(id);
        });
    }
    // The checked item, -1 when none is.
    int itemIndex() const { return group_->checkedId(); }
    // An index outside the items checks none, as a radio group does.
    void setItemIndex(int index) {
        if (QAbstractButton *b = group_->button(index)) {
            b->setChecked(true);
            return;
        }
        group_->setExclusive(false);
        for (QAbstractButton *b : group_->buttons())
            b->setChecked(false);
        group_->setExclusive(true);
    }
    QRadioButton *item(int index) const { return qobject_cast<QRadioButton *>(group_->button(index)); }
    int count() const { return int(group_->buttons().size()); }

signals:
    // Another item was checked (by the user or by setItemIndex).
    void itemIndexChanged(int index);

private:
    QButtonGroup *group_;
};

} // namespace velmora
