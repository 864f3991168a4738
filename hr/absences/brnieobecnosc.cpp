/*
 * Shows the stored parts of one absence in a read-only grid and lets the user edit a part, append
 * a continuation or delete the last part. A caller picks the absence with FilterGroup, and
 * PrepareBrowse then opens the table, numbers parts without a group and fills the grid. Edit and
 * append work in a separate editor form that gets the same record filter, so the grid's table is
 * closed and reopened afterwards to pick up what was written. The person, group and part ID kept
 * in the window drive both the filter and the group queries behind the caption and the delete
 * check.
 */
#include "hr/absences/brnieobecnosc.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "data/reopen.h"
#include "hr/absences/editnieobecnosc.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/exceptions.h"

#include <QHBoxLayout>

namespace {

QString dayText(const db::Field& field)
{
    return field.isNull() ? QString() : sys::formatDate(field.asDate());
}

} // namespace

TfrmBrowseNieobecnosci::TfrmBrowseNieobecnosci(QWidget* owner)
    : TfrmBrowseSzablon(owner)
    , tblNieobecnosci_br(QStringLiteral("tblNieobecnosci_br"))
{
    setObjectName(QStringLiteral("frmBrowseNieobecnosci"));
    setWindowTitle(QStringLiteral("Widok nieobecności"));
    tblNieobecnosci_br.setSession(db::Session::find(QStringLiteral("YD")));
    tblNieobecnosci_br.setTableName(QStringLiteral("F0011Y&D.DB"));
    // Set again on every open, because reopenOn closes and reopens the table after each edit.
    tblNieobecnosci_br.afterOpen = [this](db::Dataset&) { showFieldTexts(); };
    dsrBrowse->setDataset(&tblNieobecnosci_br);
    grdBrowse->setReadOnly(true);
    // A double click bypasses the button's enabled state, which is why bbtEditClick checks for an
    // empty table itself.
    grdBrowse->onDblClick = ui::guarded([this] { bbtEditClick(); });

    lblCaption = new QLabel(pnlTop);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    QFont bold = lblCaption->font();
    bold.setBold(true);
    lblCaption->setFont(bold);
    auto* top = new QHBoxLayout(pnlTop);
    top->setContentsMargins(10, 4, 10, 4);
    top->addWidget(lblCaption);
    top->addStretch();

    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseNieobecnosci::bbtEditClick);
    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseNieobecnosci::bbtDodajClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseNieobecnosci::bbtUsunClick);
    onDestroy = [this] { FormDestroy(); };
    // Without a session the reasons stay empty, and the reason column then shows blank text.
    if (db::Session* session = tblNieobecnosci_br.session())
        reasons_ = AbsenceReasons::load(*session, DictionaryDbPath);
    resize(660, 320);
}

TfrmBrowseNieobecnosci::~TfrmBrowseNieobecnosci() = default;

// Works on any dataset over the absence table, so the grid and the editor see the same rows. With
// a null group only the row with the stored ID passes; otherwise person and group must both match,
// and a row without a group is refused before the numbers are compared.
void TfrmBrowseNieobecnosci::applyFilter(db::Dataset& data) const
{
    // The filter holds copies, so a later change of the members has no effect until applyFilter
    // runs again.
    const int person = personId_;
    const QVariant group = group_;
    const qint64 id = id_;
    data.setFilter(QString());
    data.onFilterRecord = [person, group, id](db::Dataset& row) {
        if (group.isNull())
            return row.fieldByName(QStringLiteral("ID")).asLargeInt() == id;
        const db::Field& g = row.fieldByName(QStringLiteral("GrupaWyjatku"));
        return row.fieldByName(QStringLiteral("IDPracownika")).asInteger() == person && !g.isNull()
            && g.asInteger() == group.toInt();
    };
    data.setFiltered(true);
}

// The ID decides the filter only while the group is null, but PrepareBrowse also uses it to find
// the group that part has been given.
void TfrmBrowseNieobecnosci::FilterGroup(int personId, const QVariant& group, qint64 id)
{
    personId_ = personId;
    group_ = group;
    id_ = id;
    applyFilter(tblNieobecnosci_br);
}

