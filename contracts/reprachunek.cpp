/*
 * Builds the printed bill of a civil-law contract once as a tree of bands with named labels, then
 * fills those labels from the data for one bill at a time. The constructor fetches the datasets
 * and calls build; FormActivate takes the row the bills dataset stands on, finds its person and
 * contract through Pracownik and IdUmowy, and writes the texts by label name. The label names are
 * therefore the link between layout and data, and a rename has to be made on both sides.
 * SetDzieloCaptions changes only captions that FormActivate does not write, so the two can run in
 * either order.
 */
#include "contracts/reprachunek.h"

#include "admin/payerdata.h"
#include "admin/qvfirm.h"
#include "common/globvar.h"
#include "common/texthelpers.h"
#include "data/dm_proc.h"
#include "data/dmprc.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/elements.h"
#include "platform/sys/error.h"
#include "platform/sys/formats.h"
#include "reports/reportkit.h"

using reportkit::addText;

namespace {

// A null dataset gives an empty string, so FormActivate can pass on a person or contract that was
// not found and get blanks without testing at each field.
QString text(const db::Dataset* rows, const char* name)
{
    return rows ? rows->fieldByName(QLatin1String(name)).asString() : QString();
}

// A money or rate field in the amount picture; a missing value prints as 0.
QString amount(const db::Dataset& rows, const char* name)
{
    const db::Field& field = rows.fieldByName(QLatin1String(name));
    return report::formatValue(
        field.isNull() ? QVariant(0.0) : QVariant(field.asFloat()), reportkit::AmountMask);
}

// Reads the field itself, not the formatted text, so the words come from the same stored value as
// the figure that amount prints.
QString amountWords(const db::Dataset& rows, const char* name)
{
    return reportkit::AmountWords(rows.fieldByName(QLatin1String(name)).asFloat());
}

// "ul. Polna 5", with " lok. 7" when there is a flat number. A part that is
// missing leaves no trace: no "ul. " without a street, nothing at all for an
// address without street and house.
QString addressLine(const QString& street, const QString& house, const QString& flat)
{
    QStringList parts;
    if (!street.trimmed().isEmpty())
        parts << QStringLiteral("ul. ") + street.trimmed();
    if (!house.trimmed().isEmpty())
        parts << house.trimmed();
    // Tested before the flat is looked at, so a flat number alone prints nothing. House "5" and
    // flat "7" without a street still give "5 lok. 7".
    if (parts.isEmpty())
        return {};
    QString line = parts.join(QLatin1Char(' '));
    if (!flat.trimmed().isEmpty())
        line += QStringLiteral(" lok. ") + flat.trimmed();
    return line;
}

// The post office's town takes precedence over the locality, which is used only when the post is
// blank. The outer trim removes the joining space when either the code or the place is missing.
QString townLine(const QString& code, const QString& post, const QString& town)
{
    const QString place = post.trimmed().isEmpty() ? town.trimmed() : post.trimmed();
    return (code.trimmed() + QLatin1Char(' ') + place).trimmed();
}

} // namespace

TfrmRepRachunek::TfrmRepRachunek(QObject* owner)
    : QObject(owner)
{
    // The guard lives until the constructor ends, so the data module calls below run while this
    // browse kind is held.
    const ScopedBrowseKind kind(bkRepZlecenie);
    DmPrcGetDataSetMatrix();
    // The matrix is read only after the call above. The slot numbers are an agreement with the
    // data module: 11 has to be the bills and 0 the persons, because the code below reads their
    // fields by name.
    bills_ = DataSetMatrix[11];
    persons_ = DataSetMatrix[0];
    contracts_ = DmPrcGetBrowseSrc();
    // Throwing here means the destructor does not run, so it never meets a null pointer when it
    // closes the datasets.
    if (!bills_ || !persons_ || !contracts_)
        throw sys::Error(QStringLiteral("Brak zbiorów danych rachunku."));
    // Persons are opened here and contracts in FormActivate. The bills dataset is opened in
    // neither place: it has to be open and on the wanted row before FormActivate.
    if (!persons_->isActive())
        persons_->open();
    build();
}

// Closes the bills and persons datasets but deletes nothing. Code that goes on using either of
// them after the report is gone has to open it again.
TfrmRepRachunek::~TfrmRepRachunek()
{
    bills_->close();
    persons_->close();
}

