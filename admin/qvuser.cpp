/*
 * Reads one user of the administration database and turns stored strings of '0' and '1' into
 * answers about what that user may do. Load fills the identity and the options; LoadRights needs
 * that identity and fills the rights for one module and firm; DecodeUserRights then passes
 * CurrentUser's rights on to the global switches. The datasets reach the database through
 * UseAdminDatabase and the shared connection. Strings of the user and of his groups are merged by
 * UniteRights, so a group can add a right but cannot take one away.
 */
#include "admin/qvuser.h"

#include "admin/qvregistry.h"
#include "admin/yaconnect.h"
#include "common/forms/qvinfowindow.h"
#include "common/forms/shblad.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/querydataset.h"
#include "platform/db/tabledataset.h"

namespace {

const QString AdminAccessText
    = QStringLiteral("Brak dostępu do baz danych modułu \"Administrator\"");
const QString UserNotFoundText
    = QStringLiteral("Nie znaleziono użytkownika o identyfikatorze \"%1\".");

// A rights string as read: cut to the field's width, shorter ones kept as they
// are (a damaged record must stay recognisable).
QString storedRights(const QString& text)
{
    return text.left(QvRightsLength);
}

} // namespace

QString EmptyRights()
{
    return QString(QvRightsLength, QLatin1Char('0'));
}

QString UniteRights(const QStringList& strings)
{
    QString result = EmptyRights();
    for (const QString& s : strings) {
        // Characters past 255 are ignored and a short string leaves the remaining positions alone:
        // "01" and "1" together give '1' at positions 1 and 2 and '0' from 3 to 255.
        const int n = qMin(int(s.size()), QvRightsLength);
        for (int i = 0; i < n; ++i) {
            if (s.at(i) == QLatin1Char('1'))
                result[i] = QLatin1Char('1');
        }
    }
    return result;
}

int ModuleLaunchPosition(int module)
{
    // The positions do not rise with the module numbers (4 is at 51, 5 at 31, 8 at 41), so a
    // formula cannot replace the table. CanRunModule relies on 0 meaning "no option".
    switch (module) {
    case 1:
        return 1;
    case 2:
        return 11;
    case 3:
        return 21;
    case 4:
        return 51;
    case 5:
        return 31;
    case 6:
        return 61;
    case 7:
        return 71;
    case 8:
        return 41;
    default:
        return 0;
    }
}

// Both strings start as 255 zeros, so a user who was not loaded is granted nothing, and
// DecodeUserRights does not take him for a damaged record.
TQvUser::TQvUser(TQvRegistry* Registry_, TYAConnect* Connect_)
    : Connect(Connect_)
    , Registry(Registry_)
    , AdminOptions(EmptyRights())
    , ModuleRights(EmptyRights())
{
}

// A data field added to the class must be copied here too, or the target keeps the value of its
// previous user.
void TQvUser::Assign(const TQvUser& Source)
{
    if (&Source == this)
        return;
    AdminOptions = Source.AdminOptions;
    ModuleRights = Source.ModuleRights;
    ModulePassword = Source.ModulePassword;
    HasModuleRights = Source.HasModuleRights;
    ID = Source.ID;
    Identyfikator = Source.Identyfikator;
    Nazwa = Source.Nazwa;
    CzyAdmin = Source.CzyAdmin;
    RightsModule = Source.RightsModule;
    RightsFirmId = Source.RightsFirmId;
}

// Works in two ways: with options given it returns just the options string and leaves the object
// unchanged; with nullptr it fills the identity fields. When the row is missing, nothing is
// changed either way.
bool TQvUser::readUserRow(int userId, QString* options)
{
    db::TableDataset tbl;
    tbl.setName(QStringLiteral("tblUzytkownicy"));
    UseAdminDatabase(tbl, Connect);
    tbl.setTableName(QStringLiteral("D00013AD"));
    tbl.open();
    if (!tbl.findKey({userId}))
        return false;
    if (options) {
        *options = tbl.fieldByName(QStringLiteral("OPCJEAD")).asString();
        return true;
    }
    ID = tbl.fieldByName(QStringLiteral("ID")).asInteger();
    Identyfikator = tbl.fieldByName(QStringLiteral("IDENTYFIKATOR")).asString().left(8);
    Nazwa = tbl.fieldByName(QStringLiteral("NAZWA")).asString().left(40);
    CzyAdmin = tbl.fieldByName(QStringLiteral("CZYADMIN")).asString() == QLatin1String("T");
    return true;
}

int TQvUser::Load(int UserId)
{
    bool found = false;
    try {
        found = readUserRow(UserId, nullptr);
    } catch (const std::exception& e) {
        // A damaged database leaves Load as an exception here, so callers must expect that besides
        // the result codes.
        RethrowDamage(e);
        ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0003"));
        return -3;
    }
    if (!found) {
        ShowError(UserNotFoundText.arg(UserId), QStringLiteral("YA_0004"));
        return -2;
    }
    // LoadAdminOptions searches by ID, so it must come after readUserRow has set it.
    if (LoadAdminOptions()) {
        ModuleRights = EmptyRights();
        return 1;
    }
    // The identity already belongs to the new user, so the options are blanked to keep those of an
    // earlier user from staying with it.
    AdminOptions = EmptyRights();
    ShowError(QStringLiteral("Błąd przy próbie odczytu uprawnień użytkownika."),
        QStringLiteral("YA_0005"));
    return -4;
}

