/*
 * Describes the report for contracts for specific work: its class record takes the field menu of
 * the civil-law base and adds its own resource and folder, and its constructor puts a small
 * centred page number on the footer band QRBand1 that the base class built.
 */
#include "rtf/repdziel.h"

#include "platform/report/elements.h"

namespace {

QString resName()
{
    return TfrmRepDzielo::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepDzielo::GetTemplateDir();
}

} // namespace

const TfrmRepRtfRepClass TfrmRepDzielo::Class = {"TfrmRepDzielo", &TfrmRepUmowaZlecDzielo::Class,
    &TfrmRepUmowaZlecDzielo::FillFieldMenu, &resName, &templateDir};

TfrmRepDzielo::TfrmRepDzielo(QWidget* owner)
    : TfrmRepUmowaZlecDzielo(owner)
{
    setObjectName(QStringLiteral("frmRepDzielo"));
    report::SystemText& page = QRBand1->addSystemText(QStringLiteral("QRSysData1"),
        QRectF(0, 2, QuickRep1.bandWidth(), 4), report::SystemText::Data::PageNumber,
        QStringLiteral("Strona "));
    page.font.pointSize = 7;
    page.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
}

QString TfrmRepDzielo::MissingTemplateMessage() const
{
    return QStringLiteral("Brak pliku szablonu umowy o dzieło");
}
