#pragma once

#include "hr/documents/documenteditor.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"

namespace db {
class Dataset;
}

// The required fields of a termination that are empty, in the editor's
// order: "Imię i Nazwisko pracownika", "Miejsce wystawienia", "Okres
// wypowiedzenia", "Data upływu okresu wypowiedzenia", "Siedziba sądu pracy",
// "Przyczyna rozwiązania umowy" (all three reason lines empty).
MissingFields CheckTermination(const db::Dataset& termination);
extern const QString LastTerminationItem;

// The editor of the termination of an employment contract (F0016Y&D),
// "Edycja rozwiązania umowy o pracę", opened as the notice editor is; the
// card sets PersonId, ContractId and, to edit, TerminationId.
class TfrmEditRozwUm : public EmploymentDocumentEditor {
    Q_OBJECT

public:
    explicit TfrmEditRozwUm(QWidget* owner = nullptr, db::Dataset* cardRecord = nullptr);

    int TerminationId = 0;

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();

    void FormCreate();
    void FormActivate();
    void btnOKClick();
    void btnAnulujClick();
    void btnEditClick();

    QWidget* tsInfPodst; // "Informacje podstawowe"
    ui::DbEdit* edMiejsceWyst;
    ui::DbDateEdit* deDataWyst;
    ui::DbEdit* edOkresWyp;
    ui::DbDateEdit* deUplywDnia;
    ui::DbEdit* edSiedzibaSadu;
    ui::DbEdit* edPrzycz1;
    ui::DbEdit* edPrzycz2;
    ui::DbEdit* edPrzycz3;
    ui::DbCheckBox* chbKomisjaPojednawcza;
};
