#pragma once
// Widgets made with their component name. The object name is the key of the
// language files, so every component a language file can name is made with it.
#include <QPushButton>
#include <QString>

#include <utility>

namespace velmora {

// new W(args...), named `name`: named<QLineEdit>("Edit971", "100", panel).
template <class W, class... Args>
W *named(const QString &name, Args &&...args) {
    auto *w = new W(std::forward<Args>(args)...);
    w->setObjectName(name);
    return w;
}

// A push button of a calculator or dialog row that does not become the
// default button when it takes the focus.
inline QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent) {
    auto *b = named<QPushButton>(name, caption, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace velmora