void TfrmBrowseNieobecnosci::showFieldTexts()
{
    for (const char* name : {"TimeIn", "TimeOut"})
        tblNieobecnosci_br.fieldByName(QLatin1String(name)).onGetText
            = [](const db::Field& f, bool) { return dayText(f); };
    // The name is looked up when a cell is drawn, so reasons loaded after this hook is set are
    // still found.
    tblNieobecnosci_br.fieldByName(QStringLiteral("TypNb")).onGetText
        = [this](const db::Field& f, bool) {
              return f.isNull() ? QString() : reasons_.shownName(f.asInteger());
          };
}

void TfrmBrowseNieobecnosci::BuildColumns()
{
    grdBrowse->clearColumns();
    grdBrowse->addColumn(QStringLiteral("TimeIn"), QStringLiteral("Od dnia"), 78);
    grdBrowse->addColumn(QStringLiteral("TimeOut"), QStringLiteral("Do dnia"), 78);
    grdBrowse->addColumn(QStringLiteral("MiesiacRozLicz"), QStringLiteral("M-c rozl."), 60);
    grdBrowse->addColumn(QStringLiteral("RokRozliczenia"), QStringLiteral("Rok rozl."), 60);
    grdBrowse->addColumn(QStringLiteral("TypNb"), QStringLiteral("Przyczyna nieobecności"), 171)
        .setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    grdBrowse->addColumn(QStringLiteral("OpisWyjatku"), QStringLiteral("Opis"), 130);
}

void TfrmBrowseNieobecnosci::PrepareBrowse()
{
    if (!tblNieobecnosci_br.isActive())
        ReopenOnFolder(tblNieobecnosci_br, FirmDbPath);
    if (!tblNieobecnosci_br.isActive())
        RaiseError(QStringLiteral("Tabele nieobecności nie jest otwarta"));
    db::Session& session = *tblNieobecnosci_br.session();
    // The numbering must stay the left operand: it has to run even when the window already has a
    // group.
    if (NumberUngroupedParts(session, FirmDbPath) > 0 && group_.isNull()) {
        // The part shown by its ID has a group now; the window follows it.
        if (const auto part = LoadAbsencePart(session, FirmDbPath, id_))
            FilterGroup(personId_, part->GrupaWyjatku, id_);
    }
    tblNieobecnosci_br.refresh();
    TfrmBrowseSzablon::PrepareBrowse();
    tblNieobecnosci_br.first();
    UpdateButtons();
}

void TfrmBrowseNieobecnosci::FormDestroy()
{
    tblNieobecnosci_br.close();
}

void TfrmBrowseNieobecnosci::UpdateButtons()
{
    const bool any = tblNieobecnosci_br.isActive() && !tblNieobecnosci_br.isEmpty();
    for (ui::Button* button : {bbtEdit, bbtDodaj, bbtUsun})
        button->setEnabled(any);
}

std::vector<AbsencePart> TfrmBrowseNieobecnosci::GroupParts()
{
    return LoadAbsenceGroup(*tblNieobecnosci_br.session(), FirmDbPath, personId_, group_, id_);
}

// Takes the first day from the first part and the last day from the last, so it relies on the
// parts coming in date order. An empty group leaves the old caption standing.
void TfrmBrowseNieobecnosci::RefreshCaption()
{
    const std::vector<AbsencePart> parts = GroupParts();
    if (parts.empty())
        return;
    lblCaption->setText(
        QStringLiteral("Nieobecność trwa od: %1 do: %2")
            .arg(sys::formatDate(parts.front().TimeIn), sys::formatDate(parts.back().TimeOut)));
}

// An ID of 0, which no stored part has, asks for the last row; an ID that is no longer found ends
// there too.
void TfrmBrowseNieobecnosci::reopenOn(qint64 id)
{
    tblNieobecnosci_br.close();
    ReopenOnFolder(tblNieobecnosci_br, FirmDbPath);
    if (id == 0 || !tblNieobecnosci_br.locate(QStringLiteral("ID"), id))
        tblNieobecnosci_br.last();
}

