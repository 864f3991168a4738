/*
 * Builds the twelve-page dialog of program parameters and keeps its values in one section of the
 * firm's ini file. The build methods create the controls, then defineStoredProperties ties each
 * saved control to a key, a getter and a setter and notes its value of that moment as the default.
 * LoadFirmIni pushes the file through the setters and applyAfterLoad brings dependent controls
 * into line; SaveFirmIni collects the getters. The controls are themselves the store, and
 * accessors such as GetTermFont read straight from them. A file whose version differs from the
 * program's sets mustShow_, on which FormShow runs upgradeOptions.
 */
#include "payroll/parametry.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "payroll/firmini.h"
#include "platform/sys/clock.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "platform/ui/fontmap.h"
#include "platform/ui/hint.h"

#include <QApplication>
#include <QColorDialog>
#include <QDir>
#include <QFileInfo>
#include <QFocusEvent>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <limits>
#include <optional>

TfrmParametry* frmParametry = nullptr;
// A QPointer turns null by itself when its control is deleted, so FormKeyDown does not pass on a
// pointer to a control that is gone.
QPointer<QWidget> ParamLastFocusedControl;
// When set, the function edits the mask in place and returns true to have it accepted; when empty,
// EditListMask falls back to InputQueryDialog.
std::function<bool(const QString& title, QString& mask)> ParamEditListMask;
std::function<void()> ParamTermBrowserReactivate;
std::function<void()> ParamRecalcDateLimChanged;

// Returns false and leaves the font as it was when the user cancels. It can be replaced by another
// chooser; TermFontClick does nothing when it is empty.
std::function<bool(QFont& font)> ParamChooseFont = [](QFont& font) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok)
        font = chosen;
    return ok;
};

std::function<bool(QColor& color)> ParamChooseColor = [](QColor& color) {
    const QColor chosen = QColorDialog::getColor(color, QApplication::activeWindow());
    // QColorDialog reports a cancelled choice as an invalid colour, so validity plays the part
    // that the ok flag has in the font chooser.
    if (chosen.isValid())
        color = chosen;
    return chosen.isValid();
};

namespace {

// Section and file name locate the saved options. With either changed, the values saved so far are
// no longer found and the defaults take their place.
const QString IniSection = QStringLiteral("frmParametry");
const QString IniName = QStringLiteral("firm.ini");
// Only the existence of this file in the firm folder counts; its content is not read here.
const QString SecretMarkerName = QStringLiteral("ShowSecretPage.ala");
// The answer of GetDataZaokraglania when the edit holds no real date, in the same eight-digit form
// as its normal result.
const QString DefaultDateZaokraglania = QStringLiteral("20060101");
const QString TermFontFamily = QStringLiteral("MS Sans Serif");
// The one point size of the three deadline fonts. applyAfterLoad puts it back on a loaded font and
// TermFontClick on a chosen one, so only family, style and colour can differ.
constexpr int TermFontSize = 8;

// The integer of a text as the options have always been read: leading blanks,
// an optional sign, decimal digits and nothing after them, within 32 bits.
std::optional<int> readInt(const QString& text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // Nothing left after the blanks and the sign: an empty text or a lone "-" is no number, not
    // zero.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // The limit is one above the largest int, 2147483648, because that is the magnitude of the
        // smallest negative one. Testing it after each digit also keeps the 64-bit value from
        // overflowing, however long the text is.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    // Without a minus sign 2147483648 is still one too many and is refused here; with the sign it
    // has become -2147483648 and passes.
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

// A file of the firm folder by name; the folder may come from a system that
// did not tell case apart, so "FIRM.INI" is the same file. Empty when none.
QString findInFolder(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    // The exact spelling wins when it exists; the folder is listed only to find the name in other
    // letter case.
    if (QFileInfo::exists(dir.filePath(name)))
        return dir.filePath(name);
    // QDir name filters ignore case unless told otherwise, and Hidden and System bring in entries
    // that a plain listing leaves out. The filter is a wildcard pattern, so the loop compares the
    // whole name once more.
    const QStringList found = dir.entryList({name}, QDir::AllEntries | QDir::Hidden | QDir::System);
    for (const QString& entry : found)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

// The object name is more than a label: the store methods build the ini key from it, for example
// cbxPityAll gives "cbxPityAll_Checked". Renaming a stored control therefore orphans the value
// already saved under the old key.
template <class W> W* named(W* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// For a stored box the initial state given here is also the value it gets when the file has no key
// for it.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption, bool checked = false)
{
    auto* box = named(new QCheckBox(caption, parent), name);
    box->setChecked(checked);
    return box;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, bool checked = false)
{
    auto* button = named(new QRadioButton(caption, parent), name);
    button->setChecked(checked);
    return button;
}

QLineEdit* lineEdit(QWidget* parent, const char* name, const QString& text = {})
{
    auto* edit = named(new QLineEdit(text, parent), name);
    return edit;
}

// An edit for a short number: wide enough for a few digits, no wider.
QLineEdit* numberEdit(QWidget* parent, const char* name, const QString& text)
{
    auto* edit = lineEdit(parent, name, text);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000")) + 12);
    return edit;
}

QLabel* label(QWidget* parent, const QString& caption)
{
    auto* text = new QLabel(caption, parent);
    // Plain text, so that a caption read from the ini file is shown as written instead of being
    // taken for markup.
    text->setTextFormat(Qt::PlainText);
    return text;
}

// Caption, edit and unit text on one line, the rest of the line empty.
QHBoxLayout* editRow(QWidget* parent, const QString& caption, QWidget* edit, const QString& unit)
{
    auto* row = new QHBoxLayout;
    row->addWidget(label(parent, caption));
    row->addWidget(edit);
    if (!unit.isEmpty())
        row->addWidget(label(parent, unit));
    row->addStretch();
    return row;
}

// A pair of small arrow buttons stacked beside an edit.
QWidget* spinButtons(
    QWidget* parent, QToolButton*& up, QToolButton*& down, const char* upName, const char* downName)
{
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The caller's pointers are set here, which lets the constructor connect the buttons after the
    // page has been built.
    up = named(new QToolButton(box), upName);
    down = named(new QToolButton(box), downName);
    for (QToolButton* button : {up, down}) {
        // A button held down keeps sending clicks, and with NoFocus a click on it does not take
        // the keyboard focus away from the edit.
        button->setAutoRepeat(true);
        button->setFixedSize(button->sizeHint().width(), 11);
        button->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(button);
    }
    up->setArrowType(Qt::UpArrow);
    down->setArrowType(Qt::DownArrow);
    return box;
}

QToolButton* ellipsisButton(QWidget* parent, const char* name, const QString& hint)
{
    auto* button = named(new QToolButton(parent), name);
    button->setText(QStringLiteral("..."));
    ui::setHint(button, hint);
    return button;
}

// Unchecks a stored radio button as the file says. The pairs of the dialog
// then show their other button, so a pair never shows no choice at all.
void setButtonChecked(QAbstractButton* button, bool checked)
{
    // Qt ignores setChecked(false) on the checked button of an exclusive group. Checking, or
    // clearing a button that is already clear, has no such obstacle and ends here.
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    auto* radioButton = qobject_cast<QRadioButton*>(button);
    if (!radioButton || !radioButton->autoExclusive()) {
        button->setChecked(false);
        return;
    }
    // Automatic exclusivity works among radio buttons of one parent, so the partners are looked
    // for among its direct children only.
    QList<QRadioButton*> others;
    for (QRadioButton* sibling :
        radioButton->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (sibling != radioButton && sibling->autoExclusive())
            others.append(sibling);
    // With a single partner, checking it clears this button. For example, rdbPrzelewCzteryOdc read
    // as 0 while it is checked moves the mark to RadioButton1, which has no key of its own in the
    // file.
    if (others.size() == 1) {
        others.front()->setChecked(true);
        return;
    }
    // With several partners or none there is no telling which one to check, so exclusivity is
    // lifted for a moment and the group is left without a choice.
    radioButton->setAutoExclusive(false);
    radioButton->setChecked(false);
    radioButton->setAutoExclusive(true);
}

// Takes "true" and "false" in any letter case, then any whole number, where nonzero means true: 1
// and -1 are both true, 0 is false. Other text gives no value, which lets the loader fall back to
// the default.
std::optional<bool> readBool(const QString& text)
{
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<int> number = readInt(text))
        return *number != 0;
    return std::nullopt;
}

// Writes family, size, colour and style words separated by commas, for example "MS Sans
// Serif,8,#ff0000,Bold". A plain style leaves the last field empty but keeps its comma, which
// readFont needs to count four fields.
QString fontText(const TermFont& value)
{
    QStringList style;
    if (value.font.bold())
        style << QStringLiteral("Bold");
    if (value.font.italic())
        style << QStringLiteral("Italic");
    if (value.font.underline())
        style << QStringLiteral("Underline");
    if (value.font.strikeOut())
        style << QStringLiteral("StrikeOut");
    return QStringLiteral("%1,%2,%3,%4")
        .arg(value.font.family())
        .arg(value.font.pointSize())
        .arg(value.color.name(QColor::HexRgb), style.join(u' '));
}

std::optional<TermFont> readFont(const QString& text)
{
    QStringList parts = text.split(u',');
    // The last three fields are taken from the end, so a family name containing commas stays
    // whole. The takeLast calls must keep their order: style, then colour, then size. In "MS Sans
    // Serif,8,#000000," the empty style still counts as the fourth part.
    if (parts.size() < 4)
        return std::nullopt;
    const QString styleText = parts.takeLast().trimmed();
    const QString colorText = parts.takeLast().trimmed();
    const std::optional<int> size = readInt(parts.takeLast().trimmed());
    const QString family = parts.join(u',').trimmed();
    if (family.isEmpty() || !size || *size <= 0 || !QColor::isValidColorName(colorText))
        return std::nullopt;
    TermFont value;
    value.font = QFont(family);
    value.font.setPointSize(*size);
    value.color = QColor::fromString(colorText);
    // An unknown style word rejects the whole font instead of being skipped, so LoadFirmIni
    // reports the value and uses the default.
    for (const QString& word : styleText.split(u' ', Qt::SkipEmptyParts)) {
        if (word.compare(QLatin1String("Bold"), Qt::CaseInsensitive) == 0)
            value.font.setBold(true);
        else if (word.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0)
            value.font.setItalic(true);
        else if (word.compare(QLatin1String("Underline"), Qt::CaseInsensitive) == 0)
            value.font.setUnderline(true);
        else if (word.compare(QLatin1String("StrikeOut"), Qt::CaseInsensitive) == 0)
            value.font.setStrikeOut(true);
        else
            return std::nullopt;
    }
    return value;
}

TermFont termFontDefault(const QColor& color, bool bold)
{
    TermFont value;
    value.font = QFont(TermFontFamily);
    value.font.setPointSize(TermFontSize);
    value.font.setBold(bold);
    value.color = color;
    return value;
}

// Read from the palette at the time of the call, so the standard deadline colour follows the
// application's colours.
QColor windowTextColor()
{
    return QApplication::palette().color(QPalette::WindowText);
}

} // namespace

// Each button gets its position in the items as its id, so the checked id, the item index and the
// number in the ini file are one and the same. Items fill the grid row by row: with 2 columns,
// item 3 goes to row 1, column 1. The number of columns must not be zero, as it divides the index.
ParamRadioGroup::ParamRadioGroup(
    const QString& caption, const QStringList& items, int columns, QWidget* parent)
    : QGroupBox(caption, parent)
{
    auto* layout = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items.at(i), this);
        group_.addButton(button, i);
        buttons_.push_back(button);
        layout->addWidget(button, i / columns, i % columns);
    }
    layout->setColumnStretch(columns, 1);
}

// QButtonGroup answers -1 when no button is checked, and setItemIndex turns that same -1 back into
// an empty choice.
int ParamRadioGroup::itemIndex() const
{
    return group_.checkedId();
}

// An index outside the items, -1 included, clears the choice.
void ParamRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        buttons_.at(static_cast<size_t>(index))->setChecked(true);
        return;
    }
    // An exclusive group does not let its checked button be cleared, so exclusivity is off while
    // the loop runs and must be put back afterwards.
    group_.setExclusive(false);
    for (QRadioButton* button : buttons_)
        button->setChecked(false);
    group_.setExclusive(true);
}

