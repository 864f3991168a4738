#pragma once

#include <QDialog>
#include <QHash>

#include <optional>

#include "standins/admin/rights.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace standin {

class AdminStore;

// The rights of a user or a group in this system's module, per firm. "Dostęp do
// danych firmy" is the rights row itself: a row, even one granting nothing,
// opens the firm to the user at login; without it the firm is closed. The
// check boxes flip the positions the module tests; "Wszystkie" and "Żadne" set
// or clear all 255 positions (the others belong to checks of other parts).
// Changing the firm or pressing "Zapisz" saves the firm shown.
class RightsDialog : public QDialog {
    Q_OBJECT
public:
    enum class Subject { User, Group };
    RightsDialog(AdminStore& store, Subject subject, int id, QWidget* parent = nullptr);

    QComboBox* cmbFirma;
    QCheckBox* chkDostep;
    QHash<int, QCheckBox*> chkPozycje;
    QPushButton* btnWszystkie;
    QPushButton* btnZadne;
    QPushButton* btnZapisz;
    QPushButton* btnZamknij;

    // Loads the rights of the firm chosen in cmbFirma.
    void load();
    // Writes them; false (after a message) when that failed.
    bool save();

private:
    void showRights();
    std::optional<Rights> current() const;

    AdminStore& store_;
    Subject subject_;
    int id_;
    int firmId_ = 0;
    Rights rights_;
};

} // namespace standin
