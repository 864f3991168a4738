#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

#include "platform/sys/passwordhash.h"
#include "standins/admin/installation.h"
#include "standins/admin/modules.h"
#include "standins/admin/rights.h"

namespace db {
class Session;
}

namespace standin {

// What a new firm's row of the firm table holds; columns not named here go
// in `extra` by their column name. Texts longer than their column are refused.
struct FirmData {
    // 0: the next free number.
    int numer = 0;
    QString nazwaPelna{};
    // Empty: the full name, cut to the column's width.
    QString nazwaSkrocona{};
    QString nip{};
    QString regon{};
    // The firm's bank account, from which salaries and taxes are paid.
    QString bankRachunek{};
    // How taxes are rounded (PodatkiTyp): 1 taxable incomes and tax advances to
    // whole złoty, as the tax law rounds them; 0 every amount to the grosz; 2
    // is kept for the family's other programs (this program's tax rounding
    // knows no such type).
    int podatkiTyp = 1;
    // Seat.
    QString panstwo = QStringLiteral("Polska");
    QString wojewodztwo{};
    QString powiat{};
    QString gmina{};
    QString ulica{};
    QString dom{};
    QString lokal{};
    QString kodPocztowy{};
    QString miejscowosc{};
    QString poczta{};
    QString telefon{};
    // Tax office.
    QString usNazwa{};
    QString kodUs{};
    QString usUlica{};
    QString usDom{};
    QString usKodPocztowy{};
    QString usMiasto{};
    // The office's account for the income-tax advances.
    QString usKontoPit{};
    // ZUS office.
    QString zusNazwa{};
    QString zusOddzial{};
    QString zusAdres{};
    QString zusKodPocztowy{};
    QString zusMiasto{};
    QString zusTelefon{};
    QString zusNkp{};
    QString zusRachunek{};
    // Modules working with the firm (the firm table's MODULY); each gets its
    // folder DATA/F%05d/<code> with its database.
    QList<int> modules = {moduleYD};
    QVariantMap extra{};
};

// The text fields of FirmData with their column, Polish label, command-line
// option and the page of the firm form they belong on.
struct FirmField {
    QString column;
    QString label;
    QString option;
    QString page;
    QString FirmData::*member;
};
const QList<FirmField>& firmFields();

struct FirmInfo {
    int id = 0;
    int numer = 0;
    QString nazwaPelna;
    QString nazwaSkrocona;
    QString nip;
    QString moduly;
};

// A user: identifier (at most 8 characters, stored upper-case, as the login
// dialog upper-cases what is typed), full name (unique: workstation sessions
// name users by it), password in the clear (stored as a salted hash exactly as
// given, blanks included; empty means none; at most UserPasswordMaxLength
// characters, what the login dialog takes), administrator flag, the modules
// the user may run and groups.
struct UserData {
    QString identyfikator{};
    QString nazwa{};
    QString haslo{};
    bool admin = false;
    QList<int> modules = {moduleYD};
    QList<int> groups{};
};

struct UserInfo {
    int id = 0;
    QString identyfikator;
    QString nazwa;
    bool admin = false;
    bool hasPassword = false;
    Rights options;
    QList<int> groups;
};

// A group of users; `modules` become the group's options string.
struct GroupData {
    QString nazwa{};
    QList<int> modules = {moduleYD};
};

struct GroupInfo {
    int id = 0;
    QString nazwa;
    Rights options;
};

// Whether a NIP (tax number, ten digits with optional dashes) has a valid check
// digit; whether a REGON (9 or 14 digits) has.
bool isValidNip(const QString& nip);
bool isValidRegon(const QString& regon);

// Refuses, with AdminError, a firm number outside 1 to 99999.
void checkFirmNumber(int numer);

// The administration database of an installation, opened for the stand-in's
// work: firms, users, groups and their rights. Every change runs in one
// transaction; a firm's folder is removed again when its creation fails.
// Refusals (duplicates, missing names, texts too long, bad NIP) throw
// AdminError with a Polish text; engine errors throw db::DatabaseError.
class AdminStore {
public:
    // Throws AdminError when `root` holds no installation (or its path is not
    // clean text), a db::DatabaseError naming the file when its administration
    // database is a folder or an empty file (nothing is made in its place) or
    // cannot be opened. Opening finishes what a stopped firm creation left
    // (finishInterruptedFirms).
    explicit AdminStore(const QString& root);
    ~AdminStore();
    AdminStore(const AdminStore&) = delete;
    AdminStore& operator=(const AdminStore&) = delete;