// The caller must pass an index from 0 to count() - 1.
QString ParamRadioGroup::itemText(int index) const
{
    return buttons_.at(static_cast<size_t>(index))->text();
}

// The order of the steps matters. Pages come first because the build methods use them as parents;
// defineStoredProperties needs every stored control in its initial state; the connections to the
// handlers follow, so none of those handlers runs while controls are still missing.
TfrmParametry::TfrmParametry(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmParametry"));
    setWindowTitle(QStringLiteral("Parametry programu"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    setKeyPreview(true);

    PageControl1 = named(new QTabWidget(this), "PageControl1");
    // Every page's tab stays in sight: the dialog is as wide as its tabs.
    PageControl1->setUsesScrollButtons(false);
    // The sheet is made without a parent, since addTab hands it to the tab widget, which owns it
    // from then on.
    const auto page = [this](const char* name, const QString& caption) {
        auto* sheet = named(new QWidget, name);
        PageControl1->addTab(sheet, caption);
        return sheet;
    };
    tsOgolne = page("tsOgolne", QStringLiteral("Ogólne"));
    tsOgolneCd = page("tsOgolneCd", QStringLiteral("Ogólne (cd.)"));
    tsEtaty = page("tsEtaty", QStringLiteral("Etaty"));
    tsPlatnik = page("tsPlatnik", QStringLiteral("Program Płatnika"));
    tsListy = page("tsListy", QStringLiteral("Listy płatnicze"));
    tsUmowy = page("tsUmowy", QStringLiteral("Umowy"));
    tsPity = page("tsPity", QStringLiteral("PIT-y"));
    tsFilie = page("tsFilie", QStringLiteral("Filie"));
    tsSecret = page("tsSecret", QStringLiteral("Secret page"));
    tsKomunikaty = page("tsKomunikaty", QStringLiteral("Komunikaty"));
    tsEksportXML = page("tsEksportXML", QStringLiteral("Eksport do XML"));
    tsTerminarz = page("tsTerminarz", QStringLiteral("Terminarz"));

    buildOgolne();
    buildOgolneCd();
    buildEtaty();
    buildPlatnik();
    buildListy();
    buildUmowy();
    buildPity();
    buildSecret();
    buildKomunikaty();
    buildEksportXML();
    buildTerminarz();

    btnOK
        = named(new ui::Button(QStringLiteral("&Zatwierdź"), this, ui::ModalResult::Yes), "btnOK");
    btnAnuluj = named(
        new ui::Button(QStringLiteral("&Anuluj"), this, ui::ModalResult::Cancel), "btnAnuluj");
    for (ui::Button* button : {btnOK, btnAnuluj})
        button->setMinimumWidth(
            button->fontMetrics().horizontalAdvance(QStringLiteral("Zatwierdź")) + 40);
    setDefaultButton(btnOK);
    setCancelButton(btnAnuluj);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);

    // No build method fills tsFilie, and its tab is switched off both here and in FormCreate.
    PageControl1->setTabVisible(PageControl1->indexOf(tsFilie), false);
    setSecretPageVisible(false);

    // Must run after all the build methods: it stores pointers to their controls and records the
    // present values as defaults.
    defineStoredProperties();

    connect(btnOK, &QPushButton::clicked, this, &TfrmParametry::btnOKClick);
    connect(btnAnuluj, &QPushButton::clicked, this, &TfrmParametry::btnAnulujClick);
    connect(cbxPrzelewOrginal, &QCheckBox::toggled, this, &TfrmParametry::cbxPrzelewOrginalClick);
    // These use clicked, which only a user's action sends. setChecked during loading does not send
    // it, so reading cbxPityAll from the file does not tick the four form boxes over their own
    // saved values.
    for (QCheckBox* box : {cbxPityAll, cbxPITyDochodRoznica, cbxPityColor})
        connect(box, &QCheckBox::clicked, this, &TfrmParametry::cbxPityAllClick);
    // Here toggled is used, which setChecked sends too, so the name edits turn grey also when
    // cbxPityAllClick or the loader ticks the box.
    for (QCheckBox* kind : {cbxPit4All, cbxPit8aAll, cbxPit11All, cbxPit40All})
        connect(kind, &QCheckBox::toggled, this, [this, kind] { PitKindClick(kind); });
    connect(cbxUmowyNazwiko, &QCheckBox::toggled, this, &TfrmParametry::cbxUmowyNazwikoClick);
    connect(spnWarWypOkresUp, &QToolButton::clicked, this, [this] { WarWypOkresSpin(1); });
    connect(spnWarWypOkresDown, &QToolButton::clicked, this, [this] { WarWypOkresSpin(-1); });
    connect(
        spnWarWypOkresPolowaUp, &QToolButton::clicked, this, [this] { WarWypOkresPolowaSpin(1); });
    connect(spnWarWypOkresPolowaDown, &QToolButton::clicked, this,
        [this] { WarWypOkresPolowaSpin(-1); });
    // The lambda captures the label, so each button edits its own mask; listName only completes
    // the title of the editor.
    const auto maskButton = [this](QPushButton* button, QLabel* mask, const QString& listName) {
        connect(button, &QPushButton::clicked, this,
            [this, mask, listName] { EditListMask(mask, listName); });
    };
    maskButton(spbPodstawowa, szListaPodstawowa, QStringLiteral("PODSTAWOWEJ"));
    maskButton(spbDodatkowe, szListaDodatkowa, QStringLiteral("DODATKOWEJ"));
    maskButton(spbZasilkowe, szListaZasilkowa, QStringLiteral("ZASIŁKOWEJ"));
    maskButton(spbDodatkow, szListaDodatkow, QStringLiteral("DODATKÓW"));
    maskButton(spbPotracen, szListaPotracen, QStringLiteral("POTRĄCEŃ"));
    maskButton(spbZleceniowe, szListaZlecen, QStringLiteral("ZLECEŃ"));
    connect(sbnEksplorator, &QToolButton::clicked, this, &TfrmParametry::sbnEksploratorClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TfrmParametry::SpeedButton1Click);
    connect(PayrollsRecalculationsDateLim, &QDateEdit::editingFinished, this,
        &TfrmParametry::PayrollsRecalculationsDateLimExit);
    connect(grdTermPreview, &QTableWidget::cellDoubleClicked, this, &TfrmParametry::TermFontClick);
    connect(miTermFont, &QAction::triggered, this, &TfrmParametry::TermFontClick);
    connect(miTermKolor, &QAction::triggered, this, &TfrmParametry::TermKolorClick);
    // The two offsets are checked when focus leaves them, which eventFilter sees because the form
    // filters their events.
    edtPrzelewOffsetBottom->installEventFilter(this);
    edtPrzelewOffsetRight->installEventFilter(this);

    onCreate = [this] { FormCreate(); };
    onShow = [this] { FormShow(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) { FormKeyDown(key, shift); };
    // The global is cleared only when it points to this form, so destroying another instance does
    // not drop the current one.
    onDestroy = [this] {
        if (frmParametry == this)
            frmParametry = nullptr;
    };
}

void TfrmParametry::buildOgolne()
{
    QWidget* p = tsOgolne;
    chbOpcjePonizej20
        = checkBox(p, "chbOpcjePonizej20", QStringLiteral("Firma zatrudnia do 20 osób"));
    chbOpcjeSaFilie
        = checkBox(p, "chbOpcjeSaFilie", QStringLiteral("Firma jest firmą główną filii"));
    // Hidden but still stored: a value found in the file survives the next save although the user
    // cannot see it.
    chbOpcjeSaFilie->setHidden(true);
    chbTerminoweOplacaniePodatku = checkBox(p, "chbTerminoweOplacaniePodatku",
        QStringLiteral("Pobieranie wynagrodzenia za terminowe opłacanie podatku (PIT4,8a,8b,40)"));
    chbKwotaNaleznaKasyChorych = checkBox(p, "chbKwotaNaleznaKasyChorych",
        QStringLiteral("Należna kwota dla kasy chorych  (domyślnie odznaczona)"));
    // Shown for information only; applyAfterLoad clears it whatever the file says.
    chbKwotaNaleznaKasyChorych->setEnabled(false);
    edtDataBaseRefresh = numberEdit(p, "edtDataBaseRefresh", QStringLiteral("25"));
    rgpSystemEdeklaracji
        = named(new ParamRadioGroup(QStringLiteral("Dane wysyłaj do systemu :"),
                    {QStringLiteral("Testowego"), QStringLiteral("Rzeczywistego")}, 2, p),
            "rgpSystemEdeklaracji");
    // Index 1 is the real system and 0 the test one. As the design value, 1 is also what a file
    // without this key gets.
    rgpSystemEdeklaracji->setItemIndex(1);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(chbOpcjePonizej20);
    layout->addWidget(chbOpcjeSaFilie);
    layout->addWidget(chbTerminoweOplacaniePodatku);
    layout->addWidget(chbKwotaNaleznaKasyChorych);
    layout->addSpacing(8);
    layout->addLayout(editRow(p, QStringLiteral("Odświeżania baz danych co :"), edtDataBaseRefresh,
        QStringLiteral("sekund (domyśnie 25 sekund)")));
    layout->addSpacing(8);
    layout->addWidget(rgpSystemEdeklaracji);
    layout->addStretch();
}

void TfrmParametry::buildOgolneCd()
{
    QWidget* p = tsOgolneCd;
    cbxPrzelewKratki = checkBox(p, "cbxPrzelewKratki",
        QStringLiteral("Numery rachunków bankowych na przelewie wpisywane w jednym ciągu."));
    cbxPrzelewKolor
        = checkBox(p, "cbxPrzelewKolor", QStringLiteral("Drukuj przelewy w odcieniach szarości."));
    cbxZleceniaKosztyNew = checkBox(p, "cbxZleceniaKosztyNew",
        QStringLiteral("Koszty obliczane po odjęciu kwoty na ubezpieczenie społeczne (od 2001 r)"),
        true);
    cbxZleceniaKosztyNew->setEnabled(false);
    cbxZleceniaPrzelewy = checkBox(p, "cbxZleceniaPrzelewy",
        QStringLiteral("Przelewy przesyłane do urzędu skarbowego podatnika"));
    cbxZleceniaPrzelewy->setEnabled(false);
    cbxPrzelewOrginal
        = checkBox(p, "cbxPrzelewOrginal", QStringLiteral("Wydruk na orginale druku przelewu"));

    // The layouts of the pre-printed form choose among themselves only.
    auto* layoutKind = new QWidget(p);
    cbxPrzelewStandardowy
        = radio(layoutKind, "cbxPrzelewStandardowy", QStringLiteral("Standardowe"), true);
    cbxPrzelewUproszczony
        = radio(layoutKind, "cbxPrzelewUproszczony", QStringLiteral("Uproszczone"));
    auto* kindRow = new QHBoxLayout(layoutKind);
    kindRow->setContentsMargins(0, 0, 0, 0);
    kindRow->addWidget(cbxPrzelewStandardowy);
    kindRow->addWidget(cbxPrzelewUproszczony);
    kindRow->addStretch();

    // Whole millimetres. Text that is not a whole number is refused on leaving the edit, turned to
    // 0 after a load and read as 0 by PrzelewOffsetBottom.
    edtPrzelewOffsetBottom = numberEdit(p, "edtPrzelewOffsetBottom", QStringLiteral("0"));
    edtPrzelewOffsetRight = numberEdit(p, "edtPrzelewOffsetRight", QStringLiteral("0"));
    auto* offsets = new QHBoxLayout;
    offsets->addWidget(label(p, QStringLiteral("Przesuń w dół o")));
    offsets->addWidget(edtPrzelewOffsetBottom);
    offsets->addWidget(label(p, QStringLiteral("mm")));
    offsets->addSpacing(16);
    offsets->addWidget(label(p, QStringLiteral("Przesuń w prawo o")));
    offsets->addWidget(edtPrzelewOffsetRight);
    offsets->addWidget(label(p, QStringLiteral("mm")));
    offsets->addStretch();

    // Radio buttons exclude each other within one parent, so the number of sections and the dates
    // each need a box of their own. With the page as common parent, picking a date option would
    // clear the chosen number of sections.
    auto* sections = new QGroupBox(QStringLiteral("Liczba odcinków przelewu:"), p);
    RadioButton1 = radio(sections, "RadioButton1", QStringLiteral("2 odcinki"), true);
    rdbPrzelewCzteryOdc = radio(sections, "rdbPrzelewCzteryOdc", QStringLiteral("4 odcinki"));
    auto* sectionsLayout = new QVBoxLayout(sections);
    sectionsLayout->addWidget(RadioButton1);
    sectionsLayout->addWidget(rdbPrzelewCzteryOdc);
    sectionsLayout->addStretch();

    auto* dates = new QGroupBox(QStringLiteral("Drukowanie daty na przelewach :"), p);
    rdbPrzelewData_brak = radio(dates, "rdbPrzelewData_brak", QStringLiteral("Brak daty"), true);
    rdbPrzelewData_All
        = radio(dates, "rdbPrzelewData_All", QStringLiteral("Data na wszystkich odcinkach"));
    rdbPrzelewData_Last
        = radio(dates, "rdbPrzelewData_Last", QStringLiteral("Data tylko na ostatni odcinku"));
    auto* datesLayout = new QVBoxLayout(dates);
    datesLayout->addWidget(rdbPrzelewData_brak);
    datesLayout->addWidget(rdbPrzelewData_All);
    datesLayout->addWidget(rdbPrzelewData_Last);

    auto* groups = new QHBoxLayout;
    groups->addWidget(sections);
    groups->addWidget(dates, 1);

    auto* personal = new QGroupBox(QStringLiteral("Dane pracownika rejestrowane w systemie:"), p);
    cbxDanePracPrintKrewni = checkBox(personal, "cbxDanePracPrintKrewni",
        QStringLiteral("Wydruk bez danych o krewnych pracownika"));
    (new QVBoxLayout(personal))->addWidget(cbxDanePracPrintKrewni);

    auto* display = new QGroupBox(QStringLiteral(" Wyświetlanie "), p);
    cbxGridDisplyOpt = checkBox(display, "cbxGridDisplyOpt",
        QStringLiteral("Zezwalaj na wybór kolumn w tabeli 'Dokumenty - [ Płace Etatowe ]'"));
    (new QVBoxLayout(display))->addWidget(cbxGridDisplyOpt);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(cbxPrzelewKratki);
    layout->addWidget(cbxPrzelewKolor);
    layout->addWidget(cbxZleceniaKosztyNew);
    layout->addWidget(cbxZleceniaPrzelewy);
    layout->addWidget(cbxPrzelewOrginal);
    auto* original = new QVBoxLayout;
    original->setContentsMargins(24, 0, 0, 0);
    original->addWidget(layoutKind);
    original->addLayout(offsets);
    layout->addLayout(original);
    layout->addLayout(groups);
    layout->addWidget(personal);
    layout->addWidget(display);
    layout->addStretch();
}

void TfrmParametry::buildEtaty()
{
    QWidget* p = tsEtaty;
    auto* leave = new QGroupBox(QStringLiteral(" Urlop wypoczynkowy : "), p);
    // What is stored is the position, not the number of months: 0 stands for 3 months and 1 for
    // 12.
    rgpIloscMcUrlop = named(new ParamRadioGroup(QStringLiteral("Ilość m-c branych do średniej :"),
                                {QStringLiteral("3"), QStringLiteral("12")}, 2, leave),
        "rgpIloscMcUrlop");
    rgpIloscMcUrlop->setItemIndex(0);
    (new QVBoxLayout(leave))->addWidget(rgpIloscMcUrlop);

    auto* base = new QGroupBox(
        QStringLiteral("Podstawą do wynagrodzenia chorobowego / zasiłków jest :"), p);
    rdbSredniaZ6Mth = radio(base, "rdbSredniaZ6Mth", QStringLiteral("Średnia z 6 miesięcy"), true);
    rdbSredniaZ12Mth = radio(base, "rdbSredniaZ12Mth", QStringLiteral("Średnia z 12 miesięcy"));
    auto* baseLayout = new QHBoxLayout(base);
    baseLayout->addWidget(rdbSredniaZ6Mth);
    baseLayout->addWidget(rdbSredniaZ12Mth);
    baseLayout->addStretch();

    auto* proration = new QGroupBox(
        QStringLiteral("Potrącenie wynagrodzenia przy zwolnieniu (przyjęciu) pracownika :"), p);
    rdbZwolnDniPracy
        = radio(proration, "rdbZwolnDniPracy", QStringLiteral("Proporcjonalne do dni pracy"), true);
    rdbZwoln1_30
        = radio(proration, "rdbZwoln1_30", QStringLiteral("Proporcjonalne do 1/30 za dzień pracy"));
    auto* prorationLayout = new QHBoxLayout(proration);
    prorationLayout->addWidget(rdbZwolnDniPracy);
    prorationLayout->addWidget(rdbZwoln1_30);
    prorationLayout->addStretch();

    auto* sickPay
        = new QGroupBox(QStringLiteral("Definiowalne wynagrodzenie za okres choroby :"), p);
    // Must read as a decimal number, or validateBeforeSave refuses to save the dialog.
    edtProcentChorobowego = numberEdit(sickPay, "edtProcentChorobowego", QStringLiteral("100"));
    auto* sickPayLayout = new QVBoxLayout(sickPay);
    sickPayLayout->addLayout(editRow(sickPay, QStringLiteral("Procent wynagrodzenia :"),
        edtProcentChorobowego, QStringLiteral("%.")));

    edtIloscDniDoZCh = numberEdit(p, "edtIloscDniDoZCh", QStringLiteral("30"));
    cbxZCH100Odrazu = checkBox(p, "cbxZCH100Odrazu",
        QStringLiteral("Pracownik nabywa od razu prawo do 100 % Zasiłku chorobowego."));
    edtIloscDniDoZ100 = numberEdit(p, "edtIloscDniDoZ100", QStringLiteral("90"));

    auto* report = new QGroupBox(QStringLiteral("Raport z obliczeń chorobowych"), p);
    chbUjawnijOblczeniaChorobowe = checkBox(report, "chbUjawnijOblczeniaChorobowe",
        QStringLiteral("Zapisz przebieg wyliczenia podstawy chorobowej"));
    (new QVBoxLayout(report))->addWidget(chbUjawnijOblczeniaChorobowe);

    auto* payout = new QGroupBox(QStringLiteral("Kwota do przelewu/wypłaty"), p);
    cbZerujUjemna = checkBox(payout, "cbZerujUjemna", QStringLiteral("Zeruj, jeśli ujemna"), true);
    (new QVBoxLayout(payout))->addWidget(cbZerujUjemna);

    auto* lower = new QHBoxLayout;
    lower->addWidget(report, 1);
    lower->addWidget(payout);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(leave);
    layout->addWidget(base);
    layout->addWidget(proration);
    layout->addWidget(sickPay);
    layout->addLayout(editRow(p, QStringLiteral("Zasiłek Chorobowy po :"), edtIloscDniDoZCh,
        QStringLiteral("dniach choroby.")));
    layout->addWidget(cbxZCH100Odrazu);
    layout->addLayout(editRow(p, QStringLiteral("Zasiłek Chorobowy 100 % po :"), edtIloscDniDoZ100,
        QStringLiteral("dniach choroby.")));
    layout->addLayout(lower);
    layout->addStretch();
}

void TfrmParametry::buildPlatnik()
{
    QWidget* p = tsPlatnik;
    edtZbior = lineEdit(p, "edtZbior", QStringLiteral("C:\\export.kdu"));
    // Read-only, so the path changes only through the file dialog of sbnEksploratorClick or when
    // the ini file is loaded.
    edtZbior->setReadOnly(true);
    sbnEksplorator = ellipsisButton(p, "sbnEksplorator", QStringLiteral("Wybór katalogu"));
    edtWypadkowe = numberEdit(p, "edtWypadkowe", QStringLiteral("1,62"));
    edtKodPrzekazaniaDRA = numberEdit(p, "edtKodPrzekazaniaDRA", QStringLiteral("3"));
    cbxPlatnikZUSKCHPodst = checkBox(p, "cbxPlatnikZUSKCHPodst",
        QStringLiteral("Jeżeli nie wystarcza podatku na kasę chorych wpisz 0 w podstawie KCH"));
    // Neither visible nor changeable, and cleared after each successful load; its key is still
    // written with the others.
    cbxPlatnikZUSKCHPodst->setEnabled(false);
    cbxPlatnikZUSKCHPodst->setHidden(true);
    RxSpnEd_DRAIII03 = named(new QSpinBox(p), "RxSpnEd_DRAIII03");
    // The range guards the ini file too: a stored 12 is shown as 9.
    RxSpnEd_DRAIII03->setRange(0, 9);
    RxSpnEd_DRAIII03->setValue(0);

    auto* file = new QHBoxLayout;
    file->addWidget(edtZbior, 1);
    file->addWidget(sbnEksplorator);

    auto* grid = new QGridLayout;
    grid->addWidget(label(p, QStringLiteral("Wysokość ub. wypadk. :")), 0, 0);
    grid->addWidget(edtWypadkowe, 0, 1);
    grid->addWidget(label(p, QStringLiteral("Kod terminu przekazania deklaracji :")), 1, 0);
    grid->addWidget(edtKodPrzekazaniaDRA, 1, 1);
    grid->addWidget(
        label(p, QStringLiteral("Pole III.03 Wniosek pracodawcy o dofinansowanie :")), 2, 0);
    grid->addWidget(RxSpnEd_DRAIII03, 2, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(
        label(p, QStringLiteral("Lokalizacja pliku *.kdu po eksporcie (kontekst Płatnika) :")));
    layout->addLayout(file);
    layout->addSpacing(8);
    layout->addLayout(grid);
    layout->addWidget(cbxPlatnikZUSKCHPodst);
    layout->addStretch();
}

void TfrmParametry::buildListy()
{
    QWidget* p = tsListy;
    auto* grid = new QGridLayout;
    int row = 0;
    // Works on references to the members, so one call creates the button and the mask, and it
    // advances the row itself. A mask starts out with its own object name as text, which stays
    // until a file or the first step of upgradeOptions supplies a mask.
    const auto maskRow = [&](QPushButton*& button, const char* buttonName, const QString& caption,
                             QLabel*& mask, const char* maskName) {
        button = named(new QPushButton(caption, p), buttonName);
        button->setStyleSheet(QStringLiteral("text-align: left; padding: 2px 8px;"));
        mask = named(new QLabel(QLatin1String(maskName), p), maskName);
        mask->setTextFormat(Qt::PlainText);
        mask->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        mask->setAutoFillBackground(true);
        mask->setBackgroundRole(QPalette::Base);
        mask->setMargin(2);
        mask->setMinimumWidth(mask->fontMetrics().horizontalAdvance(QStringLiteral("W")) * 20);
        grid->addWidget(button, row, 0);
        grid->addWidget(mask, row, 1);
        ++row;
    };
    maskRow(spbPodstawowa, "spbPodstawowa", QStringLiteral("Listy podstawowe :"), szListaPodstawowa,
        "szListaPodstawowa");
    maskRow(spbDodatkowe, "spbDodatkowe", QStringLiteral("Listy dodatkowe :"), szListaDodatkowa,
        "szListaDodatkowa");
    maskRow(spbZasilkowe, "spbZasilkowe", QStringLiteral("Listy zasiłkowe :"), szListaZasilkowa,
        "szListaZasilkowa");
    maskRow(spbDodatkow, "spbDodatkow", QStringLiteral("Listy dodatków :"), szListaDodatkow,
        "szListaDodatkow");
    maskRow(spbPotracen, "spbPotracen", QStringLiteral("Listy potrąceń :"), szListaPotracen,
        "szListaPotracen");
    maskRow(spbZleceniowe, "spbZleceniowe", QStringLiteral("Listy zleceniowe :"), szListaZlecen,
        "szListaZlecen");
    grid->setColumnStretch(2, 1);

    cbxListaPlacData
        = checkBox(p, "cbxListaPlacData", QStringLiteral("Drukuj datę na liście płatniczej"));
    cbxListaPlacLp = checkBox(
        p, "cbxListaPlacLp", QStringLiteral("Drukuj liczbę porządkową na liście płatniczej"));

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(cbxListaPlacData);
    layout->addWidget(cbxListaPlacLp);
    layout->addStretch();
}

void TfrmParametry::buildUmowy()
{
    // A second tab widget inside the page, with employment contracts on one sheet and contracts of
    // mandate on the other.
    pcUmowy = named(new QTabWidget(tsUmowy), "pcUmowy");
    tsUmowaOPrace = named(new QWidget, "tsUmowaOPrace");
    tsUmowyZlecenia = named(new QWidget, "tsUmowyZlecenia");
    pcUmowy->addTab(tsUmowaOPrace, QStringLiteral("Umowa o prace"));
    pcUmowy->addTab(tsUmowyZlecenia, QStringLiteral("Umowy zlecenia"));
    (new QVBoxLayout(tsUmowy))->addWidget(pcUmowy);

    QWidget* p = tsUmowaOPrace;
    // This edit, edtUmowyNazwisko and edtUmowySadPracy start with their own names as text; the
    // version 3 step of upgradeOptions empties them.
    edtUmowyMiejsce = lineEdit(p, "edtUmowyMiejsce", QStringLiteral("edtUmowyMiejsce"));
    cbxUmowyNazwiko = checkBox(p, "cbxUmowyNazwiko",
        QStringLiteral("Pole osoba zawierająca umowę wypełniane danymi aktualnego użytkownika"));
    edtUmowyNazwisko = lineEdit(p, "edtUmowyNazwisko", QStringLiteral("edtUmowyNazwisko"));
    edtUmowySadPracy = lineEdit(p, "edtUmowySadPracy", QStringLiteral("edtUmowySadPracy"));
    edtWarWypOkres = numberEdit(p, "edtWarWypOkres", QStringLiteral("14"));
    edtWarWypOkresPolowa = numberEdit(p, "edtWarWypOkresPolowa", QStringLiteral("7"));
    chbDataRozpoczecia
        = checkBox(p, "chbDataRozpoczecia", QStringLiteral("Drukuj datę rozpoczęcia pracy "));
    // Kept out of sight, yet loaded and saved like the visible boxes.
    chbDataRozpoczecia->setHidden(true);

    const auto periodRow = [p](QLineEdit* edit, QWidget* spin) {
        auto* row = new QHBoxLayout;
        row->setSpacing(2);
        row->addWidget(edit);
        row->addWidget(spin);
        row->addSpacing(4);
        row->addWidget(label(p, QStringLiteral("dni.")));
        row->addStretch();
        return row;
    };

    auto* grid = new QGridLayout(p);
    grid->addWidget(label(p, QStringLiteral("Miejsce wystawiania umów o pracę :")), 0, 0);
    grid->addWidget(edtUmowyMiejsce, 0, 1);
    grid->addWidget(cbxUmowyNazwiko, 1, 0, 1, 2);
    grid->addWidget(label(p, QStringLiteral("Imię Nazwisko osoby zawierającej umowę :")), 2, 0);
    grid->addWidget(edtUmowyNazwisko, 2, 1);
    grid->addWidget(label(p, QStringLiteral("Sąd Rejonowy / Sąd Pracy w :")), 3, 0);
    grid->addWidget(edtUmowySadPracy, 3, 1);
    grid->addWidget(label(p, QStringLiteral("Okres wypowiedzenia :")), 4, 0);
    // spinButtons fills the two button members while the row is being put together, so they exist
    // before the constructor connects them.
    grid->addLayout(periodRow(edtWarWypOkres,
                        spinButtons(p, spnWarWypOkresUp, spnWarWypOkresDown, "spnWarWypOkresUp",
                            "spnWarWypOkresDown")),
        4, 1);
    grid->addWidget(label(p, QStringLiteral("Połowa okr. wypowiedzenia :")), 5, 0);
    grid->addLayout(periodRow(edtWarWypOkresPolowa,
                        spinButtons(p, spnWarWypOkresPolowaUp, spnWarWypOkresPolowaDown,
                            "spnWarWypOkresPolowaUp", "spnWarWypOkresPolowaDown")),
        5, 1);
    grid->addWidget(chbDataRozpoczecia, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(7, 1);

    QWidget* z = tsUmowyZlecenia;
    edtUZPersonA = lineEdit(z, "edtUZPersonA");
    edtUZPersonB = lineEdit(z, "edtUZPersonB");
    auto* persons = new QGridLayout;
    auto* a = new QLabel(QStringLiteral("&a"), z);
    // The buddy turns the ampersand in the label into a shortcut that moves the focus to the edit.
    a->setBuddy(edtUZPersonA);
    auto* b = new QLabel(QStringLiteral("&b"), z);
    b->setBuddy(edtUZPersonB);
    persons->addWidget(a, 0, 0);
    persons->addWidget(edtUZPersonA, 0, 1);
    persons->addWidget(b, 1, 0);
    persons->addWidget(edtUZPersonB, 1, 1);
    auto* zLayout = new QVBoxLayout(z);
    zLayout->addWidget(
        label(z, QStringLiteral("Imiona i nazwiska osób zawierających umowę w imieniu firmy :")));
    zLayout->addLayout(persons);
    zLayout->addStretch();
}

void TfrmParametry::buildPity()
{
    QWidget* p = tsPity;
    cbxPityAll = checkBox(p, "cbxPityAll",
        QStringLiteral("Deklaracje PIT wypełniane nazwiskiem aktualnego użytkownika"));

    auto* grid = new QGridLayout;
    int row = 0;
    // Creates one row for a tax form: the box that uses the current user's name, then surname and
    // first name. The members are passed by reference and filled here, and each call moves on to
    // the next row.
    const auto kindRow
        = [&](QCheckBox*& kind, const char* kindName, const QString& form, QLineEdit*& surname,
              const char* surnameName, QLineEdit*& name, const char* nameName) {
              kind = checkBox(p, kindName,
                  form + QStringLiteral(" Wypełniony nazwiskiem aktualnego użytkownika"));
              // The Tag is how applyPitEnabling and cbxPityAllClick find the form boxes among all
              // children of the page: 1 marks a box that cbxPityAll governs. The edits carry 2 and
              // are reached through PitKindClick instead. A control without the property counts as
              // 0 and is left alone.
              kind->setProperty("Tag", 1);
              surname = lineEdit(p, surnameName);
              surname->setPlaceholderText(QStringLiteral("Nazwisko"));
              surname->setProperty("Tag", 2);
              name = lineEdit(p, nameName);
              name->setPlaceholderText(QStringLiteral("Imię"));
              name->setProperty("Tag", 2);
              grid->addWidget(kind, row, 0);
              grid->addWidget(surname, row, 1);
              grid->addWidget(name, row, 2);
              ++row;
          };
    kindRow(cbxPit4All, "cbxPit4All", QStringLiteral("PIT 4"), edtPit4Nazwisko, "edtPit4Nazwisko",
        edtPit4Imie, "edtPit4Imie");
    kindRow(cbxPit8aAll, "cbxPit8aAll", QStringLiteral("PIT 8a"), edtPit8aNazwisko,
        "edtPit8aNazwisko", edtPit8aImie, "edtPit8aImie");
    kindRow(cbxPit11All, "cbxPit11All", QStringLiteral("PIT 11"), edtPit11Nazwisko,
        "edtPit11Nazwisko", edtPit11Imie, "edtPit11Imie");
    kindRow(cbxPit40All, "cbxPit40All", QStringLiteral("PIT 40"), edtPit40Nazwisko,
        "edtPit40Nazwisko", edtPit40Imie, "edtPit40Imie");
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);

    cbxPITyDochodRoznica = checkBox(p, "cbxPITyDochodRoznica",
        QStringLiteral("Dochód stanowiący podstawę opodatkowania - różnica przychodu i składek"));
    cbxPityColor = checkBox(
        p, "cbxPityColor", QStringLiteral("Deklaracje PIT drukowane w odcieniach szarości."));
    cbFontSize = named(new QComboBox(p), "cbFontSize");
    // The items are "+0" to "+5". ReportFontSizeChange reads them back with readInt, which accepts
    // the leading plus, so "+3" gives 3.
    for (int i = 0; i <= 5; ++i)
        cbFontSize->addItem(QStringLiteral("+%1").arg(i));
    cbFontSize->setCurrentIndex(0);
    // Hidden while its text is still stored, so a value from the file stays in force.
    cbFontSize->setHidden(true);
    cbxEnlargeFont
        = checkBox(p, "cbxEnlargeFont", QStringLiteral("Zwiększ czcionkę pól kwotowch."));

    auto* layout = new QVBoxLayout(p);
    layout->addWidget(cbxPityAll);
    layout->addSpacing(4);
    layout->addLayout(grid);
    layout->addSpacing(8);
    layout->addWidget(cbxPITyDochodRoznica);
    layout->addWidget(cbxPityColor);
    layout->addWidget(cbxEnlargeFont);
    layout->addWidget(cbFontSize);
    layout->addStretch();
}

void TfrmParametry::buildSecret()
{
    QWidget* p = tsSecret;
    // lblWersjaInI is stored in the ini file as the version of its options; lblWpisanaWartosc
    // holds the version this program expects. LoadFirmIni compares the two texts. Raising the
    // expected number makes older files go through upgradeOptions, which then needs a step that
    // reaches the new number.
    lblWersjaInI = named(label(p, QStringLiteral("Wersja ini :")), "lblWersjaInI");
    lblWpisanaWartosc = named(label(p, QStringLiteral("9")), "lblWpisanaWartosc");
    edPathToPlatnik2 = lineEdit(p, "edPathToPlatnik2", QStringLiteral("p2.exe"));
    // GetDataZaokraglania picks the parts by position, so the text has to keep the form yyyy-mm-dd
    // with leading zeros.
    dataZaokralania = lineEdit(p, "dataZaokralania", QStringLiteral("2006-01-01"));
    dataZaokralania->setMaximumWidth(
        dataZaokralania->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00000")) + 12);

    auto* fgsp = new QGroupBox(QStringLiteral("Zmiana FGŚP"), p);
    const auto datePicker = [fgsp](const char* name, const QDate& date) {
        auto* picker = named(new QDateEdit(date, fgsp), name);
        picker->setDisplayFormat(QStringLiteral("dd-MM-yyyy"));
        picker->setCalendarPopup(true);
        // Also the earliest date that storeDate accepts from the file; an earlier one is reported
        // and replaced by the default.
        picker->setMinimumDate(QDate(1899, 12, 30));
        return picker;
    };
    PayrollsDateFrom = datePicker("PayrollsDateFrom", QDate(2006, 1, 1));
    PayrollsRecalculationsDateLim
        = datePicker("PayrollsRecalculationsDateLim", QDate(2006, 12, 31));
    OldZUFFGSp = numberEdit(fgsp, "OldZUFFGSp", QStringLiteral("0.15"));
    NewZUFFGSp = numberEdit(fgsp, "NewZUFFGSp", QStringLiteral("0.10"));
    auto* fgspGrid = new QGridLayout(fgsp);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Listy wystawione od dnia")), 0, 0);
    fgspGrid->addWidget(PayrollsDateFrom, 0, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Data do aktywności opcji w menu")), 1, 0);
    fgspGrid->addWidget(PayrollsRecalculationsDateLim, 1, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Stary FGŚP")), 2, 0);
    fgspGrid->addWidget(OldZUFFGSp, 2, 1);
    fgspGrid->addWidget(label(fgsp, QStringLiteral("Nowy FGŚP")), 3, 0);
    fgspGrid->addWidget(NewZUFFGSp, 3, 1);
    fgspGrid->setColumnStretch(2, 1);

    auto* version = new QHBoxLayout;
    version->addWidget(label(p, QStringLiteral("Wersja pliku / programu :")));
    version->addWidget(lblWersjaInI);
    version->addWidget(lblWpisanaWartosc);
    version->addStretch();

    auto* grid = new QGridLayout;
    grid->addWidget(label(p, QStringLiteral("Program Płatnik :")), 0, 0);
    grid->addWidget(edPathToPlatnik2, 0, 1);
    grid->addWidget(label(p, QStringLiteral("Data zmiany zaokrągleń :")), 1, 0);
    grid->addWidget(dataZaokralania, 1, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(version);
    layout->addLayout(grid);
    layout->addWidget(fgsp);
    layout->addStretch();
}

void TfrmParametry::buildKomunikaty()
{
    auto* group = new QGroupBox(QStringLiteral("Wyświetlaj komunikaty o:"), tsKomunikaty);
    chbxPIT40Info = checkBox(group, "chbxPIT40Info", QStringLiteral("Ostrzeżenie PIT - 40"), true);
    // Fixed as ticked: the user cannot change it, and applyAfterLoad ticks it again after a load.
    chbxPIT40Info->setEnabled(false);
    (new QVBoxLayout(group))->addWidget(chbxPIT40Info);
    auto* layout = new QVBoxLayout(tsKomunikaty);
    layout->addWidget(group);
    layout->addStretch();
}

void TfrmParametry::buildEksportXML()
{
    auto* group = new QGroupBox(QStringLiteral(" Lista płac i rachunki: "), tsEksportXML);
    edXMLListaPlac = lineEdit(group, "edXMLListaPlac", QStringLiteral("C:\\export.xml"));
    edXMLListaPlac->setReadOnly(true);
    SpeedButton1 = ellipsisButton(group, "SpeedButton1", QStringLiteral("Wybór pliku"));
    auto* row = new QHBoxLayout;
    row->addWidget(edXMLListaPlac, 1);
    row->addWidget(SpeedButton1);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(label(group, QStringLiteral("Ścieżka i nazwa pliku exportu :")));
    groupLayout->addLayout(row);
    auto* layout = new QVBoxLayout(tsEksportXML);
    layout->addWidget(group);
    layout->addStretch();
}

void TfrmParametry::buildTerminarz()
{
    QWidget* p = tsTerminarz;
    rxSpinTermDays = named(new QSpinBox(p), "rxSpinTermDays");
    rxSpinTermDays->setRange(1, 43000);
    rxSpinTermDays->setValue(30);
    cbxTermViewer = checkBox(
        p, "cbxTermViewer", QStringLiteral("Wyróżniaj w oknie przeglądania terminów"), true);
    cbxTermEditor
        = checkBox(p, "cbxTermEditor", QStringLiteral("Wyróżniaj w oknie edycji terminów"), true);

    // These edits are never shown for typing. Each serves as a holder whose widget font and text
    // colour are the option itself, written by setTermFont and read by termFontOf.
    termNorm = lineEdit(p, "termNorm");
    termSoon = lineEdit(p, "termSoon");
    termAfter = lineEdit(p, "termAfter");
    setTermFont(termNorm, termFontDefault(windowTextColor(), false));
    setTermFont(termSoon, termFontDefault(QColor(0, 0, 255), false));
    setTermFont(termAfter, termFontDefault(QColor(255, 0, 0), true));
    for (QLineEdit* holder : {termNorm, termSoon, termAfter})
        holder->setHidden(true);

    // One row for each kind of deadline, in the numbering of termHolder: row 0 standard, row 1
    // soon, row 2 overdue.
    grdTermPreview = named(new QTableWidget(3, 5, p), "grdTermPreview");
    grdTermPreview->setHorizontalHeaderLabels({QStringLiteral("LP"), QStringLiteral("DATA TERM."),
        QStringLiteral("OPIS"), QStringLiteral("IMIĘ"), QStringLiteral("NAZWISKO")});
    grdTermPreview->verticalHeader()->setVisible(false);
    grdTermPreview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdTermPreview->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdTermPreview->setSelectionMode(QAbstractItemView::SingleSelection);
    grdTermPreview->horizontalHeader()->setStretchLastSection(true);
    grdTermPreview->setColumnWidth(0, 40);
    grdTermPreview->setColumnWidth(1, 100);
    grdTermPreview->setColumnWidth(2, 130);
    grdTermPreview->setColumnWidth(3, 90);
    grdTermPreview->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grdTermPreview->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The header, exactly three rows and a small margin for the frame. Both scroll bars are off,
    // so a fourth row would need a greater height here to be seen.
    grdTermPreview->setFixedHeight(grdTermPreview->horizontalHeader()->sizeHint().height()
        + 3 * grdTermPreview->verticalHeader()->defaultSectionSize() + 4);

    pmTermPreview = named(new QMenu(grdTermPreview), "pmTermPreview");
    miTermFont = pmTermPreview->addAction(QStringLiteral("&Font"));
    miTermFont->setObjectName(QStringLiteral("miTermFont"));
    miTermFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    miTermKolor = pmTermPreview->addAction(QStringLiteral("&Kolor"));
    miTermKolor->setObjectName(QStringLiteral("miTermKolor"));
    miTermKolor->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    for (QAction* action : {miTermFont, miTermKolor}) {
        // Adding the actions to the table makes their shortcuts work there, and WidgetShortcut
        // limits them to the moments when the table has the focus, so Ctrl+C keeps its usual
        // meaning in the edits.
        action->setShortcutContext(Qt::WidgetShortcut);
        grdTermPreview->addAction(action);
    }
    grdTermPreview->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grdTermPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // For a scrolling widget Qt gives the position relative to the viewport, so it is the
        // viewport that must translate it to the screen.
        pmTermPreview->popup(grdTermPreview->viewport()->mapToGlobal(at));
    });

    auto* layout = new QVBoxLayout(p);
    layout->addLayout(
        editRow(p, QStringLiteral("Bliski termin - termin przypadający w ciągu najbliższych"),
            rxSpinTermDays, QStringLiteral("dni")));
    layout->addWidget(cbxTermViewer);
    layout->addWidget(cbxTermEditor);
    layout->addSpacing(8);
    layout->addWidget(grdTermPreview);
    layout->addWidget(termNorm);
    layout->addWidget(termSoon);
    layout->addWidget(termAfter);
    layout->addStretch();
}

// Registers one entry of key, getter, setter and default. The setter goes through setButtonChecked
// so that a radio button can also be cleared; it returns false for text that is no boolean, and
// LoadFirmIni then restores the default.
void TfrmParametry::storeChecked(QAbstractButton* button)
{
    stored_.push_back({button->objectName() + QStringLiteral("_Checked"),
        [button] { return button->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); },
        [button](const QString& text) {
            const std::optional<bool> value = readBool(text);
            if (value)
                setButtonChecked(button, *value);
            return value.has_value();
        },
        {}});
}

// Any text is accepted as it stands. Numbers kept in edits are therefore checked later, by
// applyAfterLoad, validateBeforeSave or the accessor that reads them.
void TfrmParametry::storeText(QLineEdit* edit)
{
    stored_.push_back(
        {edit->objectName() + QStringLiteral("_Text"), [edit] { return edit->text(); },
            [edit](const QString& text) {
                edit->setText(text);
                return true;
            },
            {}});
}

void TfrmParametry::storeCaption(QLabel* caption)
{
    stored_.push_back(
        {caption->objectName() + QStringLiteral("_Caption"), [caption] { return caption->text(); },
            [caption](const QString& text) {
                caption->setText(text);
                return true;
            },
            {}});
}

// The range includes -1, which is what itemIndex gives for a group with nothing checked, so that
// state survives saving and loading. An index past the last item is refused.
void TfrmParametry::storeItemIndex(ParamRadioGroup* group)
{
    stored_.push_back({group->objectName() + QStringLiteral("_ItemIndex"),
        [group] { return QString::number(group->itemIndex()); },
        [group](const QString& text) {
            const std::optional<int> index = readInt(text);
            if (!index || *index < -1 || *index >= group->count())
                return false;
            group->setItemIndex(*index);
            return true;
        },
        {}});
}

// Only text that is not a whole number is refused; a number out of range is accepted and adjusted.
void TfrmParametry::storeValue(QSpinBox* spin)
{
    stored_.push_back({spin->objectName() + QStringLiteral("_Value"),
        [spin] { return QString::number(spin->value()); },
        [spin](const QString& text) {
            const std::optional<int> value = readInt(text);
            if (value)
                spin->setValue(*value); // out of range: the nearest bound
            return value.has_value();
        },
        {}});
}

// The limits are tested before the date is set, because the picker would otherwise move a date
// outside them to a bound without a word. Refusing it makes LoadFirmIni name the value in its
// warning.
void TfrmParametry::storeDate(QDateEdit* picker)
{
    stored_.push_back({picker->objectName() + QStringLiteral("_Date"),
        [picker] { return picker->date().toString(Qt::ISODate); },
        [picker](const QString& text) {
            const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
            if (!date.isValid() || date < picker->minimumDate() || date > picker->maximumDate())
                return false;
            picker->setDate(date);
            return true;
        },
        {}});
}

// Saves the holder's font and colour as one value, in the text form shared by fontText and
// readFont.
void TfrmParametry::storeFont(QLineEdit* holder)
{
    stored_.push_back({holder->objectName() + QStringLiteral("_Font"),
        [this, holder] { return fontText(termFontOf(holder)); },
        [this, holder](const QString& text) {
            const std::optional<TermFont> value = readFont(text);
            if (value)
                setTermFont(holder, *value);
            return value.has_value();
        },
        {}});
}

// The order here is the order in which LoadFirmIni sets the controls and SaveFirmIni passes the
// entries on. A control that is not registered here is neither saved nor restored.
void TfrmParametry::defineStoredProperties()
{
    for (QCheckBox* box : {chbOpcjePonizej20, chbOpcjeSaFilie, chbTerminoweOplacaniePodatku,
             chbKwotaNaleznaKasyChorych})
        storeChecked(box);
    storeText(edtDataBaseRefresh);
    storeItemIndex(rgpSystemEdeklaracji);

    for (QAbstractButton* button :
        std::initializer_list<QAbstractButton*>{cbxPrzelewKratki, cbxPrzelewKolor,
            cbxZleceniaKosztyNew, cbxZleceniaPrzelewy, cbxPrzelewOrginal, rdbPrzelewCzteryOdc})
        storeChecked(button);
    storeText(edtPrzelewOffsetBottom);
    storeText(edtPrzelewOffsetRight);
    storeChecked(cbxPrzelewStandardowy);
    storeChecked(cbxDanePracPrintKrewni);
    storeChecked(cbxGridDisplyOpt);

    storeItemIndex(rgpIloscMcUrlop);
    // Both buttons of the pair are stored, and the second has the last word. If the file says 1
    // for both, the 12 months remain checked; if it says 0 for both, clearing the second moves the
    // mark back to the 6 months.
    storeChecked(rdbSredniaZ6Mth);
    storeChecked(rdbSredniaZ12Mth);
    storeText(edtProcentChorobowego);
    storeText(edtIloscDniDoZCh);
    storeChecked(cbxZCH100Odrazu);
    storeText(edtIloscDniDoZ100);
    storeChecked(cbZerujUjemna);

    storeText(edtZbior);
    storeText(edtWypadkowe);
    storeText(edtKodPrzekazaniaDRA);
    storeChecked(cbxPlatnikZUSKCHPodst);
    storeValue(RxSpnEd_DRAIII03);

    for (QLabel* mask : {szListaPodstawowa, szListaDodatkowa, szListaZasilkowa, szListaDodatkow,
             szListaPotracen, szListaZlecen})
        storeCaption(mask);
    storeChecked(cbxListaPlacData);
    storeChecked(cbxListaPlacLp);

    storeText(edtUmowyMiejsce);
    storeChecked(cbxUmowyNazwiko);
    storeText(edtUmowyNazwisko);
    storeText(edtUmowySadPracy);
    storeText(edtWarWypOkres);
    storeText(edtWarWypOkresPolowa);
    storeChecked(chbDataRozpoczecia);
    storeText(edtUZPersonA);
    storeText(edtUZPersonB);

    storeChecked(cbxPityAll);
    storeChecked(cbxPit4All);
    storeText(edtPit4Nazwisko);
    storeText(edtPit4Imie);
    storeChecked(cbxPit8aAll);
    storeText(edtPit8aNazwisko);
    storeText(edtPit8aImie);
    storeChecked(cbxPit11All);
    storeText(edtPit11Nazwisko);
    storeText(edtPit11Imie);
    storeChecked(cbxPit40All);
    storeText(edtPit40Nazwisko);
    storeText(edtPit40Imie);
    storeChecked(cbxPITyDochodRoznica);
    storeChecked(cbxPityColor);
    // Written out by hand because the value is the text of a combo box. Text that matches no item
    // is refused, so the box cannot end up showing a size outside its list.
    stored_.push_back(
        {QStringLiteral("cbFontSize_Text"), [this] { return cbFontSize->currentText(); },
            [this](const QString& text) {
                const int index = cbFontSize->findText(text.trimmed());
                if (index < 0)
                    return false;
                cbFontSize->setCurrentIndex(index);
                return true;
            },
            {}});
    storeChecked(cbxEnlargeFont);

    storeCaption(lblWersjaInI);
    storeText(edPathToPlatnik2);
    storeText(dataZaokralania);
    storeDate(PayrollsDateFrom);
    storeDate(PayrollsRecalculationsDateLim);
    storeText(OldZUFFGSp);
    storeText(NewZUFFGSp);

    storeChecked(chbxPIT40Info);
    storeText(edXMLListaPlac);

    storeValue(rxSpinTermDays);
    storeChecked(cbxTermViewer);
    storeChecked(cbxTermEditor);
    storeFont(termNorm);
    storeFont(termSoon);
    storeFont(termAfter);

    // The values the build methods gave become the defaults. Doing this once, before any file is
    // read, keeps the defaults the same however often LoadFirmIni runs.
    for (StoredProperty& property : stored_)
        property.designValue = property.get();
}

// The keys in the order of registration, which is also the order of saving.
QStringList TfrmParametry::StoredPropertyKeys() const
{
    QStringList keys;
    for (const StoredProperty& property : stored_)
        keys << property.key;
    return keys;
}

// Gives the existing file in whatever letter case it has, or the path at which a new one is to be
// created. The result is empty only while the firm folder is unknown.
QString TfrmParametry::FirmIniFileName() const
{
    if (FirmDbPath.isEmpty())
        return {};
    const QString found = findInFolder(FirmDbPath, IniName);
    return found.isEmpty() ? QDir(FirmDbPath).filePath(IniName) : found;
}

// Reads the options into the controls and decides whether the user must confirm them. A missing
// key silently gets its default, a wrong value gets it with a warning, and a file that cannot be
// read leads to a message and the same state as no file: version 1 and mustShow_ set.
// btnAnulujClick runs it again, so each path has to work on a dialog already filled.
void TfrmParametry::LoadFirmIni()
{
    mustShow_ = false;
    const QString fileName = FirmIniFileName();
    bool loaded = false;
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        try {
            const IniSectionData data = ReadIniSection(fileName, IniSection);
            QStringList wrong;
            for (const StoredProperty& property : stored_) {
                // The values are looked up by the key in lower case, so the letter case of the
                // object names makes no difference.
                const auto found = data.values.constFind(property.key.toLower());
                if (found == data.values.constEnd()) {
                    // The default is set explicitly, because after an earlier load or the user's
                    // edits the control may hold something else.
                    property.set(property.designValue);
                } else if (!property.set(*found)) {
                    property.set(property.designValue);
                    wrong << QStringLiteral("%1 = %2").arg(property.key, *found);
                }
            }
            // Set once the values are in the controls; damaged lines and wrong values count as
            // loaded and only cause the warning below.
            loaded = true;
            applyAfterLoad();
            if (!data.damagedLines.isEmpty() || !wrong.isEmpty()) {
                QString text = QStringLiteral("Plik parametrów firmy\r%1\r").arg(fileName);
                if (!data.damagedLines.isEmpty()) {
                    QStringList lines;
                    for (const int line : data.damagedLines)
                        lines << QString::number(line);
                    text += QStringLiteral("jest uszkodzony; pominięto wiersze: %1.\r")
                                .arg(lines.join(QStringLiteral(", ")));
                }
                if (!wrong.isEmpty())
                    text += QStringLiteral("zawiera błędne wartości, w ich miejsce przyjęto "
                                           "wartości domyślne:\r")
                        + wrong.join(u'\r') + u'\r';
                text += QStringLiteral("\rProszę sprawdzić parametry dla tej firmy.\rParametry "
                                       "firmy można zmienić Administrator | Parametry firmy");
                ShowWarning(text);
            }
        } catch (const sys::Error& error) {
            ShowError(error.message()
                + QStringLiteral("\r\rParametry firmy nie zostały odczytane. Proszę zdefiniować "
                                 "opcje lub zatwierdzić domyślne wartości."));
        }
    }
    if (loaded) {
        // The texts are compared, not the numbers, and any difference counts, whether the file is
        // older or newer.
        mustShow_ = lblWersjaInI->text() != lblWpisanaWartosc->text();
        if (mustShow_)
            btnAnuluj->setEnabled(true);
    } else {
        mustShow_ = true;
        // Version 1 makes upgradeOptions go through its whole chain of steps, as for a firm that
        // has no options yet.
        lblWersjaInI->setText(QStringLiteral("1"));
    }
    // Decided anew at each load, since another firm folder may or may not hold the marker file.
    setSecretPageVisible(
        !FirmDbPath.isEmpty() && !findInFolder(FirmDbPath, SecretMarkerName).isEmpty());
}

// Writes every registered property, changed or not. It throws when the firm folder is unknown, and
// the caller has to tell the user.
void TfrmParametry::SaveFirmIni()
{
    const QString fileName = FirmIniFileName();
    if (fileName.isEmpty())
        throw sys::Error(QStringLiteral(
            "Nie można zapisać parametrów firmy: nie jest znany katalog danych firmy."));
    QList<std::pair<QString, QString>> entries;
    for (const StoredProperty& property : stored_)
        entries.append({property.key, property.get()});
    WriteIniSection(fileName, IniSection, entries);
}

// Puts right what single setters cannot: options with a fixed value, and controls whose look
// depends on others. It runs only after the whole file has been applied, so the dependent parts
// see the final values.
void TfrmParametry::applyAfterLoad()
{
    for (QLineEdit* offset : {edtPrzelewOffsetBottom, edtPrzelewOffsetRight})
        if (!readInt(offset->text()))
            offset->setText(QStringLiteral("0"));
    // The five boxes set here are disabled in the dialog and have fixed values, so whatever an
    // older file holds for them is overridden.
    chbKwotaNaleznaKasyChorych->setChecked(false);
    cbxZleceniaKosztyNew->setChecked(true);
    cbxZleceniaPrzelewy->setChecked(false);
    chbxPIT40Info->setChecked(true);
    cbxPlatnikZUSKCHPodst->setChecked(false);
    // Called directly because toggled comes only with a change: a box that was clear and is loaded
    // as clear would leave the controls that depend on it untouched.
    cbxPrzelewOrginalClick();
    // Brings each font back to the fixed size while keeping its family, style and colour.
    for (QLineEdit* holder : {termNorm, termSoon, termAfter}) {
        TermFont value = termFontOf(holder);
        if (value.font.pointSize() != TermFontSize) {
            value.font.setPointSize(TermFontSize);
            setTermFont(holder, value);
        }
    }
    // Sets only what is enabled or grey and ticks nothing, unlike cbxPityAllClick, so the boxes
    // keep the values from the file.
    applyPitEnabling();
    cbxUmowyNazwikoClick();
    RepaintTermPreview();
}

void TfrmParametry::setSecretPageVisible(bool visible)
{
    PageControl1->setTabVisible(PageControl1->indexOf(tsSecret), visible);
}

void TfrmParametry::FormCreate()
{
    mustShow_ = false;
    PageControl1->setTabVisible(PageControl1->indexOf(tsFilie), false);
    setSecretPageVisible(false);
    // Loading comes before the preview is filled, because the date in the second sample row
    // depends on the loaded number of days.
    LoadFirmIni();
    FillTermPreview();
}

// When the options need confirming, it tells the user, runs the upgrade steps and disables Cancel,
// so that the values are confirmed with OK. Successful saving in btnOKClick clears mustShow_ and
// enables Cancel again.
void TfrmParametry::FormShow()
{
    PageControl1->setCurrentWidget(tsOgolne);
    if (mustShow_) {
        ShowInformation(QStringLiteral("Opcje dla firmy nie zostały zdefiniowane lub uległy "
                                       "zmianie.\rProszę zdefiniować opcje lub zatwierdzić "
                                       "domyślne wartości."));
        upgradeOptions();
        btnAnuluj->setEnabled(false);
    }
    // The layout buttons are of use only when printing on the pre-printed form, so they follow its
    // box once more as the dialog appears.
    cbxPrzelewStandardowy->setEnabled(cbxPrzelewOrginal->isChecked());
    cbxPrzelewUproszczony->setEnabled(cbxPrzelewOrginal->isChecked());
}

// Ticks a box as a user's click would. setChecked does not send clicked, so the handler is called
// by hand; a box that is already ticked is left alone and the handler does not run.
void TfrmParametry::setPitOptionChecked(QCheckBox* box)
{
    if (box->isChecked())
        return;
    box->setChecked(true);
    cbxPityAllClick();
}

// Takes the options through the versions, each step setting what its version introduced and
// passing the state to the next. A file of version 1 goes 1, 2, 3, 4, 7, 8, 9; one of version 5
// ends at 6. The steps overwrite the user's values: version 8 loses its cbZerujUjemna and FGŚP
// settings, while its list masks stay as they were.
void TfrmParametry::upgradeOptions()
{
    // A version that is not a number is treated as 1 and gets all the steps.
    int state = readInt(lblWersjaInI->text()).value_or(1);
    if (state == 1) {
        szListaPodstawowa->setText(QStringLiteral("&&/@@/ofp/$$$$"));
        szListaDodatkowa->setText(QStringLiteral("&&/@@/d/$$$$"));
        szListaZasilkowa->setText(QStringLiteral("&&/@@/zas/$$$$"));
        szListaDodatkow->setText(QStringLiteral("&&/@@/dod/$$$$"));
        szListaPotracen->setText(QStringLiteral("&&/@@/pot/$$$$"));
        szListaZlecen->setText(QStringLiteral("&&/@@/zlc/$$$$"));
        state = 2;
    }
    // Plain ifs instead of else branches, so one step falls into the next within the same call.
    if (state == 2) {
        rdbSredniaZ6Mth->setChecked(true);
        edtKodPrzekazaniaDRA->setText(QStringLiteral("3"));
        edtIloscDniDoZCh->setText(QStringLiteral("35"));
        edtIloscDniDoZ100->setText(QStringLiteral("90"));
        cbxZCH100Odrazu->setChecked(false);
        state = 3;
    }
    if (state == 3) {
        for (QLineEdit* edit : {edtUmowyMiejsce, edtUmowySadPracy, edtUmowyNazwisko, edtPit4Imie,
                 edtPit4Nazwisko, edtPit8aImie, edtPit8aNazwisko, edtPit11Imie, edtPit11Nazwisko,
                 edtPit40Imie, edtPit40Nazwisko})
            edit->clear();
        edtWarWypOkres->setText(QStringLiteral("30"));
        edtWarWypOkresPolowa->setText(QStringLiteral("15"));
        // Goes through the handler, so the four form boxes are ticked too and, through toggled,
        // their emptied name edits turn grey.
        setPitOptionChecked(cbxPityAll);
        cbxListaPlacData->setChecked(false);
        cbxListaPlacLp->setChecked(false);
        state = 4;
    }
    if (state == 4) {
        setPitOptionChecked(cbxPityColor);
        state = 7; // the steps of version 5 were never for files of version 4
    }
    // Reached only by a file that says 5 itself, since the step before jumps from 4 to 7.
    if (state == 5) {
        cbxPrzelewKratki->setChecked(true);
        cbxZleceniaPrzelewy->setChecked(true);
        cbxZleceniaKosztyNew->setChecked(true);
        setPitOptionChecked(cbxPITyDochodRoznica);
        cbxPlatnikZUSKCHPodst->setChecked(false);
        state = 6;
    }
    // A file of version 6 stays there: no step leads on from it.
    if (state == 7) {
        setTermFont(termNorm, termFontDefault(windowTextColor(), false));
        setTermFont(termSoon, termFontDefault(QColor(0, 0, 255), false));
        setTermFont(termAfter, termFontDefault(QColor(255, 0, 0), true));
        rxSpinTermDays->setValue(30);
        cbxTermEditor->setChecked(true);
        cbxTermViewer->setChecked(true);
        // The fonts were changed in the holders only, so the sample rows have to be painted again.
        RepaintTermPreview();
        state = 8;
    }
    if (state == 8) {
        cbZerujUjemna->setChecked(true);
        state = 9;
    }
    // The last step. It leaves the state at 9, the number shown in lblWpisanaWartosc; a further
    // version needs its step after this one and a new state set here.
    if (state == 9) {
        PayrollsDateFrom->setDate(QDate(2006, 1, 1));
        PayrollsRecalculationsDateLim->setDate(QDate(2006, 12, 31));
        OldZUFFGSp->setText(QStringLiteral("0,15"));
        NewZUFFGSp->setText(QStringLiteral("0,10"));
    }
    // The state reached, which for an old file of version 5 or 6 is 6. btnOKClick replaces it with
    // the program's version before saving.
    lblWersjaInI->setText(QString::number(state));
}

// Checks the three numeric edits in turn and stops at the first wrong one with a message. Each
// good value is rewritten in uniform form at once, so an earlier edit may already have changed
// when a later one fails.
bool TfrmParametry::validateBeforeSave()
{
    try {
        // Parsing and formatting again does both jobs: parseDecimal throws on a wrong number, and
        // floatToStr gives the text that will be saved.
        edtProcentChorobowego->setText(
            sys::floatToStr(sys::parseDecimal(edtProcentChorobowego->text())));
    } catch (const sys::Error&) {
        ShowInformation(QStringLiteral("Błędna wartość współczynnika wynagrodzenia chorobowego"));
        return false;
    }
    // The page has to be brought to the front first, because an edit on a hidden page is not
    // visible and would not get the focus.
    const auto onPlatnik = [this](QLineEdit* edit) {
        PageControl1->setCurrentWidget(tsPlatnik);
        if (edit->isEnabled() && edit->isVisible())
            edit->setFocus();
    };
    try {
        edtWypadkowe->setText(sys::floatToStr(sys::parseDecimal(edtWypadkowe->text())));
    } catch (const sys::Error&) {
        ShowInformation(QStringLiteral("Błędna wartość ubezpieczenia wypadkowego"));
        onPlatnik(edtWypadkowe);
        return false;
    }
    const std::optional<int> code = readInt(edtKodPrzekazaniaDRA->text());
    if (!code) {
        ShowInformation(QStringLiteral("Błędna wartość kodu DRA."));
        onPlatnik(edtKodPrzekazaniaDRA);
        return false;
    }
    // Drops blanks, signs and zeros in front: " 03" becomes "3".
    edtKodPrzekazaniaDRA->setText(QString::number(*code));
    return true;
}

// Validates, stamps the program's version, then saves. A failed save is reported and not raised
// again, and mustShow_ keeps its value, so options that still had to be confirmed are asked for at
// the next showing.
void TfrmParametry::btnOKClick()
{
    if (!validateBeforeSave()) {
        // Takes back the button's Yes, so that wrong input does not count as confirmed.
        setModalResult(ui::ModalResult::None);
        return;
    }
    // The version label is itself a stored property, so it must be set before SaveFirmIni collects
    // the values.
    lblWersjaInI->setText(lblWpisanaWartosc->text());
    try {
        SaveFirmIni();
        mustShow_ = false;
        btnAnuluj->setEnabled(true);
    } catch (const std::exception&) {
        ShowInformation(QStringLiteral(
            "Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów firmy.\rParametry firmy "
            "nie zostały poprawnie zapisane.\r\rProszę sprawdzić parametry dla tej firmy przy "
            "ponownym uruchomieniu programu\rParametry firmy można zmienić Administrator | "
            "Parametry firmy"));
    }
}

// Throws away the edits by reading the file again. The controls are the live options, so without
// this the cancelled values would stay in force.
void TfrmParametry::btnAnulujClick()
{
    LoadFirmIni();
}

void TfrmParametry::FormClose(ui::CloseAction&)
{
    if (!ParamTermBrowserReactivate)
        return;
    // The reaction of the deadline browser must not stop the dialog from closing, so no exception
    // passes this point.
    try {
        ParamTermBrowserReactivate();
    } catch (...) {
        // The browser refreshes itself the next time it is activated anyway.
    }
}

void TfrmParametry::FormKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    // F4 would drop a combo's list, which Enter then could not close.
    if (key == Qt::Key_F4) {
        // A key set to 0 counts as handled, and the common key handling below is skipped as well.
        key = 0;
        return;
    }
    HandleFormKeyDown(*this, key, shift, ParamLastFocusedControl);
}

bool TfrmParametry::eventFilter(QObject* watched, QEvent* event)
{
    // isVisible leaves out the focus changes that come while the dialog is hidden, when a warning
    // and a return to the edit would make no sense.
    if (event->type() == QEvent::FocusOut && isVisible()
        && (watched == edtPrzelewOffsetBottom || watched == edtPrzelewOffsetRight)) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Only moving to another control of the dialog leaves the edit.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            edtPrzelewOffsetExit(static_cast<QLineEdit*>(watched));
    }
    // The event still goes its normal way; the filter only looks at it, and the edit needs its
    // FocusOut to finish editing.
    return ui::Form::eventFilter(watched, event);
}

// Rewrites a good value in plain form, so "+05" becomes "5" and true is returned. For anything
// else, an empty edit included, it warns and takes the focus back.
bool TfrmParametry::edtPrzelewOffsetExit(QLineEdit* edit)
{
    if (const std::optional<int> value = readInt(edit->text())) {
        edit->setText(QString::number(*value));
        return true;
    }
    ShowWarning(QStringLiteral("Wartość nie prawidłowa !!!"));
    edit->setFocus();
    return false;
}

// The two choices exclude each other: the layouts apply to the pre-printed form, the number of
// sections to a printout without it.
void TfrmParametry::cbxPrzelewOrginalClick()
{
    const bool original = cbxPrzelewOrginal->isChecked();
    cbxPrzelewStandardowy->setEnabled(original);
    cbxPrzelewUproszczony->setEnabled(original);
    RadioButton1->setEnabled(!original);
    rdbPrzelewCzteryOdc->setEnabled(!original);
}

// Restores the look of the page after a load without changing any tick. The four PitKindClick
// calls are needed because toggled is not sent for a box whose value stayed the same.
void TfrmParametry::applyPitEnabling()
{
    const auto controls = tsPity->findChildren<QWidget*>();
    for (QWidget* control : controls)
        if (control->property("Tag").toInt() == 1)
            control->setEnabled(!cbxPityAll->isChecked());
    for (QCheckBox* kind : {cbxPit4All, cbxPit8aAll, cbxPit11All, cbxPit40All})
        PitKindClick(kind);
}

// Ticking cbxPityAll ticks and disables the four form boxes, and their toggled signals grey the
// name edits. Clearing it only enables them again: they stay ticked, and the user clears the ones
// that need another name.
void TfrmParametry::cbxPityAllClick()
{
    const auto controls = tsPity->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control->property("Tag").toInt() != 1)
            continue;
        control->setEnabled(!cbxPityAll->isChecked());
        // The Tag may sit on any widget, so the cast picks out the ones that can be ticked.
        if (cbxPityAll->isChecked())
            if (auto* kind = qobject_cast<QCheckBox*>(control))
                kind->setChecked(true);
    }
}

