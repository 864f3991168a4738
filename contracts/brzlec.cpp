#include "contracts/brzlec.h"

#include "admin/qvuser.h"
#include "common/globvar.h"
#include "common/msgbox.h"
#include "contracts/editzlec.h"
#include "contracts/zlecenie.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "mainwindow/mainzus.h"
#include "platform/db/dataset.h"
#include "platform/db/datasource.h"
#include "platform/db/field.h"
#include "platform/db/querydataset.h"
#include "platform/db/session.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "platform/sys/formats.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/waitcursor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QSplitter>
#include <QVBoxLayout>

TfrmBrowseZlec* frmBrowseZlec = nullptr;

using sys::Currency;

// ---- the filter dialog ----

TfrmDlgZlecFiltr::TfrmDlgZlecFiltr(QWidget* owner)
    : ui::Form(owner)
{
    setObjectName(QStringLiteral("frmDlgZlecFiltr"));
    setWindowTitle(QStringLiteral("Ustawienie filtra"));
    setBorderStyle(ui::BorderStyle::Dialog);
    setPosition(ui::FormPosition::ScreenCenter);
    auto* page = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Filtr zleceń : "), this);
    auto* layout = new QVBoxLayout(group);
    rbMiesiac = new QRadioButton(
        QStringLiteral("Umowy, które obowiązują w bieżącym miesiącu (domyślnie)"), group);
    rbZakres
        = new QRadioButton(QStringLiteral("Umowy, które obowiązują w podanym zakresie dat"), group);
    rbDawny = new QRadioButton(QStringLiteral("Wcześniejszy sposób filtrowania"), group);
    rbDawny->setToolTip(
        QStringLiteral("Do wersji 2.31 były wyświetlana te umowy, które zostały dodane\nw "
                       "aktualnym miesiącu. Bez względu na daty umowy i rachunku."));
    edtOd = new ui::DateEdit(group);
    edtOd->setObjectName(QStringLiteral("edtOd"));
    edtDo = new ui::DateEdit(group);
    edtDo->setObjectName(QStringLiteral("edtDo"));
    layout->addWidget(rbMiesiac);
    layout->addWidget(rbZakres);
    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Od :"), group));
    dates->addWidget(edtOd);
    dates->addWidget(new QLabel(QStringLiteral("Do :"), group));
    dates->addWidget(edtDo);
    layout->addLayout(dates);
    layout->addWidget(rbDawny);
    page->addWidget(group);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnAnuluj = new QPushButton(QStringLiteral("&Anuluj"), this);
    btnAnuluj->setObjectName(QStringLiteral("btnAnuluj"));
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnAnuluj);
    page->addLayout(buttons);
    setCancelButton(btnAnuluj);
    for (QRadioButton* radio : {rbMiesiac, rbZakres, rbDawny})
        QObject::connect(radio, &QRadioButton::clicked, this, [this] { UpdateDates(); });
    ui::on(btnOK, &QPushButton::clicked, this, &TfrmDlgZlecFiltr::btnOKClick);
    QObject::connect(btnAnuluj, &QPushButton::clicked, this,
        [this] { setModalResult(ui::ModalResult::Cancel); });
    onShow = [this] { UpdateDates(); };
}

int TfrmDlgZlecFiltr::Mode() const
{
    return rbZakres->isChecked() ? 1 : rbDawny->isChecked() ? 2 : 0;
}

void TfrmDlgZlecFiltr::SetMode(int mode)
{
    (mode == 1 ? rbZakres : mode == 2 ? rbDawny : rbMiesiac)->setChecked(true);
    UpdateDates();
}

void TfrmDlgZlecFiltr::UpdateDates()
{
    edtOd->setEnabled(rbZakres->isChecked());
    edtDo->setEnabled(rbZakres->isChecked());
}

void TfrmDlgZlecFiltr::btnOKClick()
{
    if (rbZakres->isChecked()) {
        if (edtOd->isEmpty()) {
            ShowInformation(QStringLiteral("Proszę wybrać datę początkową"));
            return;
        }
        if (edtDo->isEmpty()) {
            ShowInformation(QStringLiteral("Proszę wybrać datę końcową"));
            return;
        }
    }
    setModalResult(ui::ModalResult::OK);
}

