/*
 * Edits one bill of a contract in a window of three tabs. Most widgets are bound through
 * dsRachunek to the same dataset that calc_ works on, so what the calculation writes shows up in
 * them without further code. The option boxes and total labels have no field: the boxes are copied
 * into calc_->boxes before a recalculation, and showDerived refreshes the labels after it.
 * PrepareAppend or PrepareEdit has to run before the window is shown, since activation does
 * nothing until prepared_ is set. From then on, leaving a field or clicking a box triggers the
 * calculation; "OK" saves the bill and "Anuluj" drops its changes.
 */
#include "contracts/edrach.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "common/widgets/focuswatch.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/session.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/numericedit.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QShortcut>
#include <QVBoxLayout>

using sys::Currency;

namespace {

// Computed, not editable.
const QColor Computed(255, 255, 0);
// Editable values the calculation also fills.
const QColor Filled(0, 255, 255);
// A value typed by hand and kept out of the calculation.
const QColor Locked(192, 220, 192);
// Background of the top-up amount while a top-up is due; MarkTopUp pairs it with white text.
const QColor TopUpDue(255, 0, 0);

// The index is shared with AmountFields and RateCaptions: 0 to 2 are the employee's contributions,
// 3 to 5 the employer's, 6 to 8 the group without a title. The constructor cuts the arrays into
// threes by position, so an entry moved here must move in all three.
const char* const RateFields[9] = {"StopaEmerPrac", "StopaRentPrac", "StopaChorPrac",
    "StopaEmerPracod", "StopaRentPracod", "StopaWypadPracod", "StopaFP", "StopaFG", "StopaFEP"};
// Index 5, for example, joins the rate StopaWypadPracod, the amount KwotaWypadPracod and the
// caption "Wypadkowe :" in one row.
const char* const AmountFields[9] = {"KwotaEmerPrac", "KwotaRentPrac", "KwotaChroPrac",
    "KwotaEmerPracod", "KwotaRentPracod", "KwotaWypadPracod", "KwotaFP", "KwotaFG", "KwotaFEP"};
// "FGŚP" holds a letter outside ASCII, so the captions are read as UTF-8, while the plain ASCII
// field names can go through QLatin1String.
const char* const RateCaptions[9] = {"Emerytalne :", "Rentowe :", "Chorobowe :", "Emerytalne :",
    "Rentowe :", "Wypadkowe :", "FP :", "FGŚP :", "FEP :"};
// Columns of the year's constants, January first: month 1 is read from index 0.
const char* const WorkingDays[12] = {"RoboDniStyczen", "RoboDniLuty", "RoboDniMarzec",
    "RoboDniKwiecien", "RoboDniMaj", "RoboDniCzerwiec", "RoboDniLipiec", "RoboDniSierpien",
    "RoboDniWrzesien", "RoboDniPazdziernik", "RoboDniListopad", "RoboDniGrudzien"};

// The first bill date of the hours, minimum-rate and top-up buttons.
const QDate MinimumRateStart(2017, 1, 1);

// Sets background and text together, so a call without a text colour also brings black back after
// an earlier call had changed it.
void paint(QWidget* widget, const QColor& base, const QColor& text = QColor(Qt::black))
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::Text, text);
    widget->setPalette(palette);
}

// The colour only tells the user what kind of value it is; whether the field can be typed into
// depends on readOnly alone. A caller has to pass the two so that they agree, for example Computed
// with true. `name` becomes the object name and need not equal the field name.
ui::DbNumericEdit* numberField(QWidget* parent, const char* name, db::DataSource* source,
    const char* field, const QColor& colour, bool readOnly)
{
    auto* edit = new ui::DbNumericEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setDataSource(source);
    edit->setDataField(QLatin1String(field));
    edit->setReadOnly(readOnly);
    paint(edit, colour);
    return edit;
}

// The label becomes a child of the field's parent, so the field must have been created with one.
// The field lands one column to the right of its caption, which leaves columns 2 and up for a box
// or button in the same row.
QLabel* addRow(QGridLayout* grid, int row, const QString& caption, QWidget* field, int column = 0)
{
    auto* label = new QLabel(caption, field->parentWidget());
    grid->addWidget(label, row, column);
    grid->addWidget(field, row, column + 1);
    return label;
}

} // namespace