namespace {

// A signer's edit is grey (the button face) while the user's name is used.
void setEditGreyed(QLineEdit* edit, bool greyed)
{
    // The text stays in the edit while it is disabled, so it is saved all the same and is there
    // again when the box is cleared.
    edit->setEnabled(!greyed);
    QPalette palette = edit->palette();
    // Taken from the application's palette each time, not from the edit, so clearing the grey
    // brings back the normal background.
    const QColor background
        = QApplication::palette().color(greyed ? QPalette::Button : QPalette::Base);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Disabled, QPalette::Base, background);
    edit->setPalette(palette);
}

} // namespace

// Finds the two name edits that belong to the box and greys them while it is ticked. Any other box
// is ignored.
void TfrmParametry::PitKindClick(QCheckBox* kind)
{
    QLineEdit* surname = nullptr;
    QLineEdit* name = nullptr;
    if (kind == cbxPit4All) {
        surname = edtPit4Nazwisko;
        name = edtPit4Imie;
    } else if (kind == cbxPit8aAll) {
        surname = edtPit8aNazwisko;
        name = edtPit8aImie;
    } else if (kind == cbxPit11All) {
        surname = edtPit11Nazwisko;
        name = edtPit11Imie;
    } else if (kind == cbxPit40All) {
        surname = edtPit40Nazwisko;
        name = edtPit40Imie;
    } else {
        return;
    }
    setEditGreyed(surname, kind->isChecked());
    setEditGreyed(name, kind->isChecked());
}

