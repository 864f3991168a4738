#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace standin {

class AdminStore;

// "Przebudowa indeksów i sprawdzenie baz danych": "Rozpocznij" rebuilds the
// indexes of every database and checks it, and shows the report.
class ReindexWindow : public QDialog {
    Q_OBJECT
public:
    explicit ReindexWindow(AdminStore& store, QWidget* parent = nullptr);

    QPlainTextEdit* memRaport;
    QPushButton* btnRozpocznij;
    QPushButton* btnZamknij;

    void btnRozpocznijClick();

private:
    AdminStore& store_;
};

// "Archiwizacja danych": the firms of the module with their last archiving
// date; "Archiwizuj" copies the chosen firm's folder and sets the date.
class ArchiveWindow : public QDialog {
    Q_OBJECT
public:
    explicit ArchiveWindow(AdminStore& store, QWidget* parent = nullptr);

    QTableWidget* grdFirmy;
    QPushButton* btnArchiwizuj;
    QPushButton* btnZamknij;

    void refresh();
    void btnArchiwizujClick();

private:
    AdminStore& store_;
};

// "Aktualizacja baz danych": the firms' data versions against the program's;
// "Aktualizuj" brings every database up to the program and shows the report.
class UpgradeWindow : public QDialog {
    Q_OBJECT
public:
    explicit UpgradeWindow(AdminStore& store, QWidget* parent = nullptr);

    QTableWidget* grdFirmy;
    QPlainTextEdit* memRaport;
    QPushButton* btnAktualizuj;
    QPushButton* btnZamknij;

    void refresh();
    void btnAktualizujClick();

private:
    AdminStore& store_;
};

} // namespace standin