// Both datasets are held by reference and belong to the caller. They must outlive the window,
// because the destructor still asks bills_ for its state. calc_ gets the same two objects, so
// widgets and calculation share one current bill.
TfrmEdRach::TfrmEdRach(db::Dataset& bills, db::Dataset& contract, QWidget* owner)
    : TfrmEditSzablon(owner)
    , bills_(bills)
    , contract_(contract)
    , calc_(std::make_unique<BillCalc>(bills, contract))
    , focus_(new FocusWatch(this))
{
    setObjectName(QStringLiteral("frmEdRach"));
    setWindowTitle(QStringLiteral("Rachunek"));
    // With no result of their own, the buttons leave closing to btnOKClick and btnAnulujClick.
    // That is how "OK" can keep the window open when the income exceeds the contract.
    btnOK->setModalResult(ui::ModalResult::None);
    btnAnuluj->setModalResult(ui::ModalResult::None);
    // Has to exist before the first bound widget is built, because numberField takes the pointer's
    // value at the time of the call.
    dsRachunek = new db::DataSource(&bills_, this);

    pgcRachunek = new QTabWidget(pnlCenter);
    auto* center = new QVBoxLayout(pnlCenter);
    btnPrzelicz = new QPushButton(QStringLiteral("Przelicz"), pnlCenter);
    btnPrzelicz->setObjectName(QStringLiteral("btnPrzelicz"));
    auto* topRow = new QHBoxLayout;
    topRow->addStretch();
    topRow->addWidget(btnPrzelicz);
    center->addLayout(topRow);
    center->addWidget(pgcRachunek);
    btnDalej = new QPushButton(QStringLiteral("Dalej"), pnlBottom);
    btnDalej->setObjectName(QStringLiteral("btnDalej"));
    btnDalej->move(8, 8);

    // ---- tab "Rachunek" ----
    tsRachunek = new QWidget;
    pgcRachunek->addTab(tsRachunek, QStringLiteral("Rachunek"));
    auto* grid = new QGridLayout(tsRachunek);
    int row = 0;
    edtNumerRachunkuUser = new ui::DbEdit(tsRachunek);
    edtNumerRachunkuUser->setObjectName(QStringLiteral("edtNumerRachunkuUser"));
    edtNumerRachunkuUser->setDataSource(dsRachunek);
    edtNumerRachunkuUser->setDataField(QStringLiteral("NumerRachunkuUser"));
    addRow(grid, row++, QStringLiteral("Numer rachunku :"), edtNumerRachunkuUser);
    edtDataRachunku = new ui::DbDateEdit(tsRachunek);
    edtDataRachunku->setObjectName(QStringLiteral("edtDataRachunku"));
    edtDataRachunku->setToolTip(QStringLiteral("Wybierz datę"));
    edtDataRachunku->setDataSource(dsRachunek);
    edtDataRachunku->setDataField(QStringLiteral("DataRachunku"));
    addRow(grid, row++, QStringLiteral("Data rachunku :"), edtDataRachunku);
    edtPrzychod = numberField(tsRachunek, "edtPrzychod", dsRachunek, "Przychod", Qt::white, false);
    addRow(grid, row++, QStringLiteral("Przychód :"), edtPrzychod);
    edtKoszty = numberField(tsRachunek, "edtKoszty", dsRachunek, "Koszty", Filled, false);
    // `row` is not advanced here, so that the box created next joins the same row in column 2; the
    // box's own addWidget moves on to the next row. The other rows with a box or button at their
    // end work the same way.
    addRow(grid, row, QStringLiteral("Koszty uzyskania :"), edtKoszty);
    cbxCzyKosztZReki = new ui::DbCheckBox(QString(), tsRachunek);
    cbxCzyKosztZReki->setObjectName(QStringLiteral("cbxCzyKosztZReki"));
    cbxCzyKosztZReki->setDataSource(dsRachunek);
    cbxCzyKosztZReki->setDataField(QStringLiteral("CzyKosztZReki"));
    grid->addWidget(cbxCzyKosztZReki, row++, 2);
    edtDochod = numberField(tsRachunek, "edtDochod", dsRachunek, "Dochod", Computed, true);
    addRow(grid, row++, QStringLiteral("Dochód :"), edtDochod);
    // A plain line edit, not bound to StawkaPodatku: showTaxRate writes its text and
    // edtStawkaPodatkuExit parses it. It does not follow the field by itself.
    edtStawkaPodatku = new QLineEdit(tsRachunek);
    edtStawkaPodatku->setObjectName(QStringLiteral("edtStawkaPodatku"));
    edtStawkaPodatku->setAlignment(Qt::AlignRight);
    addRow(grid, row++, QStringLiteral("Stawka podatku [%] :"), edtStawkaPodatku);
    edtPodatek = numberField(tsRachunek, "edtPodatek", dsRachunek, "Podatek", Computed, true);
    addRow(grid, row++, QStringLiteral("Zaliczka na podatek :"), edtPodatek);
    edtSkladkaZUS
        = numberField(tsRachunek, "edtSkladkaZUS", dsRachunek, "SkladkaZUS", Computed, true);
    lblSkladkaZUS = addRow(grid, row++, QStringLiteral("Składka ZUS :"), edtSkladkaZUS);
    edtKwotaKCH = numberField(tsRachunek, "edtKwotaKCH", dsRachunek, "KwotaKCH", Computed, true);
    addRow(grid, row, QStringLiteral("Ub. zdrowotne :"), edtKwotaKCH);
    cbxCzyKasaChorych = new ui::DbCheckBox(QString(), tsRachunek);
    cbxCzyKasaChorych->setObjectName(QStringLiteral("cbxCzyKasaChorych"));
    cbxCzyKasaChorych->setDataSource(dsRachunek);
    cbxCzyKasaChorych->setDataField(QStringLiteral("CzyKasaChorych"));
    grid->addWidget(cbxCzyKasaChorych, row++, 2);
    edtNetto = numberField(tsRachunek, "edtNetto", dsRachunek, "Netto", Computed, true);
    addRow(grid, row++, QStringLiteral("Netto :"), edtNetto);
    edtPotracenie
        = numberField(tsRachunek, "edtPotracenie", dsRachunek, "Potracenie", Qt::white, false);
    addRow(grid, row++, QStringLiteral("Potrącenia :"), edtPotracenie);
    edtPodatekVAT
        = numberField(tsRachunek, "edtPodatekVAT", dsRachunek, "PodatekVAT", Qt::white, false);
    addRow(grid, row++, QStringLiteral("Podatek VAT"), edtPodatekVAT);
    edtPrzelew = numberField(tsRachunek, "edtPrzelew", dsRachunek, "Przelew", Filled, false);
    addRow(grid, row, QStringLiteral("Przelew wypłaty :"), edtPrzelew);
    // Unlike cbxCzyKosztZReki, this box and its lock have no dataset field. LoadOptions fills them
    // from calc_->boxes and StoreOptions hands them back.
    cbxPrzelew = new QCheckBox(QStringLiteral("Przelew wynagrodzenia"), tsRachunek);
    cbxPrzelew->setObjectName(QStringLiteral("cbxPrzelew"));
    cbxPrzelewLock = new QCheckBox(tsRachunek);
    cbxPrzelewLock->setObjectName(QStringLiteral("cbxPrzelewLock"));
    for (QCheckBox* box : {cbxPrzelew, cbxPrzelewLock})
        box->setToolTip(QStringLiteral("Blokowanie wprowadzanej wartości "));
    grid->addWidget(cbxPrzelewLock, row, 2);
    grid->addWidget(cbxPrzelew, row++, 3);
    edtWyplata = numberField(tsRachunek, "edtWyplata", dsRachunek, "Wyplata", Computed, true);
    addRow(grid, row++, QStringLiteral("Do wypłaty :"), edtWyplata);
    cbxDo200
        = new QCheckBox(QStringLiteral("Przychód z art. 13 pkt 2 lub 5-9; do 200 zł"), tsRachunek);
    // No click handler is connected to this box, nor to cbxKchDoZaliczki. A change is picked up by
    // the next recalculation, at the latest by the comparison in btnOKClick.
    cbxDo200->setObjectName(QStringLiteral("cbxDo200"));
    grid->addWidget(cbxDo200, row++, 0, 1, 4);
    edtGodziny = numberField(
        tsRachunek, "edtGodziny", dsRachunek, "LiczbaWykonanychGodzin", Qt::white, false);
    addRow(grid, row, QStringLiteral("Liczba wyk. godz. :"), edtGodziny);
    btnGodziny = new QPushButton(QStringLiteral("..."), tsRachunek);
    btnGodziny->setObjectName(QStringLiteral("btnGodziny"));
    grid->addWidget(btnGodziny, row++, 2);
    edtStawkaGodzinowa = numberField(
        tsRachunek, "edtStawkaGodzinowa", dsRachunek, "StawkaGodzinowa", Qt::white, false);
    addRow(grid, row, QStringLiteral("Min. stawka godzinowa :"), edtStawkaGodzinowa);
    btnMinStawka = new QPushButton(QStringLiteral("..."), tsRachunek);
    btnMinStawka->setObjectName(QStringLiteral("btnMinStawka"));
    grid->addWidget(btnMinStawka, row++, 2);
    edtUzupelnienie = numberField(
        tsRachunek, "edtUzupelnienie", dsRachunek, "UzupelDoMinStawkiGodz", Computed, true);
    addRow(grid, row, QStringLiteral("Uzup. do min. st. godz.:"), edtUzupelnienie);
    btnDopisz = new QPushButton(QStringLiteral("+"), tsRachunek);
    btnDopisz->setObjectName(QStringLiteral("btnDopisz"));
    btnDopisz->setToolTip(QStringLiteral("Dopisz do przychodu"));
    grid->addWidget(btnDopisz, row++, 2);

    // ---- tab "ZUS" ----
    tsZUS = new QWidget;
    pgcRachunek->addTab(tsZUS, QStringLiteral("ZUS"));
    auto* zus = new QGridLayout(tsZUS);
    auto* rgZUS = new QGroupBox(QStringLiteral(" Składka ZUS: "), tsZUS);
    auto* rgLayout = new QHBoxLayout(rgZUS);
    const QString zusItems[3] = {QStringLiteral("Nie podlega"), QStringLiteral("Wartość umowy"),
        QStringLiteral("Wartość deklarowana")};
    // The position of a button is the value of SkladkaZUSTyp: FormActivate uses the stored number
    // as the index and rgZUSClick passes the index to calc_. Reordering the items would change the
    // meaning of stored bills.
    for (int i = 0; i < 3; ++i) {
        rbZUS[i] = new QRadioButton(zusItems[i], rgZUS);
        rbZUS[i]->setObjectName(QStringLiteral("rbZUS%1").arg(i));
        rgLayout->addWidget(rbZUS[i]);
    }
    zus->addWidget(rgZUS, 0, 0, 1, 4);
    cbStawki = new QComboBox(tsZUS);
    cbStawki->setObjectName(QStringLiteral("cbStawki"));
    addRow(zus, 1, QStringLiteral("Stawki składek :"), cbStawki);
    const QString groups[3] = {QStringLiteral(" Składka opłacana w imieniu pracownika: "),
        QStringLiteral(" Składka opłacana przez pracodawcę: "), QString()};
    // Group g takes entries g * 3 to g * 3 + 2 of the field arrays and puts them in its rows 0 to
    // 2: g = 1 takes 3, 4 and 5. The boxes themselves fill rows 2 to 4 of the page, which is why
    // the overall total below starts at row 5.
    for (int g = 0; g < 3; ++g) {
        auto* box = new QGroupBox(groups[g], tsZUS);
        auto* boxGrid = new QGridLayout(box);
        for (int i = g * 3; i < g * 3 + 3; ++i) {
            edtStopa[i] = numberField(box, RateFields[i], dsRachunek, RateFields[i], Filled, false);
            edtKwota[i]
                = numberField(box, AmountFields[i], dsRachunek, AmountFields[i], Computed, true);
            addRow(boxGrid, i - g * 3, QString::fromUtf8(RateCaptions[i]), edtStopa[i]);
            boxGrid->addWidget(edtKwota[i], i - g * 3, 2);
        }
        // Only the first two groups end in a total. The totals are labels without a field and stay
        // empty until showDerived runs.
        if (g == 0) {
            lblSumaPracownika = new QLabel(box);
            boxGrid->addWidget(new QLabel(QStringLiteral("Suma :"), box), 3, 0);
            boxGrid->addWidget(lblSumaPracownika, 3, 2);
        } else if (g == 1) {
            lblSumaPracodawcy = new QLabel(box);
            lblSumaPracodawcy->setObjectName(QStringLiteral("lblSumaPracodawcy"));
            boxGrid->addWidget(new QLabel(QStringLiteral("Suma :"), box), 3, 0);
            boxGrid->addWidget(lblSumaPracodawcy, 3, 2);
        }
        zus->addWidget(box, 2 + g, 0, 1, 4);
    }
    edtSumaZUS = numberField(tsZUS, "edtSumaZUS", dsRachunek, "SumaZUS", Computed, true);
    addRow(zus, 5, QStringLiteral("Łączna suma składek :"), edtSumaZUS);
    auto* bases = new QGroupBox(QStringLiteral(" Podstawy wymiaru składek  ZUS: "), tsZUS);
    auto* basesGrid = new QGridLayout(bases);
    edtPrzychodEmerytRentowo = numberField(
        bases, "edtPrzychodEmerytRentowo", dsRachunek, "PrzychodEmerytRentowo", Computed, true);
    addRow(basesGrid, 0, QStringLiteral("Emerytalne i  rentowe :"), edtPrzychodEmerytRentowo);
    lblNarastEmerytRentowo = new QLabel(bases);
    lblNarastEmerytRentowo->setObjectName(QStringLiteral("lblNarastEmerytRentowo"));
    basesGrid->addWidget(lblNarastEmerytRentowo, 0, 2);
    edtZUSNaChorobowe
        = numberField(bases, "edtZUSNaChorobowe", dsRachunek, "ZUSNaChorobowe", Filled, false);
    addRow(basesGrid, 1, QStringLiteral("Chorobowe :"), edtZUSNaChorobowe);
    cbxChorobowaLock = new QCheckBox(bases);
    cbxChorobowaLock->setObjectName(QStringLiteral("cbxChorobowaLock"));
    cbxChorobowaLock->setToolTip(QStringLiteral("Blokowanie wprowadzanej wartości "));
    basesGrid->addWidget(cbxChorobowaLock, 1, 2);
    edtZUSNaWypadkowe
        = numberField(bases, "edtZUSNaWypadkowe", dsRachunek, "ZUSNaWypadkowe", Computed, true);
    addRow(basesGrid, 2, QStringLiteral("Wypadkowe :"), edtZUSNaWypadkowe);
    zus->addWidget(bases, 6, 0, 1, 4);

    // ---- tab "Ubezpieczenie zdrowotne" ----
    tsZdrowotne = new QWidget;
    pgcRachunek->addTab(tsZdrowotne, QStringLiteral("Ubezpieczenie zdrowotne"));
    // The help context is worked out when the key is pressed, not when the shortcut is made, so it
    // follows the current focus. The window only emits the signal; showing the topic is up to the
    // receiver.
    ui::connectGuarded(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this,
        [this] { emit helpRequested(HelpContextNow()); });
    auto* healthPage = new QVBoxLayout(tsZdrowotne);
    auto* health
        = new QGroupBox(QStringLiteral(" Składki na ubezpieczenie zdrowotne: "), tsZdrowotne);
    healthPage->addWidget(health);
    auto* hg = new QGridLayout(health);
    edtPodstawaKCH
        = numberField(health, "edtPodstawaKCH", dsRachunek, "PodstawaKCH", Computed, true);
    addRow(hg, 0, QStringLiteral("Podstawa wymiaru składki :"), edtPodstawaKCH);
    edtStopaKCH = numberField(health, "edtStopaKCH", dsRachunek, "StopaKCH", Filled, false);
    hg->addWidget(edtStopaKCH, 0, 2);
    // Bound to KwotaKCH like edtKwotaKCH on the first tab, so both show the same amount.
    edtKCHNaliczona
        = numberField(health, "edtKCHNaliczona", dsRachunek, "KwotaKCH", Computed, true);
    addRow(hg, 1, QStringLiteral("Składka naliczona :"), edtKCHNaliczona);
    edtSkladkaPobrana
        = numberField(health, "edtSkladkaPobrana", dsRachunek, "SkladkaPobrana", Computed, true);
    addRow(hg, 2, QStringLiteral("Składka pobrana :"), edtSkladkaPobrana);
    edtSkladkaOdliczona = numberField(
        health, "edtSkladkaOdliczona", dsRachunek, "SkladkaOdliczona", Computed, true);
    addRow(hg, 3, QStringLiteral("Odliczona od podatku :"), edtSkladkaOdliczona);
    edtSkladkaPotrZWyn
        = numberField(health, "edtSkladkaPotrZWyn", dsRachunek, "SkladkaPotrZWyn", Computed, true);
    addRow(hg, 4, QStringLiteral("Potrącona z wynagrodzenia :"), edtSkladkaPotrZWyn);
    cbxKchDoZaliczki = new QCheckBox(QStringLiteral("Składka na ubezpieczenie zdrowotne"), health);
    cbxKchDoZaliczki->setObjectName(QStringLiteral("cbxKchDoZaliczki"));
    hg->addWidget(cbxKchDoZaliczki, 5, 0, 1, 3);
    hg->addWidget(new QLabel(QStringLiteral("pobierana do wysokości zaliczki na podatek"), health),
        6, 0, 1, 3);
    healthPage->addStretch();

    // ---- the action table ----
    for (int i = 0; i < 3; ++i)
        ui::on(
            rbZUS[i], &QRadioButton::clicked, this, [i](TfrmEdRach* form) { form->rgZUSClick(i); });
    focus_->watch(
        edtPrzychod, [this] { edtPrzychodEnter(); }, [this] { edtPrzychodExit(); });
    // The VAT field shares the income handlers. It needs the enter handler too, because
    // edtPrzychodExit may restore EnteredPrzychod, which must then be the income as it stood on
    // entering this field.
    focus_->watch(
        edtPodatekVAT, [this] { edtPrzychodEnter(); }, [this] { edtPrzychodExit(); });
    focus_->watch(
        edtKoszty, [this] { edtKosztyEnter(); }, [this] { edtKosztyExit(); });
    edtKoszty->setLive(true);
    // The costs are the one number handled while it is being typed; the other watched numbers wait
    // until focus leaves them.
    ui::on(edtKoszty, &ui::DbNumericEdit::typed, this, &TfrmEdRach::edtKosztyChange);
    ui::on(cbxCzyKosztZReki, &QCheckBox::clicked, this, &TfrmEdRach::cbxCzyKosztZRekiClick);
    // No enter handler is given, because RateExit needs no earlier value.
    for (ui::DbNumericEdit* rate : edtStopa)
        focus_->watch(rate, {}, [this] { RateExit(); });
    focus_->watch(edtNetto, {}, [this] { KeepCostsExit(); });
    focus_->watch(edtPotracenie, {}, [this] { KeepCostsExit(); });
    ui::on(cbxPrzelew, &QCheckBox::clicked, this, &TfrmEdRach::TransferClick);
    ui::on(cbxPrzelewLock, &QCheckBox::clicked, this, &TfrmEdRach::TransferClick);
    focus_->watch(edtPrzelew, {}, [this] { edtPrzelewExit(); });
    focus_->watch(
        edtZUSNaChorobowe, [this] { edtZUSNaChoroboweEnter(); },
        [this] { edtZUSNaChoroboweExit(); });
    ui::on(cbxChorobowaLock, &QCheckBox::clicked, this, &TfrmEdRach::cbxChorobowaLockClick);
    ui::on(edtDataRachunku, &ui::DateEdit::dateCommitted, this, &TfrmEdRach::DateChanged);
    // The date has two paths: a committed date recalculates the bill in DateChanged, and leaving
    // the inner editor checks the accounting year and reloads the rate sets.
    focus_->watch(edtDataRachunku->editor(), {}, [this] { edtDataRachunkuExit(); });
    focus_->watch(edtStawkaPodatku, {}, [this] { edtStawkaPodatkuExit(); });
    // QComboBox emits activated only for a choice made by the user, so clearing and refilling the
    // list in cbStawkiDropDown does not choose a rate set.
    ui::on(cbStawki, &QComboBox::activated, this, &TfrmEdRach::cbStawkiChosen);
    ui::on(btnPrzelicz, &QPushButton::clicked, this, &TfrmEdRach::btnPrzeliczClick);
    ui::on(btnDalej, &QPushButton::clicked, this, &TfrmEdRach::btnDalejClick);
    ui::on(btnGodziny, &QPushButton::clicked, this, &TfrmEdRach::btnGodzinyClick);
    ui::on(btnMinStawka, &QPushButton::clicked, this, &TfrmEdRach::btnMinStawkaClick);
    focus_->watch(edtGodziny, {}, [this] { TopUpExit(); });
    focus_->watch(edtStawkaGodzinowa, {}, [this] { TopUpExit(); });
    ui::on(btnDopisz, &QPushButton::clicked, this, &TfrmEdRach::btnDopiszClick);
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmEdRach::btnOKClick);
    ui::on(btnAnuluj, &QPushButton::clicked, this, &TfrmEdRach::btnAnulujClick);
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    edtDataRachunku->setMinimumWidth(130);
    resize(640, 880);
}