report::Label& TfrmRepRachunek::label(const QString& name) const
{
    // A name that build did not add raises an error carrying that name, so a mismatch between
    // layout and filling shows at the first fill instead of as a blank on paper.
    auto* found = QuickRep1.find<report::Label>(name);
    if (!found)
        throw sys::Error(QStringLiteral("Brak pola wydruku %1.").arg(name));
    return *found;
}

void TfrmRepRachunek::set(const char* name, const QString& value) const
{
    label(QLatin1String(name)).text = value;
}

// Coordinates are relative to the band. Items that reach the right edge end at 186, for example
// 100 + 86 or 130 + 56, so a wider column has to take its space from its neighbour.
void TfrmRepRachunek::build()
{
    QuickRep1.title = QStringLiteral("Rachunek");
    QuickRep1.margins = QMarginsF(12, 10, 12, 8);
    // Returns the label so that the caller can adjust it further. An empty name marks fixed text
    // that is not looked up again.
    const auto caption = [](report::Band& band, const QString& name, double x, double y, double w,
                             const QString& text, double points = 8, bool bold = false) {
        return &addText(band, name, QRectF(x, y, w, 4.5), text, points, bold);
    };
    // Starts empty; the name is what FormActivate later uses to put the value in.
    const auto value = [](report::Band& band, const QString& name, double x, double y, double w,
                           double points = 8, bool bold = false) {
        return &addText(band, name, QRectF(x, y, w, 4.5), {}, points, bold);
    };
    // Right alignment together with the common amount mask keeps the decimals of a column under
    // each other.
    const auto money
        = [&value](report::Band& band, const QString& name, double x, double y, double w = 32) {
              value(band, name, x, y, w)->alignment = Qt::AlignRight | Qt::AlignVCenter;
          };

    // Numbers, payer and contractor.
    report::Band& head
        = QuickRep1.addBand(report::BandKind::Detail, QStringLiteral("DetailBand1"), 40);
    // The default height of 4.5 is raised to 6 for the 12-point number; the 9-point items of this
    // row get the same height so that they stay centred on one line with it.
    caption(head, {}, 0, 0, 30, QStringLiteral("Rachunek nr : "), 12, true)->geometry.setHeight(6);
    value(head, QStringLiteral("qrlNumerRachunku"), 30, 0, 60, 12, true)->geometry.setHeight(6);
    caption(head, {}, 100, 0, 26, QStringLiteral("Do Umowy nr :"), 9)->geometry.setHeight(6);
    value(head, QStringLiteral("qrlNumerUmowy"), 126, 0, 60, 9, true)->geometry.setHeight(6);
    caption(head, QStringLiteral("qrlZleceniodawca"), 0, 10, 80, QStringLiteral("Zleceniodawca :"),
        9, true);
    report::RichTextBox& payer
        = head.add<report::RichTextBox>(QStringLiteral("qrrZleceniodawca"), QRectF(0, 15, 92, 20));
    payer.font = reportkit::font(9);
    caption(head, QStringLiteral("qrlZleceniobiorca"), 100, 10, 80,
        QStringLiteral("Zleceniobiorca :"), 9, true);
    value(head, QStringLiteral("qrlNazwisko"), 100, 15.5, 86, 9, true);
    value(head, QStringLiteral("qrlAdres"), 100, 20, 86, 9);
    value(head, QStringLiteral("qrlMiasto"), 100, 24.5, 86, 9);
    caption(head, {}, 0, 34.5, 90, QStringLiteral("Za wykonanie następujących prac:"), 9, true);

    // From here on each band is added as a child of the one before it. The work text can be of any
    // length and stretches, so what follows it sits in separate bands and not at fixed positions
    // beneath it.
    report::Band& work = head.addChild(QStringLiteral("ChildBandPrace"), 6);
    report::Label& contractText
        = addText(work, QStringLiteral("qrlTextUmowy"), QRectF(4, 0.5, 182, 4.5), {}, 9);
    contractText.wordWrap = true;
    contractText.autoStretch = true;
    contractText.alignment = Qt::AlignLeft | Qt::AlignTop;

    // The amount, its words and the first signatures.
    report::Band& sum = work.addChild(QStringLiteral("ChildBandKwota"), 30);
    caption(sum, {}, 0, 2, 22, QStringLiteral("Na kwotę :"), 9, true);
    value(sum, QStringLiteral("qrlPrzychod"), 22, 2, 40, 9, true);
    caption(sum, {}, 0, 7, 22, QStringLiteral("Słownie :"), 9);
    // Wraps but does not stretch: from 7 it has a height of 9 and ends at 16, above the date row
    // at 19.
    report::Label& words = *value(sum, QStringLiteral("qrlSlownie"), 22, 7, 164, 9);
    words.wordWrap = true;
    words.alignment = Qt::AlignLeft | Qt::AlignTop;
    words.geometry.setHeight(9);
    caption(sum, {}, 0, 19, 14, QStringLiteral("Dnia :"), 9);
    value(sum, QStringLiteral("qrlDataRachunku"), 14, 19, 40, 9);
    for (const auto& [name, x] : {std::pair{"qrlPodpis1", 70.0}, std::pair{"qrlPodpis2", 136.0}}) {
        report::Shape& line
            = sum.addShape({}, QRectF(x, 22, 50, 1), report::Shape::Kind::HorizontalLine);
        line.pen.width = 0.2;
        report::Label& sign = *caption(
            sum, QLatin1String(name), x, 23.5, 50, QStringLiteral("Podpis zleceniobiorcy"), 7);
        sign.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
    }

    // The settlement beside the approvals.
    report::Band& settlement = sum.addChild(QStringLiteral("ChildBandRozliczenie"), 62);
    settlement.frame.top = true;
    const std::pair<const char*, const char*> lines[]
        = {{"Kwota brutto :", "qrlBrutto"}, {"Koszty uzyskania :", "qrlKoszty"},
            {"Kwota do opodat. :", "qrlDochod"}, {"Podatek :", "qrlPodatek"},
            {"Składka ZUS :", "qrlSkladkaZUS"}, {"Potrącenia :", "qrlPotracenie"},
            {"Przelew :", "qrlPrzelew"}, {"Do wypłaty :", "qrlWyplata"}};
    // Eight rows of 4.5 starting at 2 leave y at 38, and the payout words, receipt text and
    // signature line below are placed from there. Another row pushes them down by 4.5, while the
    // band height of 62 is a fixed number to be changed by hand.
    double y = 2;
    for (const auto& [text, name] : lines) {
        caption(settlement, {}, 0, y, 34, QString::fromUtf8(text), 8);
        money(settlement, QLatin1String(name), 34, y);
        y += 4.5;
    }
    // Looks the label up by name, so it has to come after the loop that adds it.
    label(QStringLiteral("qrlWyplata")).font.bold = true;
    caption(settlement, {}, 0, y + 1, 18, QStringLiteral("Słownie :"), 8);
    report::Label& payoutWords
        = *value(settlement, QStringLiteral("qrlSlownieWyplata"), 18, y + 1, 80, 8);
    payoutWords.wordWrap = true;
    payoutWords.alignment = Qt::AlignLeft | Qt::AlignTop;
    payoutWords.geometry.setHeight(8);
    caption(settlement, {}, 0, y + 11, 66, QStringLiteral("Kwotę powyższą otrzymałem(am) :"), 8);
    settlement.addShape({}, QRectF(0, y + 20, 66, 1), report::Shape::Kind::HorizontalLine);
    caption(settlement, {}, 0, y + 21, 66, QStringLiteral("data i podpis"), 7)->alignment
        = Qt::AlignHCenter | Qt::AlignVCenter;
    // Each entry is the top of a block and its text lines, 4 apart. The signature line sits 12
    // below the top whatever the number of lines: the first block has text at 2 and 6 and its line
    // at 14.
    const std::pair<double, QStringList> approvals[] = {
        {2, {QStringLiteral("Rachunek sprawdzono pod"), QStringLiteral("względem merytorycznym")}},
        {22, {QStringLiteral("Formalno rachunkowym")}},
        {38, {QStringLiteral("Zatwierdzono do wypłaty")}}};
    for (const auto& [top, texts] : approvals) {
        double at = top;
        for (const QString& line : texts) {
            caption(settlement, {}, 110, at, 76, line, 8);
            at += 4;
        }
        settlement.addShape({}, QRectF(130, top + 12, 56, 1), report::Shape::Kind::HorizontalLine);
        caption(settlement, {}, 130, top + 13, 56, QStringLiteral("data i podpis"), 7)->alignment
            = Qt::AlignHCenter | Qt::AlignVCenter;
    }

    // The contributions.
    report::Band& zus = settlement.addChild(QStringLiteral("ChildBandZUS"), 34);
    zus.frame.top = true;
    caption(zus, {}, 0, 1, 90, QStringLiteral("Składki ZUS i Ub. Zdrowotne :"), 9, true);
    caption(zus, {}, 0, 6, 60, QStringLiteral("Zleceniobiorca"), 8, true);
    caption(zus, {}, 64, 6, 60, QStringLiteral("Zleceniodawca"), 8, true);
    // Three columns at x 0, 64 and 128. A row takes 26 for the caption and 30 for the amount, so
    // the first column ends at 56 and the next begins at 64.
    const struct {
        double x;
        double y;
        const char* text;
        const char* name;
    } contributions[] = {{0, 10.5, "Ubezp. emeryt :", "qrlKwotaEmerPrac"},
        {0, 15, "Ubezp. rentow. :", "qrlKwotaRentPrac"},
        {0, 19.5, "Ubezp. chorob. :", "qrlKwotaChroPrac"},
        {64, 10.5, "Ubezp. emeryt :", "qrlKwotaEmerPracod"},
        {64, 15, "Ubezp. rentow. :", "qrlKwotaRentPracod"},
        {64, 19.5, "Ubezp. wypadk :", "qrlKwotaWypadPracod"},
        {128, 6, "Fundusz Pracy :", "qrlKwotaFP"}, {128, 10.5, "FGŚP :", "qrlKwotaFG"},
        {128, 15, "FEP :", "qrlKwotaFEP"}};
    // Captions go through fromUtf8 because they hold Polish letters, as in "FGŚP"; the label names
    // are plain ASCII, so QLatin1String is enough for them.
    for (const auto& c : contributions) {
        caption(zus, {}, c.x, c.y, 26, QString::fromUtf8(c.text), 8);
        money(zus, QLatin1String(c.name), c.x + 26, c.y, 30);
    }
    caption(zus, {}, 0, 25, 60, QStringLiteral("Składka ub.zdr. potr. z wyn. :"), 8);
    money(zus, QStringLiteral("qrlSkladkaPotrZWyn"), 56, 25);
    caption(zus, {}, 96, 25, 56, QStringLiteral("Składka ub.zdr. odliczona :"), 8);
    money(zus, QStringLiteral("qrlSkladkaOdliczona"), 152, 25);

    // The contractor's statement.
    report::Band& statement = zus.addChild(QStringLiteral("ChildBandOswiadczenie"), 50);
    statement.frame.top = true;
    caption(statement, QStringLiteral("qrlOswiadczenie"), 0, 1, 150,
        QStringLiteral("Oświadczenie zleceniobiorcy dla celów podatkowych :"), 9, true);
    // The "qrlO" names keep these labels apart from the contractor's block at the top: qrlNazwisko
    // there holds the joined full name, qrlONazwisko here the surname alone.
    const struct {
        double x;
        double y;
        const char* text;
        const char* name;
    } personal[]
        = {{0, 7, "Nazwisko :", "qrlONazwisko"}, {0, 11.5, "Pierwsze imię :", "qrlOImiePierwsze"},
            {0, 16, "Drugie imię :", "qrlOImieDrugie"},
            {0, 20.5, "Data urodzenia :", "qrlODataUrodzenia"},
            {0, 25, "Miejsce urodzenia :", "qrlOMiejsceUrodzenia"},
            {0, 29.5, "PESEL :", "qrlOPesel"}, {0, 34, "NIP :", "qrlONIP"},
            {96, 11.5, "Województwo :", "qrlOWojewodztwo"}, {96, 16, "Powiat :", "qrlOPowiat"},
            {96, 20.5, "Gmina :", "qrlODzielnica"}, {96, 25, "Ulica :", "qrlOUlica"},
            {96, 29.5, "Nr. domu :", "qrlONumerDomu"}, {96, 34, "Nr. lokalu :", "qrlONumerLokalu"},
            {96, 38.5, "Kod :", "qrlOKodPocztowy"}, {96, 43, "Miejscowość :", "qrlOMiejscowosc"}};
    caption(statement, {}, 96, 7, 60, QStringLiteral("Miejsce zamieszkania"), 8, true);
    for (const auto& p : personal) {
        caption(statement, {}, p.x, p.y, 32, QString::fromUtf8(p.text), 8);
        value(statement, QLatin1String(p.name), p.x + 32, p.y, 58, 8, true);
    }

    report::Band& footer
        = QuickRep1.addBand(report::BandKind::PageFooter, QStringLiteral("PageFooterBand1"), 6);
    // The imprint text is fetched once, while the layout is built, and stays the same for the
    // bills printed from this object.
    addText(footer, QStringLiteral("qrlImprint"), QRectF(0, 1, 150, 4), AppGetRepMetrix(), 6);
}