void TfrmParametry::cbxUmowyNazwikoClick()
{
    setEditGreyed(edtUmowyNazwisko, cbxUmowyNazwiko->isChecked());
}

// Steps the notice period and sets the half period from it by whole division: 30 stepped up gives
// 31 and a half of 15. Text that is not a whole number leaves both edits alone. A half typed by
// hand is overwritten at each step.
void TfrmParametry::WarWypOkresSpin(int delta)
{
    const std::optional<int> period = readInt(edtWarWypOkres->text());
    if (!period)
        return;
    int value = *period + delta;
    // Stepping down from 0 stays at 0.
    if (value == -1)
        value = 0;
    edtWarWypOkres->setText(QString::number(value));
    edtWarWypOkresPolowa->setText(QString::number(value / 2));
}

// Changes the half period alone; the full period does not follow, so a half can be set that
// differs from whole division.
void TfrmParametry::WarWypOkresPolowaSpin(int delta)
{
    const std::optional<int> half = readInt(edtWarWypOkresPolowa->text());
    if (!half)
        return;
    int value = *half + delta;
    if (value == -1)
        value = 0;
    edtWarWypOkresPolowa->setText(QString::number(value));
}

void TfrmParametry::EditListMask(QLabel* mask, const QString& listName)
{
    const QString title = QStringLiteral("EDYCJA MASKI DLA LISTY ") + listName;
    // The editor works on a copy, and the label changes only when the user accepts.
    QString edited = mask->text();
    const bool ok = ParamEditListMask
        ? ParamEditListMask(title, edited)
        : InputQueryDialog(title, QStringLiteral("Maska numeru listy :"), edited);
    if (ok)
        mask->setText(edited);
}

