/*
 * Edits one absence reason in a modal form whose data controls work on the dataset returned by
 * DmPrcGetEditSrc. ShowAdd and ShowEdit prepare that dataset first and open the dialog afterwards,
 * when FormShow unpacks the stored Obrazek number into Picture. Clicks on the two cell strips
 * change Picture, and Rysuj packs it back into the field and repaints the sample. OK checks the
 * fields before it posts, Cancel drops the edit, and both handlers close the dialog themselves
 * through the modal result.
 */
#include "hr/absences/editnieobecnosci.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "data/reopen.h"
#include "platform/db/session.h"
#include "platform/ui/exceptions.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <functional>

namespace {

// Palette values as blue-green-red, index 1 first.
constexpr quint32 palette[16]
    = {0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0xFFFF00, 0x000000, 0x808080, 0x808000,
        0x0000FF, 0x00FF00, 0xFF0000, 0xFF00FF, 0x00FFFF, 0xFFFFFF, 0xC0C0C0};
// The position of a letter is the pattern number, in step with the styles in brushOf: "H" at 1
// goes with HorPattern, "K" at 5 with CrossPattern. Change both tables together.
const char patternLetters[] = "CHVFBKD";

// The index is the pattern byte kept in Obrazek, so reordering the styles would change how stored
// reasons look. A number outside 0..6 draws no pattern.
Qt::BrushStyle brushOf(int pattern)
{
    static const Qt::BrushStyle styles[7] = {Qt::NoBrush, Qt::HorPattern, Qt::VerPattern,
        Qt::FDiagPattern, Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return pattern >= 0 && pattern < 7 ? styles[pattern] : Qt::NoBrush;
}

// A row of cells drawn by `draw` and clicked by `click` (cell index from 0).
class CellStrip : public QWidget {
public:
    CellStrip(int columns, int rows, QWidget* parent)
        : QWidget(parent)
        , columns_(columns)
        , rows_(rows)
    {
        // Cells repeat every 22 pixels and one spare pixel is added at the right and bottom: 8 x 2
        // cells give 177 x 45.
        setFixedSize(columns * 22 + 1, rows * 22 + 1);
    }
    std::function<void(QPainter&, const QRect&, int)> draw;
    std::function<void(int)> click;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (int r = 0; r < rows_; ++r)
            for (int c = 0; c < columns_; ++c)
                if (draw)
                    draw(painter, QRect(c * 22, r * 22, 21, 21), r * columns_ + c);
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        const int c = int(event->position().x()) / 22;
        const int r = int(event->position().y()) / 22;
        // The spare edge pixel belongs to no cell: on an eight-column strip x = 176 gives column
        // 8, which is ignored. Without the column test it would count as the first cell of the
        // next row.
        if (click && c < columns_ && r < rows_)
            ui::guarded([this, r, c] { click(r * columns_ + c); })();
    }

private:
    int columns_;
    int rows_;
};

class Sample : public QWidget {
public:
    explicit Sample(const AbsencePicture& picture, QWidget* parent)
        : QWidget(parent)
        , picture_(picture)
    {
        setFixedSize(40, 30);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        // drawRect with a one-pixel pen reaches one pixel past the rectangle's width and height,
        // so the cell is made smaller to keep its right and bottom border inside the widget.
        const QRect cell = rect().adjusted(0, 0, -1, -1);
        painter.fillRect(cell, AbsencePicture::paletteColor(picture_.background));
        painter.setPen(QPen(Qt::black, 1));
        // The pattern goes over the filled background, which shows through its gaps; with pattern
        // 0 only the background remains.
        painter.setBrush(
            QBrush(AbsencePicture::paletteColor(picture_.hatchColor), brushOf(picture_.pattern)));
        painter.drawRect(cell);
        QFont font = painter.font();
        font.setPointSize(8);
        painter.setFont(font);
        painter.setPen(AbsencePicture::paletteColor(picture_.text));
        // drawText places the baseline, so the font's ascent is added to put the top of the text
        // about 5 pixels down.
        painter.drawText(QPoint(10, 5 + painter.fontMetrics().ascent()), QStringLiteral("31"));
        // The white left edge and the grey bottom edge replace parts of the black frame, so they
        // have to be drawn after it.
        painter.setPen(Qt::white);
        painter.drawLine(cell.topLeft(), cell.bottomLeft());
        painter.setPen(Qt::gray);
        painter.drawLine(cell.bottomLeft(), cell.bottomRight());
    }

private:
    // A reference to the form's picture, not a copy: a plain update() is enough to show a change,
    // and the picture has to exist as long as the sample is painted.
    const AbsencePicture& picture_;
};

// Raises an error when there is no edit dataset, so callers can use the reference without a test
// of their own.
db::Dataset& editDataset()
{
    db::Dataset* edit = DmPrcGetEditSrc();
    if (!edit)
        RaiseError(QStringLiteral("Brak danych przyczyn nieobecności."));
    return *edit;
}

} // namespace

