#include "zus/edzglpl.h"

#include "common/msgbox.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/sys/error.h"
#include "platform/ui/button.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/dbcontrols.h"
#include "platform/ui/numericedit.h"
#include "zus/edzglub.h"

#include <QLabel>

namespace {

// The instruction texts of the identification boxes, as the official form's
// instruction words them.
const QString IdentificationNip = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 01 - należy wpisać NIP (Numer "
    "Identyfikacji Podatkowej) nadawany płatnikowi\r\nprzez urząd skarbowy, nie oddzielając "
    "kreską poszczególnych członów.");
const QString IdentificationPesel = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 02 - należy wpisać PESEL - numer "
    "ewidencyjny nadawany przez Rządowe Centrum\r\nInformatyczne Powszechnego Elektronicznego "
    "Systemu Ewidencji Ludności.");
const QString IdentificationRegon = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 03 - należy wpisać REGON (numer "
    "nadawany przez Główny Urząd Statystyczny i\r\newidencjonowany w rejestrze podmiotów "
    "gospodarki narodowej).");
const QString IdentificationDocumentKind = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nPole 04 - wypełnia płatnik składek, "
    "który\r\nnie posiada numerów identyfikacyjnych - NIP, REGON, PESEL.\r\n\r\nW "
    "zależności od rodzaju dokumentu należy wpisać :\r\n1 - w przypadku dowodu "
    "osobistego,\r\n2 - w przypadku paszportu");
const QString IdentificationDocumentSeries = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nPole 05 - wypełnia płatnik składek, "
    "który\r\nnie posiada numerów identyfikacyjnych - NIP, REGON, PESEL.\r\n\r\nNależy "
    "wpisać serię i numer dowodu osobistego lub paszportu.");
const QString IdentificationShortName = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 06 - należy wpisać nazwę skróconą "
    "płatnika jaka została podana\r\nprzy zgłoszeniu do odpowiedniego organu rejestrowego "
    "albo podczas\r\nrejestracji w KRUPGN REGON. Jeżeli płatnik nie posiada nazwy skróconej, "
    "to\r\nzobligowany jest do jej utworzenia i konsekwentnego podawania na\r\nwszystkich "
    "dokumentach przesyłanych do ZUS. Utworzona nazwa\r\npowinna składać się maksymalnie z 31 "
    "znaków i nie zawierać znaków\r\ninnych niż litery i cyfry.");
const QString IdentificationSurname = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 07 - należy wpisać nazwisko "
    "(poszczególne człony nazwiska oddzielić kreską).");
const QString IdentificationFirstName = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 08 - należy wpisać imię (pierwsze).");
const QString IdentificationBirthDate = QStringLiteral(
    "II. DANE IDENTYFIKACYJNE PŁATNIKA SKŁADEK\r\nW polu 09 - należy wpisać datę urodzenia "
    "(rok/miesiąc/dzień).");

// The nine identification boxes of section II on `b`, typed in upper case
// when `upper`; the controls in box order.
std::vector<QWidget*> identification(ZusPageBuilder& b, bool upper)
{
    b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
    std::vector<QWidget*> boxes;
    const auto text = [&](const QString& caption, const char* column) {
        ui::DbEdit* edit = b.edit(caption, column);
        if (upper)
            edit->setCharCase(ui::CharCase::Upper);
        boxes.push_back(edit);
    };
    text(QStringLiteral("01. NIP (bez kresek) :"), "NIP");
    text(QStringLiteral("02. REGON :"), "REGON");
    text(QStringLiteral("03. PESEL :"), "PESEL");
    boxes.push_back(b.number(QStringLiteral("04. Rodzaj dokumentu :"), "TypDokumentu"));
    text(QStringLiteral("05. Seria i numer dokumentu :"), "SeriaDokumentu");
    text(QStringLiteral("06. Nazwa skrócona :"), "NazwaSkrocona");
    text(QStringLiteral("07. Nazwisko :"), "Nazwisko");
    text(QStringLiteral("08. Imię :"), "ImiePierwsze");
    boxes.push_back(b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodz"));
    return boxes;
}

} // namespace

