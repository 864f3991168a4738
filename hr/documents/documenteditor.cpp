/*
 * Carries an employment document from the choice of its datasets to its save or cancellation, for
 * the editors derived from this form. createDatasets has to run first, because the other steps use
 * DocumentData without testing it. A row is then appended or put into edit, filled through
 * setField and pickContract, and checked with reportMissing. Changes pass through two stages, the
 * row being edited and the cached updates, and saveDocument, cancelDocument and the close handler
 * each deal with both. BrowseKind is asked afresh at each step, so it must not change while the
 * editor is open.
 */
#include "hr/documents/documenteditor.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/dm1.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "hr/cardcontext.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/transaction.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QScopedValueRollback>

QString MissingFields::text(const QString& lastPossibleItem) const
{
    // If the last possible item is not among the missing ones, each line gets its "\r" and the
    // text ends with one. With items A and B and B the last possible item, the list reads "A\rB".
    QString text = QStringLiteral("Uwaga! Wymagane jest wypełnienie pól:\r\r");
    for (const QString& item : items) {
        text += item;
        if (item != lastPossibleItem)
            text += QLatin1Char('\r');
    }
    return text;
}

// Blanks around the number are accepted, so " 14 " gives 14, while an empty option or "14 dni" is
// refused.
int NoticePeriodDays(const QString& option)
{
    bool ok = false;
    const int days = option.trimmed().toInt(&ok);
    if (!ok)
        RaiseError(QStringLiteral(
            "Okres wypowiedzenia w parametrach firmy musi być liczbą całkowitą dni."));
    return days;
}

EmploymentDocumentEditor::EmploymentDocumentEditor(QWidget* owner, db::Dataset* cardRecord)
    : ui::Form(owner)
    , cardRecord_(cardRecord)
{
    // Only the shared controls are made here, without a layout. btnOK and btnAnuluj stay unset
    // until the derived constructor creates them.
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::OwnerCenter);
    setKeyPreview(true);
    dsDokument = new db::DataSource(nullptr, this);
    pnlNazwisko = ui::named(new QLabel(this), "pnlNazwisko");
    pnlNazwisko->setFrameShape(QFrame::Panel);
    pnlNazwisko->setFrameShadow(QFrame::Sunken);
    QFont bold = pnlNazwisko->font();
    bold.setBold(true);
    pnlNazwisko->setFont(bold);
    btnWybierz = ui::named(new ui::Button(QStringLiteral("&Wybierz"), this), "btnWybierz");
    onKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        // F4 is swallowed before the shared key handler can see it.
        if (key == Qt::Key_F4) {
            key = 0;
            return;
        }
        HandleFormKeyDown(*this, key, shift, LastFocusedControl);
    };
    onClose = [this](ui::CloseAction&) {
        // Closed any other way than by its buttons, the editor leaves no
        // cached change behind in the data module's query.
        if (DocumentData && DocumentData->isActive()
            && (DocumentData->isEditing() || DocumentData->updatesPending())) {
            // cancel drops the row still being edited and cancelUpdates the rows already posted to
            // the cache. After saveDocument or cancelDocument neither is left, so the handler does
            // nothing then.
            DocumentData->cancel();
            DocumentData->cancelUpdates();
        }
    };
}

bool EmploymentDocumentEditor::fromRegister() const
{
    return BrowseKind != bkPerson;
}

void EmploymentDocumentEditor::createDatasets(int cardSlot)
{
    // A PersonId set before this call is lost, so the opener has to set it afterwards.
    PersonId = 0;
    db::Dataset* document = nullptr;
    if (fromRegister()) {
        // The register fetches its edit dataset and has the matrix prepared before slot 0 is read
        // as the employees. The card relies on a matrix that is already filled and brings its own
        // employee record.
        document = DmPrcGetEditSrc();
        DmPrcGetDataSetMatrix();
        EmployeeData = DataSetMatrix[0];
    } else {
        if (!cardRecord_)
            RaiseError(QStringLiteral("Próba odwołanania do okna edycji danych pracownika. Okno "
                                      "nie zostało utworzone."));
        document = DataSetMatrix[size_t(cardSlot)];
        EmployeeData = cardRecord_;
    }
    // The cast gives null both for an absent dataset and for one that is not a query, so the test
    // below catches either.
    DocumentData = dynamic_cast<db::QueryDataset*>(document);
    if (!DocumentData || !EmployeeData)
        throw db::DatabaseError(QStringLiteral("Brak zbioru dokumentów zatrudnienia."));
    for (db::Dataset* dataSet : {static_cast<db::Dataset*>(DocumentData), EmployeeData})
        if (!dataSet->isActive())
            dataSet->open();
    dsDokument->setDataset(DocumentData);
}

