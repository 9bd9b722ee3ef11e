/*
 * Shows the Heidenhain Dialog assistant: build() lays out one left label, input and right text per
 * form row in a scroll area beside the cycle's picture, run() shows it modally and turns the row
 * values into the cycle's lines, and clearForm() empties it again. CyclePicture paints the decoded
 * picture clipped to its view and shifted by its two scroll bars, or a note when there is no
 * picture. The Help button loads the cycle's help text into TFHelpDialog, a non-modal window
 * placed beside the form and hidden each time the form is emptied.
 */
#include "templates/widgets/tfdialog.h"

#include "common/language.h"
#include "common/programfolder.h"
#include "common/textfile.h"
#include "shell/logic/userio.h"
#include "shell/widgets/kit/named.h"
#include "templates/logic/jpeg.h"
#include "templates/widgets/templatetexts.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace velmora {

namespace {

// The vertical pitch of the rows: a row of slot s stands at y = 21 * (s - 1) + 2, so slot 3 is at
// 44.
constexpr int kRowHeight = 21;
// The rows area starts below the title label, which runs from y 8 to 28.
constexpr int kRowsTop = 34;

// The font is taken by value, so the caller's font keeps its size.
QFont sized(QFont f, int points) {
    f.setPointSize(points);
    return f;
}

// Any problem other than the three named gets the general "not a readable JPEG" text.
QString jpegProblemText(JpegProblem p) {
    switch (p) {
    case JpegProblem::Truncated: return QStringLiteral("soubor je neúplný nebo poškozený");
    case JpegProblem::TooLarge: return QStringLiteral("obrázek je příliš velký");
    case JpegProblem::Unsupported: return QStringLiteral("barevný prostor obrázku nelze zobrazit");
    default: return QStringLiteral("soubor není čitelný obrázek JPEG");
    }
}

} // namespace

// --- the picture -------------------------------------------------------------------------------

CyclePicture::CyclePicture(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Panel1"));
    setFixedSize(kWidth, kHeight);
    ScrollBarH = named<QScrollBar>(QStringLiteral("ScrollBarH"), Qt::Horizontal, this);
    ScrollBarH->setGeometry(0, kViewHeight + 4, kViewWidth, 17);
    // The vertical bar stands outside the panel, so it is a child of the window when there is one,
    // which places it; without a parent it stays inside the panel.
    ScrollBarV = named<QScrollBar>(QStringLiteral("ScrollBarV"), Qt::Vertical, parent ? parent : this);
    for (QScrollBar *b : {ScrollBarH, ScrollBarV})
        connect(b, &QScrollBar::valueChanged, this, [this] { update(); });
    clearPicture();
}

void CyclePicture::setPicture(const QImage &image) {
    image_ = image;
    note_.clear();
    // A picture that fits leaves its scroll bar disabled; a larger one scrolls
    // over the part that does not fit.
    ScrollBarH->setRange(0, qMax(0, image.width() - (kViewWidth - 1)));
    ScrollBarH->setEnabled(image.width() >= kViewWidth);
    ScrollBarV->setRange(0, qMax(0, image.height() - (kViewHeight - 1)));
    ScrollBarV->setEnabled(image.height() >= kViewHeight);
    // Each new picture starts at its top left corner.
    ScrollBarH->setValue(0);
    ScrollBarV->setValue(0);
    update();
}

// The note takes the picture's place; an empty note leaves the view blank.
void CyclePicture::clearPicture(const QString &why) {
    image_ = QImage();
    note_ = why;
    for (QScrollBar *b : {ScrollBarH, ScrollBarV}) {
        b->setRange(0, 0);
        b->setValue(0);
        b->setEnabled(false);
    }
    update();
}

