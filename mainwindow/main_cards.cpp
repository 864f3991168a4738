#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/markinghint.h"
#include "common/msgbox.h"
#include "common/qvinfowindow.h"
#include "common/wydruku.h"
#include "data/dm_proc.h"
#include "hr/browseperson.h"
#include "mainwindow/mainzus.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "reports/repewmi.h"
#include "reports/repewro.h"
#include "reports/repkartzasi.h"
#include "reports/repkartzasrodz.h"
#include "reports/repkrpodat.h"
#include "reports/repkrpodat2zb.h"
#include "reports/repkrpodatzb.h"
#include "reports/repkrpodatzbzlec.h"
#include "reports/replispgiod.h"
#include "reports/repurlopy.h"
#include "reports/repwyna.h"
#include "reports/repzestskladek.h"

#include <QScopeGuard>

QString TfrmMainForm::MarkingMessage(const QString& report)
{
    return QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowana ")
        + report + MarkingHint();
}

void TfrmMainForm::PrintForMarked(const CardPrint& print)
{
    const QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()) {
        ShowInformation(print.missingMark);
        return;
    }
    // The register's row is kept: a card may read the employee table the
    // register shows.
    db::Dataset* persons = frmBrowsePerson ? frmBrowsePerson->DBPersonGrid->dataset() : nullptr;
    const db::Bookmark kept = persons && persons->isActive() ? persons->bookmark() : db::Bookmark();
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    ShowPreview();
    frmWydruku->StartProgress(int(marked.size()));
    const auto finish = [&] {
        frmWydruku->EndProgress();
        if (persons && persons->isActive() && persons->bookmarkValid(kept))
            persons->gotoBookmark(kept);
    };
    auto onError = qScopeGuard(finish);
    for (const int id : marked) {
        Key_Person = id;
        print.prepare();
        if (!print.addOnce)
            print.add();
        frmWydruku->StepProgress();
        if (print.close)
            print.close();
    }
    if (print.addOnce)
        print.add();
    onError.dismiss();
    finish();
    frmWydruku->ShowPages();
}

void TfrmMainForm::buildCardItems()
{
    commandAction(
        Command::SalaryCard, "acnKartaWynagrodzen", [this] { KartotekaPracownika1Click(); });
    commandAction(Command::CollectiveTaxCard, "acnZestawPracKartaWynZbiorczaEtat",
        [this] { acnZestawPracKartaWynZbiorczaEtatExecute(); });
    commandAction(Command::ContractTaxCard, "acnZestawPracKartaWynZbiorcczaZlec",
        [this] { acnZestawPracKartaWynZbiorcczaZlecExecute(); });
    commandAction(
        Command::OtherIncomeTaxCard, "acnInnePrzychody", [this] { InnePrzychody1Click(); });
    commandAction(Command::MonthGridTaxCard, "acnKartaPodatkowaMiesiace",
        [this] { KartotekaPodatkowa1Click(); });
    commandAction(
        Command::SicknessBenefitCard, "acnKartaZasilkowa", [this] { KartotekaZasikowa1Click(); });
    commandAction(Command::FamilyBenefitCard, "acnKartaZasRodz", [this] { budetowa1Click(); });
    commandAction(
        Command::MonthlyWorkingTime, "acnEwidencjaMiesieczna", [this] { Miesiczna2Click(); });
    commandAction(Command::YearlyWorkingTime, "acnEwidencjaRoczna", [this] { Roczna1Click(); });
    commandAction(Command::LeaveCard, "acnKartaUrlopowa", [this] { Kartotekaurlopowa1Click(); });
    commandAction(Command::EmployeeZusStatement, "acnZestawienieSkladekZUS",
        [this] { Zestawienie_skadekZUSClick(); });
    commandAction(Command::CollectedZusStatement, "acnZestawieniePobranychSkladekZUS",
        [this] { ZestawieniepobranychskadekZUS1Click(); });
    commandAction(Command::StoredPersonalData, "acnDanepracownikawsystemie",
        [this] { Danepracownikawsystemie1Click(); });
}

namespace {

// A card whose preparation is FormActivate and whose close step CloseDataSets.
template <class Card> void printCard(TfrmMainForm& main, const QString& name)
{
    Card card;
    main.PrintForMarked({TfrmMainForm::MarkingMessage(name), [&] { card.FormActivate(); },
        [&] { frmWydruku->AddReport(card.QuickRep1); }, [&] { card.CloseDataSets(); }});
}

// A benefit card: PreparePracownik and no close step.
template <class Card> void printBenefitCard(TfrmMainForm& main)
{
    Card card;
    main.PrintForMarked({TfrmMainForm::MarkingMessage(QStringLiteral("Karta Zasiłkowa")),
        [&] { card.PreparePracownik(); }, [&] { frmWydruku->AddReport(card.QuickRep1); }});
}

} // namespace