void EmploymentDocumentEditor::appendDocument()
{
    if (fromRegister())
        DmPrcAppend();
    else
        DocumentData->append();
}

bool EmploymentDocumentEditor::editDocument(int id)
{
    // The register has already placed its dataset on the wanted row, so `id` is ignored there and
    // the test for an empty dataset is what guards that path.
    if (!fromRegister() && !DocumentData->locate(QStringLiteral("ID"), id)) {
        ShowInformation(QStringLiteral("Dokument nie został odnaleziony."));
        return false;
    }
    if (DocumentData->isEmpty()) {
        ShowInformation(QStringLiteral("Dokument nie został odnaleziony."));
        return false;
    }
    DocumentData->edit();
    return true;
}

void EmploymentDocumentEditor::setField(const char* name, const QVariant& value)
{
    DocumentData->fieldByName(QLatin1String(name)).setValue(value);
}

QString EmploymentDocumentEditor::documentName(const char* first, const char* last) const
{
    return DocumentData->fieldByName(QLatin1String(first)).asString() + QLatin1Char(' ')
        + DocumentData->fieldByName(QLatin1String(last)).asString();
}

bool EmploymentDocumentEditor::pickContract(TFindPersonMode mode, QString* name)
{
    const std::optional<TfrmFindPerson::ChosenContract> chosen
        = TfrmFindPerson::ChooseContract(mode);
    if (!chosen)
        return false;
    // The fields can be written only while the row is in edit or insert. The test keeps a new row
    // in its insert state.
    if (!DocumentData->isEditing())
        DocumentData->edit();
    setField("PRAC_ID", chosen->personId);
    setField("UMOWA_ID", chosen->contractId);
    PersonId = chosen->personId;
    ContractId = chosen->contractId;
    if (name)
        *name = chosen->firstName + QLatin1Char(' ') + chosen->surname;
    return true;
}

bool EmploymentDocumentEditor::changed() const
{
    // A posted row no longer counts as being edited, so the cache has to be asked as well.
    return (DocumentData->isEditing() && DocumentData->isModified())
        || DocumentData->updatesPending();
}

void EmploymentDocumentEditor::reopen()
{
    const db::ControlsDisabled quiet(*DocumentData);
    DocumentData->close();
    DocumentData->open();
}

bool EmploymentDocumentEditor::reportMissing(const MissingFields& missing,
    const QString& lastPossibleItem, const QList<QWidget*>& controls, QTabWidget* tabs,
    const QList<QWidget*>& pages)
{
    if (missing.ok())
        return true;
    // A position whose control is null or beyond the list is skipped. If positions 0 and 2 are
    // missing and 0 has no control, the focus goes to the control of 2.
    for (int position : missing.positions) {
        QWidget* control = controls.value(position);
        if (!control)
            continue;
        // The page comes to the front first, since a control on a hidden tab cannot take the
        // focus.
        if (QWidget* page = pages.value(position); tabs && page)
            tabs->setCurrentWidget(page);
        control->setFocus();
        break;
    }
    ShowWarning(missing.text(lastPossibleItem));
    return false;
}

void EmploymentDocumentEditor::saveDocument()
{
    // Posting moves the row into the cache, from which applyUpdates writes it to the table.
    if (DocumentData->isEditing())
        DocumentData->post();
    {
        // The block ends the transaction before the dataset is read again. An exception skips
        // reopen and the modal result, which is why the editor stays open with its changes.
        db::Transaction transaction(*DocumentData->session());
        DocumentData->applyUpdates();
        transaction.commit();
    }
    reopen();
    setModalResult(ui::ModalResult::OK);
}

void EmploymentDocumentEditor::cancelDocument()
{
    if (changed()
        && AskConfirmation(QStringLiteral("Czy rezygnujesz z wprowadzania danych?"), 2)
            != ui::MsgButton::Yes)
        return;
    if (DocumentData->isEditing())
        DocumentData->cancel();
    // The dataset is read again only when posted rows were dropped. Cancelling a row in edit needs
    // no new read.
    if (DocumentData->updatesPending()) {
        DocumentData->cancelUpdates();
        reopen();
    }
    setModalResult(ui::ModalResult::Cancel);
}