// ---- the browser ----

TfrmBrowseZlec::TfrmBrowseZlec(QWidget* owner)
    : TfrmBrowseSzablon(owner, ui::FormStyle::MdiChild)
    , qryZlecenia(new db::QueryDataset(QStringLiteral("qrylocalZlec")))
{
    setObjectName(QStringLiteral("frmBrowseZlec"));
    setWindowTitle(QStringLiteral("Dokumenty - [ Umowy Zlecenie i o Dzieło ]"));
    BrowseKind = bkZlecenia;
    UstawRozmiarOkna();
    const QDate first(A_Rok, A_Miesiac, 1);
    RangeOd = first;
    RangeDo = first.addMonths(1).addDays(-1);

    qryZlecenia->setSession(db::Session::find(QStringLiteral("YD")));
    qryZlecenia->setFolder(FirmDbPath);
    dsrBrowse->setDataset(qryZlecenia);
    DBGrid1 = grdBrowse;
    DBGrid1->setMultiSelect(true);
    DBGrid1->setReadOnly(true);
    DBGrid1->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const std::pair<const char*, const char*> columns[]
        = {{"NumerUmowy", "NR UMOWY"}, {"ImieNazwisko", "NAZWISKO IMIĘ"}, {"DataOd", "DATA OD"},
            {"DataDo", "DATA DO"}, {"NazwaUmowy", "TYTUŁ UMOWY"}, {"Przychod", "WARTOŚĆ"}};
    for (const auto& [field, title] : columns)
        DBGrid1->addColumn(QLatin1String(field), QString::fromUtf8(title));

    DmPrcGetDataSetMatrix();
    tblRachunki = dynamic_cast<db::TableDataset*>(DataSetMatrix[4]);
    if (!tblRachunki)
        RaiseError(QStringLiteral("Brak zbiorów danych umów zleceń."));
    dsBills = new db::DataSource(tblRachunki, this);
    grdRachunki = new ui::DbGrid(pnlClient);
    grdRachunki->setObjectName(QStringLiteral("grdRachunki"));
    grdRachunki->setDataSource(dsBills);
    grdRachunki->setMultiSelect(true);
    grdRachunki->setReadOnly(true);
    grdRachunki->setMarkedColors(QColor(128, 255, 128), Qt::black);
    const std::pair<const char*, const char*> billColumns[]
        = {{"NumerRachunkuUser", "NR RACH."}, {"DataRachunku", "DATA RACH."},
            {"Przychod", "PRZYCHÓD"}, {"Koszty", "KOSZTY"}, {"Dochod", "DOCHÓD"},
            {"Podatek", "PODATEK"}, {"Netto", "NETTO"}, {"Potracenie", "POTRĄCENIA"},
            {"ZUS", "KWOTA ZUS"}, {"Przelew", "PRZELEW"}, {"Wyplata", "WYPŁATA"}};
    for (const auto& [field, title] : billColumns)
        grdRachunki->addColumn(QLatin1String(field), QString::fromUtf8(title));
    auto* splitter = new QSplitter(pnlClient);
    auto* contracts = new QWidget(splitter);
    auto* contractsLayout = new QVBoxLayout(contracts);
    contractsLayout->setContentsMargins(0, 0, 0, 0);
    DBGrid1->setParent(contracts);
    contractsLayout->addWidget(DBGrid1);
    lblImieNazwisko = new QLabel(contracts);
    lblImieNazwisko->setObjectName(QStringLiteral("lblImieNazwisko"));
    contractsLayout->addWidget(lblImieNazwisko);
    auto* side = new QWidget(splitter);
    auto* sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(grdRachunki);
    auto* info = new QHBoxLayout;
    info->addWidget(new QLabel(QStringLiteral("Suma rach. :"), side));
    lblSumaRach = new QLabel(side);
    lblSumaRach->setObjectName(QStringLiteral("lblSumaRach"));
    info->addWidget(lblSumaRach);
    sideLayout->addLayout(info);
    pnlClient->layout()->addWidget(splitter);

    auto* top = new QHBoxLayout(pnlTop);
    QvFilterButton1 = new QToolButton(pnlTop);
    QvFilterButton1->setObjectName(QStringLiteral("QvFilterButton1"));
    QvFilterButton1->setText(QStringLiteral("Filtr"));
    QvFilterButton1->setCheckable(true);
    sbSortNr = new QToolButton(pnlTop);
    sbSortNr->setText(QStringLiteral("Sortuj wg N&r"));
    sbSortNr->setToolTip(QStringLiteral("Sortowanie umów wg numeru umowy"));
    sbSortNazwisko = new QToolButton(pnlTop);
    sbSortNazwisko->setText(QStringLiteral("Sortuj wedug &Nazwiska"));
    sbSortNazwisko->setToolTip(QStringLiteral("Sortowanie umów wg Nazwiska"));
    for (QToolButton* b : {sbSortNr, sbSortNazwisko}) {
        b->setCheckable(true);
        b->setAutoExclusive(true);
    }
    sbSortNr->setChecked(true);
    top->addWidget(QvFilterButton1);
    top->addWidget(sbSortNr);
    top->addWidget(sbSortNazwisko);
    top->addStretch();
    bbtEdit->setText(QStringLiteral("&Edycja"));
    for (ui::Button* b : {bbtEdit, bbtDodaj, bbtUsun})
        b->show();

    ui::on(bbtDodaj, &QPushButton::clicked, this, &TfrmBrowseZlec::btnDodajClick);
    ui::on(bbtEdit, &QPushButton::clicked, this, &TfrmBrowseZlec::btnEdycjaClick);
    ui::on(bbtUsun, &QPushButton::clicked, this, &TfrmBrowseZlec::btnUsunClick);
    ui::on(QvFilterButton1, &QToolButton::clicked, this, &TfrmBrowseZlec::QvFilterButton1Click);
    QObject::connect(sbSortNr, &QToolButton::clicked, this, [this] {
        SortByNumber = true;
        ui::guarded([this] { RebuildLocalZlec(); })();
    });
    QObject::connect(sbSortNazwisko, &QToolButton::clicked, this, [this] {
        SortByNumber = false;
        ui::guarded([this] { RebuildLocalZlec(); })();
    });
    QObject::connect(dsrBrowse, &db::DataSource::currentRowChanged, this,
        [this](int) { ui::guarded([this] { ContractScrolled(); })(); });
    onActivate = [this] { ui::guarded([this] { FormActivate(); })(); };
    onClose = [this](ui::CloseAction& action) { FormClose(action); };
    if (frmMainForm) {
        connect(frmMainForm, &TfrmMainForm::periodRefreshed, this, [this] {
            ui::guarded([this] {
                RebuildLocalZlec();
                UpdateButtons();
            })();
        });
        connect(frmMainForm, &TfrmMainForm::departmentChangeStarting, this, [this] { close(); });
        connect(frmMainForm, &TfrmMainForm::firmReopened, this,
            [this] { ui::guarded([this] { FormActivate(); })(); });
    }

    if (CurrentUser && !CurrentUser->Identyfikator.isEmpty()) {
        const QString ident = CurrentUser->Identyfikator;
        Settings.IniFileName = OpenFormProfile(ident, QStringLiteral("YD"), ident);
        Settings.IniSection = QStringLiteral("Browse zlecenia");
        Settings.add(
            QStringLiteral("QvFilterButton1.Tag"), [this] { return QString::number(FilterMode); },
            [this](const QString& v) {
                bool ok = false;
                const int mode = v.toInt(&ok);
                if (ok && mode >= 0 && mode <= 2)
                    FilterMode = mode;
            });
        Settings.add(
            QStringLiteral("QvFilterButton1.Active"),
            [this] {
                return QvFilterButton1->isChecked() ? QStringLiteral("True")
                                                    : QStringLiteral("False");
            },
            [this](const QString& v) { QvFilterButton1->setChecked(v == QLatin1String("True")); });
        // A kept date that does not read becomes today.
        auto date = [](QDate& target) {
            return [&target](const QString& v) {
                const QDate read = QDate::fromString(v, Qt::ISODate);
                target = read.isValid() ? read : sys::today();
            };
        };
        Settings.add(
            QStringLiteral("dtpOd.Date"), [this] { return RangeOd.toString(Qt::ISODate); },
            date(RangeOd));
        Settings.add(
            QStringLiteral("dtpDo.Date"), [this] { return RangeDo.toString(Qt::ISODate); },
            date(RangeDo));
        Settings.add(
            QStringLiteral("dsRachunki.Enabled"),
            [this] {
                return grdRachunki->isEnabled() ? QStringLiteral("True") : QStringLiteral("False");
            },
            [this](const QString& v) { grdRachunki->setEnabled(v != QLatin1String("False")); });
        Settings.Active = true;
        Settings.Restore();
    }

    linkBills();
    RebuildLocalZlec();
}

