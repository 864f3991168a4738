/*
 * Chooses, configures and operates the datasets behind the small registers, the employment
 * documents and the tax and ZUS declarations. The constructor sets them up over the session "YD"
 * without opening them; PrepareBrowseKind then points BrowseSrc and EditSrc at the pair for the
 * global BrowseKind and puts them on the folder their tag names. Record operations work on that
 * pair, finding the edit row from the browse row by key, while GetDataSetMatrix hands out the
 * auxiliary datasets of the kind. Filters and folders come from globals, so the caller sets those
 * and BrowseKind first.
 */
#include "data/dmprx_st.h"

#include "common/globvar.h"
#include "data/declarationtables.h"
#include "data/hrtables.h"
#include "data/zusdocs.h"
#include "platform/db/schema.h"
#include "platform/db/session.h"

TdmPrx_St* dmPrx_St = nullptr;

namespace {

// The tag decides the folder: folderForTag turns 10 into DictionaryDbPath and 20 into FirmDbPath.
// A dataset with tag 0, such as qryTest or tblElementy_br, keeps its folder in OpenByTag and gets
// one from repoint.
constexpr int TagDictionary = 10;
constexpr int TagFirm = 20;

// Certificates moved to their own table with the 2003 form.
constexpr int FirstYearOfFSwiad = 2003;

// The yearly PIT-4R replaced the monthly PIT-4 with the tax year 2007.
constexpr int FirstYearOfPit4R = 2007;

const QString SessionName = QStringLiteral("YD");

// The declarations of the employee records' and the declarations' tables, which
// this module writes by statements of its own.
const db::Catalogue& writtenTables()
{
    static const db::Catalogue filled = [] {
        db::Catalogue c;
        registerHrTables(c);
        registerDeclarationTables(c);
        return c;
    }();
    return filled;
}

void setUpTable(db::TableDataset& table, db::Session* session, const QString& name,
    const QString& tableName, int tag, const QString& indexName = {})
{
    table.setName(name);
    table.setSession(session);
    table.setTag(tag);
    table.setTableName(tableName);
    if (!indexName.isEmpty())
        table.setIndexName(indexName);
}

// Without sql the query has no statement until a later setSql; qryEtaty, qryZlec, qryRach and
// qryPerson begin that way and get theirs from rebuild.
void setUpQuery(db::QueryDataset& query, db::Session* session, const QString& name, int tag,
    const QStringList& sql = {})
{
    query.setName(name);
    query.setSession(session);
    query.setTag(tag);
    if (!sql.isEmpty())
        query.setSql(sql);
}

QString quoteIdentifier(const QString& name)
{
    // Table names such as F0014Y&D.DB contain an ampersand and a dot, which SQL accepts in a name
    // only between double quotes; a quote inside the name is doubled.
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\""))
        + QLatin1Char('"');
}