ZusPayerIdentificationForm::ZusPayerIdentificationForm(QWidget* owner, const QString& caption,
    TZusDocType type, const QString& datePage, const QString& dateCaption)
    : ZusDocumentForm(owner, caption)
    , type_(type)
{
    {
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        edtNIP = static_cast<ui::DbEdit*>(identification(b, false).front());
    }
    {
        ZusPageBuilder b(addPage(datePage), dsEdit);
        b.date(dateCaption, "DataWypelnienia");
    }
}

ui::ModalResult ZusPayerIdentificationForm::ShowAdd()
{
    BeginPlain(type_);
    return showModal();
}

ui::ModalResult ZusPayerIdentificationForm::ShowEdit()
{
    BeginEdit();
    return showModal();
}

QWidget* ZusPayerIdentificationForm::FirstFocus() const
{
    return edtNIP;
}

TfrmEditFZgloszenieZIPA::TfrmEditFZgloszenieZIPA(QWidget* owner)
    : ZusPayerIdentificationForm(owner,
        QStringLiteral("Edycja danych zgłoszenia danych identyfikacyjnych płatnnika składek ZUS "
                       "ZIPA"),
        TZusDocType::ZIPA, QStringLiteral("III - VI"), QStringLiteral("IV.03. Data wypełnienia :"))
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZIPA"));
    pnlInformacji->setText(QStringLiteral("Deklaracja ZIPA"));
}

TfrmEditFZgloszenieZWPA::TfrmEditFZgloszenieZWPA(QWidget* owner)
    : ZusPayerIdentificationForm(owner,
        QStringLiteral("Edycja danych wyrejestrowania płatnika składek  ZUS ZWPA"),
        TZusDocType::ZWPA, QStringLiteral("V - VI"), QStringLiteral("VI.01. Data wypełnienia :"))
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZWPA"));
    pnlInformacji->setText(QStringLiteral("Deklaracja ZWPA"));
}

// ---- ZBA and ZAA ----

ZusPayerListForm::ZusPayerListForm(QWidget* owner, Kind kind)
    : ZusDocumentForm(owner, kind.caption, SubRows::BrowseSlot)
    , kind_(std::move(kind))
{
    pnlInformacji->setText(kind_.heading);
    QWidget* first = addPage(QStringLiteral("   II"));
    std::vector<QWidget*> boxes;
    {
        ZusPageBuilder b(first, dsEdit);
        boxes = identification(b, true);
        edtNIP = static_cast<ui::DbEdit*>(boxes.front());
    }
    tbsLista = addPage(kind_.listPage);
    addSubRowList(tbsLista, kind_.columns, true, false);
    {
        ZusPageBuilder b(addPage(QStringLiteral("   IV")), dsEdit);
        b.date(QStringLiteral("01. Data wypełnienia :"), "DataWypelnienia");
    }

    const auto text = [this](const char* column) {
        return [this, column] { return ZusMissingText(doc(), QLatin1String(column)); };
    };
    // An identity document stands in for NIP, REGON and PESEL.
    const auto document = [this] {
        return !ZusMissingText(doc(), QStringLiteral("TypDokumentu"))
            || !ZusMissingText(doc(), QStringLiteral("SeriaDokumentu"));
    };
    const auto withoutDocument = [document](std::function<bool()> missing) {
        return [document, missing] { return !document() && missing(); };
    };
    const auto withDocument = [document](std::function<bool()> missing) {
        return [document, missing] { return document() && missing(); };
    };
    checks_.add(withoutDocument(text("NIP")), first, boxes[0], IdentificationNip)
        .add(withoutDocument(text("REGON")), first, boxes[1], IdentificationRegon)
        .add(withoutDocument(text("PESEL")), first, boxes[2], IdentificationPesel)
        .add(withDocument(text("TypDokumentu")), first, boxes[3], IdentificationDocumentKind)
        .add(withDocument(text("SeriaDokumentu")), first, boxes[4], IdentificationDocumentSeries)
        .add(text("NazwaSkrocona"), first, boxes[5], IdentificationShortName)
        .add(text("Nazwisko"), first, boxes[6], IdentificationSurname)
        .add(text("ImiePierwsze"), first, boxes[7], IdentificationFirstName)
        .add([this] { return ZusMissingDate(doc(), QStringLiteral("DataUrodz")); }, first, boxes[8],
            IdentificationBirthDate)
        .add([this] { return !HasSubRows(); }, tbsLista, btnDodaj, kind_.missingText);
    onClose = [this](ui::CloseAction&) {
        if (db::Dataset* rows = subRows())
            rows->close();
    };
}