void CyclePicture::paintEvent(QPaintEvent *) {
    QPainter p(this);
    const QRect view(0, 0, kViewWidth, kViewHeight);
    // Without a picture the view is a little darker than the window; with one it is white, so a
    // picture smaller than the view stands on white.
    p.fillRect(view, image_.isNull() ? palette().color(QPalette::Window).darker(104) : QColor(Qt::white));
    p.setClipRect(view);
    if (!image_.isNull()) {
        // The picture is shifted by the scroll values: a horizontal value of 92 puts its pixel
        // column 92 at the view's left edge, and the clip keeps it off the horizontal bar below.
        p.drawImage(-ScrollBarH->value(), -ScrollBarV->value(), image_);
    } else if (!note_.isEmpty()) {
        p.setPen(palette().color(QPalette::PlaceholderText));
        // The note is word-wrapped inside the view, 20 pixels in from each edge.
        p.drawText(view.adjusted(20, 20, -20, -20), Qt::AlignCenter | Qt::TextWordWrap, note_);
    }
    // The frame is drawn last, over the edge of whatever the view shows.
    p.setClipping(false);
    p.setPen(palette().color(QPalette::Mid));
    p.drawRect(view.adjusted(0, 0, -1, -1));
}

// --- help --------------------------------------------------------------------------------------

TFHelpDialog::TFHelpDialog(QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TFHelpDialog"));
    setWindowTitle(QStringLiteral("Pomoc pro Dialog"));
    setModal(false);
    resize(420, 473);
    auto *layout = new QVBoxLayout(this);
    Memo1 = named<QPlainTextEdit>(QStringLiteral("Memo1"), this);
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1);
    ButtonClose = named<QPushButton>(QStringLiteral("ButtonClose"), QStringLiteral("Zavřít"), this);
    layout->addWidget(ButtonClose, 0, Qt::AlignRight);
    connect(ButtonClose, &QPushButton::clicked, this, &QDialog::close);
}

void TFHelpDialog::showText(const QStringList &lines, QWidget *form) {
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    if (form) {
        // Beside the form on the side with more room, narrower when the screen leaves less.
        const QRect f = form->frameGeometry();
        const QScreen *screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
        // Without any screen a 4096-pixel square stands in for the room to work with.
        const QRect room = screen ? screen->availableGeometry() : QRect(0, 0, 4096, 4096);
        // The free width on each side of the form, less a gap of 4 pixels.
        const int right = room.right() - f.right() - 4, left = f.left() - room.left() - 4;
        // The width is the larger side, held between 280 and 420: 150 on the right and 600 on the
        // left give 420.
        const int w = qBound(280, qMax(right, left), 420);
        resize(w, f.height());
        // It goes right when the width fits there or the right has at least as much room;
        // otherwise left, but never past the screen's left edge. With 150 right, 600 left and a
        // width of 420 its left edge is at f.left() − 424.
        move(right >= w || right >= left ? QPoint(f.right() + 4, f.top()) : QPoint(qMax(room.left(), f.left() - w - 4), f.top()));
    }
    show();
    raise();
}

// --- the form ----------------------------------------------------------------------------------

