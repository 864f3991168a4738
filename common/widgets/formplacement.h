#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

// Keeps a form's position, size and window state in the section "Placement"
// of an INI file (keys Left, Top, Width, Height, State: 0 normal, 1
// minimised, 2 maximised). A file without the section, or values that do not
// read, leave the form as it is.
class TFormPlacement {
public:
    explicit TFormPlacement(QWidget* form);

    QString IniFileName;
    bool Active = false;

    void RestoreFormPlacement();
    // Throws sys::Error with a Polish message when the file cannot be written.
    void SaveFormPlacement();

private:
    QPointer<QWidget> form_;
};
