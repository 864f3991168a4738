#pragma once

#include <QDialog>
#include <QHash>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace standin {

class AdminStore;

// "Nowa firma" and "Dane firmy": the firm's number, names, NIP, REGON, bank
// account and tax type, seat, tax office and ZUS office, one page each.
// "Zatwierdź" creates the firm (row, folder, database) or saves the data of
// the firm edited, and closes the dialog; a refusal is shown and the dialog
// stays open.
class FirmDialog : public QDialog {
    Q_OBJECT
public:
    // A new firm.
    explicit FirmDialog(AdminStore& store, QWidget* parent = nullptr);
    // The data of the firm `firmId`; its number cannot be changed.
    FirmDialog(AdminStore& store, int firmId, QWidget* parent = nullptr);

    // The ID of the firm created or edited, 0 until then.
    int createdFirmId() const { return createdId_; }

    // The edit of a firm table column ("NazwaPelna", "NIP", ...); controls are
    // also named "edt" + column.
    QLineEdit* edit(const QString& column) const { return edits_.value(column); }

    QSpinBox* edtNumer;
    // The tax type (PodatkiTyp): its value as the item's data.
    QComboBox* cbxPodatkiTyp;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    void btnOKClick();

private:
    void build();

    AdminStore& store_;
    QHash<QString, QLineEdit*> edits_;
    // The firm edited; 0 for a new one.
    int editedId_ = 0;
    int createdId_ = 0;
};

} // namespace standin
