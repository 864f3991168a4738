#pragma once

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;
class QSpinBox;

namespace standin {

class AdminStore;

// "Nowa firma": the firm's number, names, NIP, REGON, seat, tax office and ZUS
// office, one page each. "Zatwierdź" creates the firm (row, folder, database)
// and closes the dialog; a refusal is shown and the dialog stays open.
class FirmDialog : public QDialog {
    Q_OBJECT
public:
    explicit FirmDialog(AdminStore& store, QWidget* parent = nullptr);

    // The ID of the firm created, 0 until then.
    int createdFirmId() const { return createdId_; }

    // The edit of a firm table column ("NazwaPelna", "NIP", ...); controls are
    // also named "edt" + column.
    QLineEdit* edit(const QString& column) const { return edits_.value(column); }

    QSpinBox* edtNumer;
    QPushButton* btnOK;
    QPushButton* btnAnuluj;

    void btnOKClick();

private:
    AdminStore& store_;
    QHash<QString, QLineEdit*> edits_;
    int createdId_ = 0;
};

} // namespace standin