TfrmBrowseZlec::~TfrmBrowseZlec()
{
    if (frmBrowseZlec == this)
        frmBrowseZlec = nullptr;
    dsrBrowse->setDataset(nullptr);
    qryZlecenia->close();
    delete qryZlecenia;
}

void TfrmBrowseZlec::linkBills()
{
    tblRachunki->close();
    tblRachunki->setIndexName(QStringLiteral("idxIdUmowy"));
    tblRachunki->setMasterSource(dsrBrowse);
    tblRachunki->setMasterFields(QStringLiteral("Id"));
    tblRachunki->open();
}

void TfrmBrowseZlec::RebuildLocalZlec()
{
    const ui::WaitCursor wait;
    const std::optional<ZlecFilter> filter
        = ZlecFilterWhere(FilterMode, A_Rok, A_Miesiac, A_Dzial, RangeOd, RangeDo);
    qryZlecenia->close();
    if (filter) {
        qryZlecenia->setSql(QStringList{QStringLiteral("SELECT *   FROM \"FZlec\""), filter->where,
            SortByNumber ? QStringLiteral("ORDER BY NumerUmowy, Id")
                         : QStringLiteral("ORDER BY ImieNazwisko, Id")});
        for (auto it = filter->params.cbegin(); it != filter->params.cend(); ++it)
            qryZlecenia->setParam(it.key(), it.value());
    }
    qryZlecenia->open();
    ContractScrolled();
}