// Replaces the wording for the two parties set by build. FormActivate does not put the old
// captions back, so the change holds for the bills filled afterwards too.
void TfrmRepRachunek::SetDzieloCaptions()
{
    set("qrlZleceniodawca", QStringLiteral("Zamawiający :"));
    set("qrlZleceniobiorca", QStringLiteral("Wykonawca:"));
    set("qrlPodpis1", QStringLiteral("Podpis wykonawcy"));
    set("qrlPodpis2", QStringLiteral("Podpis wykonawcy"));
    set("qrlOswiadczenie", QStringLiteral("Oświadczenie wykonawcy dla celów podatkowych :"));
}

// The year of the bill's own date, not of the day of printing, so an old bill printed again keeps
// the rules of its year.
int TfrmRepRachunek::BillYear() const
{
    return bills_->fieldByName(QStringLiteral("DataRachunku")).asDate().year();
}

// Reads the bill row without moving it; the caller chooses the row first. Each value label is
// written on every call, with a blank where the person or contract is missing, so nothing of the
// previous bill stays on the page.
void TfrmRepRachunek::FormActivate()
{
    const db::Dataset& bill = *bills_;
    // A lookup that fails leaves the dataset on some other row; printing
    // that row would put another person's data on this bill.
    const db::Dataset* person = persons_->locate(QStringLiteral("ID"),
                                    bill.fieldByName(QStringLiteral("Pracownik")).asInteger())
        ? persons_
        : nullptr;
    // Opened before the search below, which needs an active dataset; later calls find it open
    // already.
    if (!contracts_->isActive())
        contracts_->open();
    const db::Dataset* contract = contracts_->locate(QStringLiteral("id"),
                                      bill.fieldByName(QStringLiteral("IdUmowy")).asInteger())
        ? contracts_
        : nullptr;
    // The bill is still filled, with blanks for what was not found, and its number is noted once
    // even when both lookups fail.
    if (!person || !contract)
        Incomplete << text(&bill, "NumerRachunkuUser");

    set("qrlNumerRachunku", text(&bill, "NumerRachunkuUser"));
    set("qrlNumerUmowy", text(contract, "NumerUmowy"));

    // Every bill of the run names the firm as the payer: one warning for all.
    if (!payerChecked_) {
        // Set before the check, so later calls skip it whatever its outcome. The payer box prints
        // a name and an address but no NIP, in keeping with the nip = false passed here.
        payerChecked_ = true;
        WarnMissingCurrentPayerData({.nip = false});
    }
    // Without a current firm an empty record stands in, and the payer box then has an empty name
    // and no address lines.
    const QvFirmData firm = CurrentFirm ? QvFirmData(*CurrentFirm) : QvFirmData{};
    auto& payer = *QuickRep1.find<report::RichTextBox>(QStringLiteral("qrrZleceniodawca"));
    // The box takes HTML, so the firm's data is escaped piece by piece before the tags are added;
    // an "&" or "<" in a name would otherwise be read as markup. The name line is always there,
    // address lines only when they have content.
    QStringList payerLines{
        QStringLiteral("<b>") + firm.NazwaPelna.toHtmlEscaped() + QStringLiteral("</b>")};
    for (const QString& line : {addressLine(firm.Ulica, firm.Dom, firm.Lokal),
             townLine(firm.KodPocztowy, firm.Poczta, firm.Miejscowosc)})
        if (!line.isEmpty())
            payerLines << line.toHtmlEscaped();
    payer.html = payerLines.join(QStringLiteral("<br>"));

    // Empty parts are left out before joining, so a missing second name adds no stray space, and
    // without a person the result is empty.
    QStringList names;
    for (const char* name : {"Nazwisko", "ImiePierwsze", "ImieDrugie"})
        if (const QString part = text(person, name); !part.isEmpty())
            names << part;
    set("qrlNazwisko", names.join(QLatin1Char(' ')));
    set("qrlAdres",
        person ? addressLine(
            text(person, "Ulica"), text(person, "NumerDomu"), text(person, "NumerLokalu"))
               : QString());
    set("qrlMiasto",
        person ? townLine(
            text(person, "KodPocztowy"), text(person, "Poczta"), text(person, "Miejscowosc"))
               : QString());
    // A contract whose text was left as the blank it starts with names its
    // work only in its title.
    QString work
        = text(contract, "TextUmowy").replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The trim serves only the test: a contract text with content keeps its own indentation and
    // line breaks. Without a contract both texts are empty and so is the label.
    if (work.trimmed().isEmpty())
        work = text(contract, "NazwaUmowy").trimmed();
    set("qrlTextUmowy", work);

    set("qrlPrzychod", amount(bill, "Przychod"));
    set("qrlSlownie", amountWords(bill, "Przychod"));
    set("qrlDataRachunku",
        sys::formatDate(bill.fieldByName(QStringLiteral("DataRachunku")).asDate()));
    // Pairs of label name and bill field. Przychod appears twice on the page, above as the bill's
    // amount and here as the gross line of the settlement.
    const std::pair<const char*, const char*> amounts[]
        = {{"qrlBrutto", "Przychod"}, {"qrlKoszty", "Koszty"}, {"qrlDochod", "Dochod"},
            {"qrlPodatek", "Podatek"}, {"qrlSkladkaZUS", "SkladkaZUS"},
            {"qrlPotracenie", "Potracenie"}, {"qrlPrzelew", "Przelew"}, {"qrlWyplata", "Wyplata"},
            {"qrlKwotaEmerPrac", "KwotaEmerPrac"}, {"qrlKwotaRentPrac", "KwotaRentPrac"},
            {"qrlKwotaChroPrac", "KwotaChroPrac"}, {"qrlKwotaEmerPracod", "KwotaEmerPracod"},
            {"qrlKwotaRentPracod", "KwotaRentPracod"}, {"qrlKwotaWypadPracod", "KwotaWypadPracod"},
            {"qrlKwotaFP", "KwotaFP"}, {"qrlKwotaFG", "KwotaFG"}, {"qrlKwotaFEP", "KwotaFEP"}};
    for (const auto& [name, field] : amounts)
        set(name, amount(bill, field));
    set("qrlSlownieWyplata", amountWords(bill, "Wyplata"));
    // Bills dated from 2003 on carry the health contribution in two fields, the deducted part and
    // the part taken from the pay. An earlier bill has the single KwotaKCH: with 50 in it, a bill
    // from 2002 prints 50 as deducted and 0 as taken from the pay.
    if (BillYear() >= 2003) {
        set("qrlSkladkaOdliczona", amount(bill, "SkladkaOdliczona"));
        set("qrlSkladkaPotrZWyn", amount(bill, "SkladkaPotrZWyn"));
    } else {
        set("qrlSkladkaOdliczona", amount(bill, "KwotaKCH"));
        set("qrlSkladkaPotrZWyn", report::formatValue(0.0, reportkit::AmountMask));
    }

    // The statement shows the person's fields one by one as stored, without the "ul." and "lok."
    // that addressLine adds above. Dzielnica is the field printed under the caption "Gmina".
    const std::pair<const char*, const char*> statement[]
        = {{"qrlONazwisko", "Nazwisko"}, {"qrlOImiePierwsze", "ImiePierwsze"},
            {"qrlOImieDrugie", "ImieDrugie"}, {"qrlOMiejsceUrodzenia", "MiejsceUrodzenia"},
            {"qrlOPesel", "Pesel"}, {"qrlONIP", "NIP"}, {"qrlOWojewodztwo", "Wojewodztwo"},
            {"qrlOPowiat", "Powiat"}, {"qrlODzielnica", "Dzielnica"}, {"qrlOUlica", "Ulica"},
            {"qrlONumerDomu", "NumerDomu"}, {"qrlONumerLokalu", "NumerLokalu"},
            {"qrlOKodPocztowy", "KodPocztowy"}, {"qrlOMiejscowosc", "Miejscowosc"}};
    // text accepts a null person and yields blanks. The birth date below reads its field directly,
    // so it has to test the pointer itself.
    for (const auto& [name, field] : statement)
        set(name, text(person, field));
    set("qrlODataUrodzenia",
        person ? sys::formatDate(person->fieldByName(QStringLiteral("DataUrodzenia")).asDate())
               : QString());
}
