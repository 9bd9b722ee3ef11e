/*
 * Applies the texts of a language file, parsed as INI sections, to live Qt windows. For each
 * section, ruleFor gives the target window names and special rules, and windowsNamed finds those
 * top-level windows. applySection then indexes each window's named objects once and passes every
 * key to applyKey. applyKey sets captions, indexed items and component texts, and the effect
 * depends on each widget's type. applyWindowSection does the same for one new window, and
 * applyQtTranslation swaps the installed Qt translator.
 */
#include "shell/widgets/kit/languagetexts.h"

#include "common/ini.h"
#include "common/language.h"
#include "common/textfile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLibraryInfo>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

namespace velmora {
namespace {


// How the keys of one section are applied.
struct SectionRule {
    QStringList windows;          // object names of the windows the section applies to
    bool radioKeyIsItems = false; // a key naming a radio group sets its items (else its caption)
    bool flatButtonIsHint = false;// a flat button named by a key gets a hint (else a caption)
    QStringList fixedKeys;        // keys read even when missing ("Error")
};

// Builds indexed keys: items("RadioGroup", 3) gives RadioGroup.items[0], RadioGroup.items[1] and
// RadioGroup.items[2].
QStringList items(const char *prefix, int count, const char *word = "items") {
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("%1.%2[%3]").arg(QLatin1String(prefix), QLatin1String(word)).arg(i);
    return out;
}

// Section names compare without case, but the window names built here keep the section's own
// spelling.
SectionRule ruleFor(const QString &section) {
    SectionRule r;
    const QString s = section;
    auto is = [&](const char *name) { return s.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // This section targets only TFEditor and returns before the other rules, so it never gets
    // fixed keys.
    if (is("Editor")) {
        r.windows = {QStringLiteral("TFEditor")};
        return r;
    }
    // FSetup, for example, targets both TFSetup and FSetup.
    r.windows = {QStringLiteral("T") + s, s}; // "TFOtacky", or a window named like its section
    if (is("FSetup")) {
        r.radioKeyIsItems = true;
    } else if (is("FAddMaschine") || is("FAddEditSabl") || is("FAddFunction")) {
        // Each fixed-key list starts with the section name itself, so a missing caption also reads
        // Error.
        r.fixedKeys = {s};
    } else if (is("FOtacky")) {
        r.fixedKeys = QStringList{s, QStringLiteral("RadioGroup")} + items("RadioGroup", 3);
    } else if (is("FPosuv")) {
        r.fixedKeys = QStringList{s, QStringLiteral("RadioGroupCo")} + items("RadioGroupCo", 2) +
                      QStringList{QStringLiteral("RadioGroupCoT")} + items("RadioGroupCoT", 2) + items("RadioGroupR", 6) +
                      QStringList{QStringLiteral("TabSheetTurn"), QStringLiteral("TabSheetCut"), QStringLiteral("TabSheetRound")};
    } else if (is("FPrecislovani")) {
        r.fixedKeys = QStringList{s} + items("RadioGroupStyle", 3, "Items") +
                      QStringList{QStringLiteral("RadioGroupTo"), QStringLiteral("StaticTextFirstB"),
                                  QStringLiteral("StaticTextNextB"), QStringLiteral("CheckBoxSelect"), QStringLiteral("LabelMax")};
    } else if (is("FSablony")) {
        // TFCreateSabl takes this section in addition to its own window.
        r.windows << QStringLiteral("TFCreateSabl");
        r.fixedKeys = QStringList{s, QStringLiteral("LabelS"), QStringLiteral("LabelNC"), QStringLiteral("LabelSy"),
                                  QStringLiteral("ButtonAdd"), QStringLiteral("ButtonEdit"), QStringLiteral("ButtonDel")} +
                      items("ListView1", 2, "columns") + QStringList{QStringLiteral("LabelName"), QStringLiteral("LabelDes")};
    } else if (is("FKruznice")) {
        r.flatButtonIsHint = true;
    }
    return r;
}

// The window an object belongs to: popup menus count as part of the window that holds them.
QWidget *owningWindow(QObject *o) {
    // Walks up the parents. Objects that are not widgets, such as actions, and menu widgets are
    // skipped, so a popup menu resolves to the window of the widget that holds it.
    for (QObject *p = o; p; p = p->parent()) {
        auto *w = qobject_cast<QWidget *>(p);
        if (!w || qobject_cast<QMenu *>(w))
            continue;
        return w->window();
    }
    return nullptr;
}

// Every named object of a window, by name.
QMultiHash<QString, QObject *> namedObjects(QWidget *window) {
    QMultiHash<QString, QObject *> out;
    // findChildren searches recursively. The owningWindow check drops objects of dialogs parented
    // to this window, so those dialogs keep their objects to themselves. Objects with the same
    // name are all kept.
    const QList<QObject *> all = window->findChildren<QObject *>();
    for (QObject *o : all)
        if (!o->objectName().isEmpty() && owningWindow(o) == window)
            out.insert(o->objectName(), o);
    return out;
}

QList<QRadioButton *> radioButtons(QGroupBox *box) {
    QList<QRadioButton *> out;
    // Counts buttons placed directly in the box or one container deeper; deeper buttons are
    // ignored.
    for (QRadioButton *b : box->findChildren<QRadioButton *>())
        if (b->parentWidget() == box || b->parentWidget()->parentWidget() == box)
            out << b;
    return out;
}

bool isRadioGroup(QObject *o) {
    auto *box = qobject_cast<QGroupBox *>(o);
    return box && !radioButtons(box).isEmpty();
}

bool isTabPage(QWidget *w, QTabWidget **tabs) {
    // A QTabWidget keeps its pages in a QStackedWidget, so a page is a widget whose parent stack
    // sits in a tab widget. tabs is written only when such a stack is found.
    auto *stack = qobject_cast<QStackedWidget *>(w->parentWidget());
    if (!stack)
        return false;
    *tabs = qobject_cast<QTabWidget *>(stack->parentWidget());
    return *tabs != nullptr;
}

void setHint(QToolButton *b, const QString &value) {
    // A toolbar button takes its hint from its action whenever the action changes.
    if (QAction *a = b->defaultAction())
        a->setToolTip(value);
    b->setToolTip(value);
}

bool isToolbarButton(QObject *o) {
    auto *b = qobject_cast<QToolButton *>(o);
    return b && qobject_cast<QToolBar *>(b->parentWidget());
}

// A QToolButton outside a toolbar always counts as flat, while a QPushButton counts only when it
// is set flat.
bool isFlatButton(QObject *o) {
    if (isToolbarButton(o))
        return false;
    if (qobject_cast<QToolButton *>(o))
        return true;
    auto *p = qobject_cast<QPushButton *>(o);
    return p && p->isFlat();
}

// One value for one component named by a key.
void applyToComponent(QObject *o, const QString &value, const SectionRule &rule) {
    // Order matters here. Actions and menus are handled first, then tab pages, so a page named by
    // a key sets its tab's text whatever its own type.
    if (auto *a = qobject_cast<QAction *>(o)) {
        a->setText(value);
        return;
    }
    if (auto *m = qobject_cast<QMenu *>(o)) {
        m->setTitle(value);
        return;
    }
    auto *w = qobject_cast<QWidget *>(o);
    if (!w)
        return;
    QTabWidget *tabs = nullptr;
    if (isTabPage(w, &tabs)) {
        tabs->setTabText(tabs->indexOf(w), value);
        return;
    }
    // Toolbar buttons always take the value as a hint, and flat buttons do so only under the
    // section's rule.
    if (isToolbarButton(o) || (rule.flatButtonIsHint && isFlatButton(o))) {
        if (auto *b = qobject_cast<QToolButton *>(o))
            setHint(b, value);
        else
            w->setToolTip(value);
        return;
    }
    if (auto *b = qobject_cast<QAbstractButton *>(o)) {
        b->setText(value);
        return;
    }
    if (auto *l = qobject_cast<QLabel *>(o)) {
        l->setText(value);
        return;
    }
    if (auto *g = qobject_cast<QGroupBox *>(o)) {
        // The value is split into one text per radio button; extra texts and extra buttons are
        // left alone.
        if (rule.radioKeyIsItems && isRadioGroup(g)) {
            const QStringList list = splitDelimitedText(value);
            const QList<QRadioButton *> buttons = radioButtons(g);
            for (int i = 0; i < buttons.size() && i < list.size(); ++i)
                buttons[i]->setText(list[i]);
        } else {
            g->setTitle(value);
        }
        return;
    }
    if (auto *t = qobject_cast<QToolBar *>(o)) {
        t->setWindowTitle(value);
        return;
    }
    if (auto *c = qobject_cast<QComboBox *>(o)) {
        // The old index is kept but clamped: index 4 with 3 new items becomes 2. An empty list
        // gives -1, which leaves nothing selected.
        const int current = c->currentIndex();
        c->clear();
        c->addItems(splitDelimitedText(value));
        c->setCurrentIndex(qMin(current, c->count() - 1));
        return;
    }
}

// One item of a component: a radio button of a group, an entry of a combo box, a list view column.
void applyToItem(QObject *o, int index, const QString &value) {
    // Indices at or beyond the item count are ignored.
    if (auto *g = qobject_cast<QGroupBox *>(o)) {
        const QList<QRadioButton *> buttons = radioButtons(g);
        if (index < buttons.size())
            buttons[index]->setText(value);
    } else if (auto *c = qobject_cast<QComboBox *>(o)) {
        if (index < c->count())
            c->setItemText(index, value);
    } else if (auto *t = qobject_cast<QTreeWidget *>(o)) {
        if (index < t->columnCount())
            t->headerItem()->setText(index, value);
    }
}

void applyKey(QWidget *window, const QMultiHash<QString, QObject *> &named, const QString &section, const QString &key,
              const QString &value, const SectionRule &rule) {
    // There is no return here, so a key equal to the section name also goes on to any component
    // named like it. This comparison is case-sensitive.
    if (key == section) // the window's own caption
        window->setWindowTitle(value);
    IndexedKey ik;
    // An indexed key reaches only the items of the named components, never the components
    // themselves.
    if (parseIndexedKey(key, ik)) {
        for (QObject *o : named.values(ik.component))
            applyToItem(o, ik.index, value);
        return;
    }
    for (QObject *o : named.values(key))
        applyToComponent(o, value, rule);
    // A key ending in H also sets the hint of tool buttons named without it, so SaveH sets the
    // hint of Save. It still applies to any object named SaveH as well.
    if (key.size() > 1 && key.endsWith(QLatin1Char('H'))) // a toolbar button's hint
        for (QObject *o : named.values(key.chopped(1)))
            if (auto *b = qobject_cast<QToolButton *>(o))
                setHint(b, value);
    // A key ending in C, such as GroupC, sets the title of the radio group Group. This only
    // happens for sections whose radio keys set items.
    if (rule.radioKeyIsItems && key.size() > 1 && key.endsWith(QLatin1Char('C'))) // a radio group's caption
        for (QObject *o : named.values(key.chopped(1)))
            if (isRadioGroup(o))
                static_cast<QGroupBox *>(o)->setTitle(value);
}

void applySection(QWidget *window, const IniSection &section, const SectionRule &rule) {
    // Named objects are collected once, before any key applies, so every key sees the same
    // snapshot.
    const QMultiHash<QString, QObject *> named = namedObjects(window);
    for (const IniEntry &e : section.entries)
        applyKey(window, named, section.name, e.key, e.value, rule);
    // An empty section leaves the window untouched, without any Error texts.
    if (section.entries.isEmpty())
        return;
    // Fixed texts the section lacks read "Error".
    for (const QString &key : rule.fixedKeys) {
        // The presence test ignores case, matching ruleFor.
        bool present = false;
        for (const IniEntry &e : section.entries)
            present = present || e.key.compare(key, Qt::CaseInsensitive) == 0;
        if (!present)
            applyKey(window, named, section.name, key, QStringLiteral("Error"), rule);
    }
}

QList<QWidget *> windowsNamed(const QStringList &names) {
    QList<QWidget *> out;
    // Windows are matched by exact object name, and top-level menus are skipped. Several windows
    // with the same name each take the section.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (!qobject_cast<QMenu *>(w) && names.contains(w->objectName()))
            out << w;
    return out;
}

} // namespace

bool applyLanguageFile(const QString &path) {
    // Returns false only when the file cannot be loaded. Sections that match no open window are
    // skipped silently.
    const LoadResult loaded = loadTextFile(path);
    if (!loaded.ok)
        return false;
    const IniData data = IniData::parse(loaded.lines);
    for (const IniSection &section : data.sections) {
        const SectionRule rule = ruleFor(section.name);
        for (QWidget *window : windowsNamed(rule.windows))
            applySection(window, section, rule);
    }
    return true;
}

void applyWindowSection(QWidget *window, const QString &section) {
    // Nothing happens for a null window or when no language file is in force.
    const QString path = currentLanguagePath();
    if (!window || path.isEmpty())
        return;
    const LoadResult loaded = loadTextFile(path);
    if (!loaded.ok)
        return;
    const IniData data = IniData::parse(loaded.lines);
    const IniSection *s = data.section(section);
    if (!s || s->entries.isEmpty())
        return; // the window keeps its built-in texts
    // A section without a caption key gives the caption ERROR. The caption key itself is skipped
    // in the loop below.
    QString caption = QStringLiteral("ERROR");
    for (const IniEntry &e : s->entries)
        if (e.key.compare(section, Qt::CaseInsensitive) == 0) {
            caption = e.value;
            break;
        }
    window->setWindowTitle(caption);
    SectionRule rule = ruleFor(section);
    // Fixed keys are cleared, so keys this section lacks keep their built-in texts instead of
    // reading Error.
    rule.fixedKeys.clear();
    const QMultiHash<QString, QObject *> named = namedObjects(window);
    for (const IniEntry &e : s->entries)
        if (e.key.compare(section, Qt::CaseInsensitive) != 0)
            applyKey(window, named, section, e.key, e.value, rule);
}

void applyQtTranslation() {
    // Holds the one translator this function installed, so each call first removes and deletes the
    // previous one.
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    const QString path = currentLanguagePath();
    if (path.isEmpty() || !QCoreApplication::instance())
        return;
    const QString locale = IniFile(path).readString(QStringLiteral("Language"), QStringLiteral("Qt"));
    if (locale.isEmpty() || locale.startsWith(QLatin1String("en")))
        return; // Qt speaks English itself
    auto *t = new QTranslator;
    // Looks for qtbase_<locale> in Qt's translations folder, for example qtbase_cs.
    if (!t->load(QStringLiteral("qtbase_") + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t; // the translations are not installed: the dialogs keep their English buttons
        return;
    }
    QCoreApplication::installTranslator(t);
    installed = t;
}

} // namespace velmora
