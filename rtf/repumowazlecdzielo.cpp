#include "rtf/repumowazlecdzielo.h"

#include "rtf/reprtfrepfirmapracownik.h"

namespace {

QString none()
{
    return {};
}

} // namespace

const TfrmRepRtfRepClass TfrmRepUmowaZlecDzielo::Class = {"TfrmRepUmowaZlecDzielo",
    &TfrmRepRtfRep::Class, &TfrmRepUmowaZlecDzielo::FillFieldMenu, &none, &none};

const TfrmRepRtfRepClass TfrmRepDzielo::Class
    = {"TfrmRepDzielo", &TfrmRepUmowaZlecDzielo::Class, &TfrmRepUmowaZlecDzielo::FillFieldMenu,
        &TfrmRepDzielo::GetTemplateResName, &TfrmRepDzielo::GetTemplateDir};

const TfrmRepRtfRepClass TfrmRepUmowaZlec::Class
    = {"TfrmRepUmowaZlec", &TfrmRepUmowaZlecDzielo::Class, &TfrmRepUmowaZlecDzielo::FillFieldMenu,
        &TfrmRepUmowaZlec::GetTemplateResName, &TfrmRepUmowaZlec::GetTemplateDir};

void TfrmRepUmowaZlecDzielo::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    using namespace fieldmenu;
    addFields(addSubmenu(parent, QStringLiteral("Zleceniodawca"), imageIndex),
        {"Zleceniodawca", "AdresZleceniodawca", "KodMiastoZleceniodawca", "KodZleceniodawca",
            "MiastoZleceniodawca", "PocztaZleceniodawca", "ReprezentA", "ReprezentB"},
        imageIndex, onClick);
    addFields(addSubmenu(parent, QStringLiteral("Zleceniobiorca"), imageIndex),
        {"Zleceniobiorca", "PESELZleceniobiorca", "NIPZleceniobiorca", "AdresZleceniobiorca",
            "KodMiastoZleceniobiorca", "KodZleceniobiorca", "MiastoZleceniobiorca",
            "PocztaZleceniobiorca", "Dowod"},
        imageIndex, onClick);
    addFields(parent,
        {"-", "NumerUmowy", "DataWystawieniaUmowy", "DataOd", "DataDo", "TextUmowy", "Przychod",
            "Slownie"},
        imageIndex, onClick);
    TfrmRepRtfRep::FillFieldMenu(parent, imageIndex, onClick);
}