// Lets the user choose a path and puts it in the edit; no file is written here. The present path
// is the suggestion, and fileName stands in only when the edit is empty. An empty answer leaves
// the edit as it was.
void TfrmParametry::chooseFile(QLineEdit* edit, const QString& title, const QString& filter,
    const QString& defaultExt, const QString& fileName)
{
    SaveDialogRequest request;
    request.title = title;
    request.filter = filter;
    request.defaultExt = defaultExt;
    request.fileName = edit->text().isEmpty() ? fileName : edit->text();
    // Only a path is being chosen, so picking a file that exists is no reason to ask about
    // overwriting.
    request.overwritePrompt = false;
    const QString chosen = ExecuteSaveDialog(request);
    if (!chosen.isEmpty())
        edit->setText(chosen);
}

void TfrmParametry::sbnEksploratorClick()
{
    chooseFile(edtZbior, QStringLiteral("Wybór katalogu"),
        QStringLiteral("Plik Płatnik ZUS|*.kdu|Wszystkie Pliki|*.*"), {}, {});
}

void TfrmParametry::SpeedButton1Click()
{
    chooseFile(edXMLListaPlac, QStringLiteral("Wybór katalogu dla eksportu ..."),
        QStringLiteral("XML (*.xml)|*.xml"), QStringLiteral("xml"),
        QStringLiteral("ListaPlacRachunki.xml"));
}

