/*
 * Keeps the session's firm, user and working period, held in globals, in step with the open
 * tables. LoadWorkSession fills the globals at the start, and StepWorkingMonth moves the period
 * within the years the firm lists. For a change of firm, a FirmContext must be taken before
 * CurrentFirm is switched; OpenFirmData then opens the new firm or uses that context to go back to
 * the old one.
 */
#include "data/worksession.h"

#include "admin/modulefolders.h"
#include "admin/qvlogin.h"
#include "admin/qvregistry.h"
#include "data/dm1.h"
#include "data/dmprx_st.h"
#include "data/firmyears.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"

#include <QCoreApplication>
#include <algorithm>
#include <utility>

namespace {

bool firmHasYear(db::Session& module, const QString& folder, int year)
{
    const std::optional<QList<int>> years = ReadFirmYears(module, folder);
    return years && years->contains(year);
}

void renewPayrollData()
{
    // The global is cleared before the old object is destroyed, so it never points to a deleted
    // object, even if the constructor below throws.
    delete std::exchange(dmPrx_St, nullptr);
    dmPrx_St = new TdmPrx_St();
}

} // namespace

const QString& FirmOpenProblem()
{
    static const QString text = QStringLiteral(
        "Uwaga !!! Wystąpił bład podczas otwierania firmy.\rProszę wybrać inną firmę lub dokonać "
        "naprawę danych firmy z programu Administratora.");
    return text;
}

FirmContext::FirmContext()
    : user(AppLogin->Registry, AppLogin->Connect)
    , firm(AppLogin->Registry, AppLogin->Connect)
    , folder(FirmDbPath)
    , keyFirma(Key_Firma)
    , period{A_Rok, A_Miesiac, A_Dzial}
{
    // Copies the contents, not the pointers, so later changes to CurrentUser and CurrentFirm do
    // not reach the snapshot. Both must be set by now, as must AppLogin.
    user.Assign(*CurrentUser);
    firm.Assign(*CurrentFirm);
}

void FirmContext::restore() const
{
    CurrentUser->Assign(user);
    CurrentFirm->Assign(firm);
    FirmDbPath = folder;
    Key_Firma = keyFirma;
    A_Rok = period.Rok;
    A_Miesiac = period.Miesiac;
    A_Dzial = period.Dzial;
}

bool LoadWorkSession()
{
    AppLogin->GetLastPeriod(mYD, CurrentUser->ID, LastPeriod);
    A_Dzial = LastPeriod.Dzial;
    A_Miesiac = LastPeriod.Miesiac;
    // A firm is selected only when the user's loaded rights belong to another one;
    // DecodeUserRights must come after this.
    if (CurrentUser->RightsFirmId != CurrentFirm->ID
        && !AppLogin->SelectFirm(mYD, *CurrentUser, *CurrentFirm, true, true))
        return false;
    DecodeUserRights();
    Key_Firma = CurrentFirm->Numer;
    if (A_Dzial == 0)
        A_Dzial = 1;
    if (A_Miesiac == 0)
        A_Miesiac = 1;
    FirmDbPath = FirmFolderOf(CurrentFirm->Numer);
    A_Rok = std::max(0, AppLogin->GetLastYear(mYD, CurrentUser->ID));
    // A stored month of 0 has already become 1 and keeps its year. One such as 13 resets the month
    // to 1 and the year to 0, which SaveWorkPeriod refuses to save.
    if (A_Miesiac < 1 || A_Miesiac > 12) {
        A_Miesiac = 1;
        A_Rok = 0;
    }
    return true;
}

QString WorkingDepartmentName()
{
    db::TableDataset* departments = DM1->tblDzial;
    const QString previous = departments->indexName();
    // findKey searches by the current index, so the department's ID needs idxId; the earlier index
    // is put back for the table's other users.
    departments->setIndexName(QStringLiteral("idxId"));
    if (!departments->isActive())
        departments->open();
    departments->findKey({A_Dzial});
    departments->setIndexName(previous);
    return departments->fieldByName(QStringLiteral("NazwaGrupy")).asString();
}

bool WorkingYearListed(int year)
{
    db::TableDataset* years = DM1->tblRokFirm;
    if (!years->isActive())
        years->open();
    years->first();
    return years->locate(QStringLiteral("Rok"), year);
}

// Meant for steps of one month. From month 12 of 2023, +1 gives 13: if 2024 is listed the period
// becomes month 1 of 2024, otherwise the month returns to 12 and the table to its earlier row.
void StepWorkingMonth(int delta)
{
    A_Miesiac += delta;
    if (A_Miesiac <= 12 && A_Miesiac >= 1)
        return;
    const bool forward = delta > 0;
    db::TableDataset* years = DM1->tblRokFirm;
    const db::Bookmark mark = years->bookmark();
    if (years->locate(QStringLiteral("Rok"), A_Rok + (forward ? 1 : -1))) {
        A_Rok += forward ? 1 : -1;
        A_Miesiac = forward ? 1 : 12;
    } else {
        A_Miesiac = forward ? 12 : 1;
        if (years->bookmarkValid(mark))
            years->gotoBookmark(mark);
    }
}

void FollowWorkingPeriod()
{
    DM1->tblRokFirm->first();
    DM1->tblRokFirm->locate(QStringLiteral("Rok"), A_Rok);
    DM1->tblSkladkiZUS->first();
    DM1->tblEtaty->refresh();
}

void SaveWorkPeriod(db::Session& module)
{
    // An incomplete period, or a year the firm's folder does not list, is skipped silently and the
    // last saved one stays. A list of years that cannot be read counts as not holding the year.
    if (A_Rok <= 0 || A_Miesiac < 1 || A_Miesiac > 12 || !firmHasYear(module, FirmDbPath, A_Rok))
        return;
    LastPeriod = WorkPeriod{A_Rok, A_Miesiac, A_Dzial};
    if (AppLogin && CurrentUser)
        AppLogin->SaveLastPeriod(mYD, CurrentUser->ID, LastPeriod);
}

FirmOpening OpenFirmData(db::Session& module, const FirmContext& previous)
{
    const QString folder = FirmFolderOf(CurrentFirm->Numer);
    const QString refusal = FirmOpenRefusal(module, folder);
    if (!refusal.isEmpty()) {
        // The new folder was looked at only; the session lets it go again.
        if (!SameFolder(folder, previous.folder))
            module.detach(folder);
        // Restoring comes first, so that CurrentFirm->ID below is the previous firm's and the
        // refused one is not remembered as the last.
        previous.restore();
        AppLogin->SaveLastFirm(mYD, CurrentUser->ID, CurrentFirm->ID);
        return {false, refusal};
    }
    FirmDbPath = folder;
    QString failure;
    try {
        DM1->ReopenFirmTables();
        // The windows catch up with the progress before the payroll data follow.
        QCoreApplication::processEvents();
        // Failure can show in the flag as well as by an exception; only an exception fills the
        // message returned.
        if (!FirmOpenFailed)
            renewPayrollData();
    } catch (const std::exception& error) {
        FirmOpenFailed = true;
        failure = FirmOpenProblem() + QStringLiteral("\r\r") + QString::fromUtf8(error.what());
    }
    if (!FirmOpenFailed)
        return {true, {}};
    // Back to the firm the session was on, with everything it had open.
    previous.restore();
    AppLogin->SaveLastFirm(mYD, CurrentUser->ID, CurrentFirm->ID);
    // The tables may already be on the new firm, so they and the payroll data are opened again
    // after the globals are back. This runs outside the try, so an exception here reaches the
    // caller.
    DM1->ReopenFirmTables();
    renewPayrollData();
    return {false, failure};
}