void TfrmBrowseZlec::UpdateButtons()
{
    const bool any = qryZlecenia->isActive() && !qryZlecenia->isEmpty();
    bbtEdit->setEnabled(any && (RightZlecEdit || RightZlecAdd));
    bbtUsun->setEnabled(any && RightZlecDelete);
    bbtDodaj->setEnabled(RightZlecAdd);
    bbtEdit->setText(
        RightZlecEdit || RightZlecAdd ? QStringLiteral("&Edycja") : QStringLiteral("&Podgląd"));
    if (!any)
        lblImieNazwisko->clear();
}

void TfrmBrowseZlec::FormActivate()
{
    if (BrowseKind != bkZlecenia) {
        BrowseKind = bkZlecenia;
        RebuildLocalZlec();
    }
    if (!tblRachunki->isActive())
        linkBills();
    UpdateButtons();
}

void TfrmBrowseZlec::ContractScrolled()
{
    Currency sum;
    if (tblRachunki->isActive() && qryZlecenia->isActive() && !qryZlecenia->isEmpty()) {
        lblImieNazwisko->setText(
            qryZlecenia->fieldByName(QStringLiteral("ImieNazwisko")).asString());
        const QVariant total = qryZlecenia->session()->scalar(
            QStringLiteral("SELECT COALESCE(SUM(CAST(ROUND(Przychod * 10000) AS INTEGER)), 0) "
                           "FROM \"FRach_YD\" WHERE IdUmowy = :aId"),
            {{QStringLiteral("aId"), qryZlecenia->fieldByName(QStringLiteral("Id")).value()}},
            FirmDbPath);
        sum = Currency::fromRaw(total.toLongLong());
    }
    lblSumaRach->setText(sys::formatCurr(sum, QStringLiteral("###,###,##0.00 zł")));
    grdRachunki->clearMarks();
}