void TfrmParametry::PayrollsRecalculationsDateLimExit()
{
    // The hook may be empty, in which case the new date simply waits in its control.
    if (ParamRecalcDateLimChanged)
        ParamRecalcDateLimChanged();
}

// The numbering is shared by the callers: 1 is a near deadline, 2 an overdue one, and anything
// else, 0 included, the standard look. The rows of the preview follow it, so a row number can be
// passed directly.
QLineEdit* TfrmParametry::termHolder(int rodzaj) const
{
    switch (rodzaj) {
    case 1:
        return termSoon;
    case 2:
        return termAfter;
    default:
        return termNorm;
    }
}

// Font and colour go to different places, since a QFont has no colour: the colour becomes the text
// colour of the holder's palette, where termFontOf looks for it.
void TfrmParametry::setTermFont(QLineEdit* holder, const TermFont& value)
{
    holder->setFont(value.font);
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Text, value.color);
    holder->setPalette(palette);
}

TermFont TfrmParametry::termFontOf(const QLineEdit* holder) const
{
    return {holder->font(), holder->palette().color(QPalette::Text)};
}

// aOkno 0 asks for the viewing window and 1 for the editing one. When highlighting is switched off
// for that window, every kind gets the standard font; so with cbxTermViewer clear, kind 2 in
// window 0 looks like kind 0. For other windows the font of the kind is given without a condition.
TermFont TfrmParametry::GetTermFont(quint8 aOkno, quint8 aRodzaj) const
{
    const TermFont kind = termFontOf(termHolder(aRodzaj));
    if (aOkno == 0)
        return cbxTermViewer->isChecked() ? kind : termFontOf(termNorm);
    if (aOkno == 1)
        return cbxTermEditor->isChecked() ? kind : termFontOf(termNorm);
    return kind;
}

