#pragma once

#include "platform/sys/error.h"

#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The days of illness in a calendar year for which the employer pays sick pay
// (since 2003; 14 for an employee over 50, which the absence records apply
// themselves): what a firm's options get for "Zasiłek Chorobowy po" when the
// firm's options are first confirmed.
inline constexpr int EmployerSickPayDays = 33;

// A reminder font: the typeface and the colour it is painted in.
struct TermFont {
    QFont font;
    QColor color;
};

// Where an export writes: `path` when it is an absolute path of this system;
// otherwise the file name it ends with (`name` when it has none) in the
// user's documents folder, or the home folder when there is no documents
// folder. A "C:\export.xml" of another system becomes "export.xml" there.
QString ExportFilePath(const QString& path, const QString& name);

// What loading "firm.ini" met; the options dialog shows it to the user, a
// batch run may log it.
struct FirmOptionsLoad {
    QString fileName;
    // The file existed and was read (perhaps with damaged lines).
    bool read = false;
    // Why an existing file could not be read at all; empty otherwise.
    QString error;
    // Lines of the file that are no "key=value", counted from 1.
    QList<int> damagedLines;
    // "key = value" of every stored value of the wrong kind; the design value
    // took its place.
    QStringList wrongValues;
};

// A save refused because another workstation saved the firm's options since
// these were read: they would otherwise be overwritten unseen.
class FirmOptionsChangedError : public sys::Error {
public:
    using Error::Error;
};

// The options of one firm: one member per stored property of the options
// dialog, named after its control and holding that control's state (a check
// box's Checked, an edit's Text, a radio group's ItemIndex, a mask label's
// Caption, a spin edit's Value, a date picker's Date, a reminder font). The
// members start at the design values: what a firm whose file lacks a value
// gets. Edits keep the text the user typed; each reader converts it with its
// own fall-back (DataBaseRefreshTicks, PrzelewOffsetBottom, ...).
//
// The file: FirmDbPath's "firm.ini" (an existing file of that name in another
// case counts), section [frmParametry], one key per stored property named
// "<control>_<property>":
//   <control>_Checked    check boxes and radio buttons: 1 or 0
//   <control>_Text       edits and the font-size choice ("+0" to "+5"): the text
//   <control>_ItemIndex  radio groups: the item index, -1 for none
//   <control>_Caption    the list masks and the version lblWersjaInI
//   <control>_Value      spin edits: the number
//   <control>_Date       date pickers: yyyy-mm-dd
//   <control>_Font       the reminder fonts: "family,size,#rrggbb,style"
//                        where style lists Bold Italic Underline StrikeOut
//                        separated by blanks (empty for regular)
// StoredPropertyKeys() gives the keys in the order they are written.
//
// lblWersjaInI carries the version the file was written with; WrittenVersion
// ("9") is the version this program writes. A missing file, or one of another
// version, sets mustShow: the user must confirm the options before work goes
// on, and the dialog then brings older options forward by upgrade().
class FirmOptions {
public:
    static const QString WrittenVersion;
    // Reminder fonts are always of this size in points.
    static constexpr int TermFontSize = 8;

    // The firm folder's options file; empty while the folder is empty.
    static QString FileName(const QString& firmFolder);
    static QStringList StoredPropertyKeys();
    // The integer of an option text: leading blanks, an optional sign and
    // decimal digits with nothing after them, within 32 bits.
    static std::optional<int> ReadInt(const QString& text);
    // The reminder font of a kind before the user chose one: 8 points;
    // aRodzaj 0 normal in the window-text colour, 1 near in blue, 2 overdue in
    // bold red.
    static TermFont DesignTermFont(int aRodzaj);

    // Replaces the stored options by `firmFolder`'s: what the file holds,
    // the design value for every key it lacks or holds with a value of the
    // wrong kind, then the forced options. Without a readable file every
    // stored option is the design value and lblWersjaInI is "1". The options
    // kept only while the program runs stay. Sets mustShow.
    // Nothing is shown: the result tells what was met.
    FirmOptionsLoad load(const QString& firmFolder);
    // Writes every stored property to `firmFolder`'s "firm.ini" (the version
    // as lblWersjaInI stands), under the file's lock. When these options were
    // read from (or last written to) that file and it has changed since,
    // nothing is written and FirmOptionsChangedError is thrown. Throws
    // sys::Error with a Polish message when the file cannot be written; the
    // old file is then left whole.
    void save(const QString& firmFolder);
    // Writes `option` alone into `firmFolder`'s "firm.ini" as it stands now,
    // under the file's lock: what another workstation saved stays. Without a
    // file every stored property is written. A change of the file made
    // elsewhere since these options were read is still refused by save().
    void saveOption(QString FirmOptions::*option, const QString& firmFolder);
    // The upgrade steps from the version in lblWersjaInI (a text that is no
    // integer counts as 1): 1 to 4, then 7 to 9; a file of version 5 goes to
    // 6, where the chain ends. lblWersjaInI then holds the state reached.
    void upgrade();