void TfrmBrowseZlec::btnDodajClick()
{
    if (!RightZlecAdd)
        return;
    {
        auto editor = ui::makeForm<TfrmEditZlec>(this);
        editor->setWindowTitle(QStringLiteral("Wprowadzanie danych umowy zlecenia"));
        editor->lblCaption->clear();
        editor->ShowAdd();
        LocateId = editor->LocateId;
        RebuildNeeded = LocateId > 0;
    }
    linkBills();
    if (RebuildNeeded) {
        RebuildLocalZlec();
        qryZlecenia->locate(QStringLiteral("Id"), LocateId);
    }
    UpdateButtons();
}

void TfrmBrowseZlec::btnEdycjaClick()
{
    if (qryZlecenia->isEmpty())
        return;
    const int id = qryZlecenia->fieldByName(QStringLiteral("Id")).asInteger();
    {
        auto editor = ui::makeForm<TfrmEditZlec>(this);
        editor->setWindowTitle(QStringLiteral("Poprawianie danych umowy zlecenia"));
        editor->lblCaption->setText(
            qryZlecenia->fieldByName(QStringLiteral("ImieNazwisko")).asString());
        editor->RebuildNeeded = true;
        if (RightZlecEdit || RightZlecAdd)
            editor->ShowEdit(id);
        else
            editor->ShowView(id);
        RebuildNeeded = editor->RebuildNeeded;
    }
    linkBills();
    if (RebuildNeeded)
        RebuildLocalZlec();
    qryZlecenia->locate(QStringLiteral("Id"), id);
    UpdateButtons();
}

void TfrmBrowseZlec::btnUsunClick()
{
    if (qryZlecenia->isEmpty()
        || AskConfirmation(QStringLiteral("Czy na pewno chcesz skasować dane? "), 2)
            != ui::MsgButton::Yes) {
        UpdateButtons();
        return;
    }
    if (!tblRachunki->isEmpty()) {
        ShowInformation(QStringLiteral(
            "Usunięcie nie możliwe bo istnieją rachunki wystawione do tej umowy.\r\nNajpierw "
            "trzeba usunąć wszystkie rachunki do umowy.\r\nKilknij przycisk [Edycja]"));
        UpdateButtons();
        return;
    }
    db::Dataset* edit = DmPrcGetEditSrc();
    if (!edit->isActive())
        edit->open();
    if (edit->locate(QStringLiteral("Id"), qryZlecenia->fieldByName(QStringLiteral("Id")).value()))
        edit->deleteRecord();
    edit->close();
    RebuildLocalZlec();
    linkBills();
    UpdateButtons();
}

void TfrmBrowseZlec::QvFilterButton1Click()
{
    auto dialog = ui::makeForm<TfrmDlgZlecFiltr>(this);
    dialog->SetMode(FilterMode);
    dialog->edtOd->setDate(RangeOd);
    dialog->edtDo->setDate(RangeDo);
    QvFilterButton1->setChecked(FilterMode != 0);
    if (dialog->showModal() != ui::ModalResult::OK)
        return;
    const int previous = FilterMode;
    FilterMode = dialog->Mode();
    if (FilterMode == 1) {
        RangeOd = dialog->edtOd->date();
        RangeDo = dialog->edtDo->date();
    }
    QvFilterButton1->setChecked(FilterMode != 0);
    if (previous != 0 || FilterMode != 0)
        RebuildLocalZlec();
    UpdateButtons();
}

void TfrmBrowseZlec::FormClose(ui::CloseAction& action)
{
    if (Settings.Active)
        Settings.Save();
    tblRachunki->close();
    tblRachunki->setMasterSource(nullptr);
    DmPrcClose();
    action = ui::CloseAction::Free;
    if (frmMainForm)
        frmMainForm->CloseZlec();
}