// Fills the three sample rows with dates reckoned from today: today itself, one day more than the
// chosen number of days ahead, and seven days back. The new cells have no look of their own until
// RepaintTermPreview gives it to them.
void TfrmParametry::FillTermPreview()
{
    const QDateTime now = sys::now();
    struct Row {
        int lp;
        QString opis;
        QDate date;
    };
    const Row rows[] = {
        {1, QStringLiteral("Standardowy"), now.date()},
        {2, QStringLiteral("Bliski termin"), now.date().addDays(1 + rxSpinTermDays->value())},
        {3, QStringLiteral("Po terminie"), now.date().addDays(-7)},
    };
    for (int r = 0; r < 3; ++r) {
        const QStringList cells = {QString::number(rows[r].lp), sys::formatDate(rows[r].date),
            rows[r].opis, QStringLiteral("JAN"), QStringLiteral("KOWALSKI")};
        // The table owns its items and deletes the one it held in that cell before, so filling it
        // again leaks nothing.
        for (int c = 0; c < cells.size(); ++c)
            grdTermPreview->setItem(r, c, new QTableWidgetItem(cells.at(c)));
    }
    RepaintTermPreview();
}

void TfrmParametry::RepaintTermPreview()
{
    for (int r = 0; r < grdTermPreview->rowCount(); ++r) {
        const TermFont value = termFontOf(termHolder(r));
        for (int c = 0; c < grdTermPreview->columnCount(); ++c) {
            // A cell may still be empty: the first load calls this through applyAfterLoad before
            // FillTermPreview has made the items.
            if (QTableWidgetItem* item = grdTermPreview->item(r, c)) {
                // The mapped font is only for the screen; the holder keeps the font as chosen, and
                // that is what gets saved.
                item->setFont(ui::mapFont(value.font));
                item->setForeground(value.color);
            }
        }
    }
}