TfrmEdRach::~TfrmEdRach()
{
    // A pending change of the bill is dropped with the window.
    if (bills_.isEditing())
        bills_.cancel();
}

// Guards handlers that can still be called, for instance by a change of focus, when the bill is no
// longer in edit state and its fields must not be written.
bool TfrmEdRach::billEditing() const
{
    return bills_.isEditing();
}

// The order matters: calc_ prepares the bill and its boxes first, then the tax rate and the
// options are read from them. prepared_ comes last, so an exception on the way leaves FormActivate
// without effect.
TEditFormState TfrmEdRach::PrepareAppend()
{
    TfrmEditSzablon::PrepareAppend();
    calc_->PrepareAppend();
    showTaxRate();
    LoadOptions();
    prepared_ = true;
    return FormState;
}

// When calc_ cannot prepare the bill, the widgets are not filled and prepared_ stays false, which
// makes FormActivate return at once. The returned state is the base class's in both cases and does
// not tell them apart.
TEditFormState TfrmEdRach::PrepareEdit()
{
    TfrmEditSzablon::PrepareEdit();
    prepared_ = calc_->PrepareEdit();
    if (!prepared_)
        return FormState;
    showTaxRate();
    LoadOptions();
    return FormState;
}

// Copies calc_->boxes into the widgets, so calc_ must have been prepared before. While
// OptionsLoading is set, TransferClick returns at once and cannot write a half-loaded set of boxes
// back.
void TfrmEdRach::LoadOptions()
{
    OptionsLoading = true;
    cbxPrzelew->setChecked(calc_->boxes.przelew);
    cbxPrzelewLock->setChecked(calc_->boxes.przelewLock);
    cbxChorobowaLock->setChecked(calc_->boxes.chorobowaLock);
    cbxKchDoZaliczki->setChecked(calc_->boxes.kchDoZaliczki);
    cbxDo200->setChecked(calc_->boxes.do200);
    // The loaded amounts are taken to match the loaded boxes. If neither of these two boxes
    // changes, btnOKClick therefore saves without recalculating.
    recalcBoxes_ = {calc_->boxes.do200, calc_->boxes.kchDoZaliczki};
    setLocked(edtPrzelew, calc_->boxes.przelewLock);
    setLocked(edtZUSNaChorobowe, calc_->boxes.chorobowaLock);
    OptionsLoading = false;
}

