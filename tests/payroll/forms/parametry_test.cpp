/*
 * Exercises the firm options dialog against a "firm.ini" in a temporary folder and compares three
 * places: the controls, the file and the global CurrentFirmOptions. The fixture points FirmDbPath
 * at the folder, and creating a dialog already loads from there, so a test writes its file and
 * queues load messages before makeOptions. Modal tests also queue the messages and a driver step
 * before showModal, because that step plays the user while the call blocks. A table of stored
 * properties feeds the round trip through file and second dialog, while other tests cover
 * upgrades, number checks, failed reads and writes, enabling rules and page layout.
 */
#include "common/firmoptions.h"
#include "payroll/forms/parametry.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/sys/clock.h"
#include "tests/fixture/installation.h"
#include "tests/support/sandbox.h"
#include "tests/support/savefailure.h"
#include "tests/support/ui_seams.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopedValueRollback>
#include <functional>
#include <gtest/gtest.h>
#include <set>

// Failures show texts as texts.
static void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using Form = TfrmParametry;

// Expected whenever a test calls showModal while MustShow() is true, that is, when the stored
// version text is not "9" or no options could be read.
const QString ShowMessage = QStringLiteral(
    "Opcje dla firmy nie zostały zdefiniowane lub uległy zmianie.\rProszę zdefiniować opcje lub "
    "zatwierdzić domyślne wartości.");
// Shown when OK cannot write the options. The full-disk test uses it as the beginning of a longer
// message that goes on with the writer's own reason, so a change here touches both failure tests.
const QString SaveFailedMessage = QStringLiteral(
    "Uwaga !!! Wystąpił błąd podczas zapisu do pliku parametrów firmy.\rParametry firmy nie "
    "zostały poprawnie zapisane.\r\rProszę sprawdzić parametry dla tej firmy przy ponownym "
    "uruchomieniu programu\rParametry firmy można zmienić Administrator | Parametry firmy");

// ASSERT_TRUE can only stand in a function returning void, and it leaves this helper alone: after
// a failed open the calling test runs on. An existing file is truncated, and the bytes are flushed
// when `file` goes out of scope.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
    file.write(bytes);
}

// An unreadable or absent file gives the same empty array as an empty one. The file is opened
// without text translation, so the "\r\n" endings reach the comparisons unchanged.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The firm options file of `lines` under the dialog's section.
QByteArray iniText(std::initializer_list<const char*> lines)
{
    QByteArray text = "[frmParametry]\r\n";
    for (const char* line : lines)
        text += QByteArray(line) + "\r\n";
    return text;
}

// Every "key=value" of a file as written: the value text after '='.
QMap<QString, QString> rawEntries(const QString& path)
{
    // A key written twice would collapse into one entry with the later value, so the size of the
    // map is the number of different keys.
    QMap<QString, QString> entries;
    const QStringList lines = QString::fromUtf8(readFile(path)).split(QStringLiteral("\r\n"));
    for (const QString& line : lines) {
        // The split is at the first '=', since a value may hold one too:
        // "edtUmowySadPracy_Text=Sąd Rejonowy; #2 = [Kraków]" keeps everything after the key.
        // Requiring a position above 0 drops the section header and the empty piece behind the
        // last line break.
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0)
            entries.insert(line.left(eq), line.mid(eq + 1));
    }
    return entries;
}

// Uses the same "1" and "0" as the file, so a single text can serve as the expected file value and
// as the state read from a control.
QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds the text in the form the file uses for a font, so controls, options and file entries
// compare directly. Bold and italic 8 point Arial in #123456 gives "Arial,8,#123456,Bold Italic";
// without any style the text ends in the comma after the colour.
QString fontState(const TermFont& value)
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
        .arg(value.color.name(), style.join(u' '));
}

// Puts a reminder font into its holder as the font menu would leave it. A QFont carries no colour,
// so the colour goes into the palette's Text role, which is where holderFont looks for it.
void setHolderFont(QLineEdit* holder, const QString& family, int size, QColor color, bool bold,
    bool italic = false, bool underline = false)
{
    QFont font(family);
    font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    holder->setFont(font);
    // The palette is copied, changed and set back, because palette() hands out a constant
    // reference and the widget takes a change only through setPalette.
    QPalette palette = holder->palette();
    palette.setColor(QPalette::Text, color);
    holder->setPalette(palette);
}

// The reminder font a holder of the dialog shows.
TermFont holderFont(const QLineEdit* holder)
{
    return {holder->font(), holder->palette().color(QPalette::Text)};
}

// A hidden tab keeps its place in the page control, so indexOf still finds the page and only the
// visibility flag tells whether the user can reach it.
bool isTabShown(const Form& form, QWidget* page)
{
    return form.PageControl1->isTabVisible(form.PageControl1->indexOf(page));
}

// Isolates each test from two globals. CurrentFirmOptions is saved when the fixture is constructed
// and put back when it is destroyed; FirmDbPath is redirected in SetUp and put back in TearDown. A
// dialog held by a local variable of the test body is gone before either is restored.
class OptionsDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedFirmDbPath_ = FirmDbPath;
        FirmDbPath = dir.path();
    }
    // Runs after a failed assertion as well. It matters most for tests that move FirmDbPath on to
    // folders of their own, which are local to the test body.
    void TearDown() override { FirmDbPath = savedFirmDbPath_; }

    // Stays with the fixture's own folder even when a test has moved FirmDbPath elsewhere; such
    // tests build the path from the other folder.
    QString iniPath() const { return dir.file(QStringLiteral("firm.ini")); }
    // Construction loads the options of the folder in FirmDbPath, so both the file and any message
    // the load may raise have to be prepared before this call. `dialogs` lets a test replace the
    // mask, font and colour choosers by functions.
    static ui::FormPtr<Form> makeOptions(ParametryDialogs dialogs = ParametryDialogs::Standard())
    {
        return ui::makeForm<Form>(nullptr, std::move(dialogs));
    }

    test::TempDir dir;

private:
    QString savedFirmDbPath_;
    // Copies the options value on construction and writes it back on destruction, so changes made
    // through OK or a load do not leak into the next test, even if the body returns early.
    QScopedValueRollback<FirmOptions> savedOptions_{CurrentFirmOptions};
};

// One stored property: how a test changes it, how a reader sees it, the value
// text in the file and what the next session reads.
struct StoredCase {
    // Control name, underscore and property, for example "rxSpinTermDays_Value". It has to equal
    // the entry at the same position in FirmOptions::StoredPropertyKeys().
    QString key;
    // Acts on the control and not on the options value, so the test also proves that saving
    // collects the values from the controls.
    std::function<void(Form&)> change;
    // Returns text for every kind of control, which lets one loop compare check boxes, dates and
    // fonts alike.
    std::function<QString(Form&)> read;
    // Differs from afterLoad where the file quotes a text, where the load forces a value and where
    // it resets a font size.
    QString inFile;
    QString afterLoad;
};

// Expands to two arguments, the name as a string and the member pointer: MEMBER(edtZbior) becomes
// "edtZbior", &Form::edtZbior. The key in the file therefore cannot drift from the control it is
// read from.
#define MEMBER(name) #name, &Form::name

// The button class is deduced, so whatever offers setChecked and isChecked fits. The lambdas hold
// the member pointer and not a widget, because the same case is applied to the first dialog and
// then read from the second.
template <class B> StoredCase checkedCase(const char* name, B* Form::*member, bool to)
{
    return {QLatin1String(name) + QStringLiteral("_Checked"),
        [member, to](Form& f) { (f.*member)->setChecked(to); },
        [member](Form& f) { return boolText((f.*member)->isChecked()); }, boolText(to),
        boolText(to)};
}

// A check box the load always sets to `forced`, whatever the file holds.
StoredCase forcedCase(const char* name, QCheckBox* Form::*member, bool to, bool forced)
{
    // `to` has to be the opposite of `forced`, otherwise the override could not be seen.
    // chbKwotaNaleznaKasyChorych is saved as "1" and must come back as "0".
    StoredCase c = checkedCase(name, member, to);
    c.afterLoad = boolText(forced);
    return c;
}

// `raw` is the text expected in the file when quoting changes it; left null it means the same text
// as `to`. The test is for null and not for empty, so an empty string can be given as a deliberate
// raw value.
StoredCase textCase(
    const char* name, QLineEdit* Form::*member, const QString& to, const QString& raw = {})
{
    return {QLatin1String(name) + QStringLiteral("_Text"),
        [member, to](Form& f) { (f.*member)->setText(to); },
        [member](Form& f) { return (f.*member)->text(); }, raw.isNull() ? to : raw, to};
}

// Labels are stored too: the list masks and the version of the file live in label texts that the
// user does not type into directly.
StoredCase captionCase(const char* name, QLabel* Form::*member, const QString& to)
{
    return {QLatin1String(name) + QStringLiteral("_Caption"),
        [member, to](Form& f) { (f.*member)->setText(to); },
        [member](Form& f) { return (f.*member)->text(); }, to, to};
}

StoredCase indexCase(const char* name, ui::RadioGroup* Form::*member, int to)
{
    return {QLatin1String(name) + QStringLiteral("_ItemIndex"),
        [member, to](Form& f) { (f.*member)->setItemIndex(to); },
        [member](Form& f) { return QString::number((f.*member)->itemIndex()); },
        QString::number(to), QString::number(to)};
}

// A spin box clamps what setValue gets, so `to` must lie inside the control's range; otherwise the
// file would hold the limit and the comparison would fail.
StoredCase valueCase(const char* name, QSpinBox* Form::*member, int to)
{
    return {QLatin1String(name) + QStringLiteral("_Value"),
        [member, to](Form& f) { (f.*member)->setValue(to); },
        [member](Form& f) { return QString::number((f.*member)->value()); }, QString::number(to),
        QString::number(to)};
}