void TfrmParametry::TermFontClick()
{
    // With no row selected currentRow is -1, which qMax turns into 0, so the standard font is
    // edited.
    QLineEdit* holder = termHolder(qMax(0, grdTermPreview->currentRow()));
    TermFont value = termFontOf(holder);
    QFont font = value.font;
    if (!ParamChooseFont || !ParamChooseFont(font))
        return;
    value.font = font;
    // The chooser offers sizes as well, but only family and style are taken over.
    value.font.setPointSize(TermFontSize);
    setTermFont(holder, value);
    try {
        RepaintTermPreview();
    } catch (...) {
        // The preview only shows the fonts; the option itself is set.
    }
}

void TfrmParametry::TermKolorClick()
{
    QLineEdit* holder = termHolder(qMax(0, grdTermPreview->currentRow()));
    TermFont value = termFontOf(holder);
    // A copy goes to the chooser, so a cancelled choice leaves the option and the preview
    // untouched.
    QColor color = value.color;
    if (!ParamChooseColor || !ParamChooseColor(color))
        return;
    value.color = color;
    setTermFont(holder, value);
    try {
        RepaintTermPreview();
    } catch (...) {
        // The preview only shows the fonts; the option itself is set.
    }
}

// Read from the edit at each call, so a changed value counts at once. Empty or wrong text gives
// 25, the same as the initial text of the edit.
int TfrmParametry::DataBaseRefreshTicks() const
{
    return readInt(edtDataBaseRefresh->text()).value_or(25);
}

// Text that is no whole number means no shift. Negative numbers pass through unchanged.
int TfrmParametry::PrzelewOffsetBottom() const
{
    return readInt(edtPrzelewOffsetBottom->text()).value_or(0);
}

int TfrmParametry::PrzelewOffsetRight() const
{
    return readInt(edtPrzelewOffsetRight->text()).value_or(0);
}

int TfrmParametry::ReportFontSizeChange() const
{
    return readInt(cbFontSize->currentText()).value_or(0);
}

void TfrmParametry::GetDataZaokraglania(QString& aData) const
{
    aData = GetDataZaokraglania();
}

// Turns the text of the edit into yyyymmdd: "2006-01-01" gives "20060101". Each part is cut out by
// position, the separators are not looked at, and a text that is too short yields empty parts,
// which readInt refuses.
QString TfrmParametry::GetDataZaokraglania() const
{
    const QString text = dataZaokralania->text();
    const std::optional<int> year = readInt(text.mid(0, 4));
    const std::optional<int> month = readInt(text.mid(5, 2));
    const std::optional<int> day = readInt(text.mid(8, 2));
    // A date that does not exist, such as 2006-02-30, gives the default as well. The limits on the
    // year keep the result at exactly eight digits.
    if (!year || !month || !day || *year < 1 || *year > 9999
        || !QDate::isValid(*year, *month, *day))
        return DefaultDateZaokraglania;
    return QString::asprintf("%04d%02d%02d", *year, *month, *day);
}