// Shows the rate with two decimals, so a rate entered as a whole number comes back with its
// decimals added.
void TfrmEdRach::showTaxRate()
{
    edtStawkaPodatku->setText(
        sys::formatFloat(bills_.fieldByName(QStringLiteral("StawkaPodatku")).asFloat(),
            QStringLiteral(",0.00;-,0.00")));
}

// Does not touch recalcBoxes_. A change of cbxDo200 stored from here without a recalculation is
// thus still noticed by btnOKClick.
void TfrmEdRach::StoreOptions()
{
    syncBoxes();
    calc_->StoreOptions();
}

// The reverse of LoadOptions: calc_ does not read the widgets, so a box added to one of the two
// methods has to be added to the other as well.
void TfrmEdRach::syncBoxes()
{
    calc_->boxes.przelew = cbxPrzelew->isChecked();
    calc_->boxes.przelewLock = cbxPrzelewLock->isChecked();
    calc_->boxes.chorobowaLock = cbxChorobowaLock->isChecked();
    calc_->boxes.kchDoZaliczki = cbxKchDoZaliczki->isChecked();
    calc_->boxes.do200 = cbxDo200->isChecked();
}

// Meant to be followed by a recalculation, since it records the two boxes as already calculated.
// Called without one, it would make btnOKClick find no difference and save amounts that belong to
// the old boxes.
void TfrmEdRach::syncBoxesForRecalc()
{
    syncBoxes();
    recalcBoxes_ = {calc_->boxes.do200, calc_->boxes.kchDoZaliczki};
}

