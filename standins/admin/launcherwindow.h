#pragma once

#include <QDialog>

#include <memory>

#include "standins/admin/switches.h"

class QPushButton;

namespace standin {

class AdminStore;

// The window of an action: the launcher for AdminAction::Launcher, otherwise
// the window the switch asks for.
std::unique_ptr<QDialog> windowFor(
    AdminAction action, AdminStore& store, QWidget* parent = nullptr);

// "QUVOMAX – Administrator" without a switch: one button per function.
class LauncherWindow : public QDialog {
    Q_OBJECT
public:
    explicit LauncherWindow(AdminStore& store, QWidget* parent = nullptr);

    QPushButton* btnFirmy;
    QPushButton* btnUzytkownicy;
    QPushButton* btnIndeksy;
    QPushButton* btnArchiwizacja;
    QPushButton* btnAktualizacja;
    QPushButton* btnZamknij;

private:
    AdminStore& store_;
};

} // namespace standin