void TfrmBrowseNieobecnosci::bbtEditClick()
{
    if (!tblNieobecnosci_br.isActive() || tblNieobecnosci_br.isEmpty())
        return;
    const qint64 id = tblNieobecnosci_br.fieldByName(QStringLiteral("ID")).asLargeInt();
    {
        const ui::FormPtr<TfrmEditNieobecnosc> editor = ui::makeForm<TfrmEditNieobecnosc>();
        applyFilter(editor->tblNieobecnosci_ed);
        editor->OpenAbsenceTable();
        if (!editor->tblNieobecnosci_ed.locate(QStringLiteral("ID"), id))
            return;
        editor->lblCaption->setText(EmployeeName);
        editor->PrepareEdit();
        editor->LockForSettlementEdit();
        editor->DBedDataDostZw->setEnabled(false);
        // After a confirmed edit the part is marked for calculation in its option string, leaving
        // the other options as they were.
        if (editor->showModal() == ui::ModalResult::Yes) {
            db::Dataset& part = editor->tblNieobecnosci_ed;
            part.edit();
            QString options = part.fieldByName(QStringLiteral("OpcjeNieObecnosci")).asString();
            absencerules::setOption(options, absencerules::optToCalculate, true);
            part.fieldByName(QStringLiteral("OpcjeNieObecnosci")).setAsString(options);
            part.post();
        }
        editor->tblNieobecnosci_ed.close();
    }
    reopenOn(id);
    RefreshCaption();
    UpdateButtons();
}

void TfrmBrowseNieobecnosci::bbtDodajClick()
{
    if (!tblNieobecnosci_br.isActive() || tblNieobecnosci_br.isEmpty())
        return;
    // A continuation follows the last part whichever row was selected, and it takes over that
    // part's delivery date, which is locked in the editor.
    tblNieobecnosci_br.last();
    const QVariant delivery = tblNieobecnosci_br.fieldByName(QStringLiteral("DataDostZw")).value();
    bool saved = false;
    {
        const ui::FormPtr<TfrmEditNieobecnosc> editor = ui::makeForm<TfrmEditNieobecnosc>();
        applyFilter(editor->tblNieobecnosci_ed);
        editor->OpenAbsenceTable();
        editor->tblNieobecnosci_ed.last();
        editor->lblCaption->setText(EmployeeName);
        // Runs while the editor still stands on the last part; append then moves to the new row
        // that ApplyContinuation fills.
        editor->PrepareContinuation();
        editor->tblNieobecnosci_ed.append();
        editor->ApplyContinuation();
        editor->ShowSettlementPeriod();
        editor->tblNieobecnosci_ed.fieldByName(QStringLiteral("DataDostZw")).setValue(delivery);
        editor->DBedDataDostZw->setEnabled(false);
        saved = editor->showModal() == ui::ModalResult::Yes;
        editor->tblNieobecnosci_ed.close();
    }
    if (saved) {
        // Lands on the row just saved, which is expected to sort last, so that it can be read back
        // with its ID.
        reopenOn(0);
        const AbsencePart last = ReadAbsencePart(tblNieobecnosci_br);
        const AbsenceBook book(AbsenceBook::Origin::Browser, reasons_);
        AbsencePlan plan;
        // A continuation from 20 January to 10 March becomes three parts: 20 to 31 January, all of
        // February, and 1 to 10 March. The first keeps its ID and is updated, while the other two
        // have ID 0 and are inserted.
        plan.parts = book.SplitByMonth(last);
        plan.groupStep.assign(plan.parts.size(), -1);
        plan.newGroup = false;
        ApplyAbsencePlan(*tblNieobecnosci_br.session(), FirmDbPath, plan);
        reopenOn(0);
        RefreshCaption();
    }
    UpdateButtons();
}

void TfrmBrowseNieobecnosci::bbtUsunClick()
{
    if (!tblNieobecnosci_br.isActive() || tblNieobecnosci_br.isEmpty())
        return;
    const qint64 id = tblNieobecnosci_br.fieldByName(QStringLiteral("ID")).asLargeInt();
    const std::vector<AbsencePart> parts = GroupParts();
    // Only the last part may go, so no gap opens inside the absence. With parts 11, 12 and 13,
    // choosing 12 brings the message and choosing 13 the question.
    if (parts.empty() || parts.back().ID != id) {
        ShowInformation(QStringLiteral(
            "To jest jedna długa nieobecność. Taką nieobecność możemy kasować tylko od końca."));
        tblNieobecnosci_br.locate(QStringLiteral("ID"), id);
    } else if (AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować tą nieobecność ?"), 2)
        == ui::MsgButton::Yes) {
        tblNieobecnosci_br.deleteRecord();
    }
    // Deleting the only part empties the grid, and this then disables all three buttons.
    UpdateButtons();
}
