#pragma once

#include "common/forms/wydruku.h"
#include "platform/ui/form.h"

#include <QList>
#include <QString>

class TdlgZaswiadOWynagrodzeniu;

// The printing of documents from templates: the employees' documents, the
// employment documents of the registers and the certificate of earnings.
// The runs into the common preview open it through the opener they are
// given (the shell's) and end with the pages shown.

// The template chosen in a template menu (SzablonFileName); an error when
// none is.
QString ChosenTemplate();

// "Inne dokumenty": the document of `templateFile` for each of `employees`,
// in that order. Returns the number of documents added.
int printEmployeeDocuments(
    const QList<int>& employees, const QString& templateFile, const PreviewOpener& preview);

// The dialog of the certificate of earnings of `employee`, with its defaults
// and the employee's last contract; the employee and the firm become the
// current ones.
ui::FormPtr<TdlgZaswiadOWynagrodzeniu> EarningsCertificateDialog(int employee);
// The certificate of earnings of `employee` as the confirmed `dialog` asks.
// The document is filled before the preview opens, so a template that cannot
// be read leaves no empty preview behind.
void printEarningsCertificate(int employee, const QString& templateFile,
    ui::FormPtr<TdlgZaswiadOWynagrodzeniu> dialog, const PreviewOpener& preview);

// The employment contract (IDKey of the contracts) for each of `contracts`,
// in that order, with the placeholders of the employee it replaces. Returns
// the number of documents added.
int printEmploymentContracts(
    const QList<int>& contracts, const QString& templateFile, const PreviewOpener& preview);

enum class ContractNotice {
    Termination, // "rozwiązanie umowy"
    ChangedTerms, // "wypowiedzenie warunków"
};
// The notice document `document` (the ID of its register) in a preview of
// its own.
void printContractNotice(ContractNotice kind, int document, const QString& templateFile);

// The work certificate for each of `certificates` (their ID) made on the
// certificate form of the new layout; the others are passed over. Returns the
// number of documents added.
int printWorkCertificates(
    const QList<int>& certificates, const QString& templateFile, const PreviewOpener& preview);
