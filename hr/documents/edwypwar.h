#pragma once

#include "hr/documents/documenteditor.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"

#include <QTabWidget>

namespace db {
class Dataset;
}

// The required fields of a notice of changed terms that are empty, in the
// editor's order: "Imię i Nazwisko pracownika", "Miejsce wystawienia",
// "Okres wypowiedzenia", "Data upływu okresu wypowiedzenia", "Data upływu
// połowy okresu wypowiedzenia", "Siedziba sądu pracy", "Warunki, będące
// przedmiotem wypowiedzenia", "Przyczyna wypowiedzenia warunków" (both lines
// empty), "Proponowane nowe warunki" (both lines empty).
MissingFields CheckNotice(const db::Dataset& notice);
extern const QString LastNoticeItem;

// The editor of a notice of changed terms of an employment contract
// (F0017Y&D), "Edycja wypowiedzenia warunków umowy o pracę". The register
// browser (bkWypowiedzUmowaOprace) and the employee card (bkPerson, which
// sets PersonId, ContractId and, to edit, NoticeId) create it, call ShowAdd
// or ShowEdit, which show it modally, and release it.
class TfrmEditWypWarunkow : public EmploymentDocumentEditor {
    Q_OBJECT

public:
    explicit TfrmEditWypWarunkow(QWidget* owner = nullptr, db::Dataset* cardRecord = nullptr);

    int NoticeId = 0;

    // A new notice with the firm's place, court and notice period; from the
    // register the contract is chosen first and a cancelled choice shows
    // nothing. A notice period option that is not a whole number is refused
    // before anything is made.
    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    void FormCreate();
    void FormActivate();
    void btnOKClick();
    void btnAnulujClick();
    void btnEditClick();
    void btnDalejClick();
    void tsInfPodstShow();
    void tsWypowShow();

    QTabWidget* pcWypowiedzenie;
    QWidget* tsInfPodst; // "Informacje podstawowe"
    QWidget* tsWypow; // "Wypowiedzenie warunków"
    ui::DbDateEdit* deDataWystaw;
    ui::DbEdit* edMiejsceWystaw;
    ui::DbEdit* edOkresWypow;
    ui::DbDateEdit* deUplywWypow;
    ui::DbDateEdit* deUplywPolowy;
    ui::DbEdit* edSadPracy;
    ui::DbCheckBox* chbKomisjaPojednawcza;
    ui::DbEdit* edWypowWarunki;
    ui::DbEdit* edPrzyczyna1;
    ui::DbEdit* edPrzyczyna2;
    ui::DbEdit* edNoweWarunki1;
    ui::DbEdit* edNoweWarunki2;
    ui::Button* btnDalej;
};
