#pragma once

#include "hr/findperson.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/form.h"
#include "platform/ui/numericedit.h"

#include <QLabel>
#include <QTabWidget>

namespace db {
class DataSource;
}

// A two-line text of an employment document as it is stored: the lines joined
// by "|". Line 1 is what comes before the first "|", line 2 every later
// character except further "|".
struct TwoLines {
    QString line1;
    QString line2;
};
TwoLines SplitTwoLines(const QString& stored);
QString JoinTwoLines(const TwoLines& lines);

// The employment-contract editor "Edycja umowy o pracę" over one row of
// f0009Y&D. BrowseKind tells its two callers apart: bkUmowaOprace, the
// register browser (the data module's edit dataset through the DmPrc facade,
// a new contract starting with the picker), and bkPerson, the employee card
// (the card's contract dataset in DataSetMatrix slot 0, the employee given).
// The caller creates it, sets PersonId, PersonName and, to edit from the
// card, ContractId; ShowAdd and ShowEdit show it modally; the caller releases
// it. Nothing reaches the table before "&Zatwierdź".
class TfrmEditUmowa : public ui::Form, public EmploymentContractTarget {
    Q_OBJECT

public:
    // `cardRecord` is the employee card's record when the card opens the
    // editor (BrowseKind bkPerson); the register passes none.
    explicit TfrmEditUmowa(QWidget* owner = nullptr, db::Dataset* cardRecord = nullptr);
    ~TfrmEditUmowa() override;

    int PersonId = 0;
    QString PersonName;
    // The contract the card edits (IDKey); 0 edits the register's current row.
    int ContractId = 0;
    int ReplacedPersonId = 0;

    // A new contract with the firm's defaults. Returns how the editor closed.
    ui::ModalResult ShowAdd();
    // The contract in edit. A contract that is gone is reported as "Dokument
    // nie został odnaleziony." and nothing is shown (Cancel).
    ui::ModalResult ShowEdit();

    void SetPersonId(int personId) override;
    void SetReplacedPerson(int personId) override;

    // Handlers.
    void FormCreate();
    void FormActivate();
    void btnOKClick();
    void btnAnulujClick();
    void btnWybierzZastepstwoZaClick();
    void edCzasWykonywanejPracyChange();

    db::Dataset* ContractData = nullptr;
    db::Dataset* EmployeeData = nullptr;
    db::TableDataset tblEmployees{QStringLiteral("tblEmployees")};
    db::MemoryDataset mmtUmowy{QStringLiteral("mmtUmowy")};
    db::DataSource* dsUmowy;
    db::DataSource* dsLinie;

    QLabel* pnlNazwisko;
    ui::Button* btnWybierz; // the employee chooser of the header, always hidden
    QTabWidget* pcUmowa;
    QWidget* tsDaneUmowy; // "Dane umowy"
    QWidget* tsUstalenia; // "Ustalenia stron"
    ui::DbEdit* edMiejsceZawarciaUmowy;
    ui::DbDateEdit* deDataWystawienia;
    ui::DbEdit* edOsobaZawierajaca;
    ui::DbDateEdit* deDataZawarciaUmowy;
    ui::DbComboBox* edCzasWykonywanejPracy;
    ui::DbDateEdit* deOkresOd;
    ui::DbDateEdit* deOkresDo;
    QWidget* pnlZastepstwo;
    QLineEdit* edZastepstwoZa; // "Osoba zastępowana :"
    ui::Button* btnWybierzZastepstwoZa;
    ui::DbEdit* edOkresZatrudnienia;
    ui::DbMemo* mmPowodZatrudnienia;
    ui::DbEdit* edRodzajUmowy;
    ui::DbEdit* edMiejsce1;
    ui::DbEdit* edMiejsce2;
    ui::DbEdit* edWymiarPracy;
    ui::DbEdit* edWynagrodz1;
    ui::DbEdit* edWynagrodz2;
    ui::DbEdit* edInne1;
    ui::DbEdit* edInne2;
    ui::DbDateEdit* deDzienRozpoczeciaPracy;
    ui::DbNumericEdit* edLimitGodzin;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

private:
    db::Dataset* cardRecord_;
    bool fromRegister() const;
    QString employeeName(int id) const;
    void showReplacedPerson();
    void applyKindRule(bool clearReplaced);
    void splitLines();
    void prefillFromCard();
    bool linesChanged();
    bool contractChanged();
    void cancelContract();

    bool activated_ = false;
};
