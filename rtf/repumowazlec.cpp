/*
 * Gives commission contracts their own template source and error message, while the data, the
 * filling and the printing come from TfrmRepUmowaZlecDzielo.
 */
#include "rtf/repumowazlec.h"

namespace {

QString resName()
{
    return TfrmRepUmowaZlec::GetTemplateResName();
}

QString templateDir()
{
    return TfrmRepUmowaZlec::GetTemplateDir();
}

} // namespace

// Uses the base's menu function unchanged, as no placeholders are added.
const TfrmRepRtfRepClass TfrmRepUmowaZlec::Class = {"TfrmRepUmowaZlec",
    &TfrmRepUmowaZlecDzielo::Class, &TfrmRepUmowaZlecDzielo::FillFieldMenu, &resName, &templateDir};

TfrmRepUmowaZlec::TfrmRepUmowaZlec(QWidget* owner)
    : TfrmRepUmowaZlecDzielo(owner)
{
    setObjectName(QStringLiteral("frmRepUmowaZlec"));
}

QString TfrmRepUmowaZlec::MissingTemplateMessage() const
{
    return QStringLiteral("Brak pliku szablonu umowy zlecenia");
}
