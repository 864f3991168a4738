/*
 * Fills the notice that changes the terms of an employment contract: the row of "F0017Y&D" chosen
 * by WypowiedzenieId supplies the notice's fields, and the contract form it derives from adds its
 * own. Placeholders pairs each field with its columns and feeds both the menu and the fill. The
 * sentence about the conciliation board comes from the termination document's
 * KomisjaPojednawczaText.
 */
#include "rtf/wupumowaoprace.h"

namespace {

QString resName()
{
    return TFrmWUPUmowaOPrace::GetTemplateResName();
}

QString templateDir()
{
    return TFrmWUPUmowaOPrace::GetTemplateDir();
}

// The kind's placeholders in the order of the menu and the fill; the
// columns of each, joined with blanks.
const std::pair<const char*, QStringList> Placeholders[]
    = {{"wupMiejsceWystawienia", {"MIEJSCE_WYSTAW"}}, {"wupDataWystawienia", {"DATA_WYSTAW"}},
        {"WypowiedzenieDotyczy", {"WYPOW_WARUNKI"}}, {"OkresWypowiedzenia", {"OKRES_WYPOW"}},
        {"TerminWypowiedzenia", {"UPLYW_WYPOW"}}, {"PolowaTerminWypowiedzenia", {"UPLYW_POLOWY"}},
        {"Przyczyna", {"PRZYCZYNA_1", "PRZYCZYNA_2"}},
        {"NoweWarunki", {"NOWE_WARUNKI_1", "NOWE_WARUNKI_2"}}, {"SiedzibaSadu", {"SAD_PRACY"}},
        {"KomisjaPojednawcza", {"KomisjaPojednawcza"}}};

} // namespace

const TfrmRepRtfRepClass TFrmWUPUmowaOPrace::Class = {"TFrmWUPUmowaOPrace",
    &TfrmRepUmowaOPrace::Class, &TFrmWUPUmowaOPrace::FillFieldMenu, &resName, &templateDir};

// The contract form is built without a file name; the notice's template is loaded here, once
// WypowiedzenieId is known.
TFrmWUPUmowaOPrace::TFrmWUPUmowaOPrace(
    QWidget* owner, const QString& FileName, int PracownikId, int UmowaId, int WypowiedzenieId)
    : TfrmRepUmowaOPrace(owner, QString(), PracownikId, UmowaId)
    , WypowiedzenieId(WypowiedzenieId)
{
    LoadTemplate(FileName);
}

void TFrmWUPUmowaOPrace::FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick)
{
    // At the top of the menu, before anything already in it.
    QMenu items;
    for (const auto& [placeholder, columns] : Placeholders)
        fieldmenu::addField(&items, QLatin1String(placeholder), imageIndex, onClick);
    items.addSeparator();
    // Taken once, before the loop, so that the entries end up in table order ahead of the former
    // first one; null, for an empty menu, means append.
    QAction* before = parent->actions().value(0);
    for (QAction* item : items.actions()) {
        // The action leaves the temporary menu and changes parent before it is inserted; otherwise
        // it would be deleted together with items at the end of the function.
        items.removeAction(item);
        item->setParent(parent);
        parent->insertAction(before, item);
    }
    TfrmRepUmowaOPrace::AddContractFieldMenu(parent, imageIndex, onClick);
}

void TFrmWUPUmowaOPrace::FormActivate()
{
    TfrmRepUmowaOPrace::FormActivate();
    // Read anew after the base's activation, so the fill below finds the placeholders in place;
    // binding comes last, on the finished text.
    ReloadTemplate();
    FillFields();
    BindRichText();
}

void TFrmWUPUmowaOPrace::FillFields()
{
    RunQuery(QStringLiteral("SELECT * FROM \"F0017Y&D\" WHERE ID = :aId"), WypowiedzenieId,
        [this](db::Dataset& query) {
            for (const auto& [placeholder, columns] : Placeholders) {
                // A "T" must not be printed as such, so the flag is translated below instead of
                // being copied.
                if (QLatin1String(placeholder) == QLatin1String("KomisjaPojednawcza"))
                    continue;
                QStringList parts;
                for (const QString& column : columns)
                    parts.append(FieldText(query, column));
                // Two-column fields such as NoweWarunki become one text with a blank between the
                // parts; a single column passes through unchanged.
                ReplaceField(QLatin1String(placeholder), parts.join(QLatin1Char(' ')));
            }
            const bool board
                = FieldText(query, QStringLiteral("KomisjaPojednawcza")) == QLatin1String("T");
            ReplaceField(
                QStringLiteral("KomisjaPojednawcza"), board ? KomisjaPojednawczaText : QString());
        });
    TfrmRepUmowaOPrace::FillFields();
}