// The write statements of a query over one table of the employee records, made
// from the table's declaration so that they follow its columns. The key is
// left to the engine on insert.
void fillUpdateSql(db::UpdateSql& updates, const QString& table)
{
    const db::TableDef* def = writtenTables().find(table);
    if (!def)
        throw db::DatabaseError(
            QStringLiteral("Tabela '%1' nie jest zadeklarowana").arg(table), 0, {}, table);
    QStringList assignments;
    QStringList columns;
    QStringList values;
    for (const db::ColumnDef& column : def->columns()) {
        // The key is matched without regard to case, so Id is left out too. A column PRAC_ID adds
        // "PRAC_ID" = :PRAC_ID to the assignments, "PRAC_ID" to the columns and :PRAC_ID to the
        // values, so the last two lists keep the same length and order.
        if (column.name.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            continue;
        assignments << QStringLiteral("  %1 = :%2").arg(quoteIdentifier(column.name), column.name);
        columns << quoteIdentifier(column.name);
        values << QLatin1Char(':') + column.name;
    }
    const QString quoted = quoteIdentifier(table + QStringLiteral(".DB"));
    updates.modifySql = QStringList{QStringLiteral("update %1").arg(quoted), QStringLiteral("set")}
        + QStringList{assignments.join(QStringLiteral(",\n"))}
        + QStringList{QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
    updates.insertSql = QStringList{QStringLiteral("insert into %1").arg(quoted),
        QStringLiteral("  (%1)").arg(columns.join(QStringLiteral(", "))), QStringLiteral("values"),
        QStringLiteral("  (%1)").arg(values.join(QStringLiteral(", ")))};
    updates.deleteSql = QStringList{QStringLiteral("delete from %1").arg(quoted),
        QStringLiteral("where"), QStringLiteral("  ID = :OLD_ID")};
}

// Payroll rows of the lists issued in a date range. A row belongs to every
// list of its month; asking whether such a list exists, rather than joining
// the lists, gives each row once also when a month has a basic and an
// additional list, so the declaration sums count every payroll row once. The
// bounds compare as dates whatever the caller binds (a date-time parameter
// would otherwise order after the date of the same day).
QStringList listsQuery(bool upperBoundIncluded, bool oneEmployee)
{
    // The flag chooses between a closed and a half-open range. With aDataMax 31 March the bound
    // must be included to catch a list of that day; with aDataMax 1 April it must be excluded, or
    // a list of 1 April would count in both March and April.
    QStringList sql{QStringLiteral("SELECT d1.* FROM \"F0001Y&D.DB\" d1"),
        QStringLiteral("WHERE EXISTS (SELECT 1 FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("  WHERE (d.DataWystawienia >= date(:aDataMin))"),
        upperBoundIncluded ? QStringLiteral("  AND (d.DataWystawienia <= date(:aDataMax))")
                           : QStringLiteral("  AND (d.DataWystawienia < date(:aDataMax))"),
        QStringLiteral("  AND (d.Miesiac = d1.Miesiac) AND (d.Rok = d1.Rok))")};
    if (oneEmployee)
        sql << QStringLiteral("AND (d1.Pracownik = :aPracownik)");
    return sql;
}

// Payroll rows of one employee counted in the year in which the first list
// of their month was issued: a month whose lists fall in two years (a basic
// list in December, an additional one in January) counts once, in the first.
QStringList firstListQuery()
{
    // A December payroll with lists of 28 December 2004 and 10 January 2005 has the minimum 28
    // December 2004, so the range of 2004 takes it and that of 2005 does not. BETWEEN includes
    // both ends. A month without a list has a null minimum, which lies in no range, so its rows
    // stay out.
    return {QStringLiteral("SELECT d1.* FROM \"F0001Y&D.DB\" d1"),
        QStringLiteral("WHERE ((SELECT MIN(d.DataWystawienia) FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("  WHERE (d.Miesiac = d1.Miesiac) AND (d.Rok = d1.Rok))"),
        QStringLiteral("  BETWEEN date(:aDataMin) AND date(:aDataMax))"),
        QStringLiteral("AND (d1.Pracownik = :aPracownik)"),
        QStringLiteral("ORDER BY d1.Rok, d1.Miesiac")};
}

// Payroll rows whose month's first list was issued in [aDataMin, aDataMax):
// a month with lists issued in two windows (a basic list on 31 December, an
// additional one on 10 January) counts once, in the window of the first.
// A firm's year is a hundred thousand rows of some two hundred columns, so
// the query gives only the columns the PIT-4R reads, not the whole row, and
// chooses the months from the lists first, then finds their rows through the
// month index instead of testing every row of every year. The sums do not
// depend on the rows' order, so they come unsorted, as the index gives them.
QStringList firstIssueQuery()
{
    // The inner query yields one row per year and month, so the join cannot repeat a payroll row
    // however many lists its month has. The window is half-open: for January pass 1 January and 1
    // February, and a month first issued on 1 February falls into the next window. The test stands
    // in HAVING because MIN exists only after grouping.
    return {QStringLiteral("SELECT d1.Id, d1.Pracownik, d1.Przychod, d1.Podatek, "
                           "d1.PodatekPodat_19, d1.Podat_pit40Doplata, "
                           "d1.Podat_pit40NadplataZal, d1.Podat_pit40NadplataGot"),
        QStringLiteral("FROM (SELECT d.Rok, d.Miesiac FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("  GROUP BY d.Rok, d.Miesiac"),
        QStringLiteral("  HAVING (MIN(d.DataWystawienia) >= date(:aDataMin))"),
        QStringLiteral("  AND (MIN(d.DataWystawienia) < date(:aDataMax))) w"),
        QStringLiteral("JOIN \"F0001Y&D.DB\" d1 ON (d1.Miesiac = w.Miesiac) AND (d1.Rok = w.Rok)")};
}

// Payroll rows of the monthly PIT-4 (the tax years to 2006): the window of
// firstIssueQuery with the columns of the form's rows 1 and 8 and the
// cumulated earnings of the row's own employee, which place a holiday benefit
// taxed by them in a bracket of the scale.
QStringList monthlyPit4Query()
{
    // The LEFT JOIN keeps a payroll row that has no matching employee, with a null Zarobek; an
    // inner join would drop its amounts from the declaration.
    return {QStringLiteral("SELECT d1.Id, d1.Pracownik, d1.Przychod, d1.ZPrzychod, "
                           "d1.ZUSKwotaEmeryt_Pracownik, d1.ZUSKwotaRentowe_Pracownik, "
                           "d1.ZUSKwotaChorob_Pracownik, d1.OpcjeEtatow, d1.DodatDodatek1_1, "
                           "d1.Podat_19, d1.PodatekPodat_19, d1.SwiadczenieUrlop, "
                           "d1.ProgPodatkowy, d1.Podatek, d1.Podat_pit40Doplata, "
                           "d1.Podat_pit40NadplataZal, d1.Podat_pit40NadplataGot, p.Zarobek"),
        QStringLiteral("FROM (SELECT d.Rok, d.Miesiac FROM \"F0012Y&D.DB\" d"),
        QStringLiteral("  GROUP BY d.Rok, d.Miesiac"),
        QStringLiteral("  HAVING (MIN(d.DataWystawienia) >= date(:aDataMin))"),
        QStringLiteral("  AND (MIN(d.DataWystawienia) < date(:aDataMax))) w"),
        QStringLiteral("JOIN \"F0001Y&D.DB\" d1 ON (d1.Miesiac = w.Miesiac) AND (d1.Rok = w.Rok)"),
        QStringLiteral("LEFT JOIN \"F0003Y&D.DB\" p ON (p.Id = d1.Pracownik)")};
}

// Bills of civil-law contracts dated in a range.
QStringList billsQuery(bool upperBoundIncluded, bool onePerson)
{
    QStringList sql{QStringLiteral("SELECT * FROM \"FRach_YD.DB\""),
        upperBoundIncluded ? QStringLiteral("WHERE (DataRachunku >= date(:aDataMin)) AND "
                                            "(DataRachunku <= date(:aDataMax))")
                           : QStringLiteral("WHERE (DataRachunku >= date(:aDataMin)) AND "
                                            "(DataRachunku < date(:aDataMax))")};
    if (onePerson)
        sql << QStringLiteral("AND (PRACOWNIK = :aPracownik)");
    return sql;
}

QStringList civilQuery()
{
    return {QStringLiteral("SELECT * FROM \"FZlec.DB\"")};
}

// Payroll rows of one employee in one month.
QStringList monthQuery()
{
    return {QStringLiteral("select  d1.* FROM \"F0001Y&D.DB\" d1"), QStringLiteral("WHERE "),
        QStringLiteral("    (d1.Miesiac = :Miesiac) and (d1.Rok = :Rok)"),
        QStringLiteral("AND (d1.Pracownik = :aPracownik)")};
}

QString declarationFilter(TBrowseKind kind)
{
    // In 2005 the kind bkPity_11_Browse gives "(ROK =2005 ) AND (TYP =4)". The year is fixed in
    // the text, so a changed A_Rok needs a newly built filter.
    return QStringLiteral("(ROK =") + QString::number(A_Rok) + QStringLiteral(" ) AND (TYP =")
        + QString::number(PitTypOfBrowseKind(kind)) + QLatin1Char(')');
}

// "first[, second][, third]": each later part only when its field is not null.
QString joinPresent(const db::Dataset& dataSet, std::initializer_list<const char*> names)
{
    // The parts a, null and c give "a, c": the separator is added together with a later part, so a
    // missing middle part leaves no double comma.
    QString text;
    bool first = true;
    for (const char* name : names) {
        const db::Field& field = dataSet.fieldByName(QLatin1String(name));
        if (first)
            text = field.asString();
        else if (!field.isNull())
            text += QStringLiteral(", ") + field.asString();
        first = false;
    }
    return text;
}

QString text(const db::Dataset& dataSet, const char* name)
{
    return dataSet.fieldByName(QLatin1String(name)).asString();
}

// Serves qrySwiadPr_br as onCalcFields. It reads the PRAC_ names which that query joins in from
// the employee table and fills the seven calculated fields declared in the constructor, so the
// names must agree in all three places.
void composeCertificateTexts(db::Dataset& q)
{
    q.fieldByName(QStringLiteral("IMIE_NAZW"))
        .setAsString(text(q, "PRAC_IMIE1") + QLatin1Char(' ') + text(q, "PRAC_IMIE2")
            + QLatin1Char(' ') + text(q, "PRAC_NAZWISKO"));
    q.fieldByName(QStringLiteral("IMIONA_RODZ"))
        .setAsString(text(q, "PRAC_IMIE_OJCA") + QStringLiteral(", ") + text(q, "PRAC_IMIE_MATKI"));
    q.fieldByName(QStringLiteral("SZCZEG"))
        .setAsString(joinPresent(q, {"PRACA_SZCZEG_1", "PRACA_SZCZEG_2"}));
    q.fieldByName(QStringLiteral("DODAT"))
        .setAsString(joinPresent(q, {"DODAT_WYKORZ_1", "DODAT_WYKORZ_2"}));
    q.fieldByName(QStringLiteral("NIESKL"))
        .setAsString(joinPresent(q, {"NIESKLADKOWE_1", "NIESKLADKOWE_2", "NIESKLADKOWE_3"}));
    q.fieldByName(QStringLiteral("UZUP"))
        .setAsString(joinPresent(q, {"INF_UZUP_1", "INF_UZUP_2", "INF_UZUP_3"}));
    q.fieldByName(QStringLiteral("URL_BEZPL"))
        .setAsString(joinPresent(q, {"URLOP_BEZPL_1", "URLOP_BEZPL_2", "URLOP_BEZPL_3"}));
}

void showZusDocumentTexts(db::Dataset& dataSet, QString (*textOf)(int))
{
    if (db::Field* field = dataSet.findField(QStringLiteral("TypDeklaracji")))
        field->onGetText = [textOf](const db::Field& f, bool) { return textOf(f.asInteger()); };
}

// The sub-row browse shows the row just posted through its editing twin.
void showNewSubRow(db::Dataset& browse)
{
    try {
        browse.refresh();
        browse.first();
    } catch (...) {
        // Positioning the browse is a courtesy to the grid; the row is saved.
    }
}

db::Dataset& require(db::Dataset* dataSet, const char* role)
{
    if (!dataSet)
        throw db::DatabaseError(
            QStringLiteral("Bieżący rodzaj przeglądania (%1) nie ma zbioru danych: %2")
                .arg(int(BrowseKind))
                .arg(QString::fromUtf8(role)));
    return *dataSet;
}

// These are the kinds 7 and 15 to 17, the same for which BrowseKindEditKey returns "ID_KEY";
// change both together. The range test relies on the three ZUS kinds being neighbours in
// TBrowseKind.
bool usesIdKey(TBrowseKind kind)
{
    return kind == bkKalenWzoryBrowse
        || (kind >= bkZUS_ZglPlatnika_Browse && kind <= bkZUS_RozlUbezp_Browse);
}

// A text for an f0027 column: cut to the column's width, as a dataset field
// would, and stored as null when empty.
QVariant headerText(const QString& column, const QString& value)
{
    // For a column of width 20 a text of 25 characters keeps its first 20. A column that is not
    // declared, or has no size, takes the text uncut.
    if (value.isEmpty())
        return QVariant();
    const db::TableDef* def = writtenTables().find(QStringLiteral("f0027Y&D"));
    const db::ColumnDef* col = def ? def->findColumn(column) : nullptr;
    return col && col->size > 0 ? value.left(col->size) : value;
}

} // namespace

// The results are the TYP values stored in the declaration headers and do not follow the enum:
// kind 8 is type 6, kind 9 is type 1. Changing one would hide the headers already stored under it.
// Zero means that the kind is no declaration, which the afterOpen handler of tblPitNaglowek_br
// tests before it builds a filter.
int PitTypOfBrowseKind(TBrowseKind kind)
{
    switch (kind) {
    case bkPity_2_Browse:
        return 6;
    case bkPity_4_Browse:
        return 1;
    case bkPity_8a_Browse:
        return 2;
    case bkPity_8b_Browse:
        return 3;
    case bkPity_11_Browse:
        return 4;
    case bkPity_12_Browse:
        return 7;
    case bkPity_40_Browse:
        return 5;
    default:
        return 0;
    }
}

QString ZusInsuredDocumentText(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("ZUS ZUA");
    case 2:
        return QStringLiteral("ZUS ZZA");
    case 3:
        return QStringLiteral("ZUS ZIUA");
    case 4:
        return QStringLiteral("ZUS ZCNA");
    case 5:
        return QStringLiteral("ZUS ZCZA");
    case 6:
        return QStringLiteral("ZUS ZWUA");
    default:
        return {};
    }
}

// Serves both f0021Y&D and F0022y&d, so the codes of the two tables share one numbering and a
// number must not get a second meaning. An unknown code is shown as empty.
QString ZusPayerDocumentText(int code)
{
    switch (code) {
    case 11:
        return QStringLiteral("ZUS ZPA");
    case 12:
        return QStringLiteral("ZUS ZFA");
    case 13:
        return QStringLiteral("ZUS ZIPA");
    case 14:
        return QStringLiteral("ZUS ZWPA");
    case 15:
        return QStringLiteral("ZUS ZBA");
    case 16:
        return QStringLiteral("ZUS ZAA");
    case 21:
        return QStringLiteral("ZUS RCA");
    case 22:
        return QStringLiteral("ZUS RNA");
    case 23:
        return QStringLiteral("ZUS RZA");
    case 24:
        return QStringLiteral("ZUS RSA");
    case 25:
        return QStringLiteral("ZUS RGA");
    case 30:
        return QStringLiteral("ZUS DRA");
    default:
        return {};
    }
}

TdmPrx_St::TdmPrx_St()
{
    db::Session* s = db::Session::find(SessionName);
    if (!s)
        throw db::DatabaseError(
            QStringLiteral("Sesja bazy danych \"%1\" nie istnieje").arg(SessionName));

    fillUpdateSql(usWypow, QStringLiteral("F0017Y&D"));
    fillUpdateSql(usRozw, QStringLiteral("F0016Y&D"));
    fillUpdateSql(usSwiadP, QStringLiteral("F0015Y&D"));
    fillUpdateSql(usKrewni, QStringLiteral("F0014Y&D"));
    fillUpdateSql(usSwiadectwo, QStringLiteral("FSwiad"));

    const QString d0001 = QStringLiteral("d0001Y&D.DB");
    const QString d0015 = QStringLiteral("d0015Y&D.db");
    const QString idxNazwa = QStringLiteral("idxNazwa");
    // The registers get two datasets over one table, _br for the grid and _ed for the editor.
    // Editing then does not move the grid's row; LocateByKey carries the position from the first
    // to the second.
    setUpTable(tblBank_br, s, QStringLiteral("tblBank_br"), d0001, TagDictionary, idxNazwa);
    setUpTable(tblBank_ed, s, QStringLiteral("tblBank_ed"), d0001, TagDictionary, idxNazwa);
    setUpTable(tblUrzedySk_br, s, QStringLiteral("tblUrzedySk_br"), d0015, TagDictionary, idxNazwa);
    setUpTable(tblUrzedySk_ed, s, QStringLiteral("tblUrzedySk_ed"), d0015, TagDictionary, idxNazwa);

    const QString d0006 = QStringLiteral("D0006Y&D.DB");
    setUpTable(tblKosztyUsk_br, s, QStringLiteral("tblKosztyUsk_br"), d0006, TagDictionary);
    setUpTable(tblKosztyUsk_ed, s, QStringLiteral("tblKosztyUsk_ed"), d0006, TagDictionary);
    const QString d0014 = QStringLiteral("d0014Y&D.DB");
    setUpTable(tblStopyPodat_br, s, QStringLiteral("tblStopyPodat_br"), d0014, TagDictionary);
    setUpTable(tblStopyPodat_ed, s, QStringLiteral("tblStopyPodat_ed"), d0014, TagDictionary);
    const QString d0004 = QStringLiteral("D0004Y&D.DB");
    setUpTable(tblKalWzoryNazwy_br, s, QStringLiteral("tblKalWzoryNazwy_br"), d0004, TagDictionary);
    setUpTable(tblKalWzoryNazwy_ed, s, QStringLiteral("tblKalWzoryNazwy_ed"), d0004, TagDictionary);
    const QString d0012 = QStringLiteral("d0012Y&D.db");
    const QString idxRok = QStringLiteral("idxRok");
    setUpTable(
        tblSkladkiZUS_br, s, QStringLiteral("tblSkladkiZUS_br"), d0012, TagDictionary, idxRok);
    setUpTable(
        tblSkladkiZUS_ed, s, QStringLiteral("tblSkladkiZUS_ed"), d0012, TagDictionary, idxRok);
    const QString d0018 = QStringLiteral("d0018Y&D.db");
    setUpTable(
        tblWymiarCzasuPracy_br, s, QStringLiteral("tblWymiarCzasuPracy_br"), d0018, TagDictionary);
    setUpTable(
        tblWymiarCzasuPracy_ed, s, QStringLiteral("tblWymiarCzasuPracy_ed"), d0018, TagDictionary);
    const QString d0009 = QStringLiteral("d0009Y&D.DB");
    setUpTable(tblNieobecnosci_br, s, QStringLiteral("tblNieobecnosci_br"), d0009, TagDictionary);
    setUpTable(tblNieobecnosci_ed, s, QStringLiteral("tblNieobecnosci_ed"), d0009, TagDictionary);
    setUpTable(tblStale_br, s, QStringLiteral("tblStale_br"), QStringLiteral("d0013Y&D.DB"),
        TagDictionary, idxRok);

    // The working year is read at every record test, so a refresh after a
    // change of year shows the new year's rows.
    auto ofWorkingYear = [](db::Dataset& ds) {
        return ds.fieldByName(QStringLiteral("Rok")).asInteger() == A_Rok;
    };
    // Only the browse datasets are limited to the working year. Their _ed twins stay unfiltered,
    // so LocateByKey finds the row whatever A_Rok is by then.
    tblKosztyUsk_br.onFilterRecord = ofWorkingYear;
    tblKosztyUsk_br.setFiltered(true);
    tblKosztyUsk_br.afterOpen = [](db::Dataset& ds) {
        ds.fieldByName(QStringLiteral("Podatek")).setDisplayFormat(QStringLiteral("Tak;Nie"));
    };
    tblSkladkiZUS_br.onFilterRecord = ofWorkingYear;
    tblSkladkiZUS_br.setFiltered(true);
    // The tax scales are not filtered: all years stay visible and opening only moves to the
    // working year. A year without a scale is no error here.
    tblStopyPodat_br.afterOpen
        = [](db::Dataset& ds) { ds.locate(QStringLiteral("Rok"), QVariant(A_Rok)); };

    const QString f0027 = QStringLiteral("f0027Y&D.DB");
    const QString f0028 = QStringLiteral("f0028Y&D.DB");
    setUpTable(tblPitNaglowek_br, s, QStringLiteral("tblPitNaglowek_br"), f0027, TagFirm);
    setUpTable(tblPitNaglowek_ed, s, QStringLiteral("tblPitNaglowek_ed"), f0027, TagFirm);
    setUpTable(tblPitWartosc_ed, s, QStringLiteral("tblPitWartosc_ed"), f0028, TagFirm);
    setUpTable(tblPitWartosc_br, s, QStringLiteral("tblPitWartosc_br"), f0028, TagFirm);
    // PrepareBrowseKind builds this filter only when the kind changes. Building it again at each
    // opening lets a closed and reopened list follow a new A_Rok within the same kind.
    tblPitNaglowek_br.afterOpen = [](db::Dataset& ds) {
        if (PitTypOfBrowseKind(BrowseKind) != 0)
            ds.setFilter(declarationFilter(BrowseKind));
    };
    // Limits the value rows to the header on which tblPitNaglowek_br stands: header 57 gives
    // "(ID_Parent = 57)". The text is taken at opening, so the dataset must be closed and opened
    // again for another header. While the header list is closed or empty, the previous filter
    // remains.
    tblPitWartosc_ed.beforeOpen = [this](db::Dataset& ds) {
        if (!tblPitNaglowek_br.isActive() || tblPitNaglowek_br.isEmpty())
            return;
        const db::Field& id = tblPitNaglowek_br.fieldByName(QStringLiteral("ID"));
        if (id.isNull())
            return;
        ds.setFilter(
            QStringLiteral("(ID_Parent = ") + QString::number(id.asInteger()) + QLatin1Char(')'));
        ds.setFiltered(true);
    };
    tblPitWartosc_br.afterOpen = [this](db::Dataset&) {
        if (!tblPitNaglowek_br.isActive() || tblPitNaglowek_br.isEmpty())
            return;
        const db::Field& id = tblPitNaglowek_br.fieldByName(QStringLiteral("ID"));
        if (id.isNull())
            return;
        tblPitWartosc_ed.setFilter(
            QStringLiteral("(ID_PARENT =") + QString::number(id.asInteger()) + QLatin1Char(')'));
        tblPitWartosc_ed.setFiltered(true);
    };

    // A ZUS document and its sub-rows share one table, and a row without WhoParent is a document.
    // Only the browse dataset gets this text here; the other three are switched to filtered but
    // have no filter text yet.
    const QString documentsOnly = QStringLiteral("(WhoParent = null)");
    struct ZusTables {
        db::TableDataset& browse;
        db::TableDataset& edit;
        db::TableDataset& subBrowse;
        db::TableDataset& subEdit;
        const char* names[4];
        QString table;
        QString (*text)(int);
    };
    for (ZusTables z : {
             ZusTables{tblFZgloszeniePl_br, tblFZgloszeniePl_Ed, tblFZgloszeniePl_Sub_Br,
                 tblFZgloszeniePl_Sub_Ed,
                 {"tblFZgloszeniePl_br", "tblFZgloszeniePl_Ed", "tblFZgloszeniePl_Sub_Br",
                     "tblFZgloszeniePl_Sub_Ed"},
                 QStringLiteral("f0021Y&D.DB"), &ZusPayerDocumentText},
             ZusTables{tblFZgloszenieUb_br, tblFZgloszenieUb_ed, tblFZgloszenieUb_Sub_br,
                 tblFZgloszenieUb_sub_ed,
                 {"tblFZgloszenieUb_br", "tblFZgloszenieUb_ed", "tblFZgloszenieUb_Sub_br",
                     "tblFZgloszenieUb_sub_ed"},
                 QStringLiteral("f0020Y&D.DB"), &ZusInsuredDocumentText},
             ZusTables{tblFRozliczUb_br, tblFRozliczUb_ed, tblFRozliczUb_Sub_br,
                 tblFRozliczUb_Sub_ed,
                 {"tblFRozliczUb_br", "tblFRozliczUb_ed", "tblFRozliczUb_Sub_br",
                     "tblFRozliczUb_Sub_ed"},
                 QStringLiteral("F0022y&d.DB"), &ZusPayerDocumentText},
         }) {
        db::TableDataset* tables[4] = {&z.browse, &z.edit, &z.subBrowse, &z.subEdit};
        for (int i = 0; i < 4; ++i) {
            setUpTable(*tables[i], s, QString::fromLatin1(z.names[i]), z.table, TagFirm);
            tables[i]->setFiltered(true);
        }
        z.browse.setFilter(documentsOnly);
        // z is a copy that ends with each pass, so the handlers capture the function pointer and
        // the address of the module's own sub-row dataset, not z.
        auto text = z.text;
        z.browse.afterOpen = [text](db::Dataset& ds) { showZusDocumentTexts(ds, text); };
        db::TableDataset* subBrowse = &z.subBrowse;
        z.subEdit.afterPost = [subBrowse](db::Dataset&) { showNewSubRow(*subBrowse); };
    }

    const QString f0009 = QStringLiteral("f0009Y&D.db");
    setUpTable(tblUmowy_br, s, QStringLiteral("tblUmowy_br"), f0009, TagFirm);
    setUpTable(tblUmowy_ed, s, QStringLiteral("tblUmowy_ed"), f0009, TagFirm);

    setUpQuery(qryWypow_br, s, QStringLiteral("qryWypow_br"), TagFirm,
        {QStringLiteral("SELECT *"), QStringLiteral("FROM \"F0017Y&D.DB\""),
            QStringLiteral("ORDER BY DATA_WYSTAW")});
    // With cached updates a post or deletion stays in the query until applyUpdates runs the
    // statements of usWypow. Within this module only DeleteByKey calls it.
    qryWypow_br.setCachedUpdates(true);
    qryWypow_br.setUpdateObject(&usWypow);
    setUpQuery(qryRozw_br, s, QStringLiteral("qryRozw_br"), TagFirm,
        {QStringLiteral("SELECT *"), QStringLiteral("FROM \"F0016Y&D.DB\""),
            QStringLiteral("ORDER BY DATA_WYST")});
    qryRozw_br.setCachedUpdates(true);
    qryRozw_br.setUpdateObject(&usRozw);
    // The employee's names come with the rows, for the composed texts.
    setUpQuery(qrySwiadPr_br, s, QStringLiteral("qrySwiadPr_br"), TagFirm,
        {QStringLiteral("SELECT s.*, p.ImiePierwsze AS PRAC_IMIE1, p.ImieDrugie AS PRAC_IMIE2,"),
            QStringLiteral("  p.Nazwisko AS PRAC_NAZWISKO, p.ImieOjca AS PRAC_IMIE_OJCA,"),
            QStringLiteral("  p.ImieMatki AS PRAC_IMIE_MATKI"),
            QStringLiteral("FROM \"F0015Y&D.DB\" s LEFT JOIN \"F0003Y&D.DB\" p ON p.Id = "
                           "s.PRAC_ID"),
            QStringLiteral("ORDER BY s.DATA_WYSTAW")});
    qrySwiadPr_br.setCachedUpdates(true);
    qrySwiadPr_br.setUpdateObject(&usSwiadP);
    for (const char* name :
        {"IMIE_NAZW", "IMIONA_RODZ", "SZCZEG", "DODAT", "NIESKL", "UZUP", "URL_BEZPL"})
        qrySwiadPr_br.addField(
            db::FieldDef::calculated(QLatin1String(name), db::FieldType::String, 255));
    qrySwiadPr_br.onCalcFields = composeCertificateTexts;
    setUpQuery(qrySwiadectwo, s, QStringLiteral("qrySwiadectwo"), TagFirm,
        {QStringLiteral("SELECT * FROM \"FSwiad.DB\"")});
    // No cached updates here, unlike the three document queries above: changes go to FSwiad at
    // once, which is why DeleteByKey has nothing to apply for certificates from 2003.
    qrySwiadectwo.setUpdateObject(&usSwiadectwo);
    // The employment-document lists show the employee's names, NIP and the
    // contract's working time, which their tables do not hold.
    setUpTable(tblPersonNames_lk, s, QStringLiteral("tblPersonNames_lk"),
        QStringLiteral("F0003Y&D"), TagFirm);
    setUpTable(tblUmowy_lk, s, QStringLiteral("tblUmowy_lk"), f0009, TagFirm);
    // Lookup fields find the employee by PRAC_ID in tblPersonNames_lk and the contract by UMOWA_ID
    // in tblUmowy_lk. Each call also adds WYMIAR_PRACY, so an empty list of names still has an
    // effect.
    auto addLookups = [this](db::QueryDataset& query,
                          const QList<std::pair<QString, QString>>& names) {
        using db::FieldDef;
        using db::FieldType;
        for (const auto& [name, source] : names)
            query.addField(FieldDef::lookup(name, FieldType::String, QStringLiteral("PRAC_ID"),
                &tblPersonNames_lk, QStringLiteral("Id"), source, 40));
        query.addField(FieldDef::lookup(QStringLiteral("WYMIAR_PRACY"), FieldType::String,
            QStringLiteral("UMOWA_ID"), &tblUmowy_lk, QStringLiteral("IDKey"),
            QStringLiteral("WymiarPracy"), 40));
        // OpenByTag leaves an open dataset alone, so both lookup sources are closed first.
        // Reopening them reads the employees and contracts as they now stand, on the present
        // FirmDbPath, before the query looks anything up.
        query.beforeOpen = [this](db::Dataset&) {
            for (db::TableDataset* source : {&tblPersonNames_lk, &tblUmowy_lk}) {
                source->close();
                OpenByTag(source);
            }
        };
    };
    addLookups(qryWypow_br,
        {{QStringLiteral("PRAC_IMIE"), QStringLiteral("ImiePierwsze")},
            {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("Nazwisko")}});
    addLookups(qryRozw_br,
        {{QStringLiteral("PRAC_IMIE"), QStringLiteral("ImiePierwsze")},
            {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("Nazwisko")},
            {QStringLiteral("PRAC_NIP"), QStringLiteral("NIP")}});
    addLookups(qrySwiadectwo,
        {{QStringLiteral("PRAC_IMIE1"), QStringLiteral("ImiePierwsze")},
            {QStringLiteral("PRAC_NAZWISKO"), QStringLiteral("Nazwisko")}});
    addLookups(qrySwiadPr_br, {});
    setUpQuery(qryKrewni_br, s, QStringLiteral("qryKrewni_br"), TagFirm,
        {QStringLiteral("SELECT * FROM \"F0014Y&D.db\" "),
            QStringLiteral("WHERE (PRAC_ID = :Krewni) ")});
    qryKrewni_br.setCachedUpdates(true);
    qryKrewni_br.setUpdateObject(&usKrewni);

    const QString fzlec = QStringLiteral("FZlec.DB");
    // This ordered statement lasts until bkZlecenia is first prepared, which replaces it with the
    // same one without ORDER BY. The module binds neither :aMiesiac nor :aRok; the caller does so
    // before opening.
    setUpQuery(qryZlecenia_br, s, QStringLiteral("qryZlecenia_br"), TagFirm,
        {QStringLiteral("SELECT *   FROM \"FZlec.DB\""),
            QStringLiteral("WHERE (miesiac= :aMiesiac)  And  (rok= :aRok)"),
            QStringLiteral("ORDER BY ImieNazwisko")});
    setUpTable(tblZlecenia_ed, s, QStringLiteral("tblZlecenia_ed"), fzlec, TagFirm);
    tblZlecenia_ed.setFiltered(true);
    setUpTable(tblZlecenia_br, s, QStringLiteral("tblZlecenia_br"), fzlec, TagFirm);
    tblZlecenia_br.setReadOnly(true);
    setUpTable(tblRepZlecenia_br, s, QStringLiteral("tblRepZlecenia_br"), fzlec, TagFirm);
    tblRepZlecenia_br.setFiltered(true);

    const QString f0003 = QStringLiteral("F0003Y&D");
    setUpTable(tblPerson_br, s, QStringLiteral("tblPerson_br"), f0003, TagFirm);
    setUpTable(tblPerson_ed, s, QStringLiteral("tblPerson_ed"), f0003, TagFirm);
    const QString f0019 = QStringLiteral("F0019Y&D.DB");
    setUpTable(tblKadryKryteria_br, s, QStringLiteral("tblKadryKryteria_br"), f0019, TagFirm);
    setUpTable(tblKadryKryteria_ed, s, QStringLiteral("tblKadryKryteria_ed"), f0019, TagFirm);
    setUpTable(
        tblNieob_br, s, QStringLiteral("tblNieob_br"), QStringLiteral("F0011Y&D.DB"), TagFirm);

    setUpTable(tblRepSwiadectwo_br, s, QStringLiteral("tblRepSwiadectwo_br"),
        QStringLiteral("f0015Y&D.db"), TagFirm);
    setUpTable(tblRepWypowiedzenie_br, s, QStringLiteral("tblRepWypowiedzenie_br"),
        QStringLiteral("f0017Y&D.db"), TagFirm);
    setUpTable(tblRepRozwiazanie_br, s, QStringLiteral("tblRepRozwiazanie_br"),
        QStringLiteral("f0016Y&D.db"), TagFirm);
    setUpTable(tblRepPerson_br, s, QStringLiteral("tblRepPerson_br"), f0003, TagFirm);
    setUpTable(tblRepUmowy_br, s, QStringLiteral("tblRepUmowy_br"), f0009, TagFirm);
    setUpTable(tblRepEtaty_br, s, QStringLiteral("tblRepEtaty_br"), QStringLiteral("f0001Y&D.db"),
        TagFirm);
    const QString f0008 = QStringLiteral("f0008Y&D.db");
    setUpTable(tblRok_br, s, QStringLiteral("tblRok_br"), f0008, TagFirm);
    setUpTable(tblRok_ed, s, QStringLiteral("tblRok_ed"), f0008, TagFirm);
    const QString f0004 = QStringLiteral("F0004y&d.db");
    setUpTable(tblDzial_br, s, QStringLiteral("tblDzial_br"), f0004, TagFirm);
    setUpTable(tblDzial_ed, s, QStringLiteral("tblDzial_ed"), f0004, TagFirm);
    setUpTable(tblRachunki_ed, s, QStringLiteral("tblRachunki_ed"), QStringLiteral("FRach_yd.DB"),
        TagFirm);
    setUpTable(qryRachunki_br, s, QStringLiteral("qryRachunki_br"), QStringLiteral("Frach_YD.DB"),
        TagFirm);
    setUpTable(qryRepRachunki2_br, s, QStringLiteral("qryRepRachunki2_br"),
        QStringLiteral("Frach_YD.DB"), TagFirm);
    setUpTable(
        tblPersonRep, s, QStringLiteral("tblPersonRep"), QStringLiteral("f0003Y&D.DB"), TagFirm);

    setUpQuery(qryEtaty, s, QStringLiteral("qryEtaty"), TagFirm);
    setUpQuery(qryZlec, s, QStringLiteral("qryZlec"), TagFirm);
    setUpQuery(qryRach, s, QStringLiteral("qryRach"), TagFirm);
    setUpQuery(qryPerson, s, QStringLiteral("qryPerson"), TagFirm);
    setUpQuery(qryTest, s, QStringLiteral("qryTest"), 0);
    // Lists the employees of the group row under the cursor. On a category row (IDPracownika -1)
    // with ID 12 it takes the assignments whose WHO_PARENT is 12, on another row those whose
    // ID_Wartosci is that row's ID. Statement and parameter are set at each opening, so after the
    // cursor moved the query has to be reopened. For other kinds it keeps the SQL it has.
    qryTest.beforeOpen = [this](db::Dataset&) {
        if (BrowseKind != bkBrowseGrupy)
            return;
        const bool category = tblKadryKryteria_br.isActive() && !tblKadryKryteria_br.isEmpty()
            && tblKadryKryteria_br.fieldByName(QStringLiteral("IDPracownika")).asInteger() == -1;
        qryTest.setSql(QStringList{
            QStringLiteral("SELECT d1.Nazwa,d.Nazwisko,d.ImiePierwsze,d1.ID FROM \"F0003Y&D.DB\" "
                           "d, \"F0019Y&D.DB\" d1"),
            category
                ? QStringLiteral("WHERE (d1.WHO_PARENT = :aIDW) AND (d1.IDPRacownika = d.ID)")
                : QStringLiteral("WHERE (d1.ID_Wartosci = :aIDW) AND (d1.IDPRacownika = d.ID)"),
            QStringLiteral("ORDER BY d1.Nazwa,d.Nazwisko,d.ImiePierwsze")});
        qryTest.setParam(QStringLiteral("aIDW"), currentCategoryId());
    };
    // The upper bound is excluded, so aDataMax is the day after the last one wanted. The values
    // below are placeholders until the caller binds its own employee and dates.
    setUpQuery(qryRepPerson, s, QStringLiteral("qryRepPerson"), 0, listsQuery(false, true));
    qryRepPerson.paramByName(QStringLiteral("aPracownik")).setAsInteger(0);
    qryRepPerson.paramByName(QStringLiteral("aDataMin")).setAsDate(QDate());
    qryRepPerson.paramByName(QStringLiteral("aDataMax")).setAsDate(QDate());

    setUpTable(tblElementy_br, s, QStringLiteral("tblElementy_br"), f0019, 0);
    setUpTable(tblWartosci_br, s, QStringLiteral("tblWartosci_br"), f0019, 0);
    // For the category with ID 12 the filter is "(WHO_PARENT =12) AND (IDPracownika = -2)". It is
    // written at opening and does not follow the cursor of tblKadryKryteria_br, so a move needs a
    // reopening. GetDataSetMatrix switches the filtering on.
    tblElementy_br.beforeOpen = [this](db::Dataset& ds) {
        ds.setFilter(QStringLiteral("(WHO_PARENT =") + QString::number(currentCategoryId())
            + QStringLiteral(") AND (IDPracownika = -2)"));
    };
    tblWartosci_br.afterOpen = [this](db::Dataset& ds) {
        ds.setFilter(QStringLiteral("(WHO_PARENT =") + QString::number(currentCategoryId())
            + QStringLiteral(") AND (IDPracownika = -3)"));
    };

    setUpQuery(qryDeklaracjaPoz, s, QStringLiteral("qryDeklaracjaPoz"), TagFirm,
        {QStringLiteral("select * from \"F0028Y&D\" where ID_PARENT = :idp order by ID_Pola")});
    setUpQuery(qryDeklaracjaNaglUpdate, s, QStringLiteral("qryDeklaracjaNaglUpdate"), TagFirm);
    // These two queries are opened and executed directly, past OpenByTag and SetDatabaseNames, so
    // their folder is fixed here. FirmDbPath must already be that of the firm when the module is
    // created.
    qryDeklaracjaPoz.setFolder(FirmDbPath);
    qryDeklaracjaNaglUpdate.setFolder(FirmDbPath);
}

TdmPrx_St::~TdmPrx_St()
{
    // Only the instance that is still current clears the pointer, so a successor created before
    // the old module is destroyed stays registered.
    qryDeklaracjaPoz.close();
    qryDeklaracjaNaglUpdate.close();
    if (dmPrx_St == this)
        dmPrx_St = nullptr;
}

QString TdmPrx_St::folderForTag(int tag) const
{
    // A null string means "leave the folder as it is", and callers test isNull for it. A new tag
    // needs a case here, or its datasets are not moved.
    switch (tag) {
    case TagDictionary:
        return DictionaryDbPath;
    case TagFirm:
        return FirmDbPath;
    default:
        return QString();
    }
}

int TdmPrx_St::currentCategoryId()
{
    if (!tblKadryKryteria_br.isActive() || tblKadryKryteria_br.isEmpty())
        return 0;
    return tblKadryKryteria_br.fieldByName(QStringLiteral("ID")).asInteger();
}

// ---- preparation --------------------------------------------------------------

void TdmPrx_St::PrepareBrowseKind()
{
    // Runs again at each request for the pair, also while an editor is open. With the kind
    // unchanged it must not close a dataset that is on its right folder, or the grid would lose
    // its row and the editor its unposted record; the flag below guards that.
    const TBrowseKind kind = BrowseKind;
    const bool changed = kind != PreparedKind;
    auto take = [this](db::Dataset& browse, db::Dataset& edit) {
        BrowseSrc = &browse;
        EditSrc = &edit;
    };
    // Closing the browse dataset on a change makes the caller open it afresh, with the present
    // filters and folder. An edit dataset of its own is not closed here.
    auto takeWhenChanged = [&](db::Dataset& browse, db::Dataset& edit) {
        if (!changed)
            return;
        browse.close();
        take(browse, edit);
    };
    // Printout kinds have no edit dataset: EditSrc keeps what an earlier kind put there.
    auto browseOnlyWhenChanged = [&](db::Dataset& browse) {
        if (!changed)
            return;
        browse.close();
        BrowseSrc = &browse;
    };

    switch (kind) {
    // The picker and the browser of a register share one pair. These dictionary kinds are taken on
    // each call without closing, so an open bank list keeps its rows and position when the kind
    // goes from 2 to 4.
    case bkUrzedySkGet:
    case bkUrzedySkBrowse:
        take(tblUrzedySk_br, tblUrzedySk_ed);
        break;
    case bkBankGet:
    case bkBankBrowse:
        take(tblBank_br, tblBank_ed);
        break;
    case bkStopyPodatGet:
        take(tblStopyPodat_br, tblStopyPodat_ed);
        break;
    case bkKosztyUskBrowse:
        take(tblKosztyUsk_br, tblKosztyUsk_ed);
        break;
    case bkKalenWzoryBrowse:
        take(tblKalWzoryNazwy_br, tblKalWzoryNazwy_ed);
        break;
    case bkPity_2_Browse:
    case bkPity_4_Browse:
    case bkPity_8a_Browse:
    case bkPity_8b_Browse:
    case bkPity_11_Browse:
    case bkPity_12_Browse:
    case bkPity_40_Browse:
        // The seven declaration kinds share one header table and differ only in the filter, so a
        // change has to close the list and set a new text. Going from PIT-11 to PIT-40 turns TYP
        // =4 into TYP =5.
        if (changed) {
            tblPitNaglowek_br.close();
            tblPitNaglowek_br.setFilter(declarationFilter(kind));
            tblPitNaglowek_br.setFiltered(true);
        }
        take(tblPitNaglowek_br, tblPitNaglowek_ed);
        break;
    case bkZUS_ZglPlatnika_Browse:
        takeWhenChanged(tblFZgloszeniePl_br, tblFZgloszeniePl_Ed);
        break;
    case bkZUS_ZglUbezp_Browse:
        takeWhenChanged(tblFZgloszenieUb_br, tblFZgloszenieUb_ed);
        break;
    case bkZUS_RozlUbezp_Browse:
        takeWhenChanged(tblFRozliczUb_br, tblFRozliczUb_ed);
        break;
    case bkBrowseSkladkiZUS:
        takeWhenChanged(tblSkladkiZUS_br, tblSkladkiZUS_ed);
        break;
    case bkUmowaOprace:
        takeWhenChanged(tblUmowy_br, tblUmowy_ed);
        break;
    case bkWymiarCzasuPracy:
        takeWhenChanged(tblWymiarCzasuPracy_br, tblWymiarCzasuPracy_ed);
        break;
    case bkPerson:
        takeWhenChanged(tblPerson_br, tblPerson_ed);
        break;
    case bkPrzyczynyNieob:
        takeWhenChanged(tblNieobecnosci_br, tblNieobecnosci_ed);
        break;
    case bkWypowiedzUmowaOprace:
        // Browse and edit dataset are the same query here, so closing, moving or editing one does
        // it to the other. DeleteByKey has to allow for that.
        takeWhenChanged(qryWypow_br, qryWypow_br);
        break;
    case bkRozwiazanieUmowyOprac:
        takeWhenChanged(qryRozw_br, qryRozw_br);
        break;
    case bkSwiadectwoPracy:
        // Working year 2002 takes the certificates of F0015Y&D, 2003 those of FSwiad. The choice
        // is made only when the kind changes, so a new A_Rok within this kind takes effect after
        // ResetPreparedKind.
        if (A_Rok >= FirstYearOfFSwiad)
            takeWhenChanged(qrySwiadectwo, qrySwiadectwo);
        else
            takeWhenChanged(qrySwiadPr_br, qrySwiadPr_br);
        break;
    case bkZlecenia:
        if (changed) {
            qryZlecenia_br.close();
            // The civil-contract browser orders the grid itself.
            qryZlecenia_br.setSql(QStringList{QStringLiteral("SELECT *   FROM \"FZlec.DB\""),
                QStringLiteral("WHERE (miesiac= :aMiesiac)  And  (rok= :aRok)")});
            tblZlecenia_br.close();
            take(qryZlecenia_br, tblZlecenia_ed);
        }
        break;
    case bkBrowseGrupyCreate:
    case bkBrowseGrupy:
        if (changed) {
            tblKadryKryteria_br.close();
            // A negative IDPracownika marks a row that is no employee: -1 a category, -2 an
            // element below it. While groups are created the elements have a dataset of their own,
            // tblElementy_br, so this one shows categories only.
            tblKadryKryteria_br.setFilter(kind == bkBrowseGrupyCreate
                    ? QStringLiteral("(IDPracownika = -1)")
                    : QStringLiteral("(IDPracownika = -1) OR (IDPracownika = -2)"));
            tblKadryKryteria_br.setFiltered(true);
            take(tblKadryKryteria_br, tblKadryKryteria_ed);
        }
        break;
    case bkNieobecnosci:
        takeWhenChanged(tblNieob_br, tblNieob_br);
        break;
    case bkRepZlecenie:
        browseOnlyWhenChanged(tblRepZlecenia_br);
        break;
    case bkRepWypowiedzenie:
        browseOnlyWhenChanged(tblRepWypowiedzenie_br);
        break;
    case bkRepRozwiazanie:
        browseOnlyWhenChanged(tblRepRozwiazanie_br);
        break;
    case bkRepSwiadectwo:
        if (changed) {
            const QString wanted = A_Rok < FirstYearOfFSwiad ? QStringLiteral("f0015Y&D.db")
                                                             : QStringLiteral("FSwiad.db");
            if (db::tableKey(tblRepSwiadectwo_br.tableName()) != db::tableKey(wanted)) {
                tblRepSwiadectwo_br.close();
                tblRepSwiadectwo_br.setTableName(wanted);
            }
            tblRepSwiadectwo_br.close();
            BrowseSrc = &tblRepSwiadectwo_br;
        }
        break;
    // These kinds have no pair of their own: BrowseSrc and EditSrc keep what an earlier kind set.
    // PreparedKind still moves on, so returning to that earlier kind counts as a change.
    case bkUnKnow:
    case bkSwiadectwo2003:
    case bkEtat:
    case bkRepZesPers_ZUS:
    case bkRepZesPers_ZUSNars:
    case bkRep2Rach:
    case bkServis_Powiazania:
        break;
    }
    PreparedKind = kind;
    // Runs also when the kind is unchanged, so the current pair follows a new folder without a
    // change of kind.
    SetDatabaseNames();
}

void TdmPrx_St::ResetPreparedKind()
{
    // With bkUnKnow stored, the next preparation of any other kind counts as a change, so tables
    // and filters that depend on the year are chosen anew even for the same kind.
    PreparedKind = bkUnKnow;
}

void TdmPrx_St::SetDatabaseNames()
{
    for (db::Dataset* dataSet : {BrowseSrc, EditSrc}) {
        if (!dataSet)
            continue;
        const QString folder = folderForTag(dataSet->tag());
        // A dataset on the right folder stays open with its row. One on another folder is closed,
        // moved and left closed for the caller to open.
        if (folder.isNull() || dataSet->folder() == folder)
            continue;
        dataSet->close();
        dataSet->setFolder(folder);
    }
}

// ---- operations -----------------------------------------------------------------

db::Dataset* TdmPrx_St::GetBrowseSrc()
{
    PrepareBrowseKind();
    return BrowseSrc;
}

db::Dataset* TdmPrx_St::GetEditSrc()
{
    PrepareBrowseKind();
    return EditSrc;
}

void TdmPrx_St::OpenBrowse()
{
    PrepareBrowseKind();
    OpenByTag(BrowseSrc);
}

void TdmPrx_St::Append()
{
    PrepareBrowseKind();
    // OpenByTag throws when there is no edit dataset, so it has to come before EditSrc is used.
    OpenByTag(EditSrc);
    EditSrc->append();
}

void TdmPrx_St::Edit()
{
    PrepareBrowseKind();
    const QString key = BrowseKindEditKey(BrowseKind);
    // For employment contracts the browse row with IDKEY 8 is looked up in tblUmowy_ed and edited
    // there. A miss has to throw, since edit() would otherwise take whatever row the edit dataset
    // stands on.
    if (!LocateByKey(BrowseSrc, EditSrc, key))
        throw db::DatabaseError(
            QStringLiteral("Nie odnaleziono rekordu do edycji (%1 = %2) w zbiorze '%3'")
                .arg(key)
                .arg(BrowseSrc->fieldByName(key).asInteger())
                .arg(EditSrc->name()));
    EditSrc->edit();
}

void TdmPrx_St::Delete()
{
    // Nothing is prepared here: the pair is that of the last preparation, while the key comes from
    // the present BrowseKind. The caller must not have changed the kind in between, or the wrong
    // key would be sought.
    DeleteByKey(BrowseSrc, EditSrc, BrowseKindDeleteKey(BrowseKind));
}

void TdmPrx_St::Post()
{
    if (EditSrc)
        EditSrc->post();
}

void TdmPrx_St::Cancel()
{
    if (!EditSrc)
        return;
    try {
        EditSrc->cancel();
    } catch (...) {
        // Cancelling ends an editor whatever state its dataset is in.
    }
}

void TdmPrx_St::CloseEdit()
{
    if (EditSrc)
        EditSrc->close();
}

void TdmPrx_St::CloseAll()
{
    if (EditSrc)
        EditSrc->close();
    if (BrowseSrc)
        BrowseSrc->close();
}

db::DatasetState TdmPrx_St::GetState()
{
    return require(EditSrc, "edycja").state();
}

bool TdmPrx_St::IsModified()
{
    return require(EditSrc, "edycja").isModified();
}

void TdmPrx_St::AppendDataSet(db::Dataset* dataSet)
{
    // Without a preparation, a detail dataset taken from DataSetMatrix can be appended to while
    // the current pair stays untouched. OpenByTag rejects a null pointer before it is used.
    OpenByTag(dataSet);
    dataSet->append();
}

void TdmPrx_St::PostDataSet(db::Dataset* dataSet)
{
    if (dataSet)
        dataSet->post();
}

void TdmPrx_St::EditDataSet(db::Dataset* master, db::Dataset* detail)
{
    PrepareBrowseKind();
    require(detail, "szczegóły");
    // LocateByKey also opens the detail when it is closed. The other branch does that only for
    // EditSrc, so there the caller must have opened the detail beforehand, and a miss by ID is no
    // error.
    if (usesIdKey(BrowseKind)) {
        const QString key = QStringLiteral("ID_KEY");
        if (!LocateByKey(master, detail, key))
            throw db::DatabaseError(
                QStringLiteral("Nie odnaleziono rekordu do edycji (%1 = %2) w zbiorze '%3'")
                    .arg(key)
                    .arg(master->fieldByName(key).asInteger())
                    .arg(detail->name()));
    } else {
        LocateByKey(BrowseSrc, EditSrc, QStringLiteral("ID"));
    }
    detail->edit();
}

void TdmPrx_St::OpenByTag(db::Dataset* dataSet)
{
    db::Dataset& ds = require(dataSet, "otwierany");
    // An open dataset is neither moved nor reopened, so its row and unposted edits survive. A
    // caller that wants another folder or fresh rows closes it first.
    if (ds.isActive())
        return;
    const QString folder = folderForTag(ds.tag());
    if (!folder.isNull())
        ds.setFolder(folder);
    ds.open();
}

bool TdmPrx_St::LocateByKey(db::Dataset* source, db::Dataset* target, const QString& keyField)
{
    db::Dataset& from = require(source, "przeglądanie");
    db::Dataset& to = require(target, "edycja");
    // The target is opened before the source is read, because both can be the same query and the
    // source is then opened with it. The key is read as an integer, so this works for numeric key
    // columns only.
    OpenByTag(&to);
    const int key = from.fieldByName(keyField).asInteger();
    return to.locate(keyField, QVariant(key));
}

void TdmPrx_St::DeleteByKey(db::Dataset* browse, db::Dataset* edit, const QString& keyField)
{
    // When the edit dataset no longer has the row, nothing is deleted and no error is raised.
    if (!LocateByKey(browse, edit, keyField))
        return;
    const TBrowseKind kind = BrowseKind;
    if (kind >= bkUmowaOprace && kind <= bkSwiadectwoPracy) {
        edit->deleteRecord();
        // Certificates from 2003 are a live query: the deletion is written already.
        if (!(kind == bkSwiadectwoPracy && A_Rok >= FirstYearOfFSwiad)) {
            // Employment contracts are edited through a table, so the cast gives nullptr and
            // nothing is applied. For the cached queries the deletion must be applied before the
            // browse is closed below, because browse and edit are one query there.
            if (auto* query = dynamic_cast<db::QueryDataset*>(edit);
                query && query->cachedUpdates()) {
                try {
                    query->applyUpdates();
                } catch (...) {
                    // The browse is reopened below and shows what was stored.
                }
            }
        }
        browse->close();
        browse->open();
    } else if (kind >= bkZUS_ZglPlatnika_Browse && kind <= bkZUS_RozlUbezp_Browse) {
        // A ZUS document goes together with its sub-rows.
        ZusDeleteDocument(*edit->session(), dynamic_cast<db::TableDataset&>(*edit).tableName(),
            edit->fieldByName(QStringLiteral("ID_KEY")).asInteger(), edit->folder());
    } else {
        edit->deleteRecord();
    }
    // For the document queries this closes the browse as well, although it was reopened just
    // above, hence the test that follows. If the browse cannot be opened again, the method ends
    // quietly, as the deletion itself is over by then.
    edit->close();
    if (!browse->isActive()) {
        try {
            browse->open();
        } catch (...) {
            return;
        }
    }
    browse->refresh();
}

// ---- data-set matrix ------------------------------------------------------------

db::Dataset* TdmPrx_St::pointIfClosed(db::Dataset& dataSet)
{
    // An open dataset is handed out untouched, so an editor that asks for the matrix again keeps
    // its rows and unposted values. A closed one gets the folder of its tag or, unlike in
    // OpenByTag, the firm folder when the tag has none.
    if (!dataSet.isActive()) {
        const QString folder = folderForTag(dataSet.tag());
        dataSet.setFolder(folder.isNull() ? FirmDbPath : folder);
    }
    return &dataSet;
}

db::Dataset* TdmPrx_St::repoint(db::Dataset& dataSet)
{
    dataSet.close();
    dataSet.setFolder(FirmDbPath);
    return &dataSet;
}

db::Dataset* TdmPrx_St::rebuild(db::QueryDataset& query, const QStringList& sql)
{
    // Hands the query back closed, with a new statement: the caller binds the parameters and opens
    // it. Whatever an earlier user still had open on the query is gone.
    repoint(query);
    query.setSql(sql);
    return &query;
}

void TdmPrx_St::GetDataSetMatrix()
{
    // The slots point at shared members, so a request for another kind may rebuild a query that an
    // old slot still names: qryEtaty is slot 1 for PIT-4, slot 4 for PIT-11 and slot 8 for an
    // employee. Readers find a dataset by its slot number, so the numbers must not be shifted.
    PrepareBrowseKind();
    auto& m = DataSetMatrix;
    db::QueryDataset& certificates = A_Rok < FirstYearOfFSwiad ? qrySwiadPr_br : qrySwiadectwo;

    switch (BrowseKind) {
    case bkPity_2_Browse:
    case bkPity_12_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[1] = pointIfClosed(tblRepPerson_br);
        break;
    case bkPity_4_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[2] = rebuild(qryZlec, civilQuery());
        m[3] = rebuild(qryRach, billsQuery(false, false));
        // To 2006 the payroll slot has the wide columns of the monthly form, and slot 4 adds the
        // tax scales that place earnings in a bracket. From 2007 the narrow query suffices and
        // slot 4 is not written. Bills and payroll both exclude aDataMax, so one pair of dates
        // fits both.
        if (A_Rok < FirstYearOfPit4R) {
            m[1] = rebuild(qryEtaty, monthlyPit4Query());
            m[4] = pointIfClosed(tblStopyPodat_br);
        } else {
            m[1] = rebuild(qryEtaty, firstIssueQuery());
        }
        break;
    case bkPity_8a_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[1] = rebuild(qryZlec, civilQuery());
        m[2] = rebuild(qryRach, billsQuery(true, false));
        break;
    case bkPity_8b_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[1] = rebuild(qryZlec, civilQuery());
        m[2] = rebuild(qryRach, billsQuery(true, true));
        m[4] = rebuild(qryEtaty, listsQuery(true, true));
        break;
    case bkPity_11_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[2] = rebuild(qryZlec, civilQuery());
        m[3] = rebuild(qryRach, billsQuery(true, true));
        // Counts a month once, by its first list; listsQuery would take a payroll with lists in
        // December and January in both years.
        m[4] = rebuild(qryEtaty, firstListQuery());
        break;
    case bkPity_40_Browse:
        m[0] = pointIfClosed(tblPitWartosc_ed);
        m[1] = rebuild(qryEtaty, firstListQuery());
        m[2] = rebuild(qryZlec, civilQuery());
        m[3] = pointIfClosed(tblStopyPodat_br);
        m[4] = rebuild(qryRach, billsQuery(true, true));
        break;
    case bkZUS_ZglPlatnika_Browse:
        m[0] = pointIfClosed(tblFZgloszeniePl_Sub_Br);
        m[1] = pointIfClosed(tblFZgloszeniePl_Sub_Ed);
        break;
    case bkZUS_ZglUbezp_Browse:
        m[0] = pointIfClosed(tblFZgloszenieUb_Sub_br);
        m[1] = pointIfClosed(tblFZgloszenieUb_sub_ed);
        break;
    case bkZUS_RozlUbezp_Browse:
        m[0] = pointIfClosed(tblFRozliczUb_Sub_br);
        m[1] = pointIfClosed(tblFRozliczUb_Sub_ed);
        break;
    case bkUmowaOprace:
        m[0] = pointIfClosed(tblRepPerson_br);
        break;
    case bkWypowiedzUmowaOprace:
    case bkRozwiazanieUmowyOprac:
    case bkRepSwiadectwo:
    case bkRepRozwiazanie:
        m[0] = pointIfClosed(tblRepPerson_br);
        m[1] = pointIfClosed(tblRepUmowy_br);
        break;
    case bkSwiadectwoPracy:
        m[0] = pointIfClosed(tblRepUmowy_br);
        m[3] = pointIfClosed(tblRepPerson_br);
        m[5] = pointIfClosed(tblNieob_br);
        m[8] = rebuild(qryEtaty, monthQuery());
        break;
    case bkZlecenia:
        m[0] = pointIfClosed(tblSkladkiZUS_br);
        m[1] = pointIfClosed(tblStale_br);
        m[2] = pointIfClosed(tblRok_br);
        m[3] = pointIfClosed(tblRepPerson_br);
        m[4] = pointIfClosed(qryRachunki_br);
        m[5] = pointIfClosed(tblRachunki_ed);
        m[11] = pointIfClosed(qryRepRachunki2_br);
        break;
    case bkPerson:
        m[0] = pointIfClosed(tblUmowy_br);
        m[1] = pointIfClosed(qryWypow_br);
        m[2] = pointIfClosed(qryRozw_br);
        m[3] = pointIfClosed(certificates);
        // The document lists above stay as they are when open. This query, tblPersonRep and
        // qryRepPerson are closed at each request, so they have to be opened again for the
        // employee concerned.
        m[4] = repoint(qryKrewni_br);
        m[5] = pointIfClosed(tblNieob_br);
        m[8] = rebuild(qryEtaty, monthQuery());
        m[10] = repoint(tblPersonRep);
        m[11] = repoint(qryRepPerson);
        break;
    case bkBrowseGrupyCreate:
        m[0] = repoint(qryTest);
        m[1] = repoint(tblElementy_br);
        m[2] = repoint(tblWartosci_br);
        tblElementy_br.setFiltered(true);
        tblWartosci_br.setFiltered(true);
        break;
    case bkBrowseGrupy:
        m[0] = repoint(qryTest);
        break;
    case bkRepZesPers_ZUS:
        m[0] = rebuild(qryPerson,
            {QStringLiteral("Select * FROM \"F0003Y&D.DB\""), QStringLiteral("Where (ID = :aId)")});
        // Unlike the other rebuilt queries this one is opened here, for the employee in
        // Key_Person, which must be set before the request. The payroll query in slot 1 still
        // waits for its employee and dates.
        qryPerson.setParam(QStringLiteral("aId"), Key_Person);
        qryPerson.open();
        m[1] = rebuild(qryEtaty, listsQuery(true, true));
        break;
    case bkRepZlecenie:
        m[0] = pointIfClosed(tblRepPerson_br);
        m[11] = pointIfClosed(qryRepRachunki2_br);
        break;
    case bkServis_Powiazania:
        // The module is re-created for each firm, so these are never open on
        // another folder; the queries keep the SQL they last had.
        tblRepPerson_br.setFolder(FirmDbPath);
        qryEtaty.setFolder(FirmDbPath);
        qryZlec.setFolder(FirmDbPath);
        m[0] = &tblRepPerson_br;
        m[1] = &qryEtaty;
        m[2] = &qryZlec;
        break;
    default:
        break;
    }
}

// ---- e-declarations ---------------------------------------------------------------

void TdmPrx_St::OpenDeklaracjaPoz(int idParent)
{
    // Closed first, so that a further call runs the query with the new parameter: idParent 57
    // gives the positions of header 57, ordered by ID_Pola.
    qryDeklaracjaPoz.close();
    qryDeklaracjaPoz.setParam(QStringLiteral("idp"), idParent);
    qryDeklaracjaPoz.open();
}

void TdmPrx_St::executeHeaderUpdate(const QString& sql, const QVariantMap& values)
{
    // The sending and the status updates share this query. Its statement is cleared after success
    // and failure alike, so no old update stays in it between calls; an error is passed on
    // afterwards. The keys of values must match the parameter names in sql.
    db::QueryDataset& q = qryDeklaracjaNaglUpdate;
    q.close();
    q.setSql(sql);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        q.setParam(it.key(), it.value());
    try {
        q.execSql();
    } catch (...) {
        q.clearSql();
        throw;
    }
    q.clearSql();
}

void TdmPrx_St::SetEDeklaracjaWysylka(
    int id, const QString& wysylajacy, const QString& refId, const QDateTime& data)
{
    // An invalid date and empty texts are written as null; ResetEDeklaracjaStatus relies on this
    // to wipe the sending data.
    executeHeaderUpdate(QStringLiteral("update \"F0027Y&D\" set datawysylki = :Data, refid = "
                                       ":refId, wysylajacy = :wysylajacy where ID=:IDP"),
        {{QStringLiteral("Data"), data.isValid() ? QVariant(data) : QVariant()},
            {QStringLiteral("refId"), headerText(QStringLiteral("refid"), refId)},
            {QStringLiteral("wysylajacy"), headerText(QStringLiteral("wysylajacy"), wysylajacy)},
            {QStringLiteral("IDP"), id}});
}

void TdmPrx_St::SetEDeklaracjaStatus(
    int id, std::optional<int> status, const QString& opis, const QString& stan)
{
    // An absent status becomes null, so that 0 can be stored as a status of its own.
    executeHeaderUpdate(QStringLiteral("update \"F0027Y&D\" set stan = :stan, status = :status, "
                                       "status_opis = :opis where ID=:IDP"),
        {{QStringLiteral("stan"), headerText(QStringLiteral("Stan"), stan)},
            {QStringLiteral("status"), status ? QVariant(*status) : QVariant()},
            {QStringLiteral("opis"), headerText(QStringLiteral("status_opis"), opis)},
            {QStringLiteral("IDP"), id}});
}

void TdmPrx_St::ResetEDeklaracjaStatus(int id)
{
    // Two separate statements, the sending data first: if that one throws, the status is not
    // touched. The state text is not emptied but set to the second entry of StanyEDeklaracji.
    SetEDeklaracjaWysylka(id, QString(), QString(), QDateTime());
    SetEDeklaracjaStatus(id, std::nullopt, QString(), StanyEDeklaracji[1]);
}
