#pragma once

#include "hr/documents/swiadectwocalc.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"
#include "platform/ui/form.h"
#include "platform/ui/formkit.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStringList>
#include <QTabWidget>

namespace db {
class DataSource;
class QueryDataset;
} // namespace db
namespace ui {
class DbGrid;
}

// The required fields of a work certificate that are empty, in the editor's
// order, each line ended by "\r": "Imię i Nazwisko pracownika", "Miejsce
// wystawienia", "Data zatrudnienia", "Data zwolnienia", "Stosunek pracy ustał
// w wyniku" (no choice of a) or b)), "Siedziba sądu pracy". Empty when none.
struct CertificateCheck {
    QStringList items;
    // Position (0-5) of the first missing item; -1 when none.
    int first = -1;
    QString text() const;
};
CertificateCheck GetMissingFields(const db::Dataset& certificate, int terminationChoice);

// The absence periods a certificate quotes per point (FSwiadNb), edited in
// memory and written only with the certificate. Each line carries its Oper:
// 'N' as loaded, 'I' new, 'U' changed, 'D' deleted (hidden).
class TfrmeSwiadNb : public QWidget {
    Q_OBJECT

public:
    explicit TfrmeSwiadNb(QWidget* parent = nullptr);

    void ResetPointFilter();
    // Appends one 'I' line for each absence whose reason has a certificate
    // point, except those whose absence is among `skip` (already saved).
    void LoadFromAbsences(const QList<CertificateAbsence>& absences,
        const QHash<int, QString>& points, const QSet<int>& skip = {});
    // The saved lines of the certificate, as 'N'.
    void LoadLines(db::Session& session, const QString& firmFolder, int certificateId);
    // Writes the lines under the certificate: 'I' appended, 'U' rewritten,
    // 'D' deleted. The caller holds the transaction.
    void SaveLines(db::Session& session, const QString& firmFolder, int certificateId);
    // Shows the lines of one point ("0": all).
    void SelectPoint(const QString& pointId);
    void Clear();
    // The absences the saved lines came from.
    QSet<int> SavedAbsences();

    void bbnDodajClick();
    void btnEdycjaNieobecnosciClick();
    void btnUsunNieobecnosciClick();
    void dblcbTypNieobecnosciCloseUp();
    bool mmtNieobecnosciFilterRecord(db::Dataset& DataSet);
    QString mmtNieobecnosciTypDniaGetText(const db::Field& field);

    db::MemoryDataset mmtNieobecnosci{QStringLiteral("mmtNieobecnosci")};
    db::TableDataset tblPunkty{QStringLiteral("tblPunkty")}; // DSwiadNb
    db::DataSource* dsNieobecnosci;
    QComboBox* dblcbTypNieobecnosci; // "Pokaż nieobecności"
    ui::DbGrid* dbgNieobecnosci;
    ui::Button* bbnDodaj; // "&Dodaj"
    ui::Button* btnEdycjaNieobecnosci; // "&Edycja"
    ui::Button* btnUsunNieobecnosci; // "&Usuń"

private:
    void refilter();
    void fillPoints();
    QString currentPoint() const;
    QHash<int, QString> reasonNames_;
};

// The period editor of one certificate line, "Edycja nieobecnosci".
class TfrmEdNieobecnosc : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmEdNieobecnosc(QWidget* owner = nullptr);

    ui::ModalResult ShowAdd(db::MemoryDataset& lines);
    ui::ModalResult ShowEdit(db::MemoryDataset& lines);
    ui::ModalResult ShowFor(db::MemoryDataset& lines);
    void btnOKClick();
    void btnAnulujClick();

    db::DataSource* dsLinia;
    db::TableDataset tblPunkty{QStringLiteral("tblPunkty")};
    db::DataSource* dsPunkty;
    ui::DbDateEdit* deTimeIn; // "Od dnia :"
    ui::DbDateEdit* deTimeOut; // "Do dnia :"
    ui::DbLookupComboBox* dblcbIdSwiadNb; // "Typ nieobecności :"
    ui::DbEdit* edOpisWyjatku; // "Opis :"
    ui::Button* btnOK;
    ui::Button* btnAnuluj;

private:
    db::MemoryDataset* lines_ = nullptr;
};

// The work-certificate editor "Edycja świadectwa pracy" over one row of
// FSwiad with its periods in FSwiadNb, for working years from 2003. The
// register browser (bkSwiadectwoPracy, the contract chosen in the picker) and
// the employee card (bkPerson, which sets PersonId, ContractId and, to edit,
// CertificateId) create it and call ShowAdd or ShowEdit, which show it
// modally. The certificate and its periods are written together on OK.
class TfrmEditSwiadectwo2003 : public ui::Form {
    Q_OBJECT

public:
    // `cardRecord` is the employee card's record when the card opens the
    // editor (BrowseKind bkPerson); the register passes none.
    explicit TfrmEditSwiadectwo2003(QWidget* owner = nullptr, db::Dataset* cardRecord = nullptr);

    int PersonId = 0;
    int ContractId = 0;
    int CertificateId = 0;

    // Prepares a new certificate from the employee, the contract, the
    // absences, the calendar and the payroll row of the month the employment
    // ended. A cancelled choice of the contract shows nothing; any failure
    // drops the row and raises "Wystąpiły błędy podczas dodawania nowego
    // świadectwa pracy.".
    ui::ModalResult ShowAdd();
    // A certificate that is gone is reported ("Dokument nie został
    // odnaleziony.") and nothing is shown.
    ui::ModalResult ShowEdit();

    void FormCreate();
    void FormActivate();
    void FormShow();
    void btnOKClick();
    void btnAnulujClick();
    void btnDalejClick();
    // "&Wybierz" of a new certificate: another contract, and the
    // certificate prepared again for it.
    void btnEditClick();
    void rgStosunekPracyUstalClick();
    void pcEdycjaChange();
    void bbtnSluzbaWojskowaClick(QPushButton* button);
    void bbtnReturnClick();
    // The point a "Pokaż" button's Tag names: a point goes after the first d
    // digits of the Tag, d being its first digit, which is then dropped
    // (252: 5.2, 2510: 5.10).
    static QString PointOfTag(int tag);

    db::QueryDataset* CertificateData = nullptr;
    db::Dataset* EmployeeData = nullptr;
    db::Dataset* ContractData = nullptr;
    db::DataSource* dsSwiadectwo;
    bool Nt = false;

    QLabel* lblNazwisko;
    ui::Button* btnWybierz;
    QTabWidget* pcEdycja;
    QList<QWidget*> pages; // the eleven pages in order
    QWidget* tsNieobecnosci;
    ui::RadioGroup* rgStosunekPracyUstal;
    QList<QPushButton*> btnsPokaz; // the seven "Pokaż" buttons, Tag in property "Tag"
    ui::Button* bbtnReturn; // "Wróć"
    ui::Button* btnDalej;
    ui::Button* btnOK;
    ui::Button* btnAnuluj;
    TfrmeSwiadNb* frmeSwiadNb;
    // Each page's control focused when the page is shown (nullptr: none).
    QHash<QWidget*, QWidget*> PageFocus;
    // Controls by FSwiad field, for the focus of missing fields.
    QHash<QString, QWidget*> Controls;

private:
    db::Dataset* cardRecord_;
    void build();
    QWidget* addPage(const char* name, const QString& caption);
    bool fromRegister() const;
    void prepareNew();
    void fillPositions();
    void setField(const char* name, const QVariant& value);
    QString field(const char* name) const;
    void showPairs();
    void cancelCertificate();
    QWidget* returnPage_ = nullptr;
    bool activated_ = false;
};
