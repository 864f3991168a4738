/*
 * Builds three dialogs for choosing a ZUS document, each with a column of radio buttons on the
 * centre panel inherited from TfrmDialogSzablon. The constructors create the buttons through
 * shared helpers, and the checked button is the whole result: nothing here acts on the choice. The
 * insurance and settlement dialogs also preselect a button on activation, from the global arrays
 * ZglUbezpFilter and RaportyFilter, which overrides what was checked before. The insurance dialog
 * also fills in a date when shown, and DataDeklaracji depends on that having happened.
 */
#include "zus/dlgaddzus.h"

#include "common/globvar.h"
#include "platform/sys/clock.h"
#include "platform/ui/dateedit.h"
#include "platform/ui/exceptions.h"
#include "platform/ui/formkit.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Passing pnlCenter to the layout's constructor installs it there, so widgets added later become
// children of that panel and are freed with it. A widget holds one layout at a time, so this is
// called once per dialog, before any button is made.
QVBoxLayout* column(TfrmDialogSzablon& dialog, const QString& heading, const QString& caption)
{
    dialog.setWindowTitle(caption);
    dialog.pnlCaption->setText(heading);
    auto* v = new QVBoxLayout(dialog.pnlCenter);
    v->setContentsMargins(10, 10, 10, 10);
    return v;
}

// Buttons appear in the order of the calls. One created with `shown` false still belongs to the
// group and can be checked from code; it just takes no room in the column.
QRadioButton* documentRadio(QWidget* parent, QVBoxLayout* v, QButtonGroup* group, const char* name,
    const QString& caption, bool shown = true)
{
    QRadioButton* radio = ui::radio(parent, name, caption);
    group->addButton(radio);
    v->addWidget(radio);
    radio->setVisible(shown);
    return radio;
}

// Checks `chosen` among `buttons`, or unchecks them all when it is nullptr.
void checkOnly(
    QButtonGroup* group, std::initializer_list<QRadioButton*> buttons, QRadioButton* chosen)
{
    // Qt refuses to uncheck the checked button of an exclusive group, so a null `chosen` would
    // leave the old choice standing. Exclusivity is lifted for the loop and restored afterwards;
    // restoring it does not check anything by itself.
    group->setExclusive(false);
    for (QRadioButton* button : buttons)
        button->setChecked(button == chosen);
    group->setExclusive(true);
}

} // namespace

// This dialog has no activation hook, so rdbZPA is the starting choice whatever the global filters
// hold.
TfrmDlgAddZgloszeniaPl::TfrmDlgAddZgloszeniaPl(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgAddZgloszeniaPl"));
    QVBoxLayout* v = column(
        *this, QStringLiteral("DOKUMENTY ZGŁOSZENIOWE"), QStringLiteral("Nowe zgłoszenie "));
    auto* group = new QButtonGroup(this);
    rdbZPA = documentRadio(pnlCenter, v, group, "rdbZPA",
        QStringLiteral("Zgłoszenie danych płatnika składek - osoby prawnej ... ZUS ZPA"));
    rdbZFA = documentRadio(pnlCenter, v, group, "rdbZFA",
        QStringLiteral("Zgłoszenie danych płatnika składek - osoby fizycznej ...ZUS ZFA"));
    rdbZIPA = documentRadio(pnlCenter, v, group, "rdbZIPA",
        QStringLiteral("Zgłoszenie zmiany danych identyfikacyjnych płatnika składek ZUS ZIPA"),
        false);
    rdbZWPA = documentRadio(pnlCenter, v, group, "rdbZWPA",
        QStringLiteral("Wyrejestrowanie płatnika składek ZUS ZWPA"), false);
    rdbZBA = documentRadio(pnlCenter, v, group, "rdbZBA",
        QStringLiteral("Informacja o rachunkach bankowych płatnika składek ZUS ZBA "));
    rdbZAA = documentRadio(pnlCenter, v, group, "rdbZAA",
        QStringLiteral("Adresy prowadzenia działalności gospodarczej płatnika składek ZUS ZAA"));
    rdbZPA->setChecked(true);
    v->addStretch();
    resize(520, 260);
}