ui::ModalResult ZusPayerListForm::ShowAdd()
{
    BeginPosted(kind_.type);
    return showModal();
}

ui::ModalResult ZusPayerListForm::ShowEdit()
{
    BeginEdit();
    return showModal();
}

QWidget* ZusPayerListForm::FirstFocus() const
{
    return edtNIP;
}

void ZusPayerListForm::Save()
{
    if (!VerifiedSave(checks_, ZusVerifyQuestion::OkCancel))
        return;
    PostDocument();
    setModalResult(ui::ModalResult::OK);
}

void ZusPayerListForm::Cancel()
{
    if (!ConfirmCancel())
        return;
    if (!HasSubRows()) {
        if (AskConfirmation(QStringLiteral("Uwaga !!! Zgłoszenie nie posiada żadnego adres "
                                           "siedziby.\rAnulowanie spowoduje usunięcie całego "
                                           "dokumentu.\r\rCzy usunąć dokument ")
                    + kind_.name,
                2)
            != ui::MsgButton::Yes)
            return;
        try {
            RemoveDocument();
        } catch (const sys::Error&) {
            // The register shows what the table holds; nothing more to undo.
        }
    }
    DmPrcCancel();
    setModalResult(ui::ModalResult::Cancel);
}

void ZusPayerListForm::DodajClick()
{
    EditSubRow(true);
    ShowSubRows();
}

void ZusPayerListForm::EdycjaClick()
{
    if (!HasSubRows())
        return;
    EditSubRow(false);
    ShowSubRows();
}

void ZusPayerListForm::UsunClick()
{
    db::Dataset* rows = subRows();
    if (!rows || !HasSubRows())
        return;
    if (AskConfirmation(kind_.deleteQuestion, 2) != ui::MsgButton::Yes)
        return;
    try {
        rows->deleteRecord();
    } catch (const sys::Error&) {
        // The list shows what the table holds after a failed delete.
    }
    ShowSubRows();
}

TfrmEditFZgloszenieZBA::TfrmEditFZgloszenieZBA(QWidget* owner)
    : ZusPayerListForm(owner,
        {TZusDocType::ZBA,
            QStringLiteral("Edycja danych o numerach bankowych płatnika skladek ZUS ZBA"),
            QStringLiteral("Deklaracja ZBA"), QStringLiteral("III - IV"),
            {{QStringLiteral("NumerRachunkuBankowego"),
                QStringLiteral("NUMER RACHUNKU BANKOWEGO")}},
            QStringLiteral(
                "Uwaga !!! Zgłoszenie musi posiadać przynajmniej jeden rachunek bankowy."),
            QStringLiteral("Czy usunąć wskazany rachunek bankowy ?"), QStringLiteral("ZBA")})
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZBA"));
}

void TfrmEditFZgloszenieZBA::EditSubRow(bool add)
{
    auto account = ui::makeForm<TfrmEditFRachBankowe>(this);
    if (add)
        account->ShowAdd();
    else
        account->ShowEdit();
}

TfrmEditFZgloszenieZAA::TfrmEditFZgloszenieZAA(QWidget* owner)
    : ZusPayerListForm(owner,
        {TZusDocType::ZAA,
            QStringLiteral("Edycja danych o adresach prowadzenia dział, przez płatnika skladek "
                           "ZUS ZAA"),
            QStringLiteral("Deklaracja ZAA"), QStringLiteral("   III"),
            {{QStringLiteral("AdresSiedzibaKodPocztowy"), QStringLiteral("KOD POCZ.")},
                {QStringLiteral("AdresSiedzibaMiejscowosc"), QStringLiteral("MIEJSCOWOŚĆ")},
                {QStringLiteral("AdresSiedzibaUlica"), QStringLiteral("ULICA")},
                {QStringLiteral("AdresSiedzibaGmina"), QStringLiteral("GMINA")},
                {QStringLiteral("AdresSiedzibaNrDomu"), QStringLiteral("NR. DOMU")},
                {QStringLiteral("AdresSiedzibaNrLokalu"), QStringLiteral("NR. LOK.")},
                {QStringLiteral("AdresSiedzibaNrTele"), QStringLiteral("TELEFON")},
                {QStringLiteral("AdresSiedzibaNrFax"), QStringLiteral("FAX")}},
            QStringLiteral("Uwaga !!! Zgłoszenie musi posiadać przynajmniej jeden adres siedziby."),
            QStringLiteral("Czy usunąć wskazany adres siedziby ?"), QStringLiteral("ZAA")})
{
    setObjectName(QStringLiteral("frmEditFZgloszenieZAA"));
}