// Changes the colour only. The lock itself lies in calc_->boxes or, for the costs, in
// CzyKosztZReki, and the field can still be typed into.
void TfrmEdRach::setLocked(QWidget* field, bool locked)
{
    paint(field, locked ? Locked : Filled);
}

// Clearing the mark also puts the text back to the window's own colour; otherwise it would stay
// white on yellow.
void TfrmEdRach::MarkTopUp(bool Due)
{
    if (Due)
        paint(edtUzupelnienie, TopUpDue, Qt::white);
    else
        paint(edtUzupelnienie, Computed, palette().color(QPalette::WindowText));
}

// Type 0, "Nie podlega", hides the amount and its caption on the first tab. The field's value is
// not changed.
void TfrmEdRach::showZusAmount()
{
    const bool subject = bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger() != 0;
    lblSkladkaZUS->setVisible(subject);
    edtSkladkaZUS->setVisible(subject);
}

// Call it after a recalculation: these labels have no data source and would keep showing the old
// sums.
void TfrmEdRach::showDerived()
{
    lblSumaPracownika->setText(sys::formatMoney(
        Currency::fromDouble(bills_.fieldByName(QStringLiteral("SkladkaZUS")).asFloat())));
    lblSumaPracodawcy->setText(sys::formatMoney(calc_->SkladkaPracodawcy()));
    lblNarastEmerytRentowo->setText(sys::formatMoney(calc_->NarastEmerytRentowo()));
}

