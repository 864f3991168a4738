#pragma once

#include "platform/db/datasource.h"
#include "platform/db/tabledataset.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/form.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QTabWidget>
#include <array>
#include <memory>

// One list of the constants dialog: a grid over its own table, the buttons
// that add, edit and delete a row, and the entry panel that replaces the
// list while a row is entered.
struct TStaleList {
    std::unique_ptr<db::TableDataset> table;
    db::DataSource* source = nullptr;
    ui::DbGrid* grid = nullptr;
    ui::Button* btnDodaj = nullptr; // "&Dodaj"
    ui::Button* btnEdytuj = nullptr; // "&Edytuj"
    ui::Button* btnUsun = nullptr; // "&Usuń"
    QFrame* panel = nullptr; // the entry panel, hidden while browsing
    ui::Button* btnZapisz = nullptr; // "&Zapisz"
    ui::Button* btnAnuluj = nullptr; // "&Anuluj"
    QFrame* list = nullptr; // grid and buttons
};

// The constants of a year "Stałe": the dictionary row of the working year
// A_Rok (d0013Y&D, shared by all firms), the minimum-wage history, the
// family, nursing and child-care benefit amounts and the revaluation of the
// sickness-benefit base. Created per use by the main window ("&Dane stałe"),
// shown modally into frmStale and released.
//
// The dialog works on the row of A_Rok only: a year without one gets a new
// row, stored when the dialog is confirmed.
class TfrmStale : public ui::Form {
    Q_OBJECT

public:
    explicit TfrmStale(QWidget* owner = nullptr);
    ~TfrmStale() override;

    db::DataSource* dsStale; // DM1.tblStale
    QTabWidget* PageControl1;
    QWidget* tbsEtatowe; // "Etatowe"
    QTabWidget* PageControl2;
    QWidget* tbsWskazniki; // "Wskaźniki"
    QWidget* tbsNajnizsze; // "Najniższe wynagrodzenie"
    QWidget* tbsZleceniowe; // "Zleceniowe"
    QWidget* tbsRodzinny; // "Zasiłek Rodzinny"
    QWidget* tbsWychowawczy; // "Zasiłek Wych. / Pielęg."
    QWidget* tbsChorobowy; // "Zasiłek Chorobowy"

    ui::DbEdit* dbeCzasPracy;
    std::array<ui::DbEdit*, 12> dbeRoboDni; // January first, painted lime
    QComboBox* cbxWzory; // the year's calendar patterns
    ui::Button* btnZKalendarza; // "Z kalendarza"
    ui::DbEdit* dbeWsplEkwiwalentu;
    ui::DbEdit* dbeStopaKasaChorych;
    ui::DbEdit* dbeLimitKasyChorych;
    ui::DbEdit* dbeWspUbruttowienia;
    ui::DbEdit* dbeKwota30Ub;
    ui::DbEdit* dbeZaliczkaPodZleceniowy;
    ui::DbEdit* dbeKosztyZlecenie;
    ui::DbEdit* dbeKosztyArtystyczna;
    ui::DbEdit* dbeKosztySpoleczna;
    ui::DbEdit* dbeKosztyBieglych;
    ui::DbEdit* dbeKosztyUdzialy;
    ui::DbEdit* dbeKosztyPrawaAut;
    ui::DbEdit* dbeZUSZlecenie;
    ui::DbEdit* dbeZlecenieMinStawkaGodz;
    // PIT-8A flat rates; the first is read-only here.
    ui::DbEdit* dbePodatZryczSwidczenia;
    ui::DbEdit* dbePodatZryczOsZagraniczne;
    ui::DbEdit* dbePodatZryczDywidendy;
    ui::DbEdit* dbePodatZryczInne;

    TStaleList lstNajnizsze; // d0019Y&D, all years
    ui::DbDateEdit* dbdNajnizszeData; // "Data :"
    ui::DbEdit* dbeNajnizszeKwota; // "Wynagrodzenie :"
    // The benefit lists of d0025Y&D by kind: family, nursing, child-care.
    TStaleList lstRodzinny;
    TStaleList lstPielegnacyjny;
    TStaleList lstWychowawczy;
    std::array<ui::DbDateEdit*, 3> dbdZasilekOd; // per list, as above
    std::array<ui::DbEdit*, 3> dbeZasilekKwota; // KWOTA per list
    TStaleList lstWaloryzacja; // d0026Y&D
    ui::DbComboBox* cbxKwartal; // "I" .. "IV"
    ui::DbEdit* dbeWalRok;
    ui::DbEdit* dbeWalKwota;

    ui::Button* btnOK; // "&Zatwierdź"
    ui::Button* btnAnuluj; // "&Anuluj"

    void FormCreate();
    void FormActivate();
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    void btnZKalendarzaClick();
    void btnOKClick();
    void btnAnulujClick();

    // The lists; `list` is one of the TStaleList members above.
    void ListDodajClick(TStaleList& list);
    void ListEdytujClick(TStaleList& list);
    void ListUsunClick(TStaleList& list);
    void ListZapiszClick(TStaleList& list);
    void ListAnulujClick(TStaleList& list);
    void UpdateListButtons(TStaleList& list);

private:
    void buildWskazniki();
    void buildZleceniowe();
    void buildLists();
    void showPanel(TStaleList& list, bool shown);
    // The benefit kind of a benefit list: 1 family, 2 nursing, 3 child-care;
    // 0 for the other lists.
    int benefitKind(const TStaleList& list) const;
    bool saveMinimumWage();
    bool minimumWageNotLowered();
    bool saveBenefit(TStaleList& list);
    bool saveRevaluation();

    QPointer<QWidget> escControl_;
    bool activated_ = false;
    QVariant rememberedDataOd_;
    QVariant rememberedRok_;
    QVariant rememberedKwartal_;
};

extern TfrmStale* frmStale;
