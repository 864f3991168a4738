#pragma once

#include "admin/qvfirm.h"
#include "admin/qvuser.h"
#include "common/globvar.h"

#include <QString>

namespace db {
class Session;
}

// The logged-in user's working session: the firm, its folder and the
// working period, held in the globals (CurrentUser, CurrentFirm, FirmDbPath,
// Key_Firma, A_Rok, A_Miesiac, A_Dzial) and kept in the administration
// database between runs. The administration's login asks its own questions;
// nothing here touches a window.

// What a change of firm or user puts back when the new firm cannot be opened:
// the globals as they stand when it is made.
struct FirmContext {
    FirmContext();
    void restore() const;

    TQvUser user;
    TQvFirm firm;
    QString folder;
    int keyFirma;
    WorkPeriod period;
};

// The user's last period and firm; a firm other than the one of the user's
// rights is chosen again. False when none was chosen: the user cannot work.
// A stored month outside 1..12 is no working period: the year is chosen
// again (A_Rok 0), from January.
bool LoadWorkSession();

// The name of the working department (A_Dzial), from the data module's
// departments.
QString WorkingDepartmentName();

// Whether the firm's year table lists `year`.
bool WorkingYearListed(int year);

// Moves the working month by `delta` (1 or -1). Past December or before
// January the month goes into the next or previous year when the firm has it,
// else it stays at the year's end.
void StepWorkingMonth(int delta);

// The data module's year and contribution tables brought to the working
// period, and the payroll rows read again.
void FollowWorkingPeriod();

// Stores the working period, unless the firm lacks its year: the next start
// finds only a period the firm has.
void SaveWorkPeriod(db::Session& module);

// The message of a firm that could not be opened.
const QString& FirmOpenProblem();

struct FirmOpening {
    bool opened = false;
    // What to tell the user when the firm was not opened; may be empty when
    // the data module has reported its own failure.
    QString message;
};

// Moves the data modules to the firm CurrentFirm names. A firm that cannot
// be opened leaves everything on `previous`: the globals, the last firm
// stored, and the data modules reopened on it.
FirmOpening OpenFirmData(db::Session& module, const FirmContext& previous);
