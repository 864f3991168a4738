#pragma once

#include <QString>
#include <QStringList>

class TQvRegistry;
class TYAConnect;

// Length of the options and rights strings of the administration tables;
// position n (from 1) grants something when it holds '1'.
inline constexpr int QvRightsLength = 255;

// A string that grants nothing: 255 '0'.
QString EmptyRights();
// Position-wise union of rights strings over positions 1 to 255: '1' where any
// of them has '1', else '0'. Always 255 characters.
QString UniteRights(const QStringList& strings);
// The longest password a user may have. The administration program refuses
// longer ones and the login dialog takes this many characters, so that every
// stored password can be typed at the login.
inline constexpr int UserPasswordMaxLength = 128;

// The position of a module's launch option in a user's options string; 0 for a
// module without one (numbers outside 1..8).
int ModuleLaunchPosition(int module);

// One user of the family's administration database with two rights strings:
// the options that say which modules the user may run, and the rights in one
// module for one firm. The login fills it; the start-up's object is
// CurrentUser, never replaced, only overwritten through Assign.
//
// Failures are reported once, by the routine that met them (error window or
// message with the administration's "YA_…" numbers), and returned as codes.
class TQvUser {
public:
    TQvUser(TQvRegistry* Registry, TYAConnect* Connect);
    TQvUser(const TQvUser&) = delete;
    TQvUser& operator=(const TQvUser&) = delete;

    // Copies every field but Connect and Registry from Source.
    void Assign(const TQvUser& Source);

    // Identity and options of user UserId: 1 loaded, -2 not found, -3 user table
    // unavailable, -4 options unreadable. Module rights are reset to nothing
    // (they are loaded per firm).
    int Load(int UserId);
    // Rights of the loaded user in Module for firm FirmId: 1 loaded (nothing
    // granted for the administration module or a firm ID below 1), -1 no user
    // loaded, -2 user not found, -3 user table unavailable.
    int LoadRights(int Module, int FirmId);
    bool LoadAdminOptions();
    bool LoadModuleRights(int Module, int FirmId);

    void GetRights(QString& Rights) const { Rights = ModuleRights; }
    // True for a position outside 1..255.
    bool HasAdminOption(int Position) const;
    // The launch option of the module; false for a module without one.
    bool CanRunModule(int Module) const;
    bool GetHasModuleRights() const { return HasModuleRights; }

    TYAConnect* Connect;
    TQvRegistry* Registry;
    QString AdminOptions; // union of the user's and his groups' options strings
    QString ModuleRights; // union of the rights strings of one module and firm
    // The stored form of the user's own module password (a hash, or empty).
    QString ModulePassword;
    bool HasModuleRights = false;
    int ID = 0;
    QString Identyfikator; // at most 8 characters
    QString Nazwa; // at most 40; the key of the workstation session rows
    bool CzyAdmin = false;
    int RightsModule = 0;
    int RightsFirmId = 0;

private:
    // Locates the user's row in D00013AD; throws when the table is unavailable.
    bool readUserRow(int userId, QString* options);
};

// Sets the twelve rights switches from CurrentUser's module rights. A rights
// string shorter than 250 characters is a damaged record: the switches are
// cleared (no right of an earlier user or firm stays in force) and the user is
// told "Rekord z uprawnieniami został uszkodzony.".
void DecodeUserRights();