void TfrmMainForm::KartotekaPracownika1Click()
{
    // The request to mark names the card this command prints, the salary card.
    printCard<TfrmRepKartaWyn>(*this, QStringLiteral("Karta Wynagrodzeń"));
}

void TfrmMainForm::acnZestawPracKartaWynZbiorczaEtatExecute()
{
    printCard<TfrmRepKartaPodatZbiorcza>(*this, QStringLiteral("Karta Podatkowa"));
}

void TfrmMainForm::acnZestawPracKartaWynZbiorcczaZlecExecute()
{
    printCard<TfrmRepKartaPodatZbiorczaZlec>(*this, QStringLiteral("Karta Podatkowa"));
}

void TfrmMainForm::InnePrzychody1Click()
{
    printCard<TfrmRepKartaPodat2Zbiorcza>(*this, QStringLiteral("Karta Podatkowa"));
}

void TfrmMainForm::KartotekaPodatkowa1Click()
{
    printCard<TfrmRepKartaPodat>(*this, QStringLiteral("Karta Podatkowa"));
}

void TfrmMainForm::KartotekaZasikowa1Click()
{
    printBenefitCard<TfrmRepKartaZasilkowa>(*this);
}

void TfrmMainForm::budetowa1Click()
{
    printBenefitCard<TfrmRepKartaZasRodz>(*this);
}

void TfrmMainForm::Miesiczna2Click()
{
    TfrmRepEwidMiesie record;
    PrintForMarked({MarkingMessage(QStringLiteral("miesięczna Ewidencja Czasu Pracy")),
        [&] { record.FormActivate(); }, [&] { frmWydruku->AddReport(record.QuickRep1); }});
}

void TfrmMainForm::Roczna1Click()
{
    TfrmRepEwidRoczna record;
    PrintForMarked({MarkingMessage(QStringLiteral("roczna Ewidencja Czasu Pracy")),
        [&] { record.PreparePracownik(); }, [&] { frmWydruku->AddReport(record.QuickRep1); }});
}

void TfrmMainForm::Kartotekaurlopowa1Click()
{
    TfrmRepUrlopy card;
    CardPrint print{MarkingMessage(QStringLiteral("Karta Urlopowa")), [&] { card.FormActivate(); },
        [&] { frmWydruku->AddReport(card.QuickRep1); }};
    print.addOnce = true;
    PrintForMarked(print);
    // A card printed as far as it could be filled must not pass for a whole one.
    if (!card.Failures().isEmpty()) {
        TQvInfoWindow info;
        info.SetCaption(QStringLiteral("Karta Urlopowa"));
        info.SetIconType(itWarning);
        info.SetText(QStringLiteral(
            "Karty urlopowe tych pracowników wydrukowano niepełne. Proszę sprawdzić ich dane."));
        info.SetInfo(card.Failures());
        info.SetShowInfo(true);
        info.Execute();
    }
}

void TfrmMainForm::Zestawienie_skadekZUSClick()
{
    TfrmZestawienieSkladekZus statement;
    PrintForMarked({MarkingMessage(QStringLiteral("Zestawienie Składek ZUS")),
        [&] { statement.PreparePracownik(Key_Person); },
        [&] { frmWydruku->AddReport(statement.QuickRep1); }});
}

void TfrmMainForm::ZestawieniepobranychskadekZUS1Click()
{
    BrowseKind = bkRepZesPers_ZUS;
    TfrmRepZestSkladek statement;
    QString message = MarkingMessage(QString());
    message.replace(QStringLiteral("wydrukowana "), QStringLiteral("wydrukowane Zestawienie"));
    PrintForMarked({message, [&] { statement.FormActivate(); },
        [&] { frmWydruku->AddReport(statement.QuickRep1); }, [&] { statement.CloseDataSets(); }});
}

void TfrmMainForm::ZestawiwnieskadekZUSzLP1Click()
{
    ShowPreview();
    TfrmZestawienieSkladekZusLista statement;
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    frmWydruku->StartProgress(1);
    statement.FormActivate();
    frmWydruku->AddReport(statement.QuickRep1);
    frmWydruku->EndProgress();
    frmWydruku->ShowPages();
}

void TfrmMainForm::Danepracownikawsystemie1Click()
{
    const QList<int> marked = MarkedEmployees();
    if (marked.isEmpty()) {
        ShowInformation(
            QStringLiteral("Proszę zaznaczyć pracownika(ów) dla których ma być wydrukowane "
                           "Zestawienie.")
            + MarkingHint(MarkingHintLines::CrLf));
        return;
    }
    ShowPreview();
    if (CurrentFirm)
        Key_Firma = CurrentFirm->Numer;
    // A fresh report for each employee: the family members' and the
    // disclosures' lines change the layout they print on.
    for (const int id : marked) {
        TfrmRepListaPracownikowGIDO report;
        report.PreparePracownik(id);
        frmWydruku->AddReport(report.QuickRep1);
    }
    frmWydruku->ShowPages();
}
