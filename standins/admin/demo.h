#pragma once

#include <QString>

namespace standin {

class AdminStore;
struct FirmData;

// The folder of the demo installation: "zentara/demo" in the user's data folder
// (XDG_DATA_HOME, usually ~/.local/share).
QString demoRoot();

enum class DemoResult { Created, AlreadyThere };

// The month the demo works on: one of the last built-in year before any change
// of the law within that year, so that every figure it shows is its month's law.
constexpr int DemoMonth = 3;

// The demo firm number 1: a neutral Polish name and a full identification that
// is plainly an example (NIP, REGON and bank accounts with valid check digits
// that belong to no one, the placeholder address "Ulica 1", "00-001",
// "Miejscowość 1", the tax office the stand-in sending library knows for that
// postal code), taxes rounded to whole złoty.
FirmData demoFirm();

// Creates the demo installation in `root` (demoRoot() when empty): on top of
// what every installation holds, the example firm demoFirm() and the administrator "ADMIN" without
// a password, who may run both modules and holds every right in the firm, in the month DemoMonth of
// the last year whose legal values the program carries (LastBuiltInYear), with the module's ready
// files (InstallationOptions::moduleFiles). When an installation is there already nothing of it is
// changed; it is registered only when the registry names no installation (a run stopped once the
// demo was in place). The demo is built aside like any installation and appears in `root` only
// when complete, so a run that was stopped is simply made again by the next one. Registry values
// are written as for any installation; `adminProgram` as in InstallationOptions. On failure
// nothing is left behind and AdminError says why.
DemoResult createDemoInstallation(const QString& root = {}, const QString& adminProgram = {});

// A firm ready for work as a user left it: the accounting year `year` among the
// firm's years, department 1 "Wszystkie" (all departments) and the user's last choice of this firm
// and of the period (year, month, department 1) in the module. The new-year wizard and an earlier
// session make these in real use; the demo and the tests start here.
void seedWorkingPeriod(AdminStore& store, int userId, int firmId, int year, int month);

// The demo firm's accounting year `year` prepared as the new-year wizard
// prepares it: the calendar pattern "STANDARDOWY" (Monday to Friday, 08:00,
// with the year's Easter) and its days, the year's constants, tax scale, ZUS
// and cost sets and minimum wage, and the year among the firm's years.
void prepareLastBuiltInYear(AdminStore& store, int firmId, int year);

} // namespace standin