// Dates travel as ISO text, year-month-day, whatever format the control displays. The leap day
// 2012-02-29 in the table has to survive unchanged.
StoredCase dateCase(const char* name, QDateEdit* Form::*member, const QDate& to)
{
    return {QLatin1String(name) + QStringLiteral("_Date"),
        [member, to](Form& f) { (f.*member)->setDate(to); },
        [member](Form& f) { return (f.*member)->date().toString(Qt::ISODate); },
        to.toString(Qt::ISODate), to.toString(Qt::ISODate)};
}

// Takes the expected texts separately because the size may change on the way: 11 points set in the
// holder are written as 11 and read back as 8.
StoredCase fontCase(const char* name, QLineEdit* Form::*holder, std::function<void(Form&)> change,
    const QString& inFile, const QString& afterLoad)
{
    return {QLatin1String(name) + QStringLiteral("_Font"), std::move(change),
        [holder](Form& f) { return fontState(holderFont(f.*holder)); }, inFile, afterLoad};
}

// The order is part of the test: the keys are compared as a list with StoredPropertyKeys(), and
// the changes are applied to one form from top to bottom. cbxPityAll thus comes before the four
// kinds it switches on. A new stored property needs a case at its position, a value unlike the
// design value, and a higher expected count.
std::vector<StoredCase> storedCases()
{
    return {
        checkedCase(MEMBER(chbOpcjePonizej20), true),
        checkedCase(MEMBER(chbOpcjeSaFilie), true),
        checkedCase(MEMBER(chbTerminoweOplacaniePodatku), true),
        forcedCase(MEMBER(chbKwotaNaleznaKasyChorych), true, false),
        textCase(MEMBER(edtDataBaseRefresh), QStringLiteral("40")),
        indexCase(MEMBER(rgpSystemEdeklaracji), 0),

        checkedCase(MEMBER(cbxPrzelewKratki), true),
        checkedCase(MEMBER(cbxPrzelewKolor), true),
        forcedCase(MEMBER(cbxZleceniaKosztyNew), false, true),
        forcedCase(MEMBER(cbxZleceniaPrzelewy), true, false),
        checkedCase(MEMBER(cbxPrzelewOrginal), true),
        checkedCase(MEMBER(rdbPrzelewCzteryOdc), true),
        textCase(MEMBER(edtPrzelewOffsetBottom), QStringLiteral("12")),
        textCase(MEMBER(edtPrzelewOffsetRight), QStringLiteral("-3")),
        // The simplified layout is the other button of the pair.
        {QStringLiteral("cbxPrzelewStandardowy_Checked"),
            [](Form& f) { f.cbxPrzelewUproszczony->setChecked(true); },
            [](Form& f) { return boolText(f.cbxPrzelewStandardowy->isChecked()); },
            QStringLiteral("0"), QStringLiteral("0")},
        checkedCase(MEMBER(cbxDanePracPrintKrewni), true),
        checkedCase(MEMBER(cbxGridDisplyOpt), true),

        indexCase(MEMBER(rgpIloscMcUrlop), 1),
        {QStringLiteral("rdbSredniaZ6Mth_Checked"),
            [](Form& f) { f.rdbSredniaZ12Mth->setChecked(true); },
            [](Form& f) { return boolText(f.rdbSredniaZ6Mth->isChecked()); }, QStringLiteral("0"),
            QStringLiteral("0")},
        checkedCase(MEMBER(rdbSredniaZ12Mth), true),
        textCase(MEMBER(edtProcentChorobowego), QStringLiteral("80")),
        textCase(MEMBER(edtIloscDniDoZCh), QStringLiteral("33")),
        checkedCase(MEMBER(cbxZCH100Odrazu), true),
        textCase(MEMBER(edtIloscDniDoZ100), QStringLiteral("91")),
        checkedCase(MEMBER(cbZerujUjemna), false),

        textCase(MEMBER(edtZbior), QStringLiteral("/dane/zus.kdu")),
        textCase(MEMBER(edtWypadkowe), QStringLiteral("1,80")),
        textCase(MEMBER(edtKodPrzekazaniaDRA), QStringLiteral("6")),
        forcedCase(MEMBER(cbxPlatnikZUSKCHPodst), true, false),
        valueCase(MEMBER(RxSpnEd_DRAIII03), 7),

        captionCase(MEMBER(szListaPodstawowa), QStringLiteral("&&/@@/P/$$$$")),
        captionCase(MEMBER(szListaDodatkowa), QStringLiteral("&&/@@/D/$$$$")),
        captionCase(MEMBER(szListaZasilkowa), QStringLiteral("&&/@@/Z/$$$$")),
        captionCase(MEMBER(szListaDodatkow), QStringLiteral("##/dod")),
        captionCase(MEMBER(szListaPotracen), QStringLiteral("00/pot")),
        captionCase(MEMBER(szListaZlecen), QStringLiteral("%%@@$$")),
        checkedCase(MEMBER(cbxListaPlacData), true),
        checkedCase(MEMBER(cbxListaPlacLp), true),

        // Blanks at the ends and quotes survive the file.
        textCase(MEMBER(edtUmowyMiejsce), QStringLiteral(" Łódź \"Centrum\" "),
            QStringLiteral("\" Łódź \\\"Centrum\\\" \"")),
        checkedCase(MEMBER(cbxUmowyNazwiko), true),
        // Empty is a value of its own, not a missing one.
        textCase(MEMBER(edtUmowyNazwisko), QString(""), QString("")),
        textCase(MEMBER(edtUmowySadPracy), QStringLiteral("Sąd Rejonowy; #2 = [Kraków]")),
        textCase(MEMBER(edtWarWypOkres), QStringLiteral("90")),
        textCase(MEMBER(edtWarWypOkresPolowa), QStringLiteral("45")),
        checkedCase(MEMBER(chbDataRozpoczecia), true),
        textCase(
            MEMBER(edtUZPersonA), QStringLiteral("\"Jan\""), QStringLiteral("\"\\\"Jan\\\"\"")),
        textCase(MEMBER(edtUZPersonB), QStringLiteral("Anna Nowak")),

        checkedCase(MEMBER(cbxPityAll), true),
        checkedCase(MEMBER(cbxPit4All), true),
        textCase(MEMBER(edtPit4Nazwisko), QStringLiteral("Kowalski")),
        textCase(MEMBER(edtPit4Imie), QStringLiteral("Jan")),
        checkedCase(MEMBER(cbxPit8aAll), true),
        textCase(MEMBER(edtPit8aNazwisko), QStringLiteral("Nowak")),
        textCase(MEMBER(edtPit8aImie), QStringLiteral("Anna")),
        checkedCase(MEMBER(cbxPit11All), true),
        textCase(MEMBER(edtPit11Nazwisko), QStringLiteral("Wiśniewska")),
        textCase(MEMBER(edtPit11Imie), QStringLiteral("Żaneta")),
        checkedCase(MEMBER(cbxPit40All), true),
        textCase(MEMBER(edtPit40Nazwisko), QStringLiteral("Dąbrowski")),
        textCase(MEMBER(edtPit40Imie), QStringLiteral("Łukasz")),
        checkedCase(MEMBER(cbxPITyDochodRoznica), true),
        checkedCase(MEMBER(cbxPityColor), true),
        {QStringLiteral("cbFontSize_Text"),
            [](Form& f) { f.cbFontSize->setCurrentText(QStringLiteral("+3")); },
            [](Form& f) { return f.cbFontSize->currentText(); }, QStringLiteral("+3"),
            QStringLiteral("+3")},
        checkedCase(MEMBER(cbxEnlargeFont), true),

        captionCase(MEMBER(lblWersjaInI), QStringLiteral("7")),
        textCase(MEMBER(edPathToPlatnik2), QStringLiteral("/opt/platnik/p2.exe")),
        textCase(MEMBER(dataZaokralania), QStringLiteral("2007-03-15")),
        dateCase(MEMBER(PayrollsDateFrom), QDate(2011, 5, 17)),
        dateCase(MEMBER(PayrollsRecalculationsDateLim), QDate(2012, 2, 29)),
        textCase(MEMBER(OldZUFFGSp), QStringLiteral("0,20")),
        textCase(MEMBER(NewZUFFGSp), QStringLiteral("0,05")),

        forcedCase(MEMBER(chbxPIT40Info), false, true),
        textCase(MEMBER(edXMLListaPlac), QStringLiteral("/home/kadry/listy.xml")),

        valueCase(MEMBER(rxSpinTermDays), 45),
        checkedCase(MEMBER(cbxTermViewer), false),
        checkedCase(MEMBER(cbxTermEditor), false),
        fontCase(
            MEMBER(termNorm),
            [](Form& f) {
                // Three different colour components, so that a swap of channels on the way to
                // "#123456" and back would show.
                setHolderFont(
                    f.termNorm, QStringLiteral("Arial"), 8, QColor(0x12, 0x34, 0x56), true, true);
            },
            QStringLiteral("Arial,8,#123456,Bold Italic"),
            QStringLiteral("Arial,8,#123456,Bold Italic")),
        // Reminder fonts are always 8 points.
        fontCase(
            MEMBER(termSoon),
            [](Form& f) {
                // The 11 points are deliberate: they must appear in the file as set and still come
                // back as 8, while the colour and the underline are kept.
                setHolderFont(f.termSoon, QStringLiteral("DejaVu Sans"), 11, QColor(0, 0xff, 0),
                    false, false, true);
            },
            QStringLiteral("DejaVu Sans,11,#00ff00,Underline"),
            QStringLiteral("DejaVu Sans,8,#00ff00,Underline")),
        fontCase(
            MEMBER(termAfter),
            [](Form& f) {
                // No style at all: the stored text then ends with the comma after the colour, and
                // the load has to accept the empty last part.
                setHolderFont(
                    f.termAfter, QStringLiteral("Courier New"), 8, QColor(0, 0, 0xff), false);
            },
            QStringLiteral("Courier New,8,#0000ff,"), QStringLiteral("Courier New,8,#0000ff,")),
    };
}