TfrmDlgAddZgloszeniaUS::TfrmDlgAddZgloszeniaUS(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgAddZgloszeniaUS"));
    QVBoxLayout* v = column(
        *this, QStringLiteral("DOKUMENTY ZGŁOSZENIOWE"), QStringLiteral("Nowe zgłoszenie "));
    auto* documents = new QButtonGroup(this);
    // The ampersand sits on a different letter in each caption, because the captions begin alike
    // and every Alt shortcut in this dialog has to be distinct.
    rdbZUA = documentRadio(
        pnlCenter, v, documents, "rdbZUA", QStringLiteral("Zgł&oszenie do ubezpieczeń (ZUS ZUA)"));
    rdbZZA = documentRadio(pnlCenter, v, documents, "rdbZZA",
        QStringLiteral("Zgło&szenie do ubezpieczenia zdrowotnego (ZUS ZZA)"));
    rdbZIUA = documentRadio(pnlCenter, v, documents, "rdbZIUA",
        QStringLiteral("Zgłosz&enie zmiany danych identyfikacyjnych (ZUS ZIUA) "), false);
    rdbZIUA->setEnabled(false);
    rdbZWUA = documentRadio(pnlCenter, v, documents, "rdbZWUA",
        QStringLiteral("&Wyrejestrowanie / kontynuacja ubezpieczeń  (ZUS ZWUA) "));
    rdbZCZA = documentRadio(pnlCenter, v, documents, "rdbZCZA",
        QStringLiteral("Zgłosze&nie danych o człon. rodziny, których adres zm. jest zgodny "
                       "...(ZUS ZCZA) "));
    rdbZCNA = documentRadio(pnlCenter, v, documents, "rdbZCNA",
        QStringLiteral("Zgłoszen&ie danych o człon. rodziny, których adres zm. nie jest zgodny "
                       "...(ZUS ZCNA)"));
    // Radio buttons under one parent exclude each other by default. A second group lets a document
    // and a person option stay checked together.
    auto* persons = new QButtonGroup(this);
    rdbPojedynczaOsoba = documentRadio(
        pnlCenter, v, persons, "rdbPojedynczaOsoba", QStringLiteral("&Pojedyńcza osoba"));
    rdbGrupa
        = documentRadio(pnlCenter, v, persons, "rdbGrupa", QStringLiteral("&Grupa osób"), false);
    rdbPojedynczaOsoba->setChecked(true);
    // Kept because FormActivate has to lift this group's exclusivity to clear the choice.
    documents_ = documents;
    // A group is for the documents of one person each; the family documents
    // are made one at a time.
    for (QRadioButton* single : {rdbZUA, rdbZZA, rdbZIUA, rdbZWUA})
        ui::connectGuarded(
            single, &QRadioButton::clicked, this, [this] { rdbGrupa->setEnabled(true); });
    for (QRadioButton* family : {rdbZCZA, rdbZCNA})
        ui::connectGuarded(
            family, &QRadioButton::clicked, this, [this] { rdbGrupa->setEnabled(false); });
    // The other direction of the same rule: choosing the group locks the family documents and
    // choosing one person unlocks them. Qt emits clicked for user action but not for setChecked,
    // so the preselection in FormActivate does not run these handlers.
    ui::connectGuarded(rdbPojedynczaOsoba, &QRadioButton::clicked, this, [this] {
        rdbZCZA->setEnabled(true);
        rdbZCNA->setEnabled(true);
    });
    ui::connectGuarded(rdbGrupa, &QRadioButton::clicked, this, [this] {
        rdbZCZA->setEnabled(false);
        rdbZCNA->setEnabled(false);
    });
    dbeDataDeklaracji = ui::named(new ui::DateEdit(pnlCenter), "dbeDataDeklaracji");
    auto* dateRow = new QHBoxLayout;
    auto* dateLabel = new QLabel(QStringLiteral("&Data wypełnienia deklaracji :"), pnlCenter);
    // The buddy link makes Alt+D in the label move the focus to the date field.
    dateLabel->setBuddy(dbeDataDeklaracji);
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dbeDataDeklaracji);
    dateRow->addStretch();
    v->addLayout(dateRow);
    v->addStretch();
    resize(640, 320);
    onShow = [this] { FormShow(); };
    onActivate = [this] { FormActivate(); };
}