// Besides selecting the first tab, this brings the ZUS buttons, the contractor's name, the year
// check and the list of rate sets in line with the current bill. Running it again returns the user
// to the first tab.
void TfrmEdRach::FormActivate()
{
    if (!prepared_)
        return;
    bills_.fieldByName(QStringLiteral("SkladkaZUS"))
        .setDisplayFormat(QStringLiteral("###,###,##0.00 zł"));
    pgcRachunek->setCurrentWidget(tsRachunek);
    const int type = bills_.fieldByName(QStringLiteral("SkladkaZUSTyp")).asInteger();
    // The comparison with zusChoice_ keeps a repeated activation from setting the same type again.
    // The range test protects rbZUS, which has just three entries.
    if (type != zusChoice_ && type >= 0 && type <= 2) {
        // setChecked does not emit clicked, so the handler has to be called directly.
        rbZUS[type]->setChecked(true);
        rgZUSClick(type);
    }
    showZusAmount();
    lblCaption->setText(contract_.fieldByName(QStringLiteral("ImieNazwisko")).asString());
    // Run here as well, so that the year is checked and the rate sets are listed before the user
    // has touched the date.
    edtDataRachunkuExit();
    const int contractType = contract_.fieldByName(QStringLiteral("TypUmowy")).asInteger();
    // For types 6 and 9 to 12 the costs cannot be set by hand: the field and its box are disabled
    // and the field takes the colour of computed values. Type 8, for example, leaves both as they
    // are.
    if (contractType == 6 || (contractType >= 9 && contractType <= 12)) {
        cbxCzyKosztZReki->setEnabled(false);
        edtKoszty->setEnabled(false);
        paint(edtKoszty, Computed);
    }
}

// zusChoice_ is set first, so that FormActivate recognises the type as already applied.
void TfrmEdRach::rgZUSClick(int type)
{
    zusChoice_ = type;
    syncBoxesForRecalc();
    calc_->SetZusType(type);
    showZusAmount();
    showDerived();
}

// Keeps the income to which edtPrzychodExit returns when the new one is refused.
void TfrmEdRach::edtPrzychodEnter()
{
    EnteredPrzychod = bills_.fieldByName(QStringLiteral("Przychod")).asCurrency();
}

// Shows the message itself, so callers only have to react: edtPrzychodExit puts the old income
// back, btnOKClick stays in the window.
bool TfrmEdRach::IncomeExceedsContract()
{
    if (!calc_->IncomeExceedsContract())
        return false;
    ShowInformation(calc_->IncomeExceedsMessage());
    return true;
}

// A refused income is replaced before anything is calculated. With 1000 on entry and -5 typed, the
// message appears, the field returns to 1000, and the contract's limit is then tested against
// 1000.
void TfrmEdRach::edtPrzychodExit()
{
    syncBoxesForRecalc();
    if (const std::optional<QString> negative = calc_->NegativeIncome()) {
        ShowInformation(*negative);
        bills_.fieldByName(QStringLiteral("Przychod")).setAsCurrency(EnteredPrzychod);
    }
    if (IncomeExceedsContract())
        bills_.fieldByName(QStringLiteral("Przychod")).setAsCurrency(EnteredPrzychod);
    // Both passes work on the same bill, the second on the result of the first. Here the pass with
    // true comes last, while RateExit and DateChanged end with false, so the order should not be
    // made uniform without checking the amounts.
    calc_->Recalculate(false);
    calc_->Recalculate(true);
    // Recalculates again for bills from MinimumRateStart on, but returns at once for earlier ones.
    // The labels therefore still need the showDerived below.
    TopUpCheck();
    showDerived();
}

// The earlier costs are handed to CostsTyped on leaving, so that a mere visit to the field can be
// told from a change.
void TfrmEdRach::edtKosztyEnter()
{
    EnteredKoszty = bills_.fieldByName(QStringLiteral("Koszty")).asFloat();
}

// The amounts follow the costs as they are typed; whether the costs were
// typed by hand is decided when the field is left.
void TfrmEdRach::edtKosztyChange()
{
    syncBoxesForRecalc();
    calc_->Recalculate(true);
    showDerived();
}

// A new bill takes typed costs as an edited one does.
void TfrmEdRach::edtKosztyExit()
{
    if (!billEditing())
        return;
    syncBoxesForRecalc();
    calc_->CostsTyped(EnteredKoszty);
    // Read only after CostsTyped, because that call settles whether the costs count as set by
    // hand.
    setLocked(edtKoszty, bills_.fieldByName(QStringLiteral("CzyKosztZReki")).asBoolean());
    showDerived();
}

// Reads the bound field rather than the box. Ticking it leaves the present costs standing;
// unticking recalculates with false, so that the costs are filled by the calculation again.
void TfrmEdRach::cbxCzyKosztZRekiClick()
{
    if (!billEditing())
        return;
    const bool locked = bills_.fieldByName(QStringLiteral("CzyKosztZReki")).asBoolean();
    setLocked(edtKoszty, locked);
    if (!locked) {
        syncBoxesForRecalc();
        calc_->Recalculate(false);
        showDerived();
    }
}

