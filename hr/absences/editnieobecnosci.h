#pragma once

#include "common/forms/baseforms.h"
#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dblookupcombo.h"

#include <QColor>
#include <QRadioButton>
#include <array>
#include <memory>

// How an absence reason is drawn in calendars: the four bytes of `Obrazek`,
// lowest first: background colour, pattern colour, text colour (palette
// indexes 1..16) and pattern (0..6). A byte of 0 takes its default.
struct AbsencePicture {
    int background = 3;
    int hatchColor = 15;
    int text = 1;
    int pattern = 0;

    static AbsencePicture fromObrazek(qint64 obrazek);
    qint64 obrazek() const;
    // The colour of palette index 1..16; black outside it.
    static QColor paletteColor(int index);
    // The letters of the seven patterns, "C" (none) first.
    static QString patternLetter(int pattern);
};

// The absence reason editor "Edycja przyczyny nieobecności ..." on the edit
// dataset of the data context bkPrzyczynyNieob (d0009Y&D). ShowAdd gives a
// new reason the next free code (1000 and up); a built-in reason keeps the
// reason it is based on. The register browser's editor table enters these
// two functions for its kind 30.
class TfrmEditNieobecnosci : public TfrmEditSzablon {
    Q_OBJECT

public:
    explicit TfrmEditNieobecnosci(QWidget* owner = nullptr);
    ~TfrmEditNieobecnosci() override;

    db::DataSource* dsEdit; // DmPrcGetEditSrc
    std::unique_ptr<db::TableDataset> tblWbudowane; // built-in reasons
    db::DataSource* dsWbudowane;
    ui::DbEdit* dbeNazwa; // "&Nazwa nieobecności (wbudowanej) :", read-only
    ui::DbEdit* dbeNazwaEdycyjna; // "&Nazwa nieobecności (wyświetlanej) :"
    ui::DbEdit* dbeKodRSA; // "&Kod nieobecności w RSA :"
    ui::DbRadioGroup* rgVisible; // " W kartototece pracownika: "
    ui::DbLookupComboBox* cbxType; // "Na podstawie :"
    QRadioButton* rbTlo; // "&Tło"
    QRadioButton* rbCzcionka; // "Czcion&ka"
    QRadioButton* rbCien; // "Ci&eń"
    QWidget* DG; // "&Paleta kolorów :", 8 x 2 cells
    QWidget* DG1; // "&Cieniowanie :", 7 cells
    QWidget* pbPrzyklad; // "Przykład"

    AbsencePicture Picture;

    ui::ModalResult ShowAdd();
    ui::ModalResult ShowEdit();
    void FormShow();
    void btnOKClick();
    void btnAnulujClick();
    // A click on palette cell `index` (1..16) or pattern cell `pattern`.
    void PaletteClick(int index);
    void PatternClick(int pattern);
    // Stores the picture into Obrazek and redraws the sample.
    void Rysuj();

    // The code of a new reason: the largest code + 1 once it is 1000 or more,
    // else 1000.
    static int NextReasonCode();
};

// Entries of the register browser for kind 30 (bkPrzyczynyNieob).
void ShowAddPrzyczynaNieobecnosci();
void ShowEditPrzyczynaNieobecnosci();