    // Timer ticks between two refreshes of the open datasets; 25 when the
    // text is not an integer.
    int DataBaseRefreshTicks() const;
    // Millimetres the transfer imprint moves down / right; 0 when the text is
    // not an integer.
    int PrzelewOffsetBottom() const;
    int PrzelewOffsetRight() const;
    // The size change in points of the amount fields of declaration pages.
    int ReportFontSizeChange() const { return cbFontSize; }
    // The rounding changeover date of dataZaokralania as "yyyymmdd": year from
    // characters 1-4, month 6-7, day 9-10 (separators are not checked);
    // "20060101" when a part is no number or the date does not exist.
    void GetDataZaokraglania(QString& aData) const;
    QString GetDataZaokraglania() const;
    // Reminder fonts. aRodzaj 0 normal, 1 near, 2 overdue. aOkno 0 (reminders
    // browser) gives the kind's font while cbxTermViewer is checked, aOkno 1
    // (reminder editor) while cbxTermEditor is checked, else the normal font;
    // any other aOkno gives the kind's font.
    TermFont GetTermFont(quint8 aOkno, quint8 aRodzaj) const;
    const TermFont& termFont(int aRodzaj) const;
    // The average of sickness pay and benefits is of 6 months unless of 12.
    bool rdbSredniaZ6Mth() const { return !rdbSredniaZ12Mth; }

    // The options must be confirmed by the user before work goes on: the file
    // is missing or of another version. Set by load, cleared when the
    // confirmed options were written.
    bool mustShow = false;

    // "Ogólne"
    bool chbOpcjePonizej20 = false;
    bool chbOpcjeSaFilie = false;
    bool chbTerminoweOplacaniePodatku = false;
    bool chbKwotaNaleznaKasyChorych = false; // forced false after every load
    QString edtDataBaseRefresh = QStringLiteral("25");
    int rgpSystemEdeklaracji = 1; // 0 test system, 1 real system

    // "Ogólne (cd.)"
    bool cbxPrzelewKratki = false;
    bool cbxPrzelewKolor = false;
    bool cbxZleceniaKosztyNew = true; // forced true after every load
    bool cbxZleceniaPrzelewy = false; // forced false after every load
    bool cbxPrzelewOrginal = false;
    bool rdbPrzelewCzteryOdc = false; // else two sections
    QString edtPrzelewOffsetBottom = QStringLiteral("0"); // an integer after every load
    QString edtPrzelewOffsetRight = QStringLiteral("0");
    bool cbxPrzelewStandardowy = true; // else the simplified layout
    bool cbxDanePracPrintKrewni = false;
    bool cbxGridDisplyOpt = false;

    // "Etaty"
    int rgpIloscMcUrlop = 0; // items "3", "12"
    bool rdbSredniaZ12Mth = false; // the file also holds its pair rdbSredniaZ6Mth
    QString edtProcentChorobowego = QStringLiteral("100");
    // The design value; upgrade step 2 sets EmployerSickPayDays.
    QString edtIloscDniDoZCh = QStringLiteral("30");
    bool cbxZCH100Odrazu = false;
    QString edtIloscDniDoZ100 = QStringLiteral("90");
    bool cbZerujUjemna = true;

    // "Program Płatnika"
    QString edtZbior = ExportFilePath({}, QStringLiteral("export.kdu"));
    QString edtWypadkowe = QStringLiteral("1,62");
    QString edtKodPrzekazaniaDRA = QStringLiteral("3");
    bool cbxPlatnikZUSKCHPodst = false; // forced false after every load
    int RxSpnEd_DRAIII03 = 0; // 0 to 9

    // "Listy płatnicze": numbering masks; before upgrade step 1 each holds
    // its own name.
    QString szListaPodstawowa = QStringLiteral("szListaPodstawowa");
    QString szListaDodatkowa = QStringLiteral("szListaDodatkowa");
    QString szListaZasilkowa = QStringLiteral("szListaZasilkowa");
    QString szListaDodatkow = QStringLiteral("szListaDodatkow");
    QString szListaPotracen = QStringLiteral("szListaPotracen");
    QString szListaZlecen = QStringLiteral("szListaZlecen");
    bool cbxListaPlacData = false;
    bool cbxListaPlacLp = false;

