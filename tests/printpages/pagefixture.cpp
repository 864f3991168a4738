/*
 * Builds an in-memory declaration store and points the print pages' global callback table at it. A
 * test adds headers and values, stands on a header, then hands a page to print(), which activates
 * it and prepares its report. The table is shared by the whole process, so the fixture built last
 * is the one that pages see.
 */
#include "tests/printpages/pagefixture.h"

#include "platform/db/field.h"
#include "tests/support/reporttext.h"

using namespace printpages;

PageFixture::PageFixture()
{
    using db::FieldDef;
    using db::FieldType;
    for (const char* name : {"ID", "Rok", "Miesiac", "Pracownik", "Typ"})
        headers.addField(FieldDef::data(QLatin1String(name), FieldType::Integer));
    headers.open();
    for (const char* name : {"ID_Parent", "ID_Pola", "Typ"})
        values.addField(FieldDef::data(QLatin1String(name), FieldType::Integer));
    values.addField(FieldDef::data(QStringLiteral("Wartosc"), FieldType::String, 120));
    // The first open finds stored_ empty. Each later open replays the rows through put(), which
    // leaves stored_ alone and so cannot disturb this loop.
    values.afterOpen = [this](db::Dataset&) {
        for (const Stored& row : std::as_const(stored_))
            put(row);
    };
    values.open();

    // The lambdas read the fields when called, so a test may change person, rok or grey between
    // two prints of one page.
    TQvYdDeklAppInter& a = uQvYdDeklAppInter;
    a.GetPityColorChecked = [this] { return grey; };
    a.GetPityEnlargeFontChecked = [this] { return enlarge; };
    a.GetA_Miesiac = [this] { return miesiac; };
    a.GetA_Rok = [this] { return rok; };
    a.FormatReportFontSize = [this](report::Report&, db::Dataset&, int) { ++fontCalls; };
    a.DmPrcGetBrowseSrc = [this] { return &headers; };
    a.DmPrcGetDataSetMatrix = [] {};
    a.dsmDataSetMatrix = [this] {
        TDataSetMatrix m{};
        m[0] = &values;
        return m;
    };
    a.GetRepMetrix = [](QString& text) { text = QStringLiteral("wydrukowano z testu"); };
    a.GetKey_Firma = [] { return 1; };
    a.GetKey_Person = [this] { return person; };
    a.GetKey_IDUmowy = [] { return 0; };
    a.GetBrowseKind = [this] { return kind; };
}

PageFixture::~PageFixture()
{
    // The callbacks hold this fixture's address and must not outlive it. The reset clears the
    // whole table, even if a later fixture had filled it.
    uQvYdDeklAppInter = {};
}

int PageFixture::addHeader(int year, int pracownik, int typ, int month)
{
    const int id = nextId_++;
    headers.append();
    headers.fieldByName(QStringLiteral("ID")).setAsInteger(id);
    headers.fieldByName(QStringLiteral("Rok")).setAsInteger(year);
    headers.fieldByName(QStringLiteral("Miesiac")).setAsInteger(month);
    headers.fieldByName(QStringLiteral("Pracownik")).setAsInteger(pracownik);
    headers.fieldByName(QStringLiteral("Typ")).setAsInteger(typ);
    headers.post();
    return id;
}

void PageFixture::addValue(int header, int position, const QString& value, int typ)
{
    // The row goes to both places: stored_ for the next reopening, values for a dataset that is
    // open now.
    stored_.append({header, position, value, typ});
    put(stored_.back());
}

void PageFixture::put(const Stored& row)
{
    values.append();
    values.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(row.header);
    values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(row.position);
    values.fieldByName(QStringLiteral("Typ")).setAsInteger(row.typ);
    values.fieldByName(QStringLiteral("Wartosc")).setAsString(row.value);
    values.post();
}

void PageFixture::standOn(int id)
{
    headers.locate(QStringLiteral("ID"), id);
}

report::Document PageFixture::print(TfrmQvYdDekPitRepParent& page)
{
    page.FormActivate();
    return page.GetQuickRep().prepare();
}

QString printed(const report::Document& document, const QString& name)
{
    // Several items of one name are joined with a bar. An item with empty text reads the same as
    // no item; shown() tells the two apart.
    return test::itemTexts(document, name).join(QLatin1Char('|'));
}

bool shown(const report::Document& document, const QString& name)
{
    for (const report::Page& page : document.pages) {
        if (!test::itemsNamed(page, name).isEmpty())
            return true;
    }
    return false;
}
