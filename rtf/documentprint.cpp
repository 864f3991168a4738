/*
 * Fills report forms from document templates and brings their pages into a preview. The functions
 * that print a list open the common preview through the opener, hand addEach a lambda that puts a
 * form on one id, and show the pages once the run is over; the contract notice builds a preview of
 * its own. Where a document starts from a register record, columnOf leads from its id to the
 * employee and the contract. Key_Person and NoteOpenFirm change application-wide state and run
 * before the form or dialog that belongs to the employee is filled.
 */
#include "rtf/documentprint.h"

#include "admin/qvfirm.h"
#include "common/forms/qvpreview.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/session.h"
#include "rtf/dlgzaswaowynagrodzeniu.h"
#include "rtf/reprtfrepfirmapracownik.h"
#include "rtf/repswiadectwopracynt.h"
#include "rtf/repumowaopracezastepstwo.h"
#include "rtf/repzaswiadczenieowynagrodzeniu.h"
#include "rtf/rupumowaoprace.h"
#include "rtf/wupumowaoprace.h"

namespace {

// One integer column of the row of `table` whose `key` is `id`; 0 when the
// row or the value is missing.
int columnOf(const QString& table, const QString& key, int id, const QString& column)
{
    // The session is looked up by name on each call, and a missing one ends in an error instead of
    // a null dereference below.
    db::Session* session = db::Session::find(QStringLiteral("YD"));
    if (!session)
        RaiseError(QStringLiteral("Brak sesji bazy danych."));
    // Table and column names cannot be bound as SQL parameters, so they are pasted in between
    // quotes and have to come from constants, as they do in the calls below. Only the id is bound.
    return session
        ->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = :id").arg(column, table, key),
            {{QStringLiteral("id"), id}}, FirmDbPath)
        .toInt();
}

// Adds one report per id: `fill` gives the form standing on the id (nullptr
// passes the id over). The progress window goes also when a report fails.
template <class Fill>
int addEach(const QList<int>& ids, int steps, TfrmWydruku& preview, const Fill& fill)
{
    int added = 0;
    PreviewProgress progress(preview, steps);
    for (const int id : ids) {
        if (TfrmRepRtfRep* form = fill(id)) {
            // The report must be handed over before the next id comes up: the lambdas below either
            // refill the same form or destroy it and make another.
            preview.AddReport(form->QuickRep1);
            progress.step();
            ++added;
        }
    }
    return added;
}

} // namespace

QString ChosenTemplate()
{
    if (SzablonFileName.isEmpty())
        RaiseError(QStringLiteral("Nie wybrano szablonu dokumentu."));
    return SzablonFileName;
}

int printEmployeeDocuments(
    const QList<int>& employees, const QString& templateFile, const PreviewOpener& open)
{
    // Made before open(), so an exception while the form is created leaves the preview unopened.
    // The one form then serves all employees of the run.
    ui::FormPtr<TfrmRepRtfRepFirmaPracownik> form(
        ui::createForm<TfrmRepRtfRepFirmaPracownik>(nullptr, templateFile, 0));
    TfrmWydruku& preview = open();
    const int added = addEach(employees, int(employees.size()), preview, [&](int employee) {
        // Set anew for each employee before the refresh; after the run it stays on the last one.
        Key_Person = employee;
        NoteOpenFirm();
        form->SetPracownikId(employee);
        form->RefreshDocument();
        return form.get();
    });
    preview.ShowPages();
    return added;
}

ui::FormPtr<TdlgZaswiadOWynagrodzeniu> EarningsCertificateDialog(int employee)
{
    Key_Person = employee;
    NoteOpenFirm();
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> dialog(
        ui::createForm<TdlgZaswiadOWynagrodzeniu>(nullptr));
    dialog->SetDefaults();
    dialog->LoadLastUmowa(employee);
    return dialog;
}

void printEarningsCertificate(int employee, const QString& templateFile,
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> dialog, const PreviewOpener& open)
{
    ui::FormPtr<TfrmRepZaswiadczenieOWynagrodzeniu> form(
        ui::createForm<TfrmRepZaswiadczenieOWynagrodzeniu>(nullptr, templateFile, employee));
    // release() gives up ownership here: the form takes the raw pointer and `dialog` is empty from
    // now on.
    form->AttachDialog(dialog.release());
    form->FormActivate();
    TfrmWydruku& preview = open();
    preview.AddReport(form->QuickRep1);
    preview.ShowPages();
}

int printEmploymentContracts(
    const QList<int>& contracts, const QString& templateFile, const PreviewOpener& open)
{
    TfrmWydruku& preview = open();
    // Left empty until the first contract, because the constructor already wants that contract's
    // ids.
    ui::FormPtr<TfrmRepUmowaOPraceZastepstwo> form;
    const QString table = QStringLiteral("f0009Y&D");
    const QString key = QStringLiteral("IDKey");
    const int added = addEach(contracts, int(contracts.size()), preview, [&](int contract) {
        const int replaced = columnOf(table, key, contract, QStringLiteral("ZastepstwoZaID"));
        const int employee = columnOf(table, key, contract, QStringLiteral("IDPracownika"));
        if (!form) {
            form.reset(ui::createForm<TfrmRepUmowaOPraceZastepstwo>(
                nullptr, templateFile, replaced, employee, contract));
        } else {
            // A reused form still stands on the previous contract, so all three ids are replaced
            // before FormActivate.
            form->ZastepowanyId = replaced;
            form->SetPracownikId(employee);
            form->SetUmowaId(contract);
        }
        form->FormActivate();
        return form.get();
    });
    preview.ShowPages();
    return added;
}

void printContractNotice(ContractNotice kind, int document, const QString& templateFile)
{
    const QString table = kind == ContractNotice::Termination ? QStringLiteral("F0016Y&D")
                                                              : QStringLiteral("F0017Y&D");
    const QString key = QStringLiteral("ID");
    const int employee = columnOf(table, key, document, QStringLiteral("PRAC_ID"));
    const int contract = columnOf(table, key, document, QStringLiteral("UMOWA_ID"));
    // The two branches make different classes, so the cast to the common base gives the
    // conditional expression a single type.
    ui::FormPtr<TfrmRepUmowaOPrace> form(kind == ContractNotice::Termination
            ? static_cast<TfrmRepUmowaOPrace*>(ui::createForm<TTFrmRUPUmowaOPrace>(
                nullptr, templateFile, employee, contract, document))
            : ui::createForm<TFrmWUPUmowaOPrace>(
                nullptr, templateFile, employee, contract, document));
    form->FormActivate();
    // The pages are prepared before the form goes, so the preview keeps them.
    auto* preview = new TQvPreview1(nullptr, form->QuickRep1.prepare());
    preview->show();
}

int printWorkCertificates(
    const QList<int>& certificates, const QString& templateFile, const PreviewOpener& open)
{
    TfrmWydruku& preview = open();
    ui::FormPtr<TfrmRepSwiadectwoPracyNT> form;
    // The run counts two steps whatever the number of certificates.
    const int added = addEach(certificates, 2, preview, [&](int id) -> TfrmRepRtfRep* {
        // A certificate whose row is missing also reads as 0 and is passed over like one of the
        // other layout.
        if (columnOf(QStringLiteral("FSwiad"), QStringLiteral("ID"), id, QStringLiteral("Nt")) == 0)
            return nullptr;
        // Each certificate gets a fresh form; reset() destroys the previous one only after the new
        // one has been made.
        form.reset(ui::createForm<TfrmRepSwiadectwoPracyNT>(nullptr, templateFile, id));
        form->FormActivate();
        return form.get();
    });
    preview.ShowPages();
    return added;
}
