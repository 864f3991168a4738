#pragma once

#include <QString>

namespace standin {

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
    // "ServerName" under SOFTWARE\Quvomax\YA and \YD, in the machine scope.
    bool writeRegistry = true;
    // When given, BIN/YA/QuvoYA becomes a link to this program file, so that the
    // hand-over of the system finds the administration program where it looks.
    QString adminProgram{};
};

// Creates an installation in `root`: the folders, the administration and the
// dictionary databases with every catalogued table, and the registry values.
// The folder must be missing or empty and writable. On any failure everything
// created is removed again (folders and files; registry values are written
// last) and AdminError says why, in Polish.
void createInstallation(const QString& root, const InstallationOptions& options = {});

// Whether `root` holds an installation (its administration database exists).
bool isInstallation(const QString& root);

// The root of the installation the registry points to (RootPath of the
// administration module); empty when the key or value is missing.
QString registeredRoot();

} // namespace standin