    const InstallationPaths& paths() const { return paths_; }
    db::Session& session() { return *session_; }

    // Iterations for the password hashes this store writes (tests use few).
    void setPasswordIterations(int iterations) { passwordIterations_ = iterations; }

    // Firms.
    // One above the highest firm number in use, by a firm or by a folder.
    int nextFirmNumber();
    // Adds the firm row and creates the firm's module folders and databases
    // (data version written as the program's). Returns the row's ID. The folder
    // is built aside and renamed into place after the row is committed.
    int addFirm(const FirmData& data);
    // Folders of the data folder that belong to no firm: a firm folder whose
    // number has no row, and a firm folder being built that could not be
    // finished or dropped. The check lists them; nothing removes them.
    QStringList strayFirmFolders();
    // The identification of a firm as stored (its number, the text fields of
    // firmFields and PodatkiTyp); nullopt for an unknown ID.
    std::optional<FirmData> firmData(int id);
    // Rewrites a firm's identification (the text fields of firmFields and
    // PodatkiTyp) with the checks of addFirm; its number, modules and folder
    // stay. Both firm tables change in one transaction.
    void updateFirm(int id, const FirmData& data);
    QList<FirmInfo> firms();
    std::optional<FirmInfo> firmById(int id);
    std::optional<FirmInfo> firmByNumber(int numer);
    // Turns a module on or off for a firm; turning it on creates the firm's
    // folder and database of the module when missing (an off module's folder
    // stays, with its data).
    void setFirmModule(int firmId, int module, bool on);

    // Users.
    int addUser(const UserData& data);
    // Changes identity, flag, modules and groups; the password only with
    // `changePassword` (an empty one removes it).
    void updateUser(int id, const UserData& data, bool changePassword);
    void removeUser(int id);
    QList<UserInfo> users();
    std::optional<UserInfo> userById(int id);
    std::optional<UserInfo> userByIdentifier(const QString& identyfikator);
    // Whether `password` is the user's (an empty password matches a user without one).
    bool checkPassword(int userId, const QString& password);

    // Groups.
    int addGroup(const GroupData& data);
    void updateGroup(int id, const GroupData& data);
    QList<GroupInfo> groups();
    void setUserGroups(int userId, const QList<int>& groupIds);

    // Rights strings per module and firm: a user's own row and a group's row.
    // Setting replaces the row; nullopt removes it.
    void setUserRights(int userId, int module, int firmId, const std::optional<Rights>& rights);
    void setGroupRights(int groupId, int module, int firmId, const std::optional<Rights>& rights);
    std::optional<Rights> userRights(int userId, int module, int firmId);
    std::optional<Rights> groupRights(int groupId, int module, int firmId);

    // Rows of a query on the administration database: column name to value.
    QList<QVariantMap> rows(const QString& sql, const QVariantMap& params = {});

private:
    void createModuleFolder(const QString& folder, int module);
    // Firm folders being built, by firm number.
    QMap<int, QString> firmFoldersBeingBuilt();
    // Puts in place the folder of a firm whose row was committed by a run that
    // was stopped before it could, and drops folders of firms never committed;
    // a link under the name of one is dropped as a link, never followed.
    void finishInterruptedFirms();
    // Trims and checks a firm's identification (names, NIP, REGON, bank
    // account, PodatkiTyp, the texts' widths) and gives its column values.
    QVariantMap identificationValues(FirmData& data);
    void checkText(
        const QString& table, const QString& column, const QString& value, const QString& label);
    void insertRow(const QString& table, const QVariantMap& values);
    void checkUser(const UserData& data, int id, bool checkPasswordText);
    void checkGroups(const QList<int>& groupIds);
    void writeGroups(int userId, const QList<int>& groupIds);
    Rights options(const QList<int>& modules) const;

    InstallationPaths paths_;
    std::unique_ptr<db::Session> session_;
    int passwordIterations_ = sys::defaultPasswordIterations;
};

} // namespace standin
