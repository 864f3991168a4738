#pragma once

#include "common/forms/baseforms.h"

#include <QAbstractListModel>
#include <vector>

class QComboBox;
class QLabel;
class QListView;
class QProgressBar;

// One list of employees of the group dialog: id and "Nazwisko Imię",
// sorted by name without regard to case.
class PersonListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Person {
        int id;
        QString name;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    const std::vector<Person>& persons() const { return persons_; }
    void setPersons(std::vector<Person> persons);
    // Removes the rows and returns them.
    std::vector<Person> take(const QList<int>& rows);
    // Adds the persons and sorts the list again.
    void add(std::vector<Person> persons);

private:
    void sort();

    std::vector<Person> persons_;
};

// "Grupowanie": adds chosen employees to one element (group) of a
// personnel-data category. The left list holds the firm's employees who are
// not archived and not in the group yet; the right list the ones to add.
// "&Dodaj" writes one assignment row per employee of the right list that
// the group does not hold yet, all in one transaction. For a compound
// category (Typ and 7 = 1) the chosen additional value's ID is stored with
// each row; otherwise the value list is disabled and 0 is stored.
class TfrmKopiowanieGrup : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmKopiowanieGrup(QWidget* owner = nullptr);

    QLabel* lblListaPracownikow; // "Lista pracowników :"
    QLabel* lblDodanych; // "Dodanych do grupy :"
    QListView* lstPracownicy;
    QListView* lstDodani;
    PersonListModel* Pracownicy;
    PersonListModel* Dodani;
    QLabel* lblWartosc; // the group's name, under "Wartości :"
    QComboBox* cbxInformacjaDodatkowa; // "Informacja dodatkowa :"
    QProgressBar* pbPostep;
    ui::Button* btnDodajJeden; // ">"
    ui::Button* btnDodajWszystkie; // ">>"
    ui::Button* btnUsunJeden; // "<"
    ui::Button* btnUsunWszystkie; // "<<"

    // Works on the element (group) of that ID; shows the dialog modally.
    void ShowAdd(int elementId);
    void btnDodajJedenClick();
    void btnDodajWszystkieClick();
    void btnUsunJedenClick();
    void btnUsunWszystkieClick();
    // "&Dodaj".
    void btnOKClick();

private:
    void move(QListView* from, PersonListModel* source, PersonListModel* target, bool all);
    void setButtons();

    int element_ = 0;
};