// Reads the design values from a dialog without a file, changes every control, saves, and reads
// all of them again through a second dialog. Comparing file and second dialog separately tells a
// wrong write from a wrong read.
TEST_F(OptionsDialog, EveryStoredPropertyTravelsThroughTheFileToTheNextSession)
{
    const std::vector<StoredCase> cases = storedCases();
    // Catches a case lost from the table before the loops would silently check less; the same
    // number is expected below as the count of keys in the file.
    ASSERT_EQ(cases.size(), 79u);

    auto first = makeOptions();
    QStringList keys;
    for (const StoredCase& c : cases)
        keys << c.key;
    EXPECT_EQ(FirmOptions::StoredPropertyKeys(), keys);

    // All design values are read before the first change because controls influence each other. In
    // a joint loop cbxPit4All would be read after cbxPityAll had already switched it on.
    QMap<QString, QString> design;
    for (const StoredCase& c : cases)
        design.insert(c.key, c.read(*first));
    for (const StoredCase& c : cases)
        c.change(*first);
    // Called directly, without the OK button and the number checks that stand before its save.
    first->SaveFirmIni();

    const QMap<QString, QString> entries = rawEntries(iniPath());
    // Equal to the number of cases, so the file holds no key that the table does not know.
    EXPECT_EQ(entries.size(), 79);
    EXPECT_TRUE(readFile(iniPath()).startsWith("[frmParametry]\r\n"));

    auto second = makeOptions();
    for (const StoredCase& c : cases) {
        SCOPED_TRACE(qPrintable(c.key));
        // The placeholder separates a key that is absent from one stored with an empty value, as
        // edtUmowyNazwisko_Text is.
        EXPECT_EQ(entries.value(c.key, QStringLiteral("<missing>")), c.inFile);
        EXPECT_EQ(c.read(*second), c.afterLoad);
        // Guards the table itself. If the loaded value equals the design value, the case could
        // pass without the file being read, which is acceptable just for options the load forces,
        // and there the file must hold something else. In the other cases the second dialog must
        // show a value that differs from the design.
        if (c.afterLoad == design.value(c.key))
            EXPECT_NE(c.inFile, c.afterLoad) << "a forced option must differ in the file";
        else
            EXPECT_NE(c.read(*second), design.value(c.key));
    }
}