void TfrmEditFZgloszenieZAA::EditSubRow(bool add)
{
    auto address = ui::makeForm<TfrmEditFAdresyPlatnika>(this);
    if (add)
        address->ShowAdd();
    else
        address->ShowEdit();
}

// ---- bank account ----

TfrmEditFRachBankowe::TfrmEditFRachBankowe(QWidget* owner)
    : ZusSubRowForm(owner, QString())
{
    setObjectName(QStringLiteral("frmEditFRachBankowe"));
    ZusPageBuilder b(addPage(QStringLiteral("   III")), dsSub);
    b.section(QStringLiteral("III Informacja o rachunkach bankowych płatnika składek "));
    b.number(
        QStringLiteral("01. Nowy rachunek (1) / zamknięcie rachunku (2) :"), "TypZmianaKorekta");
    b.edit(QStringLiteral("02. Numer rachunku :"), "NumerRachunkuBankowego")
        ->setCharCase(ui::CharCase::Upper);
}

ui::ModalResult TfrmEditFRachBankowe::ShowAdd()
{
    BeginAdd(ZusSubRowCode::ZbaBankAccount);
    return showModal();
}

ui::ModalResult TfrmEditFRachBankowe::ShowEdit()
{
    BeginEdit(*DataSetMatrix[0]);
    return showModal();
}

QString TfrmEditFRachBankowe::Heading() const
{
    return QStringLiteral("Informacja o dodatkowym rachunku bankowym");
}

// ---- business address ----

TfrmEditFAdresyPlatnika::TfrmEditFAdresyPlatnika(QWidget* owner)
    : ZusSubRowForm(owner, QStringLiteral("Adres prowadzenia działalnośći przez płatnika składek"))
{
    setObjectName(QStringLiteral("frmEditFAdresyPlatnika"));
    ZusPageBuilder b(addPage(QStringLiteral("   III")), dsSub);
    b.section(QStringLiteral("III Adres prowadzenia działalności przez płatnika składek"));
    b.number(QStringLiteral("01. Nowy adres (1) / zakończenie prowadzenia działalności pod "
                            "adresem (2) :"),
        "TypZmianaKorekta");
    const std::pair<const char*, const char*> boxes[] = {
        {"02. Kod pocztowy :", "AdresSiedzibaKodPocztowy"},
        {"03. Miejscowość :", "AdresSiedzibaMiejscowosc"}, {"04. Gmina :", "AdresSiedzibaGmina"},
        {"05. Ulica :", "AdresSiedzibaUlica"}, {"06. Numer domu :", "AdresSiedzibaNrDomu"},
        {"07. Numer lokalu :", "AdresSiedzibaNrLokalu"},
        {"08. Numer telefonu :", "AdresSiedzibaNrTele"},
        {"09. Numer faksu :", "AdresSiedzibaNrFax"}};
    for (const auto& [caption, column] : boxes)
        b.edit(QString::fromUtf8(caption), column)->setCharCase(ui::CharCase::Upper);
}

ui::ModalResult TfrmEditFAdresyPlatnika::ShowAdd()
{
    BeginAdd(ZusSubRowCode::ZaaBusinessAddress);
    return showModal();
}

ui::ModalResult TfrmEditFAdresyPlatnika::ShowEdit()
{
    BeginEdit(*DataSetMatrix[0]);
    return showModal();
}

QString TfrmEditFAdresyPlatnika::Heading() const
{
    return QStringLiteral("Adres prowadzenia działalności gospodarczej");
}