// Serves all nine rate fields, whichever one was left.
void TfrmEdRach::RateExit()
{
    syncBoxesForRecalc();
    calc_->Recalculate(true);
    calc_->Recalculate(false);
    showDerived();
}

// Uses only the pass with true, the same one that runs while costs are being typed, so that
// leaving these fields does not replace the costs.
void TfrmEdRach::KeepCostsExit()
{
    syncBoxesForRecalc();
    calc_->Recalculate(true);
    showDerived();
}

// Serves both transfer boxes. The options are stored first, so that CalcPayout already works with
// their new states.
void TfrmEdRach::TransferClick()
{
    if (OptionsLoading)
        return;
    StoreOptions();
    setLocked(edtPrzelew, cbxPrzelewLock->isChecked());
    calc_->CalcPayout();
}

void TfrmEdRach::edtPrzelewExit()
{
    calc_->CalcPayout();
}

void TfrmEdRach::edtZUSNaChoroboweEnter()
{
    EnteredZUSNaChorobowe = bills_.fieldByName(QStringLiteral("ZUSNaChorobowe")).asCurrency();
}

// Changing the sickness base by hand locks it: with 3000 on entry and 2500 on leaving, the box is
// ticked and the bill recalculated. An untouched value leaves the lock alone.
void TfrmEdRach::edtZUSNaChoroboweExit()
{
    if (bills_.fieldByName(QStringLiteral("ZUSNaChorobowe")).asCurrency() == EnteredZUSNaChorobowe
        || cbxChorobowaLock->isChecked())
        return;
    cbxChorobowaLock->setChecked(true);
    // Called by hand because setChecked does not emit clicked.
    cbxChorobowaLockClick();
}

void TfrmEdRach::cbxChorobowaLockClick()
{
    StoreOptions();
    // StoreOptions has already copied the boxes, but only this call also records them for the
    // comparison in btnOKClick.
    syncBoxesForRecalc();
    setLocked(edtZUSNaChorobowe, cbxChorobowaLock->isChecked());
    calc_->Recalculate(true);
    showDerived();
}

// calc_ takes in the new date before the passes run. Whether the accounting year exists is not
// tested here but in edtDataRachunkuExit.
void TfrmEdRach::DateChanged()
{
    syncBoxesForRecalc();
    calc_->DateChanged();
    if (!bills_.isActive())
        return;
    calc_->Recalculate(true);
    calc_->Recalculate(false);
    showDerived();
}

// Looks up the year of the bill's date in the firm's database. If it has no such year, the user is
// told and sent back to the date, which keeps its value, and the list of rate sets is not
// reloaded.
void TfrmEdRach::edtDataRachunkuExit()
{
    const QDate date = bills_.fieldByName(QStringLiteral("DataRachunku")).asDate();
    if (!date.isValid())
        return;
    const QVariant found = bills_.session()->scalar(
        QStringLiteral("SELECT COUNT(*) FROM \"f0008Y&D\" WHERE Rok = :aRok"),
        {{QStringLiteral("aRok"), date.year()}}, FirmDbPath);
    if (found.toInt() == 0) {
        ShowInformation(
            QStringLiteral("Uwaga !!! Brak roku obrachunkowego dla podanej daty rachunku.\rProszę "
                           "zmienić datę rachunku lub założyć odpowiedni rok obrachunkowy."));
        // FormActivate calls this method too, so the date field may be unable to take the focus at
        // that moment.
        if (edtDataRachunku->isEnabled() && edtDataRachunku->isVisible())
            edtDataRachunku->editor()->setFocus();
        return;
    }
    cbStawkiDropDown();
}

void TfrmEdRach::edtStawkaPodatkuExit()
{
    if (!billEditing())
        return;
    double rate = 0;
    try {
        rate = sys::parseDecimal(edtStawkaPodatku->text());
    } catch (const sys::FormatError&) {
        // Text that is no number: the rate stays as it was and is shown again.
        showTaxRate();
        return;
    }
    syncBoxesForRecalc();
    calc_->SetTaxRate(rate);
    // Shows the stored rate instead of the typed text, which brings the display back to its usual
    // format.
    showTaxRate();
    showDerived();
}

// The rate sets of the bill's year.
void TfrmEdRach::cbStawkiDropDown()
{
    // rateSetIds_ runs parallel to the items of cbStawki: entry i holds the Id of item i, and
    // cbStawkiChosen depends on that. The two must be cleared and filled together.
    rateSetIds_.clear();
    cbStawki->clear();
    db::Session& session = *bills_.session();
    const QVariant count
        = session.scalar(QStringLiteral("SELECT COUNT(*) FROM \"d0012Y&D\" WHERE Rok = :aRok"),
            {{QStringLiteral("aRok"), calc_->BillYear()}}, DictionaryDbPath);
    for (int i = 0; i < count.toInt(); ++i) {
        // Both queries use these parameters and the same ORDER BY Id, so that the Id and the name
        // at offset i come from the same row. Changing the order or filter in one of them alone
        // would attach names to the wrong sets.
        const QVariantMap params{
            {QStringLiteral("aRok"), calc_->BillYear()}, {QStringLiteral("aNr"), i}};
        rateSetIds_ << session
                           .scalar(QStringLiteral("SELECT Id FROM \"d0012Y&D\" WHERE Rok = :aRok "
                                                  "ORDER BY Id LIMIT 1 OFFSET :aNr"),
                               params, DictionaryDbPath)
                           .toInt();
        cbStawki->addItem(session
                              .scalar(QStringLiteral("SELECT Nazwa FROM \"d0012Y&D\" WHERE Rok = "
                                                     ":aRok ORDER BY Id LIMIT 1 OFFSET :aNr"),
                                  params, DictionaryDbPath)
                              .toString());
    }
    // Adding items to an empty combo box selects the first one; -1 avoids suggesting that this set
    // applies to the bill.
    cbStawki->setCurrentIndex(-1);
    // An empty list gives 1 here instead of 0.
    cbStawki->setMaxVisibleItems(std::max(1, int(rateSetIds_.size())));
}