// Unpacks the number byte by byte. For example 0x02010F03 gives background 3, pattern colour 15,
// text 1 and pattern 2. A zero colour byte leaves the member's default, while the pattern byte is
// taken as it is, because 0 is a real pattern there.
AbsencePicture AbsencePicture::fromObrazek(qint64 obrazek)
{
    AbsencePicture p;
    auto byte = [obrazek](int n) { return int((obrazek >> (8 * n)) & 0xFF); };
    if (byte(0))
        p.background = byte(0);
    if (byte(1))
        p.hatchColor = byte(1);
    if (byte(2))
        p.text = byte(2);
    p.pattern = byte(3);
    return p;
}

// Packs the picture in the same byte order as fromObrazek reads it. Defaults are written out as
// real indexes, so a picture read from 0 comes back as 0x010F03 (69379), not as 0.
qint64 AbsencePicture::obrazek() const
{
    return qint64(background & 0xFF) | (qint64(hatchColor & 0xFF) << 8)
        | (qint64(text & 0xFF) << 16) | (qint64(pattern & 0xFF) << 24);
}

QColor AbsencePicture::paletteColor(int index)
{
    if (index < 1 || index > 16)
        return Qt::black;
    // Red sits in the lowest byte, the reverse of Qt's usual RGB notation: index 10 holds 0x0000FF
    // and gives pure red.
    const quint32 bgr = palette[index - 1];
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

QString AbsencePicture::patternLetter(int pattern)
{
    return pattern >= 0 && pattern < 7 ? QString(QLatin1Char(patternLetters[pattern])) : QString();
}

TfrmEditNieobecnosci::TfrmEditNieobecnosci(QWidget* owner)
    : TfrmEditSzablon(owner)
{
    setObjectName(QStringLiteral("frmEditNieobecnosci"));
    setWindowTitle(QStringLiteral("Edycja przyczyny nieobecności ..."));
    setPosition(ui::FormPosition::ScreenCenter);
    lblCaption->setText(QStringLiteral("PRZYCZYNY NIEOBECNOŚCI"));

    dsEdit = new db::DataSource(DmPrcGetEditSrc(), this);
    dsEdit->setObjectName(QStringLiteral("dsEdit"));
    tblWbudowane = std::make_unique<db::TableDataset>(QStringLiteral("tblWbudowane"));
    tblWbudowane->setSession(db::Session::find(QStringLiteral("YD")));
    tblWbudowane->setTableName(QStringLiteral("d0009Y&D.DB"));
    tblWbudowane->setIndexName(QStringLiteral("idxSortOrder"));
    // Only built-in reasons are offered as a base in cbxType; reasons added through ShowAdd have
    // ReadOnly = false and stay out of the list.
    tblWbudowane->setFilter(QStringLiteral("ReadOnly = true"));
    tblWbudowane->setFiltered(true);
    ReopenOnFolder(*tblWbudowane, DictionaryDbPath);
    dsWbudowane = new db::DataSource(tblWbudowane.get(), this);

    auto* grid = new QGridLayout(pnlCenter);
    auto edit = [this, grid](const QString& caption, const char* name, const char* field) {
        auto* e = new ui::DbEdit(pnlCenter);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(dsEdit);
        e->setDataField(QLatin1String(field));
        auto* label = new QLabel(caption, pnlCenter);
        label->setBuddy(e);
        // The row is read before anything is added, because addWidget raises the count and the
        // label and its edit would land on different rows.
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(e, row, 1, 1, 2);
        return e;
    };
    dbeNazwa = edit(QStringLiteral("&Nazwa nieobecności (wbudowanej) :"), "dbeNazwa", "Nazwa");
    dbeNazwa->setReadOnly(true);
    dbeNazwa->setEnabled(false);
    dbeNazwaEdycyjna = edit(QStringLiteral("&Nazwa nieobecności (wyświetlanej) :"),
        "dbeNazwaEdycyjna", "NazwaEdycyjna");
    dbeKodRSA = edit(QStringLiteral("&Kod nieobecności w RSA :"), "dbeKodRSA", "KodRSA");

    rgVisible = new ui::DbRadioGroup(QStringLiteral(" W kartototece pracownika: "), pnlCenter);
    rgVisible->setObjectName(QStringLiteral("rgVisible"));
    rgVisible->setItems({QStringLiteral("Widoczny"), QStringLiteral("Nie widoczny")});
    rgVisible->setValues({QStringLiteral("1"), QStringLiteral("0")});
    rgVisible->setColumns(2);
    rgVisible->setDataSource(dsEdit);
    rgVisible->setDataField(QStringLiteral("Visible"));
    rgVisible->setMinimumHeight(56);
    grid->addWidget(rgVisible, grid->rowCount(), 0, 1, 3);

    cbxType = new ui::DbLookupComboBox(pnlCenter);
    cbxType->setObjectName(QStringLiteral("cbxType"));
    cbxType->setListSource(dsWbudowane);
    cbxType->setKeyField(QStringLiteral("Typ_Nieobecnosci"));
    cbxType->setListField(QStringLiteral("Nazwa"));
    cbxType->setDataSource(dsEdit);
    cbxType->setDataField(QStringLiteral("Type"));
    const int typeRow = grid->rowCount();
    grid->addWidget(new QLabel(QStringLiteral("Na podstawie :"), pnlCenter), typeRow, 0);
    grid->addWidget(cbxType, typeRow, 1, 1, 2);

    auto* colours = new QGroupBox(QStringLiteral("&Kolor :"), pnlCenter);
    rbTlo = new QRadioButton(QStringLiteral("&Tło"), colours);
    rbTlo->setObjectName(QStringLiteral("rbTlo"));
    rbTlo->setChecked(true);
    rbCzcionka = new QRadioButton(QStringLiteral("Czcion&ka"), colours);
    rbCzcionka->setObjectName(QStringLiteral("rbCzcionka"));
    rbCien = new QRadioButton(QStringLiteral("Ci&eń"), colours);
    rbCien->setObjectName(QStringLiteral("rbCien"));
    auto* colourLayout = new QVBoxLayout(colours);
    for (QRadioButton* b : {rbTlo, rbCzcionka, rbCien})
        colourLayout->addWidget(b);
    colours->setMinimumSize(130, 110);

    // The strips number their cells from 0 and the palette from 1, hence the + 1 in drawing and
    // clicking. Cells 1, 4 and 7 are dark and get white numbers.
    auto* paletteStrip = new CellStrip(8, 2, pnlCenter);
    DG = paletteStrip;
    DG->setObjectName(QStringLiteral("DG"));
    paletteStrip->draw = [](QPainter& painter, const QRect& cell, int i) {
        painter.fillRect(cell, AbsencePicture::paletteColor(i + 1));
        painter.setPen(i + 1 == 7 || i + 1 == 4 || i + 1 == 1 ? Qt::white : Qt::black);
        painter.drawText(cell, Qt::AlignCenter, QString::number(i + 1));
    };
    paletteStrip->click = [this](int i) { PaletteClick(i + 1); };
    auto* patternStrip = new CellStrip(7, 1, pnlCenter);
    DG1 = patternStrip;
    DG1->setObjectName(QStringLiteral("DG1"));
    patternStrip->draw = [](QPainter& painter, const QRect& cell, int i) {
        painter.fillRect(cell, Qt::white);
        painter.fillRect(cell, QBrush(Qt::black, brushOf(i)));
        painter.setPen(Qt::black);
        painter.drawRect(cell);
    };
    patternStrip->click = [this](int i) { PatternClick(i); };
    pbPrzyklad = new Sample(Picture, pnlCenter);
    pbPrzyklad->setObjectName(QStringLiteral("pbPrzyklad"));

    const int pictureRow = grid->rowCount();
    grid->addWidget(colours, pictureRow, 0, 3, 1);
    auto* paletteLabel = new QLabel(QStringLiteral("&Paleta kolorów :"), pnlCenter);
    paletteLabel->setBuddy(DG);
    grid->addWidget(paletteLabel, pictureRow, 1);
    grid->addWidget(DG, pictureRow, 2);
    auto* patternLabel = new QLabel(QStringLiteral("&Cieniowanie :"), pnlCenter);
    patternLabel->setBuddy(DG1);
    grid->addWidget(patternLabel, pictureRow + 1, 1);
    grid->addWidget(DG1, pictureRow + 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Przykład"), pnlCenter), pictureRow + 2, 1);
    grid->addWidget(pbPrzyklad, pictureRow + 2, 2);

    // The cells take the focus, so that their labels' shortcuts reach them.
    DG->setFocusPolicy(Qt::ClickFocus);
    DG1->setFocusPolicy(Qt::ClickFocus);
    resize(720, 470);

    // The buttons carry no result of their own, so a failed check in btnOKClick can leave the
    // dialog open.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEditNieobecnosci::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEditNieobecnosci::btnAnulujClick);
    onShow = [this] {
        TfrmEditSzablon::FormShow();
        FormShow();
    };
}

TfrmEditNieobecnosci::~TfrmEditNieobecnosci() = default;

int TfrmEditNieobecnosci::NextReasonCode()
{
    const QVariant largest = db::Session::find(QStringLiteral("YD"))
                                 ->scalar(QStringLiteral("SELECT MAX(Typ_Nieobecnosci) AS MaxTyp "
                                                         "FROM \"d0009Y&D\""),
                                     {}, DictionaryDbPath);
    const int code = largest.isNull() ? 0 : largest.toInt();
    // Codes below 1000 do not push the numbering: a largest code of 37, or NULL from an empty
    // table, gives 1000, and 1000 gives 1001.
    return code >= 1000 ? code + 1 : 1000;
}

// The new record gets its code and flags before the dialog opens, so the controls start from them.
// Visible = 1 is the value of the "Widoczny" button in rgVisible.
ui::ModalResult TfrmEditNieobecnosci::ShowAdd()
{
    DmPrcAppend();
    db::Dataset& reason = editDataset();
    reason.fieldByName(QStringLiteral("Typ_Nieobecnosci")).setAsInteger(NextReasonCode());
    reason.fieldByName(QStringLiteral("ReadOnly")).setAsBoolean(false);
    reason.fieldByName(QStringLiteral("Visible")).setAsInteger(1);
    return showModal();
}

ui::ModalResult TfrmEditNieobecnosci::ShowEdit()
{
    DmPrcEdit();
    // A built-in reason is the base of others; its own base stays.
    cbxType->setEnabled(!editDataset().fieldByName(QStringLiteral("ReadOnly")).asBoolean());
    return showModal();
}

// Loads Picture from the record. A null Obrazek only sets the defaults and stays null until a cell
// is clicked. Any other value passes through Rysuj, which rewrites it if the defaults filled a
// zero byte.
void TfrmEditNieobecnosci::FormShow()
{
    const db::Field& obrazek = editDataset().fieldByName(QStringLiteral("Obrazek"));
    Picture = AbsencePicture::fromObrazek(obrazek.isNull() ? 0 : obrazek.asInteger());
    if (!obrazek.isNull())
        Rysuj();
}

// The checked radio button decides which colour the click changes; rbCien is the remaining case
// and means the pattern colour.
void TfrmEditNieobecnosci::PaletteClick(int index)
{
    if (rbTlo->isChecked())
        Picture.background = index;
    else if (rbCzcionka->isChecked())
        Picture.text = index;
    else
        Picture.hatchColor = index;
    Rysuj();
}

void TfrmEditNieobecnosci::PatternClick(int pattern)
{
    Picture.pattern = pattern;
    Rysuj();
}

void TfrmEditNieobecnosci::Rysuj()
{
    pbPrzyklad->update();
    db::Dataset& reason = editDataset();
    db::Field& obrazek = reason.fieldByName(QStringLiteral("Obrazek"));
    // An unchanged picture is not written, so merely showing a reason with a complete Obrazek
    // neither starts an edit nor touches the field.
    if (!obrazek.isNull() && obrazek.asInteger() == Picture.obrazek())
        return;
    // A field can be set only in an editing state. After an append the dataset is already in one,
    // so only Browse needs the switch.
    if (reason.state() == db::DatasetState::Browse)
        reason.edit();
    obrazek.setAsInteger(Picture.obrazek());
}

void TfrmEditNieobecnosci::btnOKClick()
{
    // Takes the focus away from the control being typed in before the fields are read.
    btnOK->setFocus();
    db::Dataset& reason = editDataset();
    const bool named
        = !reason.fieldByName(QStringLiteral("NazwaEdycyjna")).asString().trimmed().isEmpty();
    const bool based = !reason.fieldByName(QStringLiteral("Type")).isNull();
    // Both checks run before the method gives up, so a record with neither name nor base shows
    // both messages. A name made of spaces counts as missing.
    if (!named)
        ShowError(QStringLiteral("Przyczyna nieobecności musi posiadać nazwę"));
    if (!based)
        ShowError(QStringLiteral("Pole \"Na podstawie\" musi zostać wypełnione"));
    if (!named || !based)
        return;
    // Posting comes before the modal result: if it throws, the result is not set.
    DmPrcPost();
    setModalResult(ui::ModalResult::Yes);
}

void TfrmEditNieobecnosci::btnAnulujClick()
{
    DmPrcCancel();
    DmPrcCloseEdit();
    setModalResult(ui::ModalResult::Cancel);
}

// The form lives only for this call and its modal result is not used; whatever has to be saved was
// posted by btnOKClick.
void ShowAddPrzyczynaNieobecnosci()
{
    const ui::FormPtr<TfrmEditNieobecnosci> editor = ui::makeForm<TfrmEditNieobecnosci>();
    editor->ShowAdd();
}

void ShowEditPrzyczynaNieobecnosci()
{
    const ui::FormPtr<TfrmEditNieobecnosci> editor = ui::makeForm<TfrmEditNieobecnosci>();
    editor->ShowEdit();
}
