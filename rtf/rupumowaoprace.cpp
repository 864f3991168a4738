/*
 * Fills the document that ends an employment contract with notice, taking its own fields from one
 * row of "F0016Y&D" and the rest from the contract form it derives from. A single table,
 * Placeholders, drives both the field menu and the fill, so a new entry appears in both.
 * FormActivate reloads the template, fills it and binds it, in that order, and RozwiazanieId
 * selects the row.
 */
#include "rtf/rupumowaoprace.h"

namespace {

QString resName()
{
    return TTFrmRUPUmowaOPrace::GetTemplateResName();
}

QString templateDir()
{
    return TTFrmRUPUmowaOPrace::GetTemplateDir();
}

// The kind's placeholders in the order of the menu and the fill; the
// columns of each, joined with blanks.
const std::pair<const char*, QStringList> Placeholders[] = {{"rupDataWystawienia", {"Data_Wyst"}},
    {"rupMiejsceWystawienia", {"MIEJSCE_WYST"}}, {"OkresWypowiedzenia", {"OKRES_WYP"}},
    {"DataKonca", {"UPLYW_DNIA"}}, {"Przyczyna", {"PRZYCZ_1", "PRZYCZ_2", "PRZYCZ_3"}},
    {"SiedzibaSadu", {"SIEDZIBA_SADU"}}, {"KomisjaPojednawcza", {"KomisjaPojednawcza"}}};

} // namespace

// Declared extern in the header because the notice of changed terms prints the same sentence.
const QString KomisjaPojednawczaText = QStringLiteral(
    "Przed upływem tego terminu może Pan(Pani) złożyć wniosek o wszczęcie postępowania "
    "pojednawczego przed Komisją Pojednawczą.");

const TfrmRepRtfRepClass TTFrmRUPUmowaOPrace::Class = {"TTFrmRUPUmowaOPrace",
    &TfrmRepUmowaOPrace::Class, &TTFrmRUPUmowaOPrace::FillFieldMenu, &resName, &templateDir};

// The base gets an empty file name, and the template is loaded here in the body, after
// RozwiazanieId has been set.
TTFrmRUPUmowaOPrace::TTFrmRUPUmowaOPrace(
    QWidget* owner, const QString& FileName, int PracownikId, int UmowaId, int RozwiazanieId)
    : TfrmRepUmowaOPrace(owner, QString(), PracownikId, UmowaId)
    , RozwiazanieId(RozwiazanieId)
{
    LoadTemplate(FileName);
}

void TTFrmRUPUmowaOPrace::FillFieldMenu(
    QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    // At the top of the menu, before anything already in it.
    QMenu items;
    for (const auto& [placeholder, columns] : Placeholders)
        fieldmenu::addField(&items, QLatin1String(placeholder), imageIndex, onClick);
    items.addSeparator();
    // Null for an empty menu, in which case insertAction appends at the end.
    QAction* before = parent->actions().value(0);
    // Looping over actions() is sound although items shrinks, since it returns a copy of the list.
    // Each action needs its new parent, because items deletes the actions it still owns when it
    // goes out of scope. Inserting them all before the same action keeps their order.
    for (QAction* item : items.actions()) {
        items.removeAction(item);
        item->setParent(parent);
        parent->insertAction(before, item);
    }
    TfrmRepUmowaOPrace::AddContractFieldMenu(parent, imageIndex, onClick);
}

void TTFrmRUPUmowaOPrace::FormActivate()
{
    TfrmRepUmowaOPrace::FormActivate();
    ReloadTemplate();
    FillFields();
    BindRichText();
}

void TTFrmRUPUmowaOPrace::FillFields()
{
    RunQuery(QStringLiteral("SELECT * FROM \"F0016Y&D\" WHERE ID = :aId"), RozwiazanieId,
        [this](db::Dataset& query) {
            for (const auto& [placeholder, columns] : Placeholders) {
                // This column holds a flag rather than a text to print, so it is handled after the
                // loop.
                if (QLatin1String(placeholder) == QLatin1String("KomisjaPojednawcza"))
                    continue;
                QStringList parts;
                for (const QString& column : columns)
                    parts.append(FieldText(query, column));
                ReplaceField(QLatin1String(placeholder), parts.join(QLatin1Char(' ')));
            }
            // Any value other than "T", an empty one included, replaces the placeholder with
            // nothing.
            const bool board
                = FieldText(query, QStringLiteral("KomisjaPojednawcza")) == QLatin1String("T");
            ReplaceField(
                QStringLiteral("KomisjaPojednawcza"), board ? KomisjaPojednawczaText : QString());
        });
    TfrmRepUmowaOPrace::FillFields();
}