bool TQvUser::LoadAdminOptions()
{
    QStringList strings;
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringList{
            QStringLiteral("select G.opcjead from \"D00005AD\" G, \"D00006AD\" R"),
            QStringLiteral("where (R.uzytkid=:UZYTKID)"), QStringLiteral("and (G.id=R.grupaid)")});
        qry.setParam(QStringLiteral("UZYTKID"), ID);
        qry.open();
        QStringList groups;
        for (qry.first(); !qry.eof(); qry.next())
            groups.append(qry.field(0).asString());

        QString own;
        // If the user's row has gone by now, the whole read fails, and the groups' options alone
        // are not granted.
        if (!readUserRow(ID, &own))
            return false;
        strings.append(own);
        strings.append(groups);
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // The caller reports options that cannot be read.
        return false;
    }
    // Assigned after both reads have succeeded, so a failure leaves AdminOptions as it was and
    // Load decides what to put there.
    AdminOptions = UniteRights(strings);
    return true;
}

int TQvUser::LoadRights(int Module, int FirmId)
{
    // An empty Identyfikator is the mark of "no user loaded".
    if (Identyfikator.isEmpty()) {
        ShowError(QStringLiteral("Brak danych o użytkowniku."), QStringLiteral("YA_0006"));
        return -1;
    }
    bool found = false;
    {
        // The row is read again so that a user removed meanwhile is noticed.
        TQvUser probe(Registry, Connect);
        try {
            // Reading into the separate object leaves this user's own fields as they are, even if
            // the row has changed since Load.
            found = probe.readUserRow(ID, nullptr);
        } catch (const std::exception& e) {
            RethrowDamage(e);
            ShowErrorWindow(e, AdminAccessText, QStringLiteral("YA_0007"));
            return -3;
        }
    }
    if (!found) {
        ShowError(UserNotFoundText.arg(ID), QStringLiteral("YA_0008"));
        return -2;
    }
    RightsModule = Module;
    RightsFirmId = FirmId;
    // The conditions are tested from left to right, so no query runs for mYA or for a firm ID
    // below 1.
    if (Module == mYA || FirmId < 1 || !LoadModuleRights(Module, FirmId))
        ModuleRights = EmptyRights();
    return 1;
}

bool TQvUser::LoadModuleRights(int Module, int FirmId)
{
    // Tells a record that grants nothing from no record at all, since own holds zeros in the
    // second case.
    bool ownExists = false;
    QString own = EmptyRights();
    QString ownPassword;
    QStringList groups;
    try {
        db::QueryDataset qry;
        UseAdminDatabase(qry, Connect);
        qry.setSql(QStringList{QStringLiteral("select U.uprawnienia, U.haslo from \"D00008AD\" U"),
            QStringLiteral("where (U.modulid=:IDMODUL)"),
            QStringLiteral("and (U.firmaid=:IDFIRMA)"),
            QStringLiteral("and (U.uzytkownikid=:IDUZYTK)")});
        qry.setParam(QStringLiteral("IDMODUL"), Module);
        qry.setParam(QStringLiteral("IDFIRMA"), FirmId);
        qry.setParam(QStringLiteral("IDUZYTK"), ID);
        qry.open();
        if (!qry.isEmpty()) {
            ownExists = true;
            own = storedRights(qry.field(0).asString());
            ownPassword = qry.field(1).asString();
        }

        db::QueryDataset grp;
        UseAdminDatabase(grp, Connect);
        grp.setSql(QStringList{
            QStringLiteral("select G.uprawnienia from \"D00003AD\" G, \"D00006AD\" R"),
            QStringLiteral("where (R.uzytkid=:IDUZYTK)"),
            QStringLiteral("and (G.modulid=:IDMODUL)"), QStringLiteral("and (G.firmaid=:IDFIRMA)"),
            QStringLiteral("and (G.grupaid=R.grupaid)")});
        grp.setParam(QStringLiteral("IDUZYTK"), ID);
        grp.setParam(QStringLiteral("IDMODUL"), Module);
        grp.setParam(QStringLiteral("IDFIRMA"), FirmId);
        grp.open();
        for (grp.first(); !grp.eof(); grp.next())
            groups.append(grp.field(0).asString());
    } catch (const std::exception& e) {
        RethrowDamage(e);
        // The caller reports rights that cannot be read.
        return false;
    }

    // The fields are set after both queries have succeeded. The password comes from the user's own
    // record and is empty when he has none; the group query does not select one.
    ModulePassword = ownPassword;
    // Without group records the string keeps its stored length: UniteRights would pad a record of
    // 100 characters to 255, and DecodeUserRights could no longer see that it is damaged.
    if (groups.isEmpty()) {
        HasModuleRights = ownExists;
        ModuleRights = own;
    } else {
        QStringList strings;
        if (ownExists)
            strings.append(own);
        strings.append(groups);
        ModuleRights = UniteRights(strings);
        HasModuleRights = true;
    }
    return true;
}

bool TQvUser::HasAdminOption(int Position) const
{
    if (Position < 1 || Position > QvRightsLength)
        return true;
    // Positions count from 1 and characters from 0, so position 11 is character 10. A position
    // past the end of a shorter string is not granted.
    return Position <= AdminOptions.size() && AdminOptions.at(Position - 1) == QLatin1Char('1');
}

bool TQvUser::CanRunModule(int Module) const
{
    const int position = ModuleLaunchPosition(Module);
    // The test for 0 must come first, because HasAdminOption answers true outside 1 to 255 and
    // module 9, for example, would then count as allowed.
    return position > 0 && HasAdminOption(position);
}

void DecodeUserRights()
{
    QString rights;
    if (CurrentUser)
        CurrentUser->GetRights(rights);
    // Without a CurrentUser the string is empty, so the switches are cleared here too, but without
    // the message.
    if (rights.size() < 250) {
        // A damaged record must not leave the rights of the previous user or
        // firm in force.
        ClearRightsSwitches();
        if (CurrentUser)
            ShowInformation(QStringLiteral("Rekord z uprawnieniami został uszkodzony."));
        return;
    }
    SetRightsSwitches(rights);
}
