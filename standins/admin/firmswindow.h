#pragma once

#include <QDialog>

class QPushButton;
class QTableWidget;

namespace standin {

class AdminStore;

// "Struktura firm": the firms of the installation and whether each works with
// this system's module; a new firm, the data of the chosen firm (its
// identification, bank account, offices and tax type), or the module switched
// on for a firm (which creates its folder and database) or off (the data stay).
class FirmsWindow : public QDialog {
    Q_OBJECT
public:
    explicit FirmsWindow(AdminStore& store, QWidget* parent = nullptr);

    QTableWidget* grdFirmy;
    QPushButton* btnNowa;
    QPushButton* btnDane;
    QPushButton* btnModul;
    QPushButton* btnZamknij;

    void refresh();
    void btnNowaClick();
    void btnDaneClick();
    void btnModulClick();

private:
    // The ID of the firm of the current row; 0 when none.
    int currentFirmId() const;

    AdminStore& store_;
};

} // namespace standin
