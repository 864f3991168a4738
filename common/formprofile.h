#pragma once

#include <QString>
#include <functional>
#include <vector>

// The per-user profile file of a form: the folder RootPath + "/Profiles/" +
// the user's identifier + "/" + the module code, with a five-digit firm
// folder ("F00007") when FirmNumber is not -1 and a year folder when Year is
// not -1, created with its parents when missing; the file is FormName +
// ".ini" in it. A folder that cannot be created makes the stores fail later,
// when they read or write.
QString OpenFormProfile(const QString& UserIdent, const QString& ModuleCode,
    const QString& FormName, int Year = -1, int FirmNumber = -1);

// Keeps chosen properties of a form's components in one section of an INI
// file, as lines "Component.Property=value". Each kept property is given by
// its name and a pair of functions that read and write its text. Restore
// reads the section (a property without a line keeps its value; a value that
// does not read is ignored by its setter); Save writes the section anew.
// While Active, the form calls Save when it closes.
class TAutoPropertiesStore {
public:
    QString IniFileName;
    QString IniSection;
    bool Active = false;

    void add(
        const QString& name, std::function<QString()> get, std::function<void(const QString&)> set);
    void Restore();
    void Save();

private:
    struct Item {
        QString name;
        std::function<QString()> get;
        std::function<void(const QString&)> set;
    };
    std::vector<Item> items_;
};