// Translates the position in the list into the Id that calc_ expects. A position outside the list
// is ignored.
void TfrmEdRach::cbStawkiChosen(int index)
{
    if (index < 0 || index >= rateSetIds_.size())
        return;
    syncBoxesForRecalc();
    calc_->ChooseRateSet(rateSetIds_.at(index));
    showDerived();
}

void TfrmEdRach::btnPrzeliczClick()
{
    syncBoxesForRecalc();
    calc_->Recalculate(false);
    showDerived();
}

void TfrmEdRach::btnDalejClick()
{
    // The remainder wraps round: with three tabs, (2 + 1) % 3 = 0 leads from the last one back to
    // the first.
    pgcRachunek->setCurrentIndex((pgcRachunek->currentIndex() + 1) % pgcRachunek->count());
}

// Returns the month's number of working days, not hours; the length of a day comes back through
// HoursPerDay. Without constants for the year, or with a month outside 1 to 12, both are 0.
int TfrmEdRach::MonthWorkingHours(int Year, int Month, double& HoursPerDay)
{
    HoursPerDay = 0;
    const std::optional<QVariantMap>& constants = calc_->Constants(Year);
    if (!constants || Month < 1 || Month > 12)
        return 0;
    HoursPerDay = constants->value(QStringLiteral("CzasPracy")).toDouble();
    return constants->value(QLatin1String(WorkingDays[Month - 1])).toInt();
}

// For a contract begun within the bill's month after its first day, the
// working days (Monday to Friday) from its start through the month's end,
// 8 hours each; otherwise the month's working days of the year's constants.
void TfrmEdRach::btnGodzinyClick()
{
    const QDate date = bills_.fieldByName(QStringLiteral("DataRachunku")).asDate();
    if (!date.isValid() || date < MinimumRateStart)
        return;
    const QDate start = contract_.fieldByName(QStringLiteral("DataOd")).asDate();
    double hours = 0;
    if (start.isValid() && start.year() == date.year() && start.month() == date.month()
        && start.day() > 1) {
        // Qt numbers the days from 1 for Monday to 7 for Sunday, so up to 5 is a working day;
        // public holidays are not taken out. A start on Wednesday the 29th of a month with 31 days
        // gives 3 days and so 24 hours.
        int days = 0;
        // Comparing the month alone is enough to stop, since the step past the last day changes
        // it, in December to 1.
        for (QDate day = start; day.month() == start.month(); day = day.addDays(1))
            if (day.dayOfWeek() <= 5)
                ++days;
        hours = days * 8.0;
    } else {
        double perDay = 0;
        hours = MonthWorkingHours(date.year(), date.month(), perDay) * perDay;
    }
    bills_.fieldByName(QStringLiteral("LiczbaWykonanychGodzin")).setAsFloat(hours);
    // The hours were written to the dataset without the user leaving the field, so the check that
    // TopUpExit would make is run here.
    TopUpCheck();
}

void TfrmEdRach::btnMinStawkaClick()
{
    calc_->FillMinimumRate();
    TopUpCheck();
}

void TfrmEdRach::TopUpExit()
{
    TopUpCheck();
}

// Does nothing for a bill without a valid date or dated before MinimumRateStart. Otherwise it
// works out the top-up, marks it and recalculates, so callers get up-to-date amounts and labels.
void TfrmEdRach::TopUpCheck()
{
    const QDate date = bills_.fieldByName(QStringLiteral("DataRachunku")).asDate();
    if (!date.isValid() || date < MinimumRateStart)
        return;
    syncBoxesForRecalc();
    // Cleared first, so that no old mark remains if CalcTopUp throws.
    MarkTopUp(false);
    MarkTopUp(calc_->CalcTopUp());
    calc_->Recalculate(true);
    showDerived();
}

// The check runs again because the income has just grown. The contract's limit is not tested here
// but in btnOKClick.
void TfrmEdRach::btnDopiszClick()
{
    calc_->AddTopUpToIncome();
    TopUpCheck();
}

// An income above the contract's limit stops everything before the save and leads back to the
// income field, whichever tab logic ran before.
void TfrmEdRach::btnOKClick()
{
    if (IncomeExceedsContract()) {
        edtPrzychod->setFocus();
        return;
    }
    // Must not be syncBoxesForRecalc: that would overwrite recalcBoxes_ and the comparison below
    // would find no difference.
    syncBoxes();
    // The stored amounts must match the stored boxes.
    if (std::pair{calc_->boxes.do200, calc_->boxes.kchDoZaliczki} != recalcBoxes_) {
        syncBoxesForRecalc();
        calc_->Recalculate(true);
        calc_->Recalculate(false);
    }
    // Asked before the save but shown after it, so the warning informs without holding the bill
    // back. If Save throws, neither the warning nor the modal result is reached and the window
    // stays open.
    const std::optional<QString> notInsured = calc_->EmployeeNotInsured();
    calc_->Save();
    if (notInsured)
        ShowWarning(*notInsured);
    setModalResult(ui::ModalResult::Yes);
}

// Cancels only a bill that was changed; one that is merely in edit state is left to the
// destructor.
void TfrmEdRach::btnAnulujClick()
{
    if (bills_.isEditing() && bills_.isModified()) {
        try {
            bills_.cancel();
        } catch (const std::exception&) {
            // The window closes whatever the cancel meets; the row stays unsaved.
        }
    }
    setModalResult(ui::ModalResult::Cancel);
}

// Finds the tab that holds the focus. With the focus on a button outside the tabs, such as btnOK,
// or nowhere, the result is the general topic 65.
int TfrmEdRach::HelpContextNow() const
{
    const QWidget* focus = QApplication::focusWidget();
    const std::pair<const QWidget*, int> tabs[]
        = {{tsRachunek, 66}, {tsZUS, 67}, {tsZdrowotne, 68}};
    // isAncestorOf does not count the widget itself, hence the separate comparison with the tab.
    for (const auto& [tab, context] : tabs)
        if (focus && (focus == tab || tab->isAncestorOf(focus)))
            return context;
    return 65;
}
