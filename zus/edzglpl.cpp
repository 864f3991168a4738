#include "zus/edzglpl.h"

#include "platform/ui/dbcontrols.h"
#include "zus/edzglub.h"

#include <QLabel>

ZusPayerIdentificationForm::ZusPayerIdentificationForm(QWidget* owner, const QString& caption,
    TZusDocType type, const QString& datePage, const QString& dateCaption)
    : ZusDocumentForm(owner, caption)
    , type_(type)
{
    {
        ZusPageBuilder b(addPage(QStringLiteral("I - II")), dsEdit);
        b.section(QStringLiteral("II. Dane identyfikacyjne płatnika składek"));
        edtNIP = b.edit(QStringLiteral("01. NIP (bez kresek) :"), "NIP");
        b.edit(QStringLiteral("02. REGON :"), "REGON");
        b.edit(QStringLiteral("03. PESEL :"), "PESEL");
        b.number(QStringLiteral("04. Rodzaj dokumentu :"), "TypDokumentu");
        b.edit(QStringLiteral("05. Seria i numer dokumentu :"), "SeriaDokumentu");
        b.edit(QStringLiteral("06. Nazwa skrócona :"), "NazwaSkrocona");
        b.edit(QStringLiteral("07. Nazwisko :"), "Nazwisko");
        b.edit(QStringLiteral("08. Imię :"), "ImiePierwsze");
        b.date(QStringLiteral("09. Data urodzenia :"), "DataUrodz");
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
