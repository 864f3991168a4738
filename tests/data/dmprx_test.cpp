/*
 * Drives the register data module through its global inputs: a test sets BrowseKind, and where
 * needed A_Rok, FirmDbPath or Key_Person, then asks for the browse and edit pair or for
 * DataSetMatrix and checks datasets, folders and rows. The module remembers the kind it last
 * prepared, so a test that changes the year under an unchanged kind calls ResetPreparedKind first.
 * Rows are added straight into the tables before a dataset opens, and results of edits and
 * deletions are read back by SQL through the session, past the module's own cursors. The tables of
 * expected values are walked in order, and some rows depend on the ones before.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <algorithm>
#include <map>
#include <vector>

#include "platform/db/memorydataset.h"
#include "tests/data/dmprx_fixture.h"

namespace {

using dmtest::RegisterModuleTest;

// A null dataset reads as "(brak)", so a pointer that no kind has set yet can be compared by name
// like the others instead of being dereferenced.
QString nameOf(const db::Dataset* dataSet)
{
    return dataSet ? dataSet->name() : QStringLiteral("(brak)");
}

// Row keys in ascending order, as 64-bit integers whatever type the column gave.
QVariantList sorted(const QVariantList& values)
{
    // Just the result of a query passes through here; the expected lists are compared as written.
    // They must therefore name the keys in ascending order, which is the order the rows were added
    // in: {p3, p4, q3}.
    std::vector<qint64> keys;
    for (const QVariant& value : values)
        keys.push_back(value.toLongLong());
    std::sort(keys.begin(), keys.end());
    // Rebuilding the list from qint64 gives the elements the same type as the keys in the expected
    // lists, so the comparison is one of numbers of equal type.
    QVariantList out;
    for (qint64 key : keys)
        out << QVariant(key);
    return out;
}

// ---- choosing the pair of a kind -------------------------------------------------------------

// Every kind in order on one module: the pair it takes (nullptr: the previous one
// stays), each dataset in the folder its Tag selects, and the browse opens there.
TEST_F(RegisterModuleTest, KindsChooseTheirDatasetsAndFoldersByTag)
{
    // The order of the rows is part of the test, because a nullptr inherits from the rows above.
    // For bkRepZlecenie the browse becomes tblRepZlecenia_br while the edit dataset is still
    // tblNieob_br, set three rows earlier by bkNieobecnosci.
    const struct {
        TBrowseKind kind;
        const char* browse;
        const char* edit;
    } kinds[] = {
        {bkUnKnow, nullptr, nullptr},
        {bkUrzedySkGet, "tblUrzedySk_br", "tblUrzedySk_ed"},
        {bkBankGet, "tblBank_br", "tblBank_ed"},
        {bkStopyPodatGet, "tblStopyPodat_br", "tblStopyPodat_ed"},
        {bkBankBrowse, "tblBank_br", "tblBank_ed"},
        {bkUrzedySkBrowse, "tblUrzedySk_br", "tblUrzedySk_ed"},
        {bkKosztyUskBrowse, "tblKosztyUsk_br", "tblKosztyUsk_ed"},
        {bkKalenWzoryBrowse, "tblKalWzoryNazwy_br", "tblKalWzoryNazwy_ed"},
        {bkPity_2_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_4_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_8a_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_8b_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_11_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_12_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkPity_40_Browse, "tblPitNaglowek_br", "tblPitNaglowek_ed"},
        {bkZUS_ZglPlatnika_Browse, "tblFZgloszeniePl_br", "tblFZgloszeniePl_Ed"},
        {bkZUS_ZglUbezp_Browse, "tblFZgloszenieUb_br", "tblFZgloszenieUb_ed"},
        {bkZUS_RozlUbezp_Browse, "tblFRozliczUb_br", "tblFRozliczUb_ed"},
        {bkBrowseSkladkiZUS, "tblSkladkiZUS_br", "tblSkladkiZUS_ed"},
        {bkUmowaOprace, "tblUmowy_br", "tblUmowy_ed"},
        {bkWypowiedzUmowaOprace, "qryWypow_br", "qryWypow_br"},
        {bkRozwiazanieUmowyOprac, "qryRozw_br", "qryRozw_br"},
        {bkSwiadectwoPracy, "qrySwiadectwo", "qrySwiadectwo"},
        {bkSwiadectwo2003, nullptr, nullptr},
        {bkWymiarCzasuPracy, "tblWymiarCzasuPracy_br", "tblWymiarCzasuPracy_ed"},
        {bkZlecenia, "qryZlecenia_br", "tblZlecenia_ed"},
        {bkEtat, nullptr, nullptr},
        {bkPerson, "tblPerson_br", "tblPerson_ed"},
        {bkBrowseGrupyCreate, "tblKadryKryteria_br", "tblKadryKryteria_ed"},
        {bkBrowseGrupy, "tblKadryKryteria_br", "tblKadryKryteria_ed"},
        {bkPrzyczynyNieob, "tblNieobecnosci_br", "tblNieobecnosci_ed"},
        {bkNieobecnosci, "tblNieob_br", "tblNieob_br"},
        {bkRepZesPers_ZUS, nullptr, nullptr},
        {bkRepZesPers_ZUSNars, nullptr, nullptr},
        {bkRepZlecenie, "tblRepZlecenia_br", nullptr},
        {bkRep2Rach, nullptr, nullptr},
        {bkRepSwiadectwo, "tblRepSwiadectwo_br", nullptr},
        {bkRepWypowiedzenie, "tblRepWypowiedzenie_br", nullptr},
        {bkRepRozwiazanie, "tblRepRozwiazanie_br", nullptr},
        {bkServis_Powiazania, nullptr, nullptr},
    };
    // A kind added to the enumeration without a row here stops the build, so the table has to grow
    // together with it.
    static_assert(std::size(kinds) == BrowseKindCount);

    // The module starts with no pair chosen, and bkUnKnow in the first row chooses none, so both
    // names begin as the text nameOf gives for null.
    QString browse = QStringLiteral("(brak)");
    QString edit = QStringLiteral("(brak)");
    for (const auto& k : kinds) {
        SCOPED_TRACE(int(k.kind));
        // The expectation is carried from one pass to the next and overwritten just where the row
        // names a dataset.
        if (k.browse)
            browse = QLatin1String(k.browse);
        if (k.edit)
            edit = QLatin1String(k.edit);
        BrowseKind = k.kind;
        EXPECT_EQ(nameOf(module->GetBrowseSrc()), browse);
        EXPECT_EQ(nameOf(module->GetEditSrc()), edit);
        // The prepared kind advances even for kinds that choose no pair of their own, such as
        // bkEtat.
        EXPECT_EQ(module->PreparedKind, k.kind);
        // Both pointers are null after the first kind and are skipped then. From the second kind
        // on they are set, and the folder rule is also checked for pairs inherited from an earlier
        // kind.
        for (db::Dataset* dataSet : {module->BrowseSrc, module->EditSrc}) {
            if (!dataSet)
                continue;
            // The folder check below takes a Tag other than 10 as the firm folder, so the Tag has
            // to be known to be 10 or 20 before that.
            ASSERT_TRUE(dataSet->tag() == 10 || dataSet->tag() == 20)
                << qPrintable(dataSet->name());
            EXPECT_EQ(dataSet->folder(), dataSet->tag() == 10 ? dictionary : firm)
                << qPrintable(dataSet->name());
        }
        // For a kind without its own pair this opens the inherited browse, which has to work too.
        if (module->BrowseSrc) {
            module->OpenBrowse();
            EXPECT_TRUE(module->BrowseSrc->isActive());
        }
    }
}

// The working year decides which certificate query or table serves a kind, and the change lies
// between 2002 and 2003. One kind switches to a different dataset, the other keeps its dataset and
// changes the table name in it.
TEST_F(RegisterModuleTest, CertificateKindsFollowTheWorkingYear)
{
    // The last row goes back to 2002 after 2003, which shows that the table name is set again in
    // both directions and does not stick at the newer table.
    const struct {
        int year;
        TBrowseKind kind;
        const char* browse;
        const char* table;
    } cases[] = {
        {2002, bkSwiadectwoPracy, "qrySwiadPr_br", nullptr},
        {2003, bkSwiadectwoPracy, "qrySwiadectwo", nullptr},
        {2002, bkRepSwiadectwo, "tblRepSwiadectwo_br", "f0015y&d"},
        {2003, bkRepSwiadectwo, "tblRepSwiadectwo_br", "fswiad"},
        {2002, bkRepSwiadectwo, "tblRepSwiadectwo_br", "f0015y&d"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.year);
        A_Rok = c.year;
        // Neighbouring rows share a kind and differ in the year alone. Without the reset the
        // module would take the kind as already prepared and keep the choice made for the previous
        // year.
        module->ResetPreparedKind();
        BrowseKind = c.kind;
        module->OpenBrowse();
        EXPECT_EQ(nameOf(module->BrowseSrc), QLatin1String(c.browse));
        EXPECT_TRUE(module->BrowseSrc->isActive());
        // A null table marks the kind whose query is chosen as a whole, so there is no table name
        // to compare.
        if (c.table) {
            // The names are compared in the lower-case form that tableKey gives, so the table
            // written elsewhere as FSwiad is expected as fswiad.
            EXPECT_EQ(
                db::tableKey(module->tblRepSwiadectwo_br.tableName()), QLatin1String(c.table));
        }
    }
}

// Asking again for the same kind reuses the open browse; coming back from
// another kind closes it (so the register browser reopens it fresh). The
// dictionary pairs are chosen at every call and never closed for it.
TEST_F(RegisterModuleTest, KindsCloseTheirBrowseOnlyWhenTheKindChanged)
{
    const TBrowseKind reselecting[] = {bkZUS_ZglPlatnika_Browse, bkZUS_ZglUbezp_Browse,
        bkZUS_RozlUbezp_Browse, bkBrowseSkladkiZUS, bkUmowaOprace, bkWypowiedzUmowaOprace,
        bkRozwiazanieUmowyOprac, bkSwiadectwoPracy, bkWymiarCzasuPracy, bkZlecenia, bkPerson,
        bkBrowseGrupyCreate, bkBrowseGrupy, bkPrzyczynyNieob, bkNieobecnosci, bkRepZlecenie,
        bkRepSwiadectwo, bkRepWypowiedzenie, bkRepRozwiazanie, bkPity_11_Browse};
    // Two rules are checked for a kind in one pass: asking twice in a row must not disturb the
    // open browse, and a detour through another kind must close it on return.
    for (TBrowseKind kind : reselecting) {
        SCOPED_TRACE(int(kind));
        BrowseKind = kind;
        module->OpenBrowse();
        // The pointer is kept because the detour below makes BrowseSrc point at the bank browse,
        // while the checks are about this dataset.
        db::Dataset* browse = module->BrowseSrc;
        ASSERT_TRUE(browse->isActive());
        EXPECT_EQ(module->GetBrowseSrc(), browse);
        EXPECT_TRUE(browse->isActive()) << "closed on a repeated request";

        // Preparing the bank kind is enough to change the prepared kind; its browse need not be
        // opened. The browse under test is closed when its own kind is asked for again, which is
        // why the check comes after the return.
        BrowseKind = bkBankBrowse;
        module->PrepareBrowseKind();
        BrowseKind = kind;
        EXPECT_EQ(module->GetBrowseSrc(), browse);
        EXPECT_FALSE(browse->isActive()) << "kept open after a change of kind";
    }

    // The same detour with the opposite result: these browses are still open after the return.
    // bkBankBrowse behaves alike but serves as the detour itself, so it is not in the list.
    for (TBrowseKind kind : {bkUrzedySkBrowse, bkKosztyUskBrowse, bkKalenWzoryBrowse}) {
        SCOPED_TRACE(int(kind));
        BrowseKind = kind;
        module->OpenBrowse();
        db::Dataset* browse = module->BrowseSrc;
        BrowseKind = bkBankBrowse;
        module->PrepareBrowseKind();
        BrowseKind = kind;
        module->PrepareBrowseKind();
        EXPECT_TRUE(browse->isActive());
    }
}

// The Tag rule after every preparation: a dataset open on the folder its Tag
// selects stays open; one whose folder differs (the firm changed) is closed and
// moved, also when the kind itself did not change.
TEST_F(RegisterModuleTest, DatasetsFollowTheFoldersTheirTagsSelect)
{
    // This row exists in the first firm alone, so the record count tells the folders apart: 1
    // while the browse reads the first firm, 0 after it has moved to the second.
    addFirmRow(QStringLiteral("f0009Y&D"),
        {{QStringLiteral("IDPracownika"), 1},
            {QStringLiteral("MiejsceZawarciaUmowy"), QStringLiteral("Łódź")}});
    const int secondFirm = inst.addFirm();

    BrowseKind = bkBankBrowse;
    module->OpenBrowse();
    EXPECT_TRUE(module->tblBank_br.isActive());
    // A second preparation of an unchanged kind on an unchanged folder gives no reason to close,
    // so the cursor survives it.
    module->PrepareBrowseKind();
    EXPECT_TRUE(module->tblBank_br.isActive()) << "closed although on its folder";

    BrowseKind = bkUmowaOprace;
    module->OpenBrowse();
    EXPECT_EQ(module->tblUmowy_br.recordCount(), 1);

    // Changing the global path is all that a change of firm means to the module. The kind is still
    // bkUmowaOprace, so the closing below comes from the folder rule and not from a change of
    // kind.
    FirmDbPath = inst.firmFolder(secondFirm);
    // The same dataset is returned, but closed, because its folder no longer matched. The edit
    // dataset is moved along with it, so browsing and editing cannot end up in different firms.
    EXPECT_EQ(module->GetBrowseSrc(), &module->tblUmowy_br);
    EXPECT_FALSE(module->tblUmowy_br.isActive());
    EXPECT_EQ(module->tblUmowy_br.folder(), FirmDbPath);
    EXPECT_EQ(module->tblUmowy_ed.folder(), FirmDbPath);
    // The caller has to open the browse again after the move; the empty result proves that it now
    // reads the second firm.
    module->OpenBrowse();
    EXPECT_EQ(module->tblUmowy_br.recordCount(), 0);
    // The bank browse follows the dictionary folder, which the change of firm does not touch.
    EXPECT_EQ(module->tblBank_br.folder(), dictionary);
}

// OpenByTag gives a closed dataset the folder of its Tag and opens it. A Tag of 0 or an already
// open dataset keeps its folder, and null is refused with an exception.
TEST_F(RegisterModuleTest, OpenByTagSetsTheFolderOfClosedDatasetsOnly)
{
    module->OpenByTag(&module->tblStale_br);
    EXPECT_EQ(module->tblStale_br.folder(), dictionary);
    EXPECT_TRUE(module->tblStale_br.isActive());

    module->OpenByTag(&module->tblRok_br);
    EXPECT_EQ(module->tblRok_br.folder(), firm);

    // Tag 0 keeps the folder it was given.
    module->tblElementy_br.setFolder(firm);
    // The firm path now points at the dictionary, so a dataset that took its folder from it would
    // be seen at once: both checks below still expect the first firm folder.
    FirmDbPath = dictionary;
    module->OpenByTag(&module->tblElementy_br);
    EXPECT_EQ(module->tblElementy_br.folder(), firm);
    // An open dataset is left where it is.
    module->OpenByTag(&module->tblRok_br);
    // The dataset has been open since the call above. Had it been closed, its Tag would now have
    // led it to the changed firm path.
    EXPECT_EQ(module->tblRok_br.folder(), firm);
    EXPECT_THROW(module->OpenByTag(nullptr), db::DatabaseError);
}

// ---- declaration headers ---------------------------------------------------------------------

TEST_F(RegisterModuleTest, DeclarationKindsListTheHeadersOfTheirTypeAndYear)
{
    // The type number does not follow the order of the kinds, for example bkPity_2_Browse is 6 and
    // bkPity_4_Browse is 1, so it cannot be worked out from the kind's position.
    const struct {
        TBrowseKind kind;
        int typ;
    } kinds[] = {{bkPity_2_Browse, 6}, {bkPity_4_Browse, 1}, {bkPity_8a_Browse, 2},
        {bkPity_8b_Browse, 3}, {bkPity_11_Browse, 4}, {bkPity_12_Browse, 7}, {bkPity_40_Browse, 5}};
    // Seven types in two years give 14 headers, and the name of a header records both values. A
    // wrong type or a wrong year therefore shows directly in the compared text.
    for (const auto& k : kinds) {
        for (int year : {2003, 2004})
            addFirmRow(QStringLiteral("f0027Y&D"),
                {{QStringLiteral("Rok"), year}, {QStringLiteral("Typ"), k.typ},
                    {QStringLiteral("Nazwa"),
                        QStringLiteral("typ %1 rok %2").arg(k.typ).arg(year)}});
    }
    // All these kinds share tblPitNaglowek_br, so every pass has to replace the filter the
    // previous kind left in it. Of the 14 rows one remains, that of the kind's type in 2004.
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.typ);
        EXPECT_EQ(PitTypOfBrowseKind(k.kind), k.typ);
        BrowseKind = k.kind;
        module->OpenBrowse();
        // The filter is compared as exact text, spaces included, so a change in how it is composed
        // has to be made here too.
        EXPECT_EQ(module->tblPitNaglowek_br.filter(),
            QStringLiteral("(ROK =2004 ) AND (TYP =%1)").arg(k.typ));
        EXPECT_EQ(column(module->tblPitNaglowek_br, QStringLiteral("Nazwa")),
            QVariantList{QStringLiteral("typ %1 rok 2004").arg(k.typ)});
    }
    // A kind that is no declaration has type 0, a value that none of the types above uses.
    EXPECT_EQ(PitTypOfBrowseKind(bkPerson), 0);
}

// The browse keeps the year it was filtered with until the year chooser resets
// the prepared kind; and it re-reads the kind's filter whenever it opens.
TEST_F(RegisterModuleTest, DeclarationFilterIsRebuiltAfterTheYearChoosersReset)
{
    // Two years and two types give four headers named type/year, so the one row the filter leaves
    // tells which year and which type it was built for.
    for (int year : {2003, 2004})
        for (int typ : {1, 4})
            addFirmRow(QStringLiteral("f0027Y&D"),
                {{QStringLiteral("Rok"), year}, {QStringLiteral("Typ"), typ},
                    {QStringLiteral("Nazwa"), QStringLiteral("%1/%2").arg(typ).arg(year)}});

    BrowseKind = bkPity_11_Browse;
    module->OpenBrowse();
    // The year changes without a reset. The second OpenBrowse finds the kind prepared and the
    // browse open, so the rows are still those of 2004.
    A_Rok = 2003;
    module->OpenBrowse();
    EXPECT_TRUE(module->tblPitNaglowek_br.isActive());
    EXPECT_EQ(column(module->tblPitNaglowek_br, QStringLiteral("Nazwa")),
        QVariantList{QStringLiteral("4/2004")});

    // After the reset the same call prepares the kind anew, and the year is read again: the filter
    // now holds 2003.
    module->ResetPreparedKind();
    module->OpenBrowse();
    EXPECT_EQ(module->tblPitNaglowek_br.filter(), QStringLiteral("(ROK =2003 ) AND (TYP =4)"));
    EXPECT_EQ(column(module->tblPitNaglowek_br, QStringLiteral("Nazwa")),
        QVariantList{QStringLiteral("4/2003")});

    // The dataset is closed and opened directly, without OpenBrowse or a preparation. The type
    // still changes from 4 to 1, so the dataset itself must take the filter from BrowseKind when
    // it opens.
    module->tblPitNaglowek_br.close();
    BrowseKind = bkPity_4_Browse;
    module->tblPitNaglowek_br.open();
    EXPECT_EQ(column(module->tblPitNaglowek_br, QStringLiteral("Nazwa")),
        QVariantList{QStringLiteral("1/2003")});
}

// ---- other kinds' selections -----------------------------------------------------------------

TEST_F(RegisterModuleTest, CivilContractKindListsTheContractsOfOneMonth)
{
    // One row matches, one differs in the month and one in the year, so dropping either condition
    // from the query would let a second name through.
    for (const auto& [rok, miesiac, name] : {std::tuple{2004, 3, "marzec"},
             std::tuple{2004, 4, "kwiecień"}, std::tuple{2003, 3, "zeszły rok"}})
        addFirmRow(QStringLiteral("FZlec"),
            {{QStringLiteral("Rok"), rok}, {QStringLiteral("Miesiac"), miesiac},
                {QStringLiteral("ImieNazwisko"), QString::fromUtf8(name)}});
    // The contracts table is opened beforehand so that the preparation has something to close;
    // otherwise the check on isActive below would hold without any work done.
    module->OpenByTag(&module->tblZlecenia_br);
    EXPECT_TRUE(module->tblZlecenia_br.isReadOnly());

    BrowseKind = bkZlecenia;
    module->PrepareBrowseKind();
    EXPECT_FALSE(module->tblZlecenia_br.isActive());
    // The statement is compared line by line as exact text. Its parameter names matter beyond the
    // text, since the caller sets aMiesiac and aRok by name.
    EXPECT_EQ(module->qryZlecenia_br.sql(),
        (QStringList{QStringLiteral("SELECT *   FROM \"FZlec.DB\""),
            QStringLiteral("WHERE (miesiac= :aMiesiac)  And  (rok= :aRok)")}));
    // Parameters are set between the preparation and the opening. The kind is already prepared
    // when OpenBrowse runs, so the query keeps the values given here.
    module->qryZlecenia_br.setParam(QStringLiteral("aMiesiac"), 3);
    module->qryZlecenia_br.setParam(QStringLiteral("aRok"), 2004);
    module->OpenBrowse();
    EXPECT_EQ(column(module->qryZlecenia_br, QStringLiteral("ImieNazwisko")),
        QVariantList{QStringLiteral("marzec")});
}

// The HR tree: categories (-1), elements (-2), values (-3) and assignments of
// employees (their Id), linked by Who_Parent and ID_Wartosci.
TEST_F(RegisterModuleTest, HrKindsShowTheTreeAndTheEmployeesAssigned)
{
    const QString f0019 = QStringLiteral("F0019Y&D");
    // One table holds all levels of the tree. The employee column carries either a negative level
    // number or the Id of a real employee, and the returned key serves as the parent of the nodes
    // below.
    auto node = [&](const QString& nazwa, int idPracownika, qint64 parent, qint64 wartosc = 0) {
        return addFirmRow(f0019,
            {{QStringLiteral("Nazwa"), nazwa}, {QStringLiteral("IDPracownika"), idPracownika},
                {QStringLiteral("Who_Parent"), parent}, {QStringLiteral("ID_Wartosci"), wartosc}});
    };
    const qint64 category = node(QStringLiteral("Języki"), -1, 0);
    node(QStringLiteral("Uprawnienia"), -1, 0);
    const qint64 element = node(QStringLiteral("Angielski"), -2, category);
    // One value hangs on the category and one on the element. With the category current, the value
    // list must show the first and leave out the second.
    node(QStringLiteral("Wartość kategorii"), -3, category);
    node(QStringLiteral("Wartość elementu"), -3, element);
    const int nowak = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    const int adamski = addEmployee({.nazwisko = QStringLiteral("Adamski")});
    // Both employees are assigned to the category, but Nowak's row also names the element.
    // Selecting the category must find both, selecting the element Nowak alone.
    node(QStringLiteral("Przydział"), nowak, category, element);
    node(QStringLiteral("Przydział"), adamski, category, 0);

    // While groups are being created the main browse lists categories alone; elements and values
    // appear in the two matrix datasets that depend on its current row.
    BrowseKind = bkBrowseGrupyCreate;
    module->OpenBrowse();
    EXPECT_EQ(column(module->tblKadryKryteria_br, QStringLiteral("Nazwa")),
        (QVariantList{QStringLiteral("Języki"), QStringLiteral("Uprawnienia")}));
    // The browse stands on its first row, the category with children, when the slots are opened.
    // Uprawnienia has none and would give two empty lists.
    module->GetDataSetMatrix();
    DataSetMatrix[1]->open();
    DataSetMatrix[2]->open();
    EXPECT_TRUE(DataSetMatrix[1]->filtered());
    EXPECT_EQ(column(*DataSetMatrix[1], QStringLiteral("Nazwa")),
        QVariantList{QStringLiteral("Angielski")});
    EXPECT_EQ(column(*DataSetMatrix[2], QStringLiteral("Nazwa")),
        QVariantList{QStringLiteral("Wartość kategorii")});

    // This kind uses the same table with a wider filter: the elements join the categories, while
    // values and assignments stay hidden.
    BrowseKind = bkBrowseGrupy;
    module->OpenBrowse();
    EXPECT_EQ(column(module->tblKadryKryteria_br, QStringLiteral("Nazwa")),
        (QVariantList{
            QStringLiteral("Języki"), QStringLiteral("Uprawnienia"), QStringLiteral("Angielski")}));
    module->GetDataSetMatrix();
    db::Dataset& employees = *DataSetMatrix[0];
    // The surnames come out in alphabetical order, although Nowak was added before Adamski.
    employees.open();
    EXPECT_EQ(column(employees, QStringLiteral("Nazwisko")),
        (QVariantList{QStringLiteral("Adamski"), QStringLiteral("Nowak")}));

    // Moving the browse does not by itself change an open employee list. The query has to be
    // closed and opened again to take up the new current row, the element.
    ASSERT_TRUE(module->tblKadryKryteria_br.locate(QStringLiteral("ID"), element));
    employees.close();
    employees.open();
    EXPECT_EQ(column(employees, QStringLiteral("Nazwisko")), QVariantList{QStringLiteral("Nowak")});
}

// These browses take the working year at every refresh, without a reset of the prepared kind. The
// tax scales differ: their browse shows all years and is merely placed on the working one.
TEST_F(RegisterModuleTest, DictionaryBrowsesShowTheWorkingYear)
{
    for (int year : {2003, 2004, 2005}) {
        addDictionaryRow(QStringLiteral("d0006Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Nazwa"), QString::number(year)}});
        addDictionaryRow(QStringLiteral("d0012Y&D"),
            {{QStringLiteral("Rok"), year}, {QStringLiteral("Nazwa"), QString::number(year)}});
        addDictionaryRow(QStringLiteral("d0014Y&D"), {{QStringLiteral("Rok"), year}});
    }
    // Both tables hold the years 2003 to 2005, so a browse limited to one year gives one row of
    // three, named after that year.
    for (TBrowseKind kind : {bkKosztyUskBrowse, bkBrowseSkladkiZUS}) {
        SCOPED_TRACE(int(kind));
        // The first pass leaves the year at 2005, so it is set back before the second kind is
        // opened.
        A_Rok = 2004;
        BrowseKind = kind;
        module->OpenBrowse();
        EXPECT_EQ(column(*module->BrowseSrc, QStringLiteral("Nazwa")),
            QVariantList{QStringLiteral("2004")});
        A_Rok = 2005;
        // A refresh is enough here: the kind stays prepared and the dataset stays open, yet the
        // row changes from 2004 to 2005.
        module->BrowseSrc->refresh();
        EXPECT_EQ(column(*module->BrowseSrc, QStringLiteral("Nazwa")),
            QVariantList{QStringLiteral("2005")});
        // Opening the browse leaves its edit partner closed; whoever edits has to open it. It then
        // holds all three years, so a record outside the working year can still be reached.
        EXPECT_FALSE(module->EditSrc->isActive());
        module->OpenByTag(module->EditSrc);
        EXPECT_EQ(module->EditSrc->recordCount(), 3) << "edit dataset unfiltered";
    }

    A_Rok = 2004;
    BrowseKind = bkStopyPodatGet;
    module->OpenBrowse();
    // All three years are listed and the cursor stands on 2004. That is the middle year, neither
    // the first nor the last row added, so the position has to come from a search.
    EXPECT_EQ(module->tblStopyPodat_br.recordCount(), 3);
    EXPECT_EQ(module->tblStopyPodat_br.fieldByName(QStringLiteral("Rok")).asInteger(), 2004);
}

// ---- editing and deleting --------------------------------------------------------------------

struct KindTable {
    TBrowseKind kind;
    // Becomes A_Rok before the kind is prepared. It matters for bkSwiadectwoPracy, where 2002 and
    // 2003 lead to different queries and tables.
    int year;
    const char* table;
    // Selects the folder for direct access by SQL: the dictionary folder when true, the firm
    // folder otherwise.
    bool dictionary;
    // The key column is not named alike everywhere (Id, ID, IDKey, ID_KEY), so the SQL and the
    // field checks take it from here.
    const char* key;
    const char* text; // a text column that tells the two rows apart
    // Further columns a row needs in order to count for its kind. For bkPity_11_Browse these are
    // Rok 2004 and Typ 4, without which the browse filter would hide the row.
    QVariantMap extra;
};

// Some tests pick entries by index (0, 2 and 4), and one of them also spells out the table of
// entry 0. New entries therefore belong at the end, and the existing ones keep their places.
const KindTable editedKinds[] = {
    {bkBankBrowse, 2004, "d0001Y&D", true, "Id", "Nazwa", {}},
    {bkKalenWzoryBrowse, 2004, "d0004Y&D", true, "ID_KEY", "NazwaWzoruKalendarza", {}},
    {bkZUS_ZglPlatnika_Browse, 2004, "f0021Y&D", false, "ID_KEY", "Nazwisko", {}},
    {bkZUS_RozlUbezp_Browse, 2004, "f0022Y&D", false, "ID_KEY", "Nazwisko", {}},
    {bkUmowaOprace, 2004, "f0009Y&D", false, "IDKey", "MiejsceZawarciaUmowy", {}},
    {bkWypowiedzUmowaOprace, 2004, "F0017Y&D", false, "ID", "PRZYCZYNA_1", {}},
    {bkRozwiazanieUmowyOprac, 2004, "F0016Y&D", false, "ID", "PRZYCZ_1", {}},
    {bkSwiadectwoPracy, 2002, "F0015Y&D", false, "ID", "STANOWISKO", {}},
    {bkSwiadectwoPracy, 2003, "FSwiad", false, "ID", "STANOWISKO1",
        {{QStringLiteral("PRAC_ID"), 1}, {QStringLiteral("DATA_WYSTAW"), QDate(2003, 5, 1)}}},
    {bkPerson, 2004, "f0003Y&D", false, "Id", "Nazwisko",
        {{QStringLiteral("Numer"), 0}, {QStringLiteral("Firma"), 0}, {QStringLiteral("Dzial"), 1}}},
    {bkPity_11_Browse, 2004, "f0027Y&D", false, "ID", "Nazwa",
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Typ"), 4}}},
    {bkPrzyczynyNieob, 2004, "d0009Y&D", true, "Id", "Nazwa", {}},
    {bkNieobecnosci, 2004, "F0011Y&D", false, "ID", "OpisWyjatku", {}},
};

// Shared steps for tests that change records: rows() builds a known starting point with two
// records, and textOf() reads a stored text by SQL, so that a change held just in a dataset's
// buffer does not count as written.
class RegisterEditTest : public RegisterModuleTest {
protected:
    // Two rows in the kind's table, the browse on the second: returns their keys.
    std::pair<qint64, qint64> rows(const KindTable& k)
    {
        // The year has to be in place before the preparation below, which chooses the certificate
        // query by it.
        A_Rok = k.year;
        // The two rows alone, without the built-in reasons.
        if (k.kind == bkPrzyczynyNieob)
            clearDictionaryTable(QLatin1String(k.table));
        qint64 keys[2];
        int n = 0;
        for (const char* value : {"pierwszy", "drugi"}) {
            QVariantMap row = k.extra;
            row.insert(QLatin1String(k.text), QLatin1String(value));
            // Reasons are looked up for editing by this code, so the two rows need different ones:
            // 40 for the first and 41 for the second.
            if (k.kind == bkPrzyczynyNieob)
                row.insert(QStringLiteral("Typ_Nieobecnosci"), 40 + n);
            keys[n++] = addRow(k.dictionary ? dictionary : firm, QLatin1String(k.table), row);
        }
        BrowseKind = k.kind;
        // Two neighbouring entries share the kind bkSwiadectwoPracy with different years. The
        // reset makes the module choose again even though the kind did not change.
        module->ResetPreparedKind();
        module->OpenBrowse();
        // The browse is placed on the second record, so an operation that simply took the first
        // row would damage "pierwszy" and be noticed.
        EXPECT_TRUE(module->BrowseSrc->locate(QLatin1String(k.text), QStringLiteral("drugi")));
        return {keys[0], keys[1]};
    }
    QVariant textOf(const KindTable& k, qint64 key)
    {
        // Table and column names cannot be bound as parameters and are put into the text; the key
        // is bound. When no record has the key the result is an invalid QVariant, which the
        // deletion test relies on.
        return session->scalar(
            QStringLiteral("SELECT \"%1\" FROM \"%2\" WHERE \"%3\" = :k")
                .arg(QLatin1String(k.text), QLatin1String(k.table), QLatin1String(k.key)),
            {{QStringLiteral("k"), key}}, k.dictionary ? dictionary : firm);
    }
};

// The edit record is found by the kind's key column, whatever row the edit
// dataset was on, and what the editor writes lands in that record only.
TEST_F(RegisterEditTest, EditPutsTheBrowsedRecordIntoEditState)
{
    for (const KindTable& k : editedKinds) {
        SCOPED_TRACE(k.table);
        const auto [first, second] = rows(k);
        // Some kinds edit in the browse dataset itself, and moving that would change the chosen
        // record. Where the two differ, the edit dataset is put on its first row, the wrong one,
        // so Edit has to search for the right one.
        if (module->EditSrc != module->BrowseSrc) {
            module->OpenByTag(module->EditSrc);
            module->EditSrc->first();
        }
        module->Edit();
        ASSERT_EQ(module->EditSrc->state(), db::DatasetState::Edit);
        // The key is checked before anything is written, which separates a wrong record from a
        // failed write.
        EXPECT_EQ(module->EditSrc->fieldByName(QLatin1String(k.key)).asLargeInt(), second);
        module->EditSrc->fieldByName(QLatin1String(k.text))
            .setAsString(QStringLiteral("zmieniony"));
        module->Post();
        // Queries with cached updates hold the posted change back until it is applied, so reading
        // the table before this step would still give the old text. The cast yields null for plain
        // tables, which have already written at Post.
        if (auto* query = dynamic_cast<db::QueryDataset*>(module->EditSrc);
            query && query->cachedUpdates())
            query->applyUpdates();
        EXPECT_EQ(textOf(k, second).toString(), QStringLiteral("zmieniony"));
        EXPECT_EQ(textOf(k, first).toString(), QStringLiteral("pierwszy"));
        // Closes the datasets of this kind so that the next entry starts without open cursors.
        module->CloseAll();
    }
}

// A record that vanished (deleted at another workstation) is not found: the
// editor gets an error instead of an edit on whatever record was current.
TEST_F(RegisterEditTest, EditOfARecordThatIsGoneEditsNothing)
{
    // Three kinds whose edit dataset is separate from the browse, one in the dictionary folder and
    // two in the firm folder. The separation lets the browse keep showing a record that the edit
    // dataset no longer has.
    for (const KindTable& k : {editedKinds[0], editedKinds[2], editedKinds[4]}) {
        SCOPED_TRACE(k.table);
        const auto [first, second] = rows(k);
        // The record is deleted past the module, so the browse still stands on it and Edit will
        // look for a key that is gone from the table.
        session->execSql(QStringLiteral("DELETE FROM \"%1\" WHERE \"%2\" = :k")
                             .arg(QLatin1String(k.table), QLatin1String(k.key)),
            {{QStringLiteral("k"), second}}, k.dictionary ? dictionary : firm);
        module->OpenByTag(module->EditSrc);
        // After the refresh the first record is the sole one left in the edit dataset, and so the
        // one a failed search could fall back on. The text check below shows that it stays
        // untouched.
        module->EditSrc->refresh();
        ASSERT_EQ(module->EditSrc->recordCount(), 1);
        EXPECT_THROW(module->Edit(), db::DatabaseError);
        EXPECT_FALSE(module->EditSrc->isEditing());
        EXPECT_EQ(textOf(k, first).toString(), QStringLiteral("pierwszy"));
        module->CloseAll();
    }
}

// Absence kinds are edited by their code and deleted by their row key: a reason
// without a code cannot be found for editing, yet it can be deleted.
TEST_F(RegisterModuleTest, AbsenceKindsAreEditedByCodeAndDeletedById)
{
    // The built-in reasons stay in the table here, and this row adds one with a code. The next one
    // has no code at all, which is the case under test.
    addDictionaryRow(QStringLiteral("d0009Y&D"),
        {{QStringLiteral("Nazwa"), QStringLiteral("Urlop")},
            {QStringLiteral("Typ_Nieobecnosci"), 1007}});
    const qint64 noCode = addDictionaryRow(
        QStringLiteral("d0009Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("Bez kodu")}});
    BrowseKind = bkPrzyczynyNieob;
    module->OpenBrowse();
    ASSERT_TRUE(module->BrowseSrc->locate(QStringLiteral("Id"), noCode));
    // The search value is the empty code of the browsed row, and no record is found by it, so the
    // edit is refused just as for a vanished record.
    EXPECT_THROW(module->Edit(), db::DatabaseError);
    EXPECT_FALSE(module->EditSrc->isEditing());

    // The row is located again so that the deletion does not depend on where the failed edit left
    // the browse.
    ASSERT_TRUE(module->BrowseSrc->locate(QStringLiteral("Id"), noCode));
    module->Delete();
    // 30 built-in reasons and two added ones make 32; one deletion leaves 31. The query after it
    // confirms that the row without a code is the one that went.
    EXPECT_EQ(count(dictionary, QStringLiteral("d0009Y&D")), 31) << "the built-in 30 and 1007";
    EXPECT_EQ(count(dictionary, QStringLiteral("d0009Y&D"), QStringLiteral("Id = :id"),
                  {{QStringLiteral("id"), noCode}}),
        0);
}

// Deleting removes the browsed record from the table (cached updates of the
// employment-document queries are applied, certificates from 2003 are written
// at once) and leaves the browse open on the rest.
TEST_F(RegisterEditTest, DeleteRemovesTheBrowsedRecord)
{
    for (const KindTable& k : editedKinds) {
        SCOPED_TRACE(k.table);
        const auto [first, second] = rows(k);
        int refreshes = 0;
        // Counts refreshes of the browse, because a successful deletion must refresh it exactly
        // once to drop the row from view.
        module->BrowseSrc->afterRefresh = [&](db::Dataset&) { ++refreshes; };
        module->Delete();
        const QString folder = k.dictionary ? dictionary : firm;
        EXPECT_EQ(count(folder, QLatin1String(k.table)), 1);
        EXPECT_EQ(textOf(k, first).toString(), QStringLiteral("pierwszy"));
        // An invalid value means that no record has this key any more; a record with an empty text
        // would be a different result.
        EXPECT_FALSE(textOf(k, second).isValid());
        EXPECT_TRUE(module->BrowseSrc->isActive());
        EXPECT_EQ(module->BrowseSrc->recordCount(), 1);
        EXPECT_EQ(refreshes, 1);
        // The handler refers to a counter that lives for one pass of the loop, so it has to be
        // removed before the dataset is closed or used by another test step.
        module->BrowseSrc->afterRefresh = nullptr;
        session->execSql(
            QStringLiteral("DELETE FROM \"%1\"").arg(QLatin1String(k.table)), {}, folder);
        module->CloseAll();
    }
}

// A ZUS document goes with its sub-rows, which the browse never lists; the
// other document keeps its own.
TEST_F(RegisterEditTest, DeletingAZusDocumentRemovesItsSubRows)
{
    for (const KindTable& k : editedKinds) {
        // The comparison relies on the ZUS document kinds standing next to each other in the
        // enumeration. A kind inserted between them would be taken into this test.
        if (k.kind < bkZUS_ZglPlatnika_Browse || k.kind > bkZUS_RozlUbezp_Browse)
            continue;
        SCOPED_TRACE(k.table);
        const QString table = QLatin1String(k.table);
        const auto [first, second] = rows(k);
        // One sub-row goes to the first document and two to the second, so the table holds five
        // rows in all.
        for (const qint64 parent : {first, second, second})
            addRow(firm, table,
                {{QStringLiteral("WhoParent"), parent}, {QStringLiteral("TypDeklaracji"), 61}});
        // The browse is refreshed to take notice of the new rows and must still show two, the
        // documents. It is then placed on the second one again, since the refresh may have moved
        // it.
        module->BrowseSrc->refresh();
        EXPECT_EQ(module->BrowseSrc->recordCount(), 2);
        ASSERT_TRUE(module->BrowseSrc->locate(QLatin1String(k.text), QStringLiteral("drugi")));
        module->Delete();
        // Of five rows the second document and its two sub-rows go, which leaves the first
        // document and its one sub-row. The count by WhoParent shows that the remaining sub-row is
        // the right one.
        EXPECT_EQ(count(firm, table), 2);
        EXPECT_EQ(
            count(firm, table, QStringLiteral("WhoParent = :p"), {{QStringLiteral("p"), first}}),
            1);
        EXPECT_EQ(textOf(k, first).toString(), QStringLiteral("pierwszy"));
        EXPECT_EQ(module->BrowseSrc->recordCount(), 1);
        session->execSql(QStringLiteral("DELETE FROM \"%1\"").arg(table), {}, firm);
        module->CloseAll();
    }
}

// Unlike Edit, which throws, Delete ends quietly when the record no longer exists, and it must not
// fall back on the neighbouring one.
TEST_F(RegisterEditTest, DeleteOfARecordThatIsGoneChangesNothing)
{
    const KindTable& k = editedKinds[0];
    const auto [first, second] = rows(k);
    session->execSql(QStringLiteral("DELETE FROM \"d0001Y&D\" WHERE Id = :k"),
        {{QStringLiteral("k"), second}}, dictionary);
    // With the edit dataset closed, Delete has to open it afresh and so works on the table as it
    // is now, without the record.
    module->EditSrc->close();
    int refreshes = 0;
    module->BrowseSrc->afterRefresh = [&](db::Dataset&) { ++refreshes; };
    module->Delete();
    // No refresh takes place because nothing was deleted. The browse therefore still shows the
    // vanished record as its current row, which the key check below confirms.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(textOf(k, first).toString(), QStringLiteral("pierwszy"));
    EXPECT_EQ(module->BrowseSrc->fieldByName(QStringLiteral("Id")).asLargeInt(), second);
    module->BrowseSrc->afterRefresh = nullptr;
}

// The employment-document queries write new rows through their update
// statements: at once for certificates from 2003, when the cached updates are
// applied for the others.
TEST_F(RegisterModuleTest, EmploymentDocumentQueriesInsertThroughTheirStatements)
{
    const int person = addEmployee({.nazwisko = QStringLiteral("Nowak")});
    const struct {
        TBrowseKind kind;
        int year;
        // The relatives of an employee have no kind of their own; their query is reached through
        // slot 4 of the matrix that bkPerson fills.
        int slot; // -1: the kind's edit dataset, else the slot of the employee matrix
        const char* table;
        const char* text;
    } cases[] = {
        {bkWypowiedzUmowaOprace, 2004, -1, "F0017Y&D", "PRZYCZYNA_1"},
        {bkRozwiazanieUmowyOprac, 2004, -1, "F0016Y&D", "PRZYCZ_1"},
        {bkSwiadectwoPracy, 2002, -1, "F0015Y&D", "STANOWISKO"},
        {bkSwiadectwoPracy, 2003, -1, "FSwiad", "STANOWISKO1"},
        {bkPerson, 2004, 4, "F0014Y&D", "NAZWISKO"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        A_Rok = c.year;
        // The two certificate rows differ in the year alone, and without the reset the second
        // would get the query of the first.
        module->ResetPreparedKind();
        BrowseKind = c.kind;
        db::Dataset* target = module->GetEditSrc();
        if (c.slot >= 0) {
            module->GetDataSetMatrix();
            target = DataSetMatrix[c.slot];
            // The query selects the relatives of one employee, so the parameter has to be set
            // before the dataset is opened, which AppendDataSet does with a closed one.
            static_cast<db::QueryDataset*>(target)->setParam(QStringLiteral("Krewni"), person);
        }
        module->AppendDataSet(target);
        target->fieldByName(QStringLiteral("PRAC_ID")).setAsInteger(person);
        // Not all of these statements have an issue date. The optional lookup lets one loop serve
        // them, and the date falls in the year of the case.
        if (target->findField(QStringLiteral("DATA_WYSTAW")))
            target->fieldByName(QStringLiteral("DATA_WYSTAW")).setAsDate(QDate(c.year, 6, 30));
        target->fieldByName(QLatin1String(c.text)).setAsString(QStringLiteral("nowy"));
        module->PostDataSet(target);
        auto* query = static_cast<db::QueryDataset*>(target);
        // The kind of query decides when the row reaches the table. With cached updates the count
        // is still 0 after posting and becomes 1 through applyUpdates; otherwise the row must be
        // there at once.
        if (query->cachedUpdates()) {
            EXPECT_EQ(count(firm, QLatin1String(c.table)), 0) << "written before apply";
            query->applyUpdates();
        }
        // The count is limited to the new text and the employee, so a row written with either
        // value lost is not accepted.
        EXPECT_EQ(count(firm, QLatin1String(c.table),
                      QStringLiteral("\"%1\" = 'nowy' AND PRAC_ID = :p").arg(QLatin1String(c.text)),
                      {{QStringLiteral("p"), person}}),
            1);
        target->close();
    }
}

// ---- ZUS documents and certificates -----------------------------------------------------------

TEST(ZusDocumentTexts, CodesOfEachBrowse)
{
    // The insured texts cover codes 1 to 6, the payer texts 11 to 16, 21 to 25 and 30. Zero and
    // the codes next to the ranges, such as 7, 17 and 26, give an empty text in both functions,
    // and no code here has a text in both.
    const struct {
        int code;
        const char* insured;
        const char* payer;
    } cases[] = {
        {0, "", ""},
        {1, "ZUS ZUA", ""},
        {2, "ZUS ZZA", ""},
        {3, "ZUS ZIUA", ""},
        {4, "ZUS ZCNA", ""},
        {5, "ZUS ZCZA", ""},
        {6, "ZUS ZWUA", ""},
        {7, "", ""},
        {11, "", "ZUS ZPA"},
        {12, "", "ZUS ZFA"},
        {13, "", "ZUS ZIPA"},
        {14, "", "ZUS ZWPA"},
        {15, "", "ZUS ZBA"},
        {16, "", "ZUS ZAA"},
        {17, "", ""},
        {21, "", "ZUS RCA"},
        {22, "", "ZUS RNA"},
        {23, "", "ZUS RZA"},
        {24, "", "ZUS RSA"},
        {25, "", "ZUS RGA"},
        {26, "", ""},
        {30, "", "ZUS DRA"},
        {44, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(ZusInsuredDocumentText(c.code), QLatin1String(c.insured));
        EXPECT_EQ(ZusPayerDocumentText(c.code), QLatin1String(c.payer));
    }
}

// The browses list documents, not their sub-rows, named by their codes; a
// sub-row posted through the editing table shows in the sub-row browse.
TEST_F(RegisterModuleTest, ZusBrowsesShowDocumentsAndFollowNewSubRows)
{
    const struct {
        TBrowseKind kind;
        const char* table;
        int document;
        int subRow;
        const char* text;
    } kinds[] = {
        {bkZUS_ZglPlatnika_Browse, "f0021Y&D", 12, 55, "ZUS ZFA"},
        {bkZUS_ZglUbezp_Browse, "f0020Y&D", 2, 44, "ZUS ZZA"},
        {bkZUS_RozlUbezp_Browse, "f0022Y&D", 30, 61, "ZUS DRA"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.table);
        const QString table = QLatin1String(k.table);
        // The document gets no parent, while the sub-row points to it through WhoParent. That link
        // is what keeps the sub-row out of the main browse: two rows are stored and one is listed.
        const qint64 parent = addFirmRow(table, {{QStringLiteral("TypDeklaracji"), k.document}});
        addFirmRow(table,
            {{QStringLiteral("TypDeklaracji"), k.subRow}, {QStringLiteral("WhoParent"), parent}});
        BrowseKind = k.kind;
        module->OpenBrowse();
        ASSERT_EQ(module->BrowseSrc->recordCount(), 1);
        // displayText gives the text made from the code, while the field itself stores the number:
        // 12 is shown as ZUS ZFA in the payer browse.
        EXPECT_EQ(module->BrowseSrc->fieldByName(QStringLiteral("TypDeklaracji")).displayText(),
            QLatin1String(k.text));

        module->GetDataSetMatrix();
        db::Dataset& subBrowse = *DataSetMatrix[0];
        db::Dataset& subEdit = *DataSetMatrix[1];
        // The filter is set before the dataset opens, so it starts with the sub-rows of this
        // document alone.
        subBrowse.setFilter(QStringLiteral("(WhoParent = %1)").arg(parent));
        module->OpenByTag(&subBrowse);
        ASSERT_EQ(subBrowse.recordCount(), 1);
        subBrowse.last();
        module->AppendDataSet(&subEdit);
        subEdit.fieldByName(QStringLiteral("WhoParent")).setAsInteger(parent);
        subEdit.fieldByName(QStringLiteral("TypDeklaracji")).setAsInteger(k.subRow + 1);
        // The test does not refresh the sub-row browse itself; posting through the editing table
        // has to do that. The count rises from 1 to 2 and the browse stands on row 1.
        module->PostDataSet(&subEdit);
        EXPECT_EQ(subBrowse.recordCount(), 2);
        EXPECT_EQ(subBrowse.recNo(), 1);
    }
}

TEST_F(RegisterModuleTest, CertificatesBefore2003ComposeTheirTexts)
{
    const int person = int(addEmployee({.nazwisko = QStringLiteral("Kowalski"),
        .more = {{QStringLiteral("ImieOjca"), QStringLiteral("Adam")},
            {QStringLiteral("ImieMatki"), QStringLiteral("Ewa")}}}));
    // The parts are filled with gaps on purpose: the second NIESKLADKOWE and the first INF_UZUP
    // stay empty, which shows how separators behave around an empty part.
    addFirmRow(QStringLiteral("F0015Y&D"),
        {{QStringLiteral("PRAC_ID"), person},
            {QStringLiteral("PRACA_SZCZEG_1"), QStringLiteral("a")},
            {QStringLiteral("DODAT_WYKORZ_1"), QStringLiteral("d1")},
            {QStringLiteral("DODAT_WYKORZ_2"), QStringLiteral("d2")},
            {QStringLiteral("NIESKLADKOWE_1"), QStringLiteral("n1")},
            {QStringLiteral("NIESKLADKOWE_3"), QStringLiteral("n3")},
            {QStringLiteral("INF_UZUP_2"), QStringLiteral("i2")},
            {QStringLiteral("URLOP_BEZPL_1"), QStringLiteral("u1")},
            {QStringLiteral("URLOP_BEZPL_2"), QStringLiteral("u2")},
            {QStringLiteral("URLOP_BEZPL_3"), QStringLiteral("u3")}});
    A_Rok = 2002;
    BrowseKind = bkSwiadectwoPracy;
    module->OpenBrowse();
    db::Dataset& q = module->qrySwiadPr_br;
    // The separator belongs to the part that follows it. An empty middle part vanishes together
    // with its separator, giving "n1, n3", while an empty first part leaves the separator of the
    // second at the start, giving ", i2". The name keeps both of its spaces.
    const struct {
        const char* field;
        const char* text;
    } texts[] = {
        {"IMIE_NAZW", "Jan  Kowalski"},
        {"IMIONA_RODZ", "Adam, Ewa"},
        {"SZCZEG", "a"},
        {"DODAT", "d1, d2"},
        {"NIESKL", "n1, n3"},
        {"UZUP", ", i2"},
        {"URL_BEZPL", "u1, u2, u3"},
    };
    for (const auto& t : texts)
        EXPECT_EQ(q.fieldByName(QLatin1String(t.field)).asString(), QString::fromUtf8(t.text))
            << t.field;
}

// ---- the data-set matrix ---------------------------------------------------------------------

// Every kind's slots, each dataset in its folder, and the slots a kind does not
// name left exactly as they were.
TEST_F(RegisterModuleTest, MatrixFillsTheSlotsOfEachKindOnly)
{
    using Slots = std::map<int, const char*>;
    // Keyed by the number of the kind, so 27 is bkPerson, and then by slot. A kind that has no
    // entry is expected to leave the whole matrix alone.
    std::map<int, Slots> bySlot = {
        {8, {{0, "tblPitWartosc_ed"}, {1, "tblRepPerson_br"}}},
        // The monthly PIT-4 of the years to 2006 also takes the tax scales.
        {9,
            {{0, "tblPitWartosc_ed"}, {1, "qryEtaty"}, {2, "qryZlec"}, {3, "qryRach"},
                {4, "tblStopyPodat_br"}}},
        {10, {{0, "tblPitWartosc_ed"}, {1, "qryZlec"}, {2, "qryRach"}}},
        {11, {{0, "tblPitWartosc_ed"}, {1, "qryZlec"}, {2, "qryRach"}, {4, "qryEtaty"}}},
        {12, {{0, "tblPitWartosc_ed"}, {2, "qryZlec"}, {3, "qryRach"}, {4, "qryEtaty"}}},
        {13, {{0, "tblPitWartosc_ed"}, {1, "tblRepPerson_br"}}},
        {14,
            {{0, "tblPitWartosc_ed"}, {1, "qryEtaty"}, {2, "qryZlec"}, {3, "tblStopyPodat_br"},
                {4, "qryRach"}}},
        {15, {{0, "tblFZgloszeniePl_Sub_Br"}, {1, "tblFZgloszeniePl_Sub_Ed"}}},
        {16, {{0, "tblFZgloszenieUb_Sub_br"}, {1, "tblFZgloszenieUb_sub_ed"}}},
        {17, {{0, "tblFRozliczUb_Sub_br"}, {1, "tblFRozliczUb_Sub_ed"}}},
        {19, {{0, "tblRepPerson_br"}}},
        {20, {{0, "tblRepPerson_br"}, {1, "tblRepUmowy_br"}}},
        {21, {{0, "tblRepPerson_br"}, {1, "tblRepUmowy_br"}}},
        {22, {{0, "tblRepUmowy_br"}, {3, "tblRepPerson_br"}, {5, "tblNieob_br"}, {8, "qryEtaty"}}},
        {25,
            {{0, "tblSkladkiZUS_br"}, {1, "tblStale_br"}, {2, "tblRok_br"}, {3, "tblRepPerson_br"},
                {4, "qryRachunki_br"}, {5, "tblRachunki_ed"}, {11, "qryRepRachunki2_br"}}},
        {27,
            {{0, "tblUmowy_br"}, {1, "qryWypow_br"}, {2, "qryRozw_br"}, {3, "qrySwiadectwo"},
                {4, "qryKrewni_br"}, {5, "tblNieob_br"}, {8, "qryEtaty"}, {10, "tblPersonRep"},
                {11, "qryRepPerson"}}},
        {28, {{0, "qryTest"}, {1, "tblElementy_br"}, {2, "tblWartosci_br"}}},
        {29, {{0, "qryTest"}}},
        {32, {{0, "qryPerson"}, {1, "qryEtaty"}}},
        {34, {{0, "tblRepPerson_br"}, {11, "qryRepRachunki2_br"}}},
        {36, {{0, "tblRepPerson_br"}, {1, "tblRepUmowy_br"}}},
        {38, {{0, "tblRepPerson_br"}, {1, "tblRepUmowy_br"}}},
        {39, {{0, "tblRepPerson_br"}, {1, "qryEtaty"}, {2, "qryZlec"}}},
    };
    // The datasets that belong to the dictionary folder; the others named above are expected in
    // the firm folder.
    const QStringList inDictionary{QStringLiteral("tblSkladkiZUS_br"),
        QStringLiteral("tblStale_br"), QStringLiteral("tblStopyPodat_br")};
    // Its address marks a slot as untouched. A null marker would not do, since a slot cleared by
    // mistake would look the same.
    db::MemoryDataset earlier(QStringLiteral("earlier"));

    auto check = [&](int kind, const Slots& wanted) {
        // The matrix is a global, so it is filled with the marker again for each kind; otherwise
        // slots left by the previous kind would pass for results of this one.
        DataSetMatrix.fill(&earlier);
        BrowseKind = static_cast<TBrowseKind>(kind);
        module->GetDataSetMatrix();
        for (int slot = 0; slot < DataSetMatrixSize; ++slot) {
            SCOPED_TRACE(slot);
            const auto it = wanted.find(slot);
            if (it == wanted.end()) {
                EXPECT_EQ(DataSetMatrix[slot], &earlier);
                continue;
            }
            db::Dataset* dataSet = DataSetMatrix[slot];
            // ASSERT returns from the lambda alone, so a wrong or null dataset ends the check of
            // this kind before it is dereferenced, and the remaining kinds are still tested.
            ASSERT_EQ(nameOf(dataSet), QLatin1String(it->second));
            EXPECT_EQ(
                dataSet->folder(), inDictionary.contains(dataSet->name()) ? dictionary : firm);
        }
    };
    for (int kind = 0; kind < BrowseKindCount; ++kind) {
        SCOPED_TRACE(kind);
        const auto it = bySlot.find(kind);
        check(kind, it == bySlot.end() ? Slots{} : it->second);
    }
    // Kinds after 32 have been asked for by now, and their requests did not close the query again.
    EXPECT_TRUE(module->qryPerson.isActive()) << "kind 32 opens the employee at once";

    SCOPED_TRACE("2007");
    A_Rok = 2007;
    // A copy is changed, so the table for the default year stays as it was. From 2007 slot 4 is no
    // longer filled for this kind and must keep the marker.
    Slots pit4r = bySlot[9];
    pit4r.erase(4);
    check(9, pit4r);

    SCOPED_TRACE("2002");
    A_Rok = 2002;
    Slots before2003 = bySlot[27];
    // For years before 2003 the certificate slot of bkPerson holds the older query, the same
    // choice by year as for the browse.
    before2003[3] = "qrySwiadPr_br";
    check(27, before2003);
}

TEST_F(RegisterModuleTest, MatrixOfALaterKindKeepsTheSlotsItDoesNotUse)
{
    BrowseKind = bkPerson;
    module->GetDataSetMatrix();
    // A copy of the whole array, so it does not change when the next kind writes into the global
    // matrix.
    const auto afterPerson = DataSetMatrix;
    BrowseKind = bkPity_2_Browse;
    module->GetDataSetMatrix();
    EXPECT_EQ(DataSetMatrix[0], &module->tblPitWartosc_ed);
    EXPECT_EQ(DataSetMatrix[1], &module->tblRepPerson_br);
    // bkPerson fills slots 0 to 5, 8, 10 and 11, and bkPity_2_Browse overwrites 0 and 1. These
    // seven are what must remain; 6, 7 and 9 are used by neither.
    for (int slot : {2, 3, 4, 5, 8, 10, 11})
        EXPECT_EQ(DataSetMatrix[slot], afterPerson[slot]) << slot;
    // Makes sure that the kept slots really hold datasets, since comparing two null pointers would
    // have passed as well.
    EXPECT_EQ(DataSetMatrix[8], &module->qryEtaty);
    EXPECT_EQ(DataSetMatrix[11], &module->qryRepPerson);
}

// Tables keep an open cursor (and its folder); the shared queries are closed
// and rebuilt for the kind asking.
TEST_F(RegisterModuleTest, MatrixLeavesOpenTablesAndRebuildsSharedQueries)
{
    const int other = inst.addFirm();
    BrowseKind = bkUmowaOprace;
    module->GetDataSetMatrix();
    // Opens tblRepPerson_br while the first firm is current, to see later whether a matrix request
    // under another firm disturbs it.
    DataSetMatrix[0]->open();
    BrowseKind = bkSwiadectwoPracy;
    module->GetDataSetMatrix();
    // qryEtaty is in the matrix of both this kind and bkPerson, so the next request meets it open,
    // with the statement and folder of the earlier kind.
    module->qryEtaty.open();

    FirmDbPath = inst.firmFolder(other);
    BrowseKind = bkPerson;
    module->GetDataSetMatrix();
    // The table stays open on the first firm although the firm path has changed. Filling the
    // matrix does not move open tables, in contrast to the browse and edit pair.
    EXPECT_TRUE(module->tblRepPerson_br.isActive());
    EXPECT_EQ(module->tblRepPerson_br.folder(), firm);
    // The shared query, on the other hand, is closed, sent to the new firm and given a statement
    // again, so the caller has to set its parameters and open it.
    EXPECT_FALSE(module->qryEtaty.isActive());
    EXPECT_EQ(module->qryEtaty.folder(), FirmDbPath);
    EXPECT_FALSE(module->qryEtaty.sql().isEmpty());
    EXPECT_EQ(module->tblUmowy_br.folder(), FirmDbPath) << "closed table moves to the new folder";
}

// Payroll rows follow the issue dates of the lists of their month: each row
// once, also when the month has a basic and an additional list.
TEST_F(RegisterModuleTest, ListsQueryGivesEachPayrollRowOnce)
{
    const int p = addEmployee({.nazwisko = QStringLiteral("Pietrzak")});
    const int q = addEmployee({.nazwisko = QStringLiteral("Quinn")});
    auto row = [&](int person, int month, double pay) {
        return addPayrollRow({.pracownik = person,
            .rok = 2004,
            .miesiac = month,
            .more = {{QStringLiteral("Wyplata"), pay}}});
    };
    // The declarators are evaluated from left to right, so the keys rise in the order p3, p4, q3
    // used by the expected lists.
    const qint64 p3 = row(p, 3, 100), p4 = row(p, 4, 200), q3 = row(q, 3, 50);
    // March has two lists, issued on 31 March and 10 April. Both fall within the period, so a
    // plain join would return the March rows twice.
    for (const auto& [month, issued] : {std::pair{3, QDate(2004, 3, 31)},
             std::pair{3, QDate(2004, 4, 10)}, std::pair{4, QDate(2004, 4, 30)}})
        addFirmRow(QStringLiteral("f0012Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Miesiac"), month},
                {QStringLiteral("DataWystawienia"), issued}});

    // The April list is issued on 30 April, which tests the upper bound. With that day as the
    // limit bkPity_11_Browse includes p4, while bkPity_4_Browse and bkPerson leave it out and take
    // it from 1 May on. A midnight time gives the same result as the plain date.
    const struct {
        TBrowseKind kind;
        int slot;
        int person; // 0: the query names no employee
        QVariant upper;
        QVariantList rows;
    } cases[] = {
        {bkPity_11_Browse, 4, p, QDate(2004, 4, 30), {p3, p4}},
        {bkPity_11_Browse, 4, p, QDate(2004, 4, 29), {p3}},
        {bkPity_11_Browse, 4, q, QDate(2004, 4, 30), {q3}},
        {bkPity_8b_Browse, 4, p, QDate(2004, 4, 30), {p3, p4}},
        {bkPity_40_Browse, 1, p, QDate(2004, 4, 30), {p3, p4}},
        {bkRepZesPers_ZUS, 1, p, QDate(2004, 4, 30), {p3, p4}},
        {bkPity_4_Browse, 1, 0, QDate(2004, 4, 30), {p3, q3}},
        {bkPity_4_Browse, 1, 0, QDate(2004, 5, 1), {p3, p4, q3}},
        {bkPity_4_Browse, 1, 0, QDateTime(QDate(2004, 4, 30), QTime(0, 0)), {p3, q3}},
        {bkPerson, 11, p, QDate(2004, 4, 30), {p3}},
        {bkPerson, 11, p, QDate(2004, 5, 1), {p3, p4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << qPrintable(c.upper.toString()));
        BrowseKind = c.kind;
        module->GetDataSetMatrix();
        auto& query = static_cast<db::QueryDataset&>(*DataSetMatrix[c.slot]);
        query.setParam(QStringLiteral("aDataMin"), QDate(2004, 1, 1));
        query.setParam(QStringLiteral("aDataMax"), c.upper);
        // The presence of the parameter is checked in both directions: a query over all employees
        // must not have it, and one for a single employee must, or the filter would be lost
        // unnoticed.
        EXPECT_EQ(query.findParam(QStringLiteral("aPracownik")) != nullptr, c.person != 0);
        if (c.person)
            query.setParam(QStringLiteral("aPracownik"), c.person);
        query.open();
        EXPECT_EQ(sorted(column(query, QStringLiteral("Id"))), c.rows);
        // Several cases use the same query object in turn, so it is closed before the next case
        // sets it up.
        query.close();
    }
}

TEST_F(RegisterModuleTest, BillsQueryBoundsAndPersons)
{
    const int p = addEmployee({.nazwisko = QStringLiteral("Pietrzak")});
    const int q = addEmployee({.nazwisko = QStringLiteral("Quinn")});
    auto bill = [&](int person, QDate date) {
        return addFirmRow(QStringLiteral("FRach_YD"),
            {{QStringLiteral("Pracownik"), person}, {QStringLiteral("DataRachunku"), date}});
    };
    // The bill of 31 December lies exactly on the upper limit used in most cases, so its key shows
    // whether a kind counts the last day.
    const qint64 pJan = bill(p, QDate(2004, 1, 15)), pDec = bill(p, QDate(2004, 12, 31)),
                 qJun = bill(q, QDate(2004, 6, 1));
    const QDateTime midnight(QDate(2004, 12, 31), QTime(0, 0));
    // bkPity_8a_Browse includes the last day and returns pDec; bkPity_4_Browse leaves it out. In
    // the last case the limit is 30 December, so pDec falls outside even though that kind is for
    // the same employee.
    const struct {
        TBrowseKind kind;
        int slot;
        int person;
        QVariant upper;
        QVariantList rows;
    } cases[] = {
        {bkPity_8a_Browse, 2, 0, QDate(2004, 12, 31), {pJan, pDec, qJun}},
        {bkPity_8a_Browse, 2, 0, midnight, {pJan, pDec, qJun}},
        {bkPity_4_Browse, 3, 0, QDate(2004, 12, 31), {pJan, qJun}},
        {bkPity_4_Browse, 3, 0, midnight, {pJan, qJun}},
        {bkPity_11_Browse, 3, p, QDate(2004, 12, 31), {pJan, pDec}},
        {bkPity_8b_Browse, 2, q, QDate(2004, 12, 31), {qJun}},
        {bkPity_40_Browse, 4, p, QDate(2004, 12, 30), {pJan}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.kind) << " " << qPrintable(c.upper.toString()));
        BrowseKind = c.kind;
        module->GetDataSetMatrix();
        auto& query = static_cast<db::QueryDataset&>(*DataSetMatrix[c.slot]);
        // The slot of the bills differs between the kinds (2, 3 or 4), but the query object behind
        // it is one and the same, rebuilt at each request.
        EXPECT_EQ(query.name(), QStringLiteral("qryRach"));
        query.setParam(QStringLiteral("aDataMin"), QDate(2004, 1, 1));
        query.setParam(QStringLiteral("aDataMax"), c.upper);
        EXPECT_EQ(query.findParam(QStringLiteral("aPracownik")) != nullptr, c.person != 0);
        if (c.person)
            query.setParam(QStringLiteral("aPracownik"), c.person);
        query.open();
        EXPECT_EQ(sorted(column(query, QStringLiteral("Id"))), c.rows);
        query.close();
    }

    BrowseKind = bkPity_8a_Browse;
    module->GetDataSetMatrix();
    // The contracts query is opened with no parameters set, which shows that its statement can run
    // as the matrix request leaves it.
    DataSetMatrix[1]->open();
    EXPECT_EQ(DataSetMatrix[1]->name(), QStringLiteral("qryZlec"));
}

TEST_F(RegisterModuleTest, MonthQueryAndTheEmployeeOfTheZusSummary)
{
    const int p = addEmployee({.nazwisko = QStringLiteral("Pietrzak")});
    const int o = addEmployee(
        {.nazwisko = QStringLiteral("O'Neill"), .imiePierwsze = QStringLiteral("Sean")});
    // The other two rows each differ in one value, the month or the employee, so the single
    // expected key proves that both conditions apply.
    const qint64 march = addPayrollRow({.pracownik = p, .rok = 2004, .miesiac = 3});
    addPayrollRow({.pracownik = p, .rok = 2004, .miesiac = 4});
    addPayrollRow({.pracownik = o, .rok = 2004, .miesiac = 3});
    // The query in slot 8 is shared and still open from the first kind when the second asks for
    // it; the parameters are set anew after each request.
    for (TBrowseKind kind : {bkSwiadectwoPracy, bkPerson}) {
        BrowseKind = kind;
        module->GetDataSetMatrix();
        auto& query = static_cast<db::QueryDataset&>(*DataSetMatrix[8]);
        query.setParam(QStringLiteral("Miesiac"), 3);
        query.setParam(QStringLiteral("Rok"), 2004);
        query.setParam(QStringLiteral("aPracownik"), p);
        query.open();
        EXPECT_EQ(sorted(column(query, QStringLiteral("Id"))), QVariantList{march});
    }

    // This kind opens the employee's query during the matrix request itself, so the key has to be
    // set before it. The surname with an apostrophe must come back unchanged.
    Key_Person = o;
    BrowseKind = bkRepZesPers_ZUS;
    module->GetDataSetMatrix();
    ASSERT_TRUE(DataSetMatrix[0]->isActive());
    EXPECT_EQ(column(*DataSetMatrix[0], QStringLiteral("Nazwisko")),
        QVariantList{QStringLiteral("O'Neill")});
}

// ---- declaration values and e-declaration updates ---------------------------------------------

TEST_F(RegisterModuleTest, DeclarationValuesFollowTheBrowsedHeader)
{
    // The first header gets two values and the second three, and each text starts with the number
    // of its header, so both the count and the content tell which header was followed.
    qint64 headers[2];
    for (int i = 0; i < 2; ++i) {
        headers[i] = addFirmRow(QStringLiteral("f0027Y&D"),
            {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Typ"), 4},
                {QStringLiteral("Nazwa"), QString::number(i)}});
        for (int pole = 1; pole <= 2 + i; ++pole)
            addFirmRow(QStringLiteral("f0028Y&D"),
                {{QStringLiteral("ID_Parent"), headers[i]}, {QStringLiteral("ID_Pola"), pole},
                    {QStringLiteral("Wartosc"), QStringLiteral("%1.%2").arg(i).arg(pole)}});
    }
    BrowseKind = bkPity_11_Browse;
    module->OpenBrowse();
    // The header is chosen before the values are opened, because the filter takes the key of the
    // browse's current row at that moment.
    ASSERT_TRUE(module->tblPitNaglowek_br.locate(QStringLiteral("ID"), headers[1]));
    module->GetDataSetMatrix();
    db::Dataset& values = *DataSetMatrix[0];
    module->OpenByTag(&values);
    EXPECT_EQ(values.filter(), QStringLiteral("(ID_Parent = %1)").arg(headers[1]));
    EXPECT_EQ(column(values, QStringLiteral("Wartosc")),
        (QVariantList{QStringLiteral("1.1"), QStringLiteral("1.2"), QStringLiteral("1.3")}));

    ASSERT_TRUE(module->tblPitNaglowek_br.locate(QStringLiteral("ID"), headers[0]));
    // The editing dataset is still open on the other header. Opening the browse dataset moves both
    // to the current header, which is why the check reads the editing one.
    module->OpenByTag(&module->tblPitWartosc_br);
    EXPECT_EQ(column(values, QStringLiteral("Wartosc")),
        (QVariantList{QStringLiteral("0.1"), QStringLiteral("0.2")}));

    // The positions are asked for by key, independent of the browse, which stands on the other
    // header. A second call replaces the result of the first, and an unknown key gives an empty
    // result, not an error.
    module->OpenDeklaracjaPoz(int(headers[1]));
    EXPECT_EQ(module->qryDeklaracjaPoz.recordCount(), 3);
    module->OpenDeklaracjaPoz(12345);
    EXPECT_EQ(module->qryDeklaracjaPoz.recordCount(), 0);
}

TEST_F(RegisterModuleTest, EDeclarationSendingAndStatusAreWrittenIntoTheHeader)
{
    const qint64 sent = addFirmRow(QStringLiteral("f0027Y&D"), {{QStringLiteral("Rok"), 2004}});
    const qint64 other = addFirmRow(QStringLiteral("f0027Y&D"),
        {{QStringLiteral("Rok"), 2004}, {QStringLiteral("refid"), QStringLiteral("INNY")},
            {QStringLiteral("Stan"), QStringLiteral("przyjęta")}});
    // Reads the six columns straight from the table, so the checks see what was stored and not
    // what a dataset holds.
    auto header = [&](qint64 id) {
        QVariantMap row;
        for (const char* column :
            {"datawysylki", "refid", "wysylajacy", "Stan", "status", "status_opis"})
            row.insert(QLatin1String(column),
                session->scalar(QStringLiteral("SELECT \"%1\" FROM \"f0027Y&D\" WHERE ID = :id")
                                    .arg(QLatin1String(column)),
                    {{QStringLiteral("id"), id}}, firm));
        return row;
    };
    // Taken before any update and compared after each kind of call, so an update lacking its
    // condition on the key would be noticed in this second header.
    const QVariantMap untouched = header(other);

    // A quote in a value is data, and a text longer than its column is cut to it.
    const QString sender = QStringLiteral("D'Artagnan ") + QString(40, QLatin1Char('x'));
    // The sender is 11 + 40 = 51 characters long and is stored as its first 40. The quotes in the
    // sender and the reference must arrive unchanged.
    module->SetEDeklaracjaWysylka(
        int(sent), sender, QStringLiteral("REF'1"), QDateTime(QDate(2005, 2, 1), QTime(10, 30)));
    module->SetEDeklaracjaStatus(int(sent), 200, QStringLiteral("Przyjęto"), StanyEDeklaracji[4]);
    QVariantMap row = header(sent);
    EXPECT_EQ(row[QStringLiteral("wysylajacy")].toString(), sender.left(40));
    EXPECT_EQ(row[QStringLiteral("refid")].toString(), QStringLiteral("REF'1"));
    EXPECT_EQ(
        row[QStringLiteral("datawysylki")].toString(), QStringLiteral("2005-02-01 10:30:00.000"));
    EXPECT_EQ(row[QStringLiteral("status")].toInt(), 200);
    EXPECT_EQ(row[QStringLiteral("status_opis")].toString(), QStringLiteral("Przyjęto"));
    EXPECT_EQ(row[QStringLiteral("Stan")].toString(), QStringLiteral("przyjęta"));
    // The update query is left without a statement, so nothing of the last update remains in the
    // shared object.
    EXPECT_TRUE(module->qryDeklaracjaNaglUpdate.sql().isEmpty());

    // The reset empties the five columns written by sending and status, but gives Stan the text
    // for not sent instead of null.
    module->ResetEDeklaracjaStatus(int(sent));
    row = header(sent);
    for (const char* column : {"datawysylki", "refid", "wysylajacy", "status", "status_opis"})
        EXPECT_TRUE(row[QLatin1String(column)].isNull()) << column;
    EXPECT_EQ(row[QStringLiteral("Stan")].toString(), QStringLiteral("niewysłana"));
    EXPECT_EQ(header(other), untouched);

    // No header has the key 999, so the call matches nothing and ends without an error. The count
    // over the whole table confirms that no row took the new state.
    module->SetEDeklaracjaStatus(999, 1, QStringLiteral("x"), QStringLiteral("odrzucona"));
    EXPECT_EQ(header(other), untouched);
    EXPECT_EQ(count(firm, QStringLiteral("f0027Y&D"), QStringLiteral("Stan = 'odrzucona'")), 0);
}

} // namespace
