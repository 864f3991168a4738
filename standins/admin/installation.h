#pragma once

#include <QString>

#include <memory>

namespace standin {

class CreationGuard;

// The folders of an installation, all below one root folder:
//   BIN/YA             the administration program (QuvoYA)
//   BIN/YD             the personnel and payroll program
//   DATA/YA            the administration database (firms, users, groups, rights,
//                      workstation sessions, last choices, archiving dates)
//   DATA/YD            the dictionary database shared by all firms
//   DATA/F00001/YD     the database of firm number 1, and so on per firm
//   HELP               help files
//   TEMP               the family's temporary folder
//   NET                the network control folder of the modules' sessions
//   ARCHIWUM           dated copies of firm folders made by archiving
class InstallationPaths {
public:
    InstallationPaths() = default;
    // `root` is made absolute and clean.
    explicit InstallationPaths(const QString& root);

    const QString& root() const { return root_; }
    QString adminBin() const;
    QString moduleBin() const;
    QString adminData() const;
    QString dictionary() const;
    QString help() const;
    QString temp() const;
    QString netDir() const;
    QString archive() const;
    // DATA: the folder of every database of the installation.
    QString data() const;
    // DATA/F%05d: the firm's folder holding one folder per module.
    QString firmRoot(int number) const;
    // DATA/F%05d/YD: the firm's database folder of this system's module.
    QString firmFolder(int number) const;
    // The administration program inside BIN/YA.
    QString adminProgram() const;

private:
    QString root_;
};

// The file name of the administration program (without the Windows extension).
QString adminProgramName();

struct InstallationOptions {
    // Write the registry values that lead the programs to this installation:
    // "TempDir" under SOFTWARE\Quvomax and "RootPath", "NetFileDir", "ServerPath",
    // "ServerName" under SOFTWARE\Quvomax\YA and \YD, in the machine scope, with
    // the tables' passwords ("TablePassword1" to "TablePassword3" under YA,
    // "TablePassword" under YD).
    bool writeRegistry = true;
    // When given, BIN/YA/QuvoYA becomes a link to this program file, so that the
    // hand-over of the system finds the administration program where it looks;
    // the stand-in sending library beside it, when there, is linked into BIN/YA
    // as well.
    QString adminProgram{};
    // Write the module's ready files into BIN/YD: one template per document
    // kind, the leave export's spreadsheet template and the KEDU readers'
    // transformations, so that the print menus and the KEDU import work from
    // the first start.
    bool moduleFiles = false;
};

// Builds an installation for `root` in the folder beside it (buildingFolder)
// and puts it in place as the last step, so that `root` never holds a half-made
// installation. A run that was killed leaves only that folder; the next build
// for the same root removes it first. `root` must be missing or empty, its path
// clean text; the folder's parent must be writable.
//
//   InstallationBuild build(root, options);   // folders, databases, built-in rows
//   AdminStore store(build.building().root()); // more content, when wanted
//   build.complete();                          // the rename, then registry values
//
// Destroyed without complete(), or when complete() fails, it removes what it
// made. Failures throw AdminError with a Polish text.
class InstallationBuild {
public:
    InstallationBuild(const QString& root, const InstallationOptions& options = {});
    ~InstallationBuild();
    InstallationBuild(const InstallationBuild&) = delete;
    InstallationBuild& operator=(const InstallationBuild&) = delete;

    // Where the installation is while it is built.
    const InstallationPaths& building() const { return building_; }
    // Renames the built folder to the target and then writes the registry
    // values (when asked), so that the registry never names a folder without
    // an installation; when they cannot be written the installation goes
    // again. Every connection to its databases must be closed.
    void complete();

private:
    InstallationPaths target_;
    InstallationPaths building_;
    InstallationOptions options_;
    std::unique_ptr<CreationGuard> guard_;
};

// Creates an installation in `root`: the folders, the administration and the
// dictionary databases with every catalogued table and the dictionary's
// built-in rows (SeedBuiltInDictionary), the table passwords' settings and the
// registry values. The folder must be missing or empty and
// writable. On any failure nothing is left and AdminError says why, in Polish.
void createInstallation(const QString& root, const InstallationOptions& options = {});

// Whether `root` holds an installation (its administration database exists).
bool isInstallation(const QString& root);

// The first folder or file on the way from `root` to its administration
// database that this system account may not read (the installation's files
// are their owner's alone); empty when nothing there stands in the way.
QString unreadableInstallationPart(const QString& root);

// The root of the installation the registry points to (RootPath of the
// administration module); empty when the key or value is missing.
QString registeredRoot();

// Writes the registry values that make the installation in `root` the one the
// programs use: its folders and the table passwords. Throws AdminError.
void registerInstallation(const QString& root);

} // namespace standin