// Follows a first start from end to end: load without a file, the demanded dialog with upgraded
// values, OK, and a second dialog that no longer demands anything.
TEST_F(OptionsDialog, MissingFileOnAFreshFirmUpgradesFromTheStartAndOkWritesVersion9)
{
    test::Installation installation;
    const int firm = installation.addFirm();
    // This firm has its own folder, so iniPath() does not apply here and the file is addressed
    // through FirmDbPath.
    FirmDbPath = installation.firmFolder(firm);
    ASSERT_TRUE(QDir(FirmDbPath).exists());

    auto form = makeOptions();
    // Loading only marks the dialog as demanded and sets the version to "1". The upgrade itself
    // runs when the dialog is shown, so inside the driver step the label already says "9".
    EXPECT_TRUE(form->MustShow());
    EXPECT_EQ(form->lblWersjaInI->text(), QStringLiteral("1"));

    test::MessageResponder messages;
    messages.expect(ShowMessage);
    test::ModalDriver driver;
    driver.expect<Form>([](Form& f) {
        EXPECT_EQ(f.PageControl1->currentWidget(), f.tsOgolne);
        // While the dialog is demanded the Cancel button is off; a successful OK switches it on
        // again, as checked after showModal.
        EXPECT_FALSE(f.btnAnuluj->isEnabled());
        EXPECT_EQ(f.szListaPodstawowa->text(), QStringLiteral("&&/@@/ofp/$$$$"));
        EXPECT_EQ(f.szListaDodatkowa->text(), QStringLiteral("&&/@@/d/$$$$"));
        EXPECT_EQ(f.szListaZasilkowa->text(), QStringLiteral("&&/@@/zas/$$$$"));
        EXPECT_EQ(f.szListaDodatkow->text(), QStringLiteral("&&/@@/dod/$$$$"));
        EXPECT_EQ(f.szListaPotracen->text(), QStringLiteral("&&/@@/pot/$$$$"));
        EXPECT_EQ(f.szListaZlecen->text(), QStringLiteral("&&/@@/zlc/$$$$"));
        EXPECT_EQ(f.edtIloscDniDoZCh->text(), QStringLiteral("33"));
        EXPECT_EQ(f.edtWarWypOkres->text(), QStringLiteral("30"));
        EXPECT_EQ(f.edtWarWypOkresPolowa->text(), QStringLiteral("15"));
        EXPECT_TRUE(f.edtUmowyMiejsce->text().isEmpty());
        EXPECT_TRUE(f.cbxPityAll->isChecked());
        EXPECT_TRUE(f.cbxPityColor->isChecked());
        // cbxPityAll switched on takes the four kinds with it.
        EXPECT_TRUE(f.cbxPit11All->isChecked());
        EXPECT_FALSE(f.cbxPit11All->isEnabled());
        // Step 5 would check this box. Starting from version 1 the chain does not pass through
        // step 5, so it must still be clear.
        EXPECT_FALSE(f.cbxPrzelewKratki->isChecked());
        EXPECT_TRUE(f.cbxZleceniaKosztyNew->isChecked());
        EXPECT_EQ(f.lblWersjaInI->text(), QStringLiteral("9"));
        EXPECT_FALSE(QFile::exists(f.FirmIniFileName())) << "nothing is saved before OK";
        f.btnOK->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    EXPECT_FALSE(form->MustShow());
    EXPECT_TRUE(form->btnAnuluj->isEnabled());
    EXPECT_EQ(rawEntries(QDir(FirmDbPath).filePath(QStringLiteral("firm.ini")))
                  .value(QStringLiteral("lblWersjaInI_Caption")),
        QStringLiteral("9"));

    // A new dialog has nothing but the written file to go by: version "9" there means that no
    // upgrade and no message are due.
    auto next = makeOptions();
    EXPECT_FALSE(next->MustShow());
    EXPECT_EQ(next->szListaZlecen->text(), QStringLiteral("&&/@@/zlc/$$$$"));
}

// Which upgrade steps ran, seen through values the file sets apart from what
// each step writes. Step 6 writes nothing and cannot be seen.
std::set<int> stepsRun(const Form& f)
{
    // Works only for a form loaded from a file that sets each of these controls to something its
    // step does not write, as the upgrade test does. For instance that file has OldZUFFGSp at
    // "9,99", so "0,15" can only come from step 9.
    std::set<int> steps;
    if (f.szListaPodstawowa->text() == QStringLiteral("&&/@@/ofp/$$$$"))
        steps.insert(1);
    if (f.edtIloscDniDoZCh->text() == QStringLiteral("33"))
        steps.insert(2);
    if (f.edtWarWypOkres->text() == QStringLiteral("30"))
        steps.insert(3);
    if (f.cbxPityColor->isChecked())
        steps.insert(4);
    if (f.cbxPrzelewKratki->isChecked())
        steps.insert(5);
    if (f.rxSpinTermDays->value() == 30)
        steps.insert(7);
    if (f.cbZerujUjemna->isChecked())
        steps.insert(8);
    if (f.OldZUFFGSp->text() == QStringLiteral("0,15"))
        steps.insert(9);
    return steps;
}

// Loads the same values under different version texts and reads from the controls which steps ran
// once the dialog was shown. It leaves without OK, so it can also prove that neither the flag nor
// the file changed.
TEST_F(OptionsDialog, UpgradeChainRunsFromTheStoredVersion)
{
    struct Case {
        const char* version; // nullptr: the file holds no version
        std::set<int> steps;
        const char* reached;
    };
    // The chain is not a plain count upwards. From 4 it goes on with 7, while a stored 5 runs step
    // 5 and ends at 6, and 6 stays where it is. A missing or non-numeric version counts as 1, "09"
    // is read as the number 9, and "0" and "10" match no step and keep their text.
    const Case cases[] = {
        {nullptr, {1, 2, 3, 4, 7, 8, 9}, "9"},
        {"1", {1, 2, 3, 4, 7, 8, 9}, "9"},
        {"abc", {1, 2, 3, 4, 7, 8, 9}, "9"},
        {"2", {2, 3, 4, 7, 8, 9}, "9"},
        {"3", {3, 4, 7, 8, 9}, "9"},
        {"4", {4, 7, 8, 9}, "9"},
        {"5", {5}, "6"},
        {"6", {}, "6"},
        {"7", {7, 8, 9}, "9"},
        {"8", {8, 9}, "9"},
        {"09", {9}, "9"},
        {"10", {}, "10"},
        {"0", {}, "0"},
        {"9", {}, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version ? c.version : "no version");
        // Each value differs from the one its step writes, for example 5 reminder days against the
        // 30 of step 7; otherwise stepsRun would report steps that never ran.
        QByteArray text = iniText({"szListaPodstawowa_Caption=X", "edtIloscDniDoZCh_Text=1",
            "edtWarWypOkres_Text=1", "cbxPityColor_Checked=0", "cbxPrzelewKratki_Checked=0",
            "rxSpinTermDays_Value=5", "cbZerujUjemna_Checked=0", "OldZUFFGSp_Text=9,99"});
        if (c.version)
            text += "lblWersjaInI_Caption=" + QByteArray(c.version) + "\r\n";
        writeFile(iniPath(), text);

        auto form = makeOptions();
        // The demand depends on the exact text and the steps on the number. "09" therefore runs
        // step 9 and ends at "9", and the dialog is still demanded although the number was already
        // 9.
        const bool mustShow = QByteArray(c.version ? c.version : "") != "9";
        EXPECT_EQ(form->MustShow(), mustShow);
        EXPECT_TRUE(stepsRun(*form).empty()) << "loading alone upgrades nothing";

        test::MessageResponder messages;
        if (mustShow)
            messages.expect(ShowMessage);
        test::ModalDriver driver;
        driver.expect<Form>([&](Form& f) {
            EXPECT_EQ(stepsRun(f), c.steps);
            EXPECT_EQ(f.lblWersjaInI->text(), QLatin1String(c.reached));
            // Cancel is offered only when the dialog was opened by choice and not demanded.
            EXPECT_EQ(f.btnAnuluj->isEnabled(), !mustShow);
            // Closed by the window frame: nothing is saved or reloaded.
            return ui::ModalResult::Cancel;
        });
        form->showModal();
        EXPECT_EQ(form->MustShow(), mustShow) << "only OK clears it";
        // Compared as QString, so a difference is printed as readable text by the PrintTo above
        // instead of as raw bytes.
        EXPECT_EQ(QString::fromUtf8(readFile(iniPath())), QString::fromUtf8(text));
    }
}

// Feeds three number fields with texts that must be refused or normalised. A refusal must point to
// the field, leave the file untouched and keep the dialog open.
TEST_F(OptionsDialog, OkChecksTheNumbersBeforeItWrites)
{
    struct Case {
        QString procent, wypadkowe, kod;
        QString message; // empty: saved
        // The page a refused value must bring to the front, and the field that must have the
        // focus. A null `focus` means that the test makes no statement about it.
        QWidget* Form::*page;
        QLineEdit* Form::*focus;
        // The texts expected in the file after a successful OK, which may differ from what was
        // typed.
        QString savedProcent, savedWypadkowe, savedKod;
    };
    // The first four rows are refused; an empty percentage is as wrong as "8a0", and the DRA code
    // must be whole, so "3,5" fails. The last two are accepted and rewritten: "80,50" becomes
    // "80,5", "1.620" becomes "1,62" with a comma, " 03" becomes "3", "1 000" loses its blank and
    // "+7" its sign.
    const Case cases[] = {
        {"8a0", "1,62", "3", "Błędna wartość współczynnika wynagrodzenia chorobowego",
            &Form::tsOgolne, nullptr, {}, {}, {}},
        {"100", "1,6x", "3", "Błędna wartość ubezpieczenia wypadkowego", &Form::tsPlatnik,
            &Form::edtWypadkowe, {}, {}, {}},
        {"100", "1,62", "3,5", "Błędna wartość kodu DRA.", &Form::tsPlatnik,
            &Form::edtKodPrzekazaniaDRA, {}, {}, {}},
        {"", "1,62", "3", "Błędna wartość współczynnika wynagrodzenia chorobowego", &Form::tsOgolne,
            nullptr, {}, {}, {}},
        {"80,50", "1.620", " 03", {}, nullptr, nullptr, "80,5", "1,62", "3"},
        {"1 000", "0", "+7", {}, nullptr, nullptr, "1000", "0", "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.procent + u'|' + c.wypadkowe + u'|' + c.kod));
        const QByteArray stored = iniText({"lblWersjaInI_Caption=9"});
        writeFile(iniPath(), stored);
        auto form = makeOptions();

        test::MessageResponder messages;
        if (!c.message.isEmpty())
            messages.expect(c.message);
        test::ModalDriver driver;
        driver.expect<Form>([&](Form& f) {
            f.edtProcentChorobowego->setText(c.procent);
            f.edtWypadkowe->setText(c.wypadkowe);
            f.edtKodPrzekazaniaDRA->setText(c.kod);
            f.btnOK->click();
            if (c.message.isEmpty())
                return f.modalResult();
            // A result of None is how a refused OK shows: the button was clicked, but the modal
            // loop has not been told to end.
            EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "the dialog stays open";
            EXPECT_EQ(f.PageControl1->currentWidget(), f.*c.page);
            if (c.focus) {
                EXPECT_TRUE((f.*c.focus)->hasFocus());
            }
            EXPECT_EQ(readFile(iniPath()), stored) << "nothing is written";
            // The refused dialog is still open, so the step has to close it itself for showModal
            // to return.
            return ui::ModalResult::Cancel;
        });
        const ui::ModalResult result = form->showModal();
        if (c.message.isEmpty()) {
            EXPECT_EQ(result, ui::ModalResult::Yes);
            const QMap<QString, QString> entries = rawEntries(iniPath());
            EXPECT_EQ(entries.value(QStringLiteral("edtProcentChorobowego_Text")), c.savedProcent);
            EXPECT_EQ(entries.value(QStringLiteral("edtWypadkowe_Text")), c.savedWypadkowe);
            EXPECT_EQ(entries.value(QStringLiteral("edtKodPrzekazaniaDRA_Text")), c.savedKod);
        }
    }
}

// Readers use the firm's options value: what the user changes in the dialog
// reaches them on OK, never while the dialog is open or after it was left
// without OK.
TEST_F(OptionsDialog, TheOptionsChangeOnOkOnly)
{
    // The file holds the date in ISO form, while the reader of the options returns it without
    // separators: "2007-03-15" becomes "20070315".
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9", "dataZaokralania_Text=2007-03-15"}));
    auto form = makeOptions();
    ASSERT_EQ(CurrentFirmOptions.GetDataZaokraglania(), QStringLiteral("20070315"));

    // Touches a text, a number, a check box and a radio button, then looks at once whether the
    // options have moved while the dialog is still open.
    const auto edit = [](Form& f) {
        f.dataZaokralania->setText(QStringLiteral("2010-01-01"));
        f.edtDataBaseRefresh->setText(QStringLiteral("7"));
        f.cbxPit40All->setChecked(true);
        f.rdbSredniaZ12Mth->setChecked(true);
        EXPECT_EQ(CurrentFirmOptions.GetDataZaokraglania(), QStringLiteral("20070315"));
    };
    // Two ways of leaving without OK: the Cancel button and the window frame. After both passes
    // the options must be those of the load.
    for (const bool byCancel : {true, false}) {
        test::ModalDriver driver;
        driver.expect<Form>([&](Form& f) {
            edit(f);
            if (byCancel)
                f.btnAnuluj->click();
            return byCancel ? f.modalResult() : ui::ModalResult::Cancel; // else the frame
        });
        form->showModal();
        EXPECT_EQ(CurrentFirmOptions.GetDataZaokraglania(), QStringLiteral("20070315"));
        // The file has no entry for the refresh, so 25 is the design value; the 7 typed in the
        // dialog must not show up here.
        EXPECT_EQ(CurrentFirmOptions.DataBaseRefreshTicks(), 25);
        EXPECT_FALSE(CurrentFirmOptions.cbxPit40All);
        EXPECT_TRUE(CurrentFirmOptions.rdbSredniaZ6Mth());
    }

    test::ModalDriver driver;
    driver.expect<Form>([&](Form& f) {
        // The last pass was left through the frame with the edits still typed in, so this holds
        // only if showing the dialog fills the controls from the options again.
        EXPECT_EQ(f.dataZaokralania->text(), QStringLiteral("2007-03-15"))
            << "showing the dialog again shows the current options";
        edit(f);
        f.btnOK->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    EXPECT_EQ(CurrentFirmOptions.GetDataZaokraglania(), QStringLiteral("20100101"));
    EXPECT_EQ(CurrentFirmOptions.DataBaseRefreshTicks(), 7);
    EXPECT_TRUE(CurrentFirmOptions.cbxPit40All);
    EXPECT_FALSE(CurrentFirmOptions.rdbSredniaZ6Mth());
    EXPECT_EQ(rawEntries(iniPath()).value(QStringLiteral("dataZaokralania_Text")),
        QStringLiteral("2010-01-01"));
}

// A firm without "firm.ini" after one with its options: the design values and
// the first-start upgrade, never the previous firm's options.
TEST_F(OptionsDialog, AFirmWithoutOptionsAfterAnotherGetsTheDesignValues)
{
    // Gives the first firm values that all differ from the design, so anything left over after the
    // change of firm is noticed.
    writeFile(iniPath(),
        iniText({"lblWersjaInI_Caption=9", "edtWypadkowe_Text=2,45", "chbOpcjePonizej20_Checked=1",
            "szListaPodstawowa_Caption=A/$$$$", "edtUmowyMiejsce_Text=Kraków"}));
    auto form = makeOptions();
    ASSERT_EQ(form->edtWypadkowe->text(), QStringLiteral("2,45"));

    test::TempDir next;
    // The same form is reused and reloaded, as on a change of firm. The new folder is empty, so
    // the load has nothing to overwrite the old values with and must reset them itself.
    FirmDbPath = next.path();
    form->LoadFirmIni();
    EXPECT_TRUE(form->MustShow());
    // Options and controls are checked separately because the load has to reset both: calculations
    // read the first, and a later OK saves the second.
    EXPECT_EQ(CurrentFirmOptions.edtWypadkowe, QStringLiteral("1,62"));
    EXPECT_FALSE(CurrentFirmOptions.chbOpcjePonizej20);
    EXPECT_EQ(form->edtWypadkowe->text(), QStringLiteral("1,62"));
    EXPECT_FALSE(form->chbOpcjePonizej20->isChecked());

    test::MessageResponder messages;
    messages.expect(ShowMessage);
    test::ModalDriver driver;
    driver.expect<Form>([](Form& f) {
        EXPECT_EQ(f.szListaPodstawowa->text(), QStringLiteral("&&/@@/ofp/$$$$"));
        EXPECT_TRUE(f.edtUmowyMiejsce->text().isEmpty());
        f.btnOK->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    EXPECT_EQ(CurrentFirmOptions.szListaPodstawowa, QStringLiteral("&&/@@/ofp/$$$$"));
    // The save follows the current FirmDbPath, so the first-start values land in the new firm's
    // folder and not in the one the form was created with.
    EXPECT_EQ(rawEntries(QDir(next.path()).filePath(QStringLiteral("firm.ini")))
                  .value(QStringLiteral("edtWypadkowe_Text")),
        QStringLiteral("1,62"));
}

// Separates two kinds of options: those in the file, which Cancel brings back, and those kept only
// in memory, which keep the user's choice until the program ends.
TEST_F(OptionsDialog, CancelRestoresTheStoredValuesButNotTheOnesNeverStored)
{
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9", "chbOpcjePonizej20_Checked=1"}));
    auto form = makeOptions();
    test::ModalDriver driver;
    driver.expect<Form>([](Form& f) {
        // The first change is to a stored option, the following three are to options that have no
        // key in the file.
        f.chbOpcjePonizej20->setChecked(false);
        f.rdbZwoln1_30->setChecked(true);
        f.rdbPrzelewData_Last->setChecked(true);
        f.chbUjawnijOblczeniaChorobowe->setChecked(true);
        f.btnAnuluj->click();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Cancel);
    EXPECT_TRUE(form->chbOpcjePonizej20->isChecked());
    EXPECT_TRUE(form->rdbZwoln1_30->isChecked());
    EXPECT_TRUE(form->rdbPrzelewData_Last->isChecked());
    EXPECT_TRUE(form->chbUjawnijOblczeniaChorobowe->isChecked());
    // The calculations read them from the options, where a change of firm
    // (a reload) keeps them too.
    form->LoadFirmIni();
    EXPECT_TRUE(CurrentFirmOptions.rdbZwoln1_30);
    EXPECT_TRUE(CurrentFirmOptions.chbUjawnijOblczeniaChorobowe);
    EXPECT_TRUE(CurrentFirmOptions.rdbPrzelewData_Last);
    // The choices for the transfer date exclude one another, so the options must not report two of
    // them at once.
    EXPECT_FALSE(CurrentFirmOptions.rdbPrzelewData_All);
    EXPECT_TRUE(form->rdbZwoln1_30->isChecked());
    EXPECT_TRUE(form->chbUjawnijOblczeniaChorobowe->isChecked());
    EXPECT_TRUE(form->rdbPrzelewData_Last->isChecked());

    // They are not in the file, so the next start begins from the design.
    form->SaveFirmIni();
    // Names without a key of their own. cbxPrzelewUproszczony needs none, since its state follows
    // from the stored cbxPrzelewStandardowy.
    const QStringList notStored = {QStringLiteral("rdbZwolnDniPracy"),
        QStringLiteral("rdbZwoln1_30"), QStringLiteral("rdbPrzelewData_brak"),
        QStringLiteral("rdbPrzelewData_All"), QStringLiteral("rdbPrzelewData_Last"),
        QStringLiteral("RadioButton1"), QStringLiteral("cbxPrzelewUproszczony"),
        QStringLiteral("chbUjawnijOblczeniaChorobowe")};
    const QString text = QString::fromUtf8(readFile(iniPath()));
    // The underscore is added so that the search hits the start of a key such as
    // "RadioButton1_Checked" and not a longer control name that merely begins the same way.
    for (const QString& name : notStored)
        EXPECT_FALSE(text.contains(name + u'_')) << qPrintable(name);
    // Stands for a restart of the program. Values that are not stored survive a reload inside this
    // global, so without the reset the next dialog would still show the choices made above.
    CurrentFirmOptions = FirmOptions();
    auto next = makeOptions();
    EXPECT_FALSE(CurrentFirmOptions.rdbZwoln1_30);
    EXPECT_FALSE(CurrentFirmOptions.chbUjawnijOblczeniaChorobowe);
    EXPECT_FALSE(CurrentFirmOptions.rdbPrzelewData_Last);
    EXPECT_TRUE(next->rdbZwolnDniPracy->isChecked());
    EXPECT_FALSE(next->rdbZwoln1_30->isChecked());
    EXPECT_TRUE(next->rdbPrzelewData_brak->isChecked());
    EXPECT_FALSE(next->rdbPrzelewData_Last->isChecked());
    EXPECT_FALSE(next->chbUjawnijOblczeniaChorobowe->isChecked());
    EXPECT_TRUE(next->RadioButton1->isChecked());
}

// Another workstation confirmed a change while this one's dialog was open: OK
// does not put the old value back unseen, but answers as a row changed
// elsewhere does.
TEST_F(OptionsDialog, OkOverAnotherWorkstationsChangeOffersToTakeItsOptions)
{
    // The form must load before the second party saves, so that the form's picture of the file is
    // out of date when OK is clicked.
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9", "chbOpcjePonizej20_Checked=0"}));
    auto form = makeOptions();
    // A second options object plays the other workstation: it reads and writes the same file
    // without touching CurrentFirmOptions or the open form.
    FirmOptions other;
    other.load(dir.path());
    other.chbOpcjePonizej20 = true;
    other.save(dir.path());
    const QByteArray theirs = readFile(iniPath());

    const QString offer = QStringLiteral("Czy wczytać dane zapisane na innym stanowisku?");
    test::MessageResponder messages;
    // The same question is expected twice and answered No, then Yes, in the order of the OK clicks
    // below.
    messages.expect(offer, ui::MsgButton::No).expect(offer, ui::MsgButton::Yes);
    test::ModalDriver driver;
    driver.expect<Form>([&](Form& f) {
        f.edtDataBaseRefresh->setText(QStringLiteral("40"));
        // First OK, answered No: nothing is taken and nothing written. The typed 40 stays in the
        // control, and neither the file nor the options know of it.
        f.btnOK->click();
        EXPECT_EQ(f.modalResult(), ui::ModalResult::None) << "the dialog stays open";
        EXPECT_EQ(f.edtDataBaseRefresh->text(), QStringLiteral("40")) << "with the values typed";
        EXPECT_EQ(readFile(iniPath()), theirs);
        EXPECT_FALSE(CurrentFirmOptions.chbOpcjePonizej20);
        EXPECT_NE(CurrentFirmOptions.edtDataBaseRefresh, QStringLiteral("40"));

        // Second OK, answered Yes: the controls take the other workstation's options, and the
        // typed 40 is dropped. The click only reads, so the file is still theirs byte for byte.
        f.btnOK->click();
        EXPECT_TRUE(f.chbOpcjePonizej20->isChecked()) << "the other workstation's options shown";
        EXPECT_NE(f.edtDataBaseRefresh->text(), QStringLiteral("40"));
        EXPECT_EQ(readFile(iniPath()), theirs);
        // Third OK: the form is now based on the current file, so it saves without asking again.
        // With only two answers queued, a third question would not be covered.
        f.btnOK->click();
        return f.modalResult();
    });
    EXPECT_EQ(form->showModal(), ui::ModalResult::Yes);
    EXPECT_EQ(messages.pending(), 0);
    EXPECT_EQ(rawEntries(iniPath()).value(QStringLiteral("chbOpcjePonizej20_Checked")),
        QStringLiteral("1"));
    EXPECT_TRUE(CurrentFirmOptions.chbOpcjePonizej20);
}

// Tries two kinds of obstacle. Below a regular file no path can exist, and the load treats that as
// a missing file; where "firm.ini" is itself a folder, the load already reports a failed read.
TEST_F(OptionsDialog, AnUnwritableFileGivesTheSaveMessageAndKeepsTheDialogDemanded)
{
    // Even root cannot write below a regular file or replace a folder by a file.
    const QString plainFile = dir.file(QStringLiteral("plain-file"));
    writeFile(plainFile, "x");
    // The subfolder keeps "firm.ini" from being an empty folder, which a rename might replace on
    // some platforms. Its survival is checked at the end.
    QDir().mkpath(dir.file(QStringLiteral("folder/firm.ini/inside")));
    const QString folders[] = {plainFile, dir.file(QStringLiteral("folder"))};
    for (const QString& folder : folders) {
        SCOPED_TRACE(qPrintable(folder));
        FirmDbPath = folder;
        test::MessageResponder messages;
        const bool fileIsFolder = folder.endsWith(QStringLiteral("folder"));
        // Must be queued before makeOptions, since the message appears during construction. The
        // other case gives no message at that point.
        if (fileIsFolder)
            messages.expect(QStringLiteral("Nie można odczytać pliku"));
        auto form = makeOptions();
        EXPECT_TRUE(form->MustShow());
        EXPECT_EQ(form->lblWersjaInI->text(), QStringLiteral("1"));
        // Called directly, the save lets its exception out; behind the OK button the same failure
        // becomes a message, as the next steps show.
        EXPECT_THROW(form->SaveFirmIni(), sys::Error);

        // Two messages in this order: the demand on opening, then the failure after OK.
        messages.expect(ShowMessage).expect(SaveFailedMessage);
        test::ModalDriver driver;
        driver.expect<Form>([](Form& f) { f.btnOK->click(); });
        EXPECT_EQ(form->showModal(), ui::ModalResult::Yes) << "the dialog closes all the same";
        // The failed save leaves the dialog demanded and Cancel off, so it has to be faced again
        // the next time, even though this showModal returned Yes.
        EXPECT_TRUE(form->MustShow());
        EXPECT_FALSE(form->btnAnuluj->isEnabled());
        if (fileIsFolder) {
            EXPECT_EQ(
                QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                (QStringList{QStringLiteral("firm.ini"), QStringLiteral("firm.ini.lock")}))
                << "no temporary file is left behind, only the options file's lock";
            EXPECT_TRUE(QFileInfo(dir.file(QStringLiteral("folder/firm.ini/inside"))).isDir());
        }
    }
}

// The dialog's own words say the options were not saved; the writer's say
// why and that the file kept what it held.
TEST_F(OptionsDialog, AFullDiskSaysSoAndThatTheOptionsFileKeptItsContents)
{
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9", "chbOpcjePonizej20_Checked=0"}));
    const QByteArray good = readFile(iniPath());
    auto form = makeOptions();
    // Makes saves of "firm.ini" fail for as long as the object lives. It is created after the file
    // has been prepared and loaded, so the OK click is what meets the failure.
    const test::FailingSaves full(QStringLiteral("firm.ini"));
    test::MessageResponder messages;
    // Joins the dialog's own text and the writer's reason, separated by two line breaks. The path
    // is converted to native separators because the message shows it that way.
    messages.expect(SaveFailedMessage
        + QStringLiteral("\r\rNie można zapisać pliku \"%1\": brak "
                         "miejsca na dysku. Dotychczasowa "
                         "zawartość pliku pozostała bez zmian.")
              .arg(QDir::toNativeSeparators(iniPath())));
    test::ModalDriver driver;
    driver.expect<Form>([](Form& f) {
        f.chbOpcjePonizej20->setChecked(true);
        f.btnOK->click();
    });
    form->showModal();
    EXPECT_EQ(messages.pending(), 0);
    // Exactly one failed save: OK does not try a second time on its own.
    EXPECT_EQ(full.failed(), 1);
    EXPECT_EQ(readFile(iniPath()), good);
}

// Loads a good firm A and then a damaged firm B into the same form. A wrong value in B must give
// the design value, not the one A left in the control.
TEST_F(OptionsDialog, DamagedLinesAndWrongValuesAreReportedAndGiveTheDesignValues)
{
    // The previous firm leaves its values in the controls.
    const QString firmA = dir.file(QStringLiteral("A"));
    const QString firmB = dir.file(QStringLiteral("B"));
    QDir().mkpath(firmA);
    QDir().mkpath(firmB);
    writeFile(QDir(firmA).filePath(QStringLiteral("firm.ini")),
        iniText({"lblWersjaInI_Caption=9", "chbOpcjePonizej20_Checked=1",
            "chbTerminoweOplacaniePodatku_Checked=1", "rgpIloscMcUrlop_ItemIndex=1",
            "rxSpinTermDays_Value=99", "PayrollsDateFrom_Date=2010-01-01",
            "termSoon_Font=Arial,8,#00ff00,Bold", "cbFontSize_Text=+2",
            "edtUmowyMiejsce_Text=Kraków"}));
    FirmDbPath = firmA;
    auto form = makeOptions();
    ASSERT_TRUE(form->chbTerminoweOplacaniePodatku->isChecked());
    ASSERT_EQ(form->rxSpinTermDays->value(), 99);

    writeFile(QDir(firmB).filePath(QStringLiteral("firm.ini")),
        iniText({"lblWersjaInI_Caption=9", "to nie jest parametr", "chbOpcjePonizej20_Checked=tak",
            "rgpIloscMcUrlop_ItemIndex=5", "rxSpinTermDays_Value=dużo",
            "PayrollsDateFrom_Date=2006-02-30", "termSoon_Font=Arial,abc,#0000ff,",
            "cbFontSize_Text=+9", "edtUmowyMiejsce_Text=\"niedomknięty",
            "edtDataBaseRefresh_Text=40"}));
    FirmDbPath = firmB;
    test::MessageResponder messages;
    messages.expect(QStringLiteral("pominięto wiersze: 3, 10."));
    form->LoadFirmIni();
    // One message must cover both the skipped lines and the wrong values. It is asserted, because
    // front() below needs an entry.
    ASSERT_EQ(messages.shown().size(), 1);
    const ui::MessageBoxRequest& box = messages.shown().front();
    EXPECT_EQ(box.caption, QStringLiteral("Ostrzeżenie"));
    for (const char* wrong : {"chbOpcjePonizej20_Checked = tak", "rgpIloscMcUrlop_ItemIndex = 5",
             "rxSpinTermDays_Value = dużo", "PayrollsDateFrom_Date = 2006-02-30",
             "termSoon_Font = Arial,abc,#0000ff,", "cbFontSize_Text = +9"})
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(wrong))) << wrong;

    EXPECT_FALSE(form->chbOpcjePonizej20->isChecked());
    EXPECT_FALSE(form->chbTerminoweOplacaniePodatku->isChecked()) << "absent from B";
    EXPECT_EQ(form->rgpIloscMcUrlop->itemIndex(), 0);
    EXPECT_EQ(form->rxSpinTermDays->value(), 30);
    EXPECT_EQ(form->PayrollsDateFrom->date(), QDate(2006, 1, 1));
    // Read from the options value: the whole font falls back, not just its size. Only the design
    // font may be here, neither firm A's green Arial nor the family of the damaged entry.
    EXPECT_EQ(fontState(CurrentFirmOptions.termSoon), QStringLiteral("MS Sans Serif,8,#0000ff,"));
    EXPECT_EQ(form->cbFontSize->currentText(), QStringLiteral("+0"));
    EXPECT_TRUE(form->edtUmowyMiejsce->text().isEmpty()) << "never its own name";
    EXPECT_EQ(form->edtDataBaseRefresh->text(), QStringLiteral("40")) << "good lines are read";
    // The version line of B is intact, so damage elsewhere in the file does not demand the dialog.
    EXPECT_FALSE(form->MustShow());
}

TEST_F(OptionsDialog, FilesThatCannotBeReadAtAllAreReported)
{
    struct Case {
        const char* what;
        // Puts the obstacle at the path of "firm.ini" before the dialog is created.
        std::function<void(const QString& path)> make;
        QString message;
        QString version; // a damaged file is read as far as it goes, one unread is missing
    };
    // The damaged text file counts as existing but yields no version, so the label does not show a
    // number. The folder counts as no file at all, which gives "1" as on a fresh firm. Both demand
    // the dialog.
    const Case cases[] = {
        {"not UTF-8 text", [](const QString& p) { writeFile(p, "\xff\xfe\x00garbage\x81"); },
            QStringLiteral("pominięto wiersze: 1."), QStringLiteral("Wersja ini :")},
        {"a folder", [](const QString& p) { QDir().mkpath(p); },
            QStringLiteral("Nie można odczytać pliku"), QStringLiteral("1")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::TempDir firm;
        FirmDbPath = firm.path();
        c.make(firm.file(QStringLiteral("firm.ini")));
        test::MessageResponder messages;
        messages.expect(c.message);
        auto form = makeOptions();
        EXPECT_TRUE(form->MustShow());
        EXPECT_EQ(form->lblWersjaInI->text(), c.version);
    }
}

TEST_F(OptionsDialog, MarkerFileShowsTheSecretPageAndFilieStaysHidden)
{
    struct Case {
        const char* marker;
        bool shown;
    };
    // The marker is recognised by its full name without regard to case, so "showsecretpage.ALA"
    // works and the name with ".bak" behind it does not. Its content does not matter; the test
    // writes it empty.
    const Case cases[] = {
        {nullptr, false},
        {"ShowSecretPage.ala", true},
        {"showsecretpage.ALA", true},
        {"ShowSecretPage.ala.bak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker ? c.marker : "no marker");
        test::TempDir firm;
        FirmDbPath = firm.path();
        if (c.marker)
            writeFile(firm.file(QLatin1String(c.marker)), {});
        auto form = makeOptions();
        EXPECT_EQ(isTabShown(*form, form->tsSecret), c.shown);
        EXPECT_FALSE(isTabShown(*form, form->tsFilie));
        EXPECT_TRUE(isTabShown(*form, form->tsTerminarz));

        // A change of firm decides anew.
        test::TempDir other;
        // The second folder has no marker. The page must disappear again on the reload, even if
        // the first folder had shown it.
        FirmDbPath = other.path();
        form->LoadFirmIni();
        EXPECT_FALSE(isTabShown(*form, form->tsSecret));
    }
}

TEST_F(OptionsDialog, LoadTurnsOffsetsThatAreNoIntegerIntoZero)
{
    // "2,5" is no whole number and is replaced by "0". The quotes around " 4" keep its leading
    // blank through the file; that text counts as a number, so it stays as it is and the reader
    // still gets 4.
    writeFile(iniPath(),
        iniText({"lblWersjaInI_Caption=9", "edtPrzelewOffsetBottom_Text=2,5",
            "edtPrzelewOffsetRight_Text=\" 4\""}));
    auto form = makeOptions();
    EXPECT_EQ(form->edtPrzelewOffsetBottom->text(), QStringLiteral("0"));
    EXPECT_EQ(form->edtPrzelewOffsetRight->text(), QStringLiteral(" 4"));
    EXPECT_EQ(form->PrzelewOffsetRight(), 4);
}

// Checks the rule applied when the focus leaves an offset field: a whole number is rewritten in
// plain form, anything else warns and brings the user back.
TEST_F(OptionsDialog, LeavingAnOffsetRewritesItOrWarnsAndKeepsTheFocus)
{
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9"}));
    auto form = makeOptions();
    test::MessageResponder messages;
    messages.expect(QStringLiteral("Wartość nie prawidłowa !!!"));
    test::ModalDriver driver;
    driver.expect<Form>([](Form& f) {
        // A widget on a hidden page gets the focus only once it becomes visible, so the page has
        // to be brought to the front before setFocus can have an effect.
        f.PageControl1->setCurrentWidget(f.tsOgolneCd);
        f.edtPrzelewOffsetBottom->setFocus();
        f.edtPrzelewOffsetBottom->setText(QStringLiteral("+12"));
        // Moving on to the right offset is what triggers the check of the bottom one, turning
        // "+12" into "12".
        f.edtPrzelewOffsetRight->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(f.edtPrzelewOffsetBottom->text(), QStringLiteral("12"));

        f.edtPrzelewOffsetRight->setText(QStringLiteral("1cm"));
        // Here the check of "1cm" fails: the focus must return to the right offset with its text
        // untouched, for the user to correct.
        f.edtPrzelewOffsetBottom->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(f.edtPrzelewOffsetRight->hasFocus());
        EXPECT_EQ(f.edtPrzelewOffsetRight->text(), QStringLiteral("1cm"));
        // Gives the field a whole number again before the dialog closes, so the single warning
        // counted below remains the only one.
        f.edtPrzelewOffsetRight->setText(QStringLiteral("0"));
        return ui::ModalResult::Cancel;
    });
    form->showModal();
    EXPECT_EQ(messages.shown().size(), 1);
}

TEST_F(OptionsDialog, EnablingRulesOfTransfersSignersAndTheContractPerson)
{
    // Switches on one option of each group, so the state after the load can be told from the state
    // after a click: printing on the original form, the signer of PIT-8A and the contract person.
    writeFile(iniPath(),
        iniText({"lblWersjaInI_Caption=9", "cbxPrzelewOrginal_Checked=1", "cbxPit8aAll_Checked=1",
            "cbxUmowyNazwiko_Checked=1"}));
    auto form = makeOptions();
    // After the load.
    EXPECT_TRUE(form->cbxPrzelewStandardowy->isEnabled());
    EXPECT_TRUE(form->cbxPrzelewUproszczony->isEnabled());
    EXPECT_FALSE(form->RadioButton1->isEnabled());
    EXPECT_FALSE(form->rdbPrzelewCzteryOdc->isEnabled());
    EXPECT_FALSE(form->edtPit8aNazwisko->isEnabled());
    EXPECT_TRUE(form->edtPit4Nazwisko->isEnabled());
    EXPECT_FALSE(form->edtUmowyNazwisko->isEnabled());
    // A disabled field is also painted in the button colour. The Disabled group is asked
    // explicitly, since the palette keeps a colour for each state.
    EXPECT_EQ(form->edtUmowyNazwisko->palette().color(QPalette::Disabled, QPalette::Base),
        QApplication::palette().color(QPalette::Button));

    // By the user.
    form->cbxPrzelewOrginal->click();
    // click() toggles the button and emits its signals as a user's click does, so from here on the
    // handlers are tested and no longer the load.
    EXPECT_FALSE(form->cbxPrzelewStandardowy->isEnabled());
    EXPECT_TRUE(form->rdbPrzelewCzteryOdc->isEnabled());
    form->cbxUmowyNazwiko->click();
    EXPECT_TRUE(form->edtUmowyNazwisko->isEnabled());
    EXPECT_EQ(form->edtUmowyNazwisko->palette().color(QPalette::Base),
        QApplication::palette().color(QPalette::Base));

    form->cbxPityAll->click();
    for (QCheckBox* kind :
        {form->cbxPit4All, form->cbxPit8aAll, form->cbxPit11All, form->cbxPit40All}) {
        EXPECT_TRUE(kind->isChecked()) << qPrintable(kind->objectName());
        EXPECT_FALSE(kind->isEnabled()) << qPrintable(kind->objectName());
    }
    // A kind that is switched on closes its own name fields, so cbxPityAll closes these too by way
    // of cbxPit40All.
    EXPECT_FALSE(form->edtPit40Imie->isEnabled());
    form->cbxPityAll->click();
    EXPECT_TRUE(form->cbxPit4All->isEnabled());
    EXPECT_TRUE(form->cbxPit4All->isChecked()) << "switching off leaves the kinds as they are";
    // Only clearing the kind itself opens its name fields; switching cbxPityAll off gave back the
    // right to click and nothing more.
    form->cbxPit4All->click();
    EXPECT_TRUE(form->edtPit4Imie->isEnabled());
    // The colour option shares the handler: with cbxPityAll off it only enables.
    form->cbxPityColor->click();
    EXPECT_TRUE(form->cbxPit11All->isEnabled());
    // Stays clear after the click on the colour option, which shows that the shared handler did
    // not switch the kinds on again.
    EXPECT_FALSE(form->cbxPit4All->isChecked());
}

// Runs the four spin buttons on one form and compares both fields after each click, since a change
// of the period also changes the half.
TEST_F(OptionsDialog, NoticePeriodSpinButtons)
{
    auto form = makeOptions();
    struct Case {
        const char* period;
        const char* half;
        QToolButton* Form::*button;
        const char* periodAfter;
        const char* halfAfter;
    };
    // Moving the period recomputes the half whatever it held: 15 up gives 16 and 8, 15 down gives
    // 14 and 7, and at 0 the period stays while the half goes from 9 to 0. The half's own buttons
    // leave the period alone and also stop at 0. A text that is no number leaves both fields as
    // they are.
    const Case cases[] = {
        {"0", "9", &Form::spnWarWypOkresDown, "0", "0"},
        {"15", "1", &Form::spnWarWypOkresUp, "16", "8"},
        {"15", "1", &Form::spnWarWypOkresDown, "14", "7"},
        {"abc", "4", &Form::spnWarWypOkresUp, "abc", "4"},
        {"30", "0", &Form::spnWarWypOkresPolowaDown, "30", "0"},
        {"30", "15", &Form::spnWarWypOkresPolowaUp, "30", "16"},
        {"30", "x", &Form::spnWarWypOkresPolowaUp, "30", "x"},
    };
    for (const Case& c : cases) {
        // Both fields are set for each case, because the form is shared and would otherwise carry
        // over the previous result.
        form->edtWarWypOkres->setText(QLatin1String(c.period));
        form->edtWarWypOkresPolowa->setText(QLatin1String(c.half));
        ((*form).*c.button)->click();
        EXPECT_EQ(form->edtWarWypOkres->text(), QLatin1String(c.periodAfter)) << c.period;
        EXPECT_EQ(form->edtWarWypOkresPolowa->text(), QLatin1String(c.halfAfter)) << c.half;
    }
}

TEST_F(OptionsDialog, ListMaskButtonsEditTheirMaskThroughTheMaskDialog)
{
    struct Case {
        QPushButton* Form::*button;
        QLabel* Form::*mask;
        const char* title;
    };
    const Case cases[] = {
        {&Form::spbPodstawowa, &Form::szListaPodstawowa, "EDYCJA MASKI DLA LISTY PODSTAWOWEJ"},
        {&Form::spbDodatkowe, &Form::szListaDodatkowa, "EDYCJA MASKI DLA LISTY DODATKOWEJ"},
        {&Form::spbZasilkowe, &Form::szListaZasilkowa, "EDYCJA MASKI DLA LISTY ZASIŁKOWEJ"},
        {&Form::spbDodatkow, &Form::szListaDodatkow, "EDYCJA MASKI DLA LISTY DODATKÓW"},
        {&Form::spbPotracen, &Form::szListaPotracen, "EDYCJA MASKI DLA LISTY POTRĄCEŃ"},
        {&Form::spbZleceniowe, &Form::szListaZlecen, "EDYCJA MASKI DLA LISTY ZLECEŃ"},
    };
    // The replacement dialog below captures these locals by reference, so they are declared before
    // the form and outlive it.
    QStringList titles;
    QStringList seen;
    bool accept = true;
    ParametryDialogs dialogs;
    // Gets the mask by reference and changes it even when it then returns false. The form
    // therefore has to ignore the edited text of a cancelled dialog, not merely hope that it was
    // left alone.
    dialogs.editListMask = [&](const QString& title, QString& mask) {
        titles << title;
        seen << mask;
        // Derives the new mask from the title: "EDYCJA MASKI DLA LISTY ZLECEŃ" gives "##/CEŃ". The
        // result thus depends on the title that was passed.
        mask = QStringLiteral("##/") + title.right(3);
        return accept;
    };
    auto form = makeOptions(dialogs);
    for (const Case& c : cases) {
        QLabel* mask = (*form).*c.mask;
        mask->setText(QStringLiteral("stara"));
        accept = false;
        ((*form).*c.button)->click();
        EXPECT_EQ(mask->text(), QStringLiteral("stara")) << "a cancelled dialog changes nothing";
        accept = true;
        ((*form).*c.button)->click();
        // Checks the accepted click: the right title for this button, the label's old mask offered
        // for editing, and the result written to the same label.
        EXPECT_EQ(titles.back(), QString::fromUtf8(c.title));
        EXPECT_EQ(seen.back(), QStringLiteral("stara"));
        EXPECT_EQ(mask->text(), QStringLiteral("##/") + QString::fromUtf8(c.title).right(3));
    }

    // Without the mask dialog a plain line input edits the mask.
    form = makeOptions(ParametryDialogs());
    test::ModalDriver driver;
    // A default ParametryDialogs brings no mask function, so the form falls back to its input
    // window, which the driver fills in like a user.
    driver.expect<TfrmInputQuery>([](TfrmInputQuery& q) {
        EXPECT_EQ(q.windowTitle(), QStringLiteral("EDYCJA MASKI DLA LISTY ZLECEŃ"));
        q.edtValue->setText(QStringLiteral("&&/zl/$$$$"));
        q.btnOK->click();
    });
    form->spbZleceniowe->click();
    EXPECT_EQ(form->szListaZlecen->text(), QStringLiteral("&&/zl/$$$$"));
}

TEST_F(OptionsDialog, FileChoosersStartFromTheCurrentPathAndTakeTheChosenFile)
{
    auto form = makeOptions();
    QList<SaveDialogRequest> requests;
    QString answer;
    // The handler is global and refers to locals of this test, so the previous one is kept and put
    // back.
    const SaveDialogHandler previous = SetSaveDialogHandler([&](const SaveDialogRequest& r) {
        requests << r;
        return answer;
    });
    // `answer` is what the next chooser returns, and an empty text means cancelled. The first
    // click accepts a path; the two that follow cancel.
    answer = QStringLiteral("/dane/zus/marzec.kdu");
    form->sbnEksplorator->click();
    answer.clear();
    form->SpeedButton1->click();
    // With the field empty there is no current path to start from, so the third request must fall
    // back to the default name "ListaPlacRachunki.xml".
    form->edXMLListaPlac->clear();
    form->SpeedButton1->click();
    // Has to come before the assertions: ASSERT_EQ may leave the test early, and the handler would
    // then point to variables that no longer exist.
    SetSaveDialogHandler(previous);

    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].filter, QStringLiteral("Plik Płatnik ZUS|*.kdu|Wszystkie Pliki|*.*"));
    // The default lies in the documents folder, not on a Windows drive.
    EXPECT_TRUE(requests[0].fileName.endsWith(QStringLiteral("/export.kdu")))
        << qPrintable(requests[0].fileName);
    EXPECT_EQ(form->edtZbior->text(), QStringLiteral("/dane/zus/marzec.kdu"));
    EXPECT_EQ(requests[1].title, QStringLiteral("Wybór katalogu dla eksportu ..."));
    EXPECT_EQ(requests[1].defaultExt, QStringLiteral("xml"));
    EXPECT_TRUE(requests[1].fileName.endsWith(QStringLiteral("/export.xml")))
        << qPrintable(requests[1].fileName);
    EXPECT_EQ(requests[2].fileName, ExportFilePath({}, QStringLiteral("ListaPlacRachunki.xml")));
    EXPECT_TRUE(form->edXMLListaPlac->text().isEmpty()) << "a cancelled dialog changes nothing";
}

TEST_F(OptionsDialog, TermPreviewShowsTheKindsInTheirFontsAndChangesThem)
{
    // The preview reckons its dates from today, so the clock is fixed at 10 March 2024. The rows
    // then show that day, 16 March six days later and 3 March seven days earlier.
    const sys::FixedClock clock(QDateTime(QDate(2024, 3, 10), QTime(9, 0)));
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9", "rxSpinTermDays_Value=5"}));
    ParametryDialogs dialogs;
    // Offers a font of 14 points although reminder fonts have 8. The form has to take the family
    // and the style and drop the size.
    dialogs.chooseFont = [](QFont& font) {
        EXPECT_EQ(font.pointSize(), 8);
        font = QFont(QStringLiteral("DejaVu Serif"), 14);
        font.setItalic(true);
        return true;
    };
    // Is handed the current colour of the row in question, red for the overdue one, and replaces
    // it in place.
    dialogs.chooseColor = [](QColor& color) {
        EXPECT_EQ(color, QColor(255, 0, 0));
        color = QColor(0x80, 0, 0x80);
        return true;
    };
    auto form = makeOptions(dialogs);
    QTableWidget* grid = form->grdTermPreview;
    ASSERT_EQ(grid->rowCount(), 3);
    QStringList headers;
    for (int c = 0; c < grid->columnCount(); ++c)
        headers << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(headers, (QStringList{"LP", "DATA TERM.", "OPIS", "IMIĘ", "NAZWISKO"}));
    const QStringList dates = {"10-03-2024", "16-03-2024", "03-03-2024"};
    const QStringList texts = {"Standardowy", "Bliski termin", "Po terminie"};
    // The rows stand for the normal, the near and the overdue reminder in the order termFont(r)
    // counts them, so the row number serves as the index into the options.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(grid->item(r, 0)->text(), QString::number(r + 1));
        EXPECT_EQ(grid->item(r, 1)->text(), dates[r]);
        EXPECT_EQ(grid->item(r, 2)->text(), texts[r]);
        EXPECT_EQ(grid->item(r, 4)->text(), QStringLiteral("KOWALSKI"));
        EXPECT_EQ(grid->item(r, 3)->foreground().color(), CurrentFirmOptions.termFont(r).color);
    }
    EXPECT_TRUE(grid->item(2, 2)->font().bold());

    // The menu entries act on the kind of the current row: row 1 is the near reminder, which gets
    // the font, and row 2 the overdue one, which gets the colour.
    grid->setCurrentCell(1, 0);
    form->miTermFont->trigger();
    grid->setCurrentCell(2, 0);
    form->miTermKolor->trigger();

    // Choosing a font keeps the colour #0000ff, and choosing a colour below keeps the bold font:
    // each entry changes its own half of the pair.
    EXPECT_EQ(
        fontState(holderFont(form->termSoon)), QStringLiteral("DejaVu Serif,8,#0000ff,Italic"));
    EXPECT_EQ(
        fontState(holderFont(form->termAfter)), QStringLiteral("MS Sans Serif,8,#800080,Bold"));
    EXPECT_EQ(fontState(CurrentFirmOptions.termSoon), QStringLiteral("MS Sans Serif,8,#0000ff,"))
        << "the options change on OK only";
    // The preview follows at once, although the options value still has the old fonts until OK.
    EXPECT_TRUE(grid->item(1, 0)->font().italic());
    EXPECT_EQ(grid->item(2, 4)->foreground().color(), QColor(0x80, 0, 0x80));
}

TEST_F(OptionsDialog, ClosingLetsTheRemindersBrowserTakeTheNewFontsAndTheDateLimitTellsTheMenu)
{
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9"}));
    auto form = makeOptions();
    int menuUpdates = 0;
    QObject::connect(form.get(), &Form::recalcDateLimitChanged, form.get(), [&] { ++menuUpdates; });
    // Emitted by hand in place of a user leaving the date field, so the dialog need not be open
    // for it.
    emit form->PayrollsRecalculationsDateLim->editingFinished();
    EXPECT_EQ(menuUpdates, 1);

    // The second pass lets the listener throw. The dialog must close with its normal result all
    // the same, so a failing reminders browser cannot keep it open.
    for (const bool fails : {false, true}) {
        int calls = 0;
        const QMetaObject::Connection reactivate
            = QObject::connect(form.get(), &Form::closedForReminders, form.get(), [&] {
                  ++calls;
                  if (fails)
                      throw std::runtime_error("browser gone");
              });
        test::ModalDriver driver;
        driver.expect<Form>([](Form& f) { f.btnAnuluj->click(); });
        EXPECT_EQ(form->showModal(), ui::ModalResult::Cancel);
        EXPECT_EQ(calls, 1);
        // The lambda refers to `calls` and `fails` of this pass, so it has to be disconnected
        // before they go out of scope.
        QObject::disconnect(reactivate);
    }
}

// The widgets a user sees as one control; their inner parts are skipped.
bool isControl(const QWidget* w)
{
    // Group boxes and plain containers are left out on purpose: they enclose other controls and
    // would count as overlapping them. Date and number fields are covered by QAbstractSpinBox, the
    // table by QAbstractItemView.
    return qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w)
        || qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractItemView*>(w);
}

bool isInsideControl(const QWidget* w, const QWidget* page)
{
    // Climbs from the parent towards the page. The line edit inside a spin box has the spin box
    // above it and is skipped; a line edit in a group box meets no such control and is checked.
    for (const QWidget* p = w->parentWidget(); p && p != page; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p)
            || qobject_cast<const QAbstractItemView*>(p))
            return true;
    return false;
}

// Controls of the visible page must not overlap, leave the page or be too
// small for their text. With ZENTARA_SCREENSHOT_DIR set each page is saved
// there as options-<page>.png.
void checkPage(Form& form, QWidget* page, const QString& shotName)
{
    SCOPED_TRACE(qPrintable(shotName));
    QList<QWidget*> controls;
    // Visibility is asked relative to the page, so controls the dialog hides on purpose are left
    // out.
    for (QWidget* w : page->findChildren<QWidget*>())
        if (isControl(w) && w->isVisibleTo(page) && !isInsideControl(w, page))
            controls << w;
    ASSERT_FALSE(controls.isEmpty());
    // Controls sit in different containers with coordinates of their own, so all rectangles are
    // converted to those of the page before they are compared.
    const auto rectOf
        = [page](QWidget* w) { return QRect(w->mapTo(page, QPoint(0, 0)), w->size()); };
    for (qsizetype i = 0; i < controls.size(); ++i) {
        QWidget* a = controls[i];
        EXPECT_TRUE(page->rect().contains(rectOf(a)))
            << qPrintable(a->objectName() + u' ' + a->metaObject()->className());
        if (qobject_cast<QLabel*>(a) || qobject_cast<QAbstractButton*>(a)) {
            // The size hint is the width the text needs with the current font and style. Line
            // edits are not tested, as their text may scroll.
            EXPECT_GE(a->width(), a->sizeHint().width())
                << "cut off: " << qPrintable(a->property("text").toString());
        }
        // Starting behind `i` compares each pair once. Neighbours that merely touch share no pixel
        // and do not intersect.
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            EXPECT_FALSE(rectOf(a).intersects(rectOf(controls[j])))
                << qPrintable(a->property("text").toString() + u'/' + a->objectName())
                << " overlaps "
                << qPrintable(
                       controls[j]->property("text").toString() + u'/' + controls[j]->objectName());
    }
    // Without the variable the text is empty and no picture is taken, so a normal run writes
    // nothing outside its own folder.
    const QString folder = qEnvironmentVariable("ZENTARA_SCREENSHOT_DIR");
    if (!folder.isEmpty())
        form.grab().save(QDir(folder).filePath(QStringLiteral("options-%1.png").arg(shotName)));
}

TEST_F(OptionsDialog, PagesLayOutTheirControlsWithoutOverlapOrCutText)
{
    writeFile(iniPath(), iniText({"lblWersjaInI_Caption=9"}));
    // Without the marker the page tsSecret would stay hidden and could not be measured with the
    // others.
    writeFile(dir.file(QStringLiteral("ShowSecretPage.ala")), {});
    auto form = makeOptions();
    // Shown without a modal loop: the widgets get their final sizes only once the window is
    // visible, and the test steps through the pages itself.
    form->show();
    const struct {
        QWidget* Form::*page;
        const char* name;
    } pages[] = {{&Form::tsOgolne, "ogolne"}, {&Form::tsOgolneCd, "ogolne-cd"},
        {&Form::tsEtaty, "etaty"}, {&Form::tsPlatnik, "platnik"}, {&Form::tsListy, "listy"},
        {&Form::tsPity, "pity"}, {&Form::tsSecret, "secret"}, {&Form::tsKomunikaty, "komunikaty"},
        {&Form::tsEksportXML, "eksport-xml"}, {&Form::tsTerminarz, "terminarz"}};
    for (const auto& p : pages) {
        form->PageControl1->setCurrentWidget((*form).*p.page);
        // Lets the layout of the newly chosen page take effect before anything is measured.
        QApplication::processEvents();
        checkPage(*form, (*form).*p.page, QLatin1String(p.name));
    }
    // This page holds a page control of its own, so it must be in front first; then its two inner
    // pages are measured one after the other.
    form->PageControl1->setCurrentWidget(form->tsUmowy);
    for (QWidget* inner : {form->tsUmowaOPrace, form->tsUmowyZlecenia}) {
        form->pcUmowy->setCurrentWidget(inner);
        QApplication::processEvents();
        checkPage(*form, inner,
            inner == form->tsUmowaOPrace ? QStringLiteral("umowy-o-prace")
                                         : QStringLiteral("umowy-zlecenia"));
    }
    form->hide();
}

} // namespace