// Picks the document for the first set entry of ZglUbezpFilter, or clears the choice when none of
// the six is set.
void TfrmDlgAddZgloszeniaUS::FormActivate()
{
    // Positions here are the indexes of ZglUbezpFilter, not the order on screen, where rdbZCZA
    // comes before rdbZCNA. With entries 3 and 5 set, the loop stops at 3 and checks rdbZCNA.
    QRadioButton* const byEntry[] = {rdbZUA, rdbZZA, rdbZIUA, rdbZCNA, rdbZCZA, rdbZWUA};
    QRadioButton* chosen = nullptr;
    for (int entry = 0; entry < 6 && !chosen; ++entry)
        if (ZglUbezpFilter[size_t(entry)])
            chosen = byEntry[entry];
    checkOnly(documents_, {rdbZUA, rdbZZA, rdbZIUA, rdbZCNA, rdbZCZA, rdbZWUA}, chosen);
}

void TfrmDlgAddZgloszeniaUS::FormShow()
{
    TfrmDialogSzablon::FormShow();
    // The moment is stored once so that the date put in the field and the time used by
    // DataDeklaracji come from the same reading of the clock. Showing the dialog again replaces
    // both.
    shownAt_ = sys::now();
    dbeDataDeklaracji->setDate(shownAt_.date());
}

// Opened on 3 March at 14:20 with 28 February typed in, this gives 28 February 14:20. It needs
// FormShow to have run, since shownAt_ is set there.
QDateTime TfrmDlgAddZgloszeniaUS::DataDeklaracji() const
{
    // The filling date the user typed counts, with the time the dialog opened.
    return QDateTime(dbeDataDeklaracji->date(), shownAt_.time());
}

TfrmDlgAddDeklaracje::TfrmDlgAddDeklaracje(QWidget* owner)
    : TfrmDialogSzablon(owner)
{
    setObjectName(QStringLiteral("frmDlgAddDeklaracje"));
    QVBoxLayout* v = column(*this, QStringLiteral("DOKUMENTY ROZLICZENIOWE"),
        QStringLiteral("Nowe deklaracje rozliczeniowe"));
    auto* group = new QButtonGroup(this);
    rdbRCA = documentRadio(pnlCenter, v, group, "rdbRCA",
        QStringLiteral("Raport imienny dla płatników uprawnionych do wypłaty z ub. chorobowego "
                       "(ZUS RCA)"));
    rdbRNA = documentRadio(pnlCenter, v, group, "rdbRNA",
        QStringLiteral("Raport imienny dla płatników nie uprawnionych do wypłaty z ub. "
                       "chorobowego (ZUS RNA)"));
    rdbRZA = documentRadio(pnlCenter, v, group, "rdbRZA",
        QStringLiteral("Raport imienny o należnych składkach na ubezpieczenie zdrowotne (ZUS "
                       "RZA)"));
    rdbRSA = documentRadio(pnlCenter, v, group, "rdbRSA",
        QStringLiteral("Raport imienny o wypłaconych świadczeniach i przerwach w opłacaniu "
                       "składek (ZUS RSA)"));
    rdbDRA = documentRadio(
        pnlCenter, v, group, "rdbDRA", QStringLiteral("Deklaracja rozliczeniowa (ZUS DRA)"), false);
    rdbDRA->setEnabled(false);
    // A starting choice only: FormActivate replaces or clears it according to RaportyFilter.
    rdbRNA->setChecked(true);
    group_ = group;
    v->addStretch();
    resize(600, 240);
    onActivate = [this] { FormActivate(); };
}

void TfrmDlgAddDeklaracje::FormActivate()
{
    // The array order is the priority and the number is the index into RaportyFilter, so the two
    // differ. With entries 0 and 1 both set, rdbRNA wins because its entry 1 is tested first; with
    // 0 and 2 set, rdbRCA wins.
    const std::pair<QRadioButton*, int> byPriority[]
        = {{rdbRNA, 1}, {rdbRCA, 0}, {rdbRZA, 2}, {rdbDRA, 3}};
    for (const auto& [radio, entry] : byPriority) {
        if (RaportyFilter[size_t(entry)]) {
            // A plain setChecked is enough here, as the exclusive group unchecks the previous
            // button itself.
            radio->setChecked(true);
            return;
        }
    }
    // Reached when none of the four entries is set; this also removes the rdbRNA choice made in
    // the constructor, which needs checkOnly to get past the group's exclusivity.
    checkOnly(group_, {rdbRNA, rdbRCA, rdbRZA, rdbDRA}, nullptr);
}