TFDialog::TFDialog(UserIO &io, QWidget *parent) : QDialog(parent), io_(io) {
    setObjectName(QStringLiteral("TFDialog"));
    setWindowTitle(QStringLiteral("Dialog - "));
    // A fixed window without the system buttons: it closes by OK or Cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // The fixed pixel positions below all assume this 756 × 473 window.
    setFixedSize(756, 473);

    LabelNadpis = named<QLabel>(QStringLiteral("LabelNadpis"), this);
    QFont title = sized(font(), 10);
    title.setBold(true);
    LabelNadpis->setFont(title);
    LabelNadpis->setGeometry(10, 8, 314, 20);

    rowsArea_ = named<QScrollArea>(QStringLiteral("ScrollBox1"), this);
    rowsArea_->setFrameShape(QFrame::NoFrame);
    // 473 − 34 − 50 = 389 pixels high, leaving the bottom 50 for the buttons at y 433.
    rowsArea_->setGeometry(0, kRowsTop, 326, 473 - kRowsTop - 50);
    rowsArea_->setWidgetResizable(false);

    Panel1 = new CyclePicture(this);
    Panel1->move(328, 0);
    // x = 328 + 409 + 2 = 739, as high as the picture's view (314).
    Panel1->ScrollBarV->setGeometry(328 + CyclePicture::kWidth + 2, 0, 17, CyclePicture::kViewHeight);

    BitBtn1 = named<QPushButton>(QStringLiteral("BitBtn1"), QStringLiteral("OK"), this);
    BitBtn2 = named<QPushButton>(QStringLiteral("BitBtn2"), QStringLiteral("Cancel"), this);
    BitBtn3 = named<QPushButton>(QStringLiteral("BitBtn3"), QStringLiteral("&Help"), this);
    // Three buttons 86 wide at a pitch of 92 from x = 756 − 276 − 10 = 470: at 470, 562 and 654,
    // the last ending at 740.
    int x = 756 - 3 * 92 - 10;
    for (QPushButton *b : {BitBtn1, BitBtn2, BitBtn3}) {
        b->setGeometry(x, 473 - 40, 86, 28);
        // No button becomes the default by having the focus, so Enter means OK.
        b->setAutoDefault(false);
        x += 92;
    }
    BitBtn1->setDefault(true);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn3, &QPushButton::clicked, this, &TFDialog::BitBtn3Click);

    // The help window belongs to the form, so that it can be used while the form is shown.
    help = new TFHelpDialog(this);
}

// The picture file is found from the description and read from the program folder; a missing file
// only shows a note with its relative path, while a file that cannot be opened or decoded also
// gives an error message, and the form opens without a picture.
void TFDialog::loadPicture(const QString &description) {
    const QString relative = cyclePictureFile(description);
    const QString path = programFile(relative);
    if (!QFileInfo(path).isFile()) {
        Panel1->clearPicture(QStringLiteral("Obrázek cyklu není k dispozici.\n\n%1").arg(relative));
        return;
    }
    QFile file(path);
    QString problem;
    JpegDecodeResult decoded;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        // Larger than any picture decoded, so a file of junk is not read whole.
        const QByteArray bytes = file.read(64 * 1024 * 1024);
        decoded = decodeJpeg(bytes);
        if (!decoded.ok())
            problem = jpegProblemText(decoded.problem) + (decoded.detail.isEmpty() ? QString() : QStringLiteral(": ") + decoded.detail);
    }
    if (!problem.isEmpty()) {
        Panel1->clearPicture(QStringLiteral("Obrázek cyklu nelze zobrazit.\n\n%1").arg(relative));
        io_.error(languageText(QStringLiteral("Messages"), QStringLiteral("ErrorPicture"),
                               QStringLiteral("Obrázek %1 nelze zobrazit: %2. Formulář se otevře bez obrázku."))
                      .arg(QDir::toNativeSeparators(relative), problem));
        return;
    }
    const RgbPicture &pic = decoded.picture;
    // This QImage only wraps the decoded RGB bytes, 3 per pixel per line, without owning them.
    const QImage image(reinterpret_cast<const uchar *>(pic.rgb.constData()), pic.width, pic.height, pic.width * 3,
                       QImage::Format_RGB888);
    // The copy gives the panel pixels of its own, which outlive `decoded`.
    Panel1->setPicture(image.copy());
}