    // "Umowy"; two texts hold their own names until upgrade step 3. The place
    // starts empty: documents print it before their date.
    QString edtUmowyMiejsce;
    bool cbxUmowyNazwiko = false;
    QString edtUmowyNazwisko = QStringLiteral("edtUmowyNazwisko");
    QString edtUmowySadPracy = QStringLiteral("edtUmowySadPracy");
    QString edtWarWypOkres = QStringLiteral("14");
    QString edtWarWypOkresPolowa = QStringLiteral("7");
    bool chbDataRozpoczecia = false;
    QString edtUZPersonA;
    QString edtUZPersonB;

    // "PIT-y"
    bool cbxPityAll = false;
    bool cbxPit4All = false;
    QString edtPit4Nazwisko;
    QString edtPit4Imie;
    bool cbxPit8aAll = false;
    QString edtPit8aNazwisko;
    QString edtPit8aImie;
    bool cbxPit11All = false;
    QString edtPit11Nazwisko;
    QString edtPit11Imie;
    bool cbxPit40All = false;
    QString edtPit40Nazwisko;
    QString edtPit40Imie;
    bool cbxPITyDochodRoznica = false;
    bool cbxPityColor = false;
    int cbFontSize = 0; // 0 to 5, written "+0" to "+5"
    bool cbxEnlargeFont = false;

    // "Secret page"
    QString lblWersjaInI = QStringLiteral("Wersja ini :");
    QString edPathToPlatnik2 = QStringLiteral("p2.exe");
    QString dataZaokralania = QStringLiteral("2006-01-01");
    QDate PayrollsDateFrom = QDate(2006, 1, 1);
    QDate PayrollsRecalculationsDateLim = QDate(2006, 12, 31);
    QString OldZUFFGSp = QStringLiteral("0.15");
    QString NewZUFFGSp = QStringLiteral("0.10");

    // Options the dialog keeps only while the program runs: they are not in
    // the file, every start begins with these values, and neither a load nor
    // the dialog's Cancel changes them.
    // "Proporcjonalne do 1/30 za dzień pracy", else rdbZwolnDniPracy
    // "Proporcjonalne do dni pracy": how a monthly rate is reduced for an
    // employee hired or released within the month.
    bool rdbZwoln1_30 = false;
    // "Zapisz przebieg wyliczenia podstawy chorobowej"
    bool chbUjawnijOblczeniaChorobowe = false;
    // The date on printed transfers: "Data na wszystkich odcinkach", "Data
    // tylko na ostatni odcinku", neither for "Brak daty".
    bool rdbPrzelewData_All = false;
    bool rdbPrzelewData_Last = false;

    // "Komunikaty"
    bool chbxPIT40Info = true; // forced true after every load

    // "Eksport do XML"
    QString edXMLListaPlac = ExportFilePath({}, QStringLiteral("export.xml"));

    // "Terminarz"
    int rxSpinTermDays = 30; // 1 to 43000
    bool cbxTermViewer = true;
    bool cbxTermEditor = true;
    TermFont termNorm = DesignTermFont(0); // always 8 points
    TermFont termSoon = DesignTermFont(1);
    TermFont termAfter = DesignTermFont(2);

private:
    // Over the design values: the stored properties of the file `bytes`, the
    // design value for every key it lacks or holds with a value of the wrong
    // kind (listed in `result`), then the forced options.
    void readStored(const QByteArray& bytes, FirmOptionsLoad& result);
    QList<std::pair<QString, QString>> storedEntries() const;
    void applyAfterLoad();
    // cbxPityAll checked takes the four kinds of declaration with it.
    void checkPitOption(bool FirmOptions::*option);

    // The file these options were last read from or written to, and its bytes
    // then (none: there was no file, or it could not be read).
    QString storedFile_;
    std::optional<QByteArray> storedBytes_;
};

// The options of the open firm: loaded at start-up and at every change of
// firm, changed by the options dialog's OK.
extern FirmOptions CurrentFirmOptions;

// A file the program found or wrote becomes the option of CurrentFirmOptions
// (`edtZbior`, `edXMLListaPlac`: where the next export starts;
// `edPathToPlatnik2`: the payer program); when it changed, that option alone
// is saved to `firmFolder` (FirmOptions::saveOption). Throws sys::Error when it
// cannot be saved.
void RememberFirmOption(
    QString FirmOptions::*option, const QString& fileName, const QString& firmFolder);