void TFDialog::build(const DialogForm &form, const QString &description) {
    // The previous form's rows, inputs and picture go first.
    clearForm();
    form_ = form;
    description_ = description;
    setWindowTitle(QStringLiteral("Dialog - ") + description);
    LabelNadpis->setText(form.title);
    LabelNadpis->setToolTip(form.title);
    loadPicture(description);

    // Made without a parent; the scroll area owns it from setWidget on.
    rows_ = new QWidget;
    rows_->setObjectName(QStringLiteral("Rows"));
    const QFont labelFont = sized(font(), 10), editFont = sized(font(), 9);
    // Inputs stand at x = 100 unless a left text needs more room.
    const QFontMetrics fm(labelFont);
    // The inputs line up in one column: a longest left text of 120 pixels puts them at 10 + 120 +
    // 8 = 138.
    int inputX = 100;
    for (const FormRow &r : form.rows)
        inputX = qMax(inputX, 10 + fm.horizontalAdvance(r.left) + 8);
    int bottom = 0, right = 0;
    for (int k = 0; k < form.rows.size(); ++k) {
        const FormRow &r = form.rows[k];
        const QString n = QString::number(k + 1);
        // The height comes from the row's slot, not from its index, while the component names
        // follow the order of form.rows.
        const int y = kRowHeight * (r.slot - 1) + 2;
        auto *left = named<QLabel>(QStringLiteral("Label") + n, r.left, rows_);
        left->setFont(labelFont);
        left->move(10, y + 2);
        left->adjustSize();
        QWidget *input;
        if (r.isList()) {
            auto *list = named<QComboBox>(QStringLiteral("ComboBox") + n, rows_);
            list->addItems(directionItems());
            list->setCurrentIndex(0);
            input = list;
        } else {
            auto *edit = named<QLineEdit>(QStringLiteral("Edit") + n, rows_);
            input = edit;
        }
        input->setFont(editFont);
        // A list is 58 wide and a field 50.
        input->setGeometry(inputX, y, r.isList() ? 58 : 50, kRowHeight - 2);
        auto *text = named<QLabel>(QStringLiteral("StaticText") + n, r.right, rows_);
        text->setFont(labelFont);
        // The right text starts 5 pixels past either input: at inputX + 55 after a field, inputX +
        // 63 after a list.
        text->move(inputX + 55 + (r.isList() ? 8 : 0), y + 2);
        text->adjustSize();
        // The tooltip is the template line the row comes from; a line out of range gives an empty
        // tooltip.
        text->setToolTip(form.lines.value(r.line).text);
        inputs_ << input;
        bottom = qMax(bottom, y + kRowHeight);
        right = qMax(right, text->geometry().right() + 6);
    }
    // At least as wide as the viewport and just tall enough for the lowest row; since the area
    // does not resize it, a larger form scrolls.
    rows_->resize(qMax(right, rowsArea_->viewport()->width()), bottom + 4);
    rowsArea_->setWidget(rows_);
    if (!inputs_.isEmpty())
        inputs_.first()->setFocus();
}

// Out of range gives nullptr.
QWidget *TFDialog::input(int row) const { return inputs_.value(row); }

QStringList TFDialog::values() const {
    QStringList out;
    // One text per input in row order: a field's text or the list's shown item.
    for (QWidget *w : inputs_) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            out << e->text();
        else if (auto *c = qobject_cast<QComboBox *>(w))
            out << c->currentText();
        else
            out << QString();
    }
    return out;
}

void TFDialog::clearForm() {
    help->hide(); // the help belongs to the form it was asked from
    inputs_.clear();
    // Deleting the rows widget deletes every label and input on it; inputs_ was emptied first, so
    // it keeps no pointer to them.
    if (QWidget *old = rowsArea_->takeWidget())
        delete old;
    rows_ = nullptr;
    Panel1->clearPicture();
    LabelNadpis->clear();
    form_ = DialogForm();
}

bool TFDialog::run(const DialogForm &form, const QString &description, QStringList *lines) {
    build(form, description);
    const bool ok = exec() == QDialog::Accepted;
    // The lines are made from form_ and the values before clearForm() discards both; a null
    // `lines` only asks whether OK was pressed.
    if (ok && lines)
        *lines = writeDialogCycle(form_, values());
    clearForm();
    return ok;
}

// The help file belongs to the description of the form built last; a missing file is only an
// information message, a file that cannot be read an error, and otherwise the text appears beside
// the form.
void TFDialog::BitBtn3Click() {
    const QString relative = cycleHelpFile(description_);
    const QString path = programFile(relative);
    if (!QFileInfo(path).isFile()) {
        io_.message(MessageKind::Information, QStringLiteral("Soubor neexistuje."), kCancel);
        return;
    }
    const LoadResult r = loadTextFile(path);
    if (!r.ok) {
        io_.error(templateFileReadErrorText(path, r.error));
        return;
    }
    help->showText(r.lines, this);
}

} // namespace velmora
