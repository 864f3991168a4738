/*
 * Drives the DmPrc functions against real firm and dictionary tables, using the module that the
 * fixture publishes through dmPrx_St. BrowseKind selects which browse and edit datasets those
 * functions work on, and a request such as DmPrcGetBrowseSrc or DmPrcGetDataSetMatrix prepares
 * them, so the kind has to be set first. Edits then run from append or edit through field writes
 * to post, with detail tables reached through DataSetMatrix and the DataSet variants of the calls.
 * BrowseKind, A_Rok, Key_Person and DataSetMatrix are globals, so a value set in one step steers
 * the later ones. Results are mostly checked by counting stored rows.
 */
#include <gtest/gtest.h>

#include "data/dmprc.h"
#include "platform/db/memorydataset.h"
#include "tests/data/dmprx_fixture.h"

namespace {

using dmtest::RegisterModuleTest;

TEST(Facade, WithoutTheModuleOnlyCancelAndEndUpdateAreQuiet)
{
    // This test uses no fixture, so no module should exist. If one did, the expectations below
    // would prove nothing, hence the assert that stops here.
    ASSERT_EQ(dmPrx_St, nullptr);
    EXPECT_THROW(DmPrcGetBrowseSrc(), db::DatabaseError);
    EXPECT_THROW(DmPrcAppend(), db::DatabaseError);
    EXPECT_THROW(DmPrcGetState(), db::DatabaseError);
    EXPECT_NO_THROW(DmPrcCancel());
    EXPECT_NO_THROW(DmPrcEndUpdate());
}

TEST_F(RegisterModuleTest, TheModuleLeavesTheGlobalWhenDestroyed)
{
    EXPECT_EQ(dmPrx_St, module.get());
    module.reset();
    EXPECT_EQ(dmPrx_St, nullptr);
}

// A PIT-11 editor's round: a new declaration with its value rows, then the same
// declaration edited, rows found updated and missing rows appended.
TEST_F(RegisterModuleTest, DeclarationEditorWritesHeaderAndValueRows)
{
    const int person = addEmployee({.nazwisko = QStringLiteral("Kowalski")});
    Key_Person = person;
    BrowseKind = bkPity_11_Browse;
    DmPrcGetDataSetMatrix();
    // Both references are kept for the whole test, which therefore relies on the second
    // DmPrcGetDataSetMatrix call leaving the same dataset objects in use.
    db::Dataset& values = *DataSetMatrix[0];
    db::Dataset& header = *DmPrcGetEditSrc();

    DmPrcAppend();
    EXPECT_EQ(DmPrcGetState(), db::DatasetState::Insert);
    header.fieldByName(QStringLiteral("Rok")).setAsInteger(A_Rok);
    header.fieldByName(QStringLiteral("Typ")).setAsInteger(4);
    header.fieldByName(QStringLiteral("Pracownik")).setAsInteger(person);
    header.fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("PIT-11"));
    EXPECT_TRUE(DmPrcIsModified());
    DmPrcPost();
    // The header is posted before any value row because its ID, readable only once stored, becomes
    // their ID_Parent.
    const int id = header.fieldByName(QStringLiteral("ID")).asInteger();
    ASSERT_GT(id, 0);

    // Updates the row with this ID_Pola and ID_Parent, or appends one if there is none. isActive
    // is tested first so that locate runs only on an open dataset; a closed one goes straight to
    // the append. The key fields are written in both branches, which for a found row just repeats
    // its values.
    auto writePosition = [&](int pole, const QString& wartosc) {
        if (values.isActive()
            && values.locate(QStringLiteral("ID_Pola;ID_Parent"), QVariantList{pole, id}))
            DmPrcEditDataSet(&header, &values);
        else
            DmPrcAppendDataSet(&values);
        values.fieldByName(QStringLiteral("ID_Parent")).setAsInteger(id);
        values.fieldByName(QStringLiteral("ID_Pola")).setAsInteger(pole);
        values.fieldByName(QStringLiteral("Wartosc")).setAsString(wartosc);
        DmPrcPostDataSet(&values);
    };
    writePosition(1, QStringLiteral("1000,00"));
    writePosition(2, QStringLiteral("31-12-2004"));
    DmPrcEndUpdate();
    DmPrcClose();

    DmPrcOpenBrowse();
    db::Dataset& browse = *DmPrcGetBrowseSrc();
    ASSERT_TRUE(browse.locate(QStringLiteral("ID"), id));
    DmPrcGetDataSetMatrix();
    // Closing and reopening reads the stored rows again, so the locate in writePosition can find
    // those of the first round.
    values.close();
    values.open();
    DmPrcEdit();
    EXPECT_EQ(DmPrcGetState(), db::DatasetState::Edit);
    // The header is in edit state but no field has been assigned, unlike after the append above,
    // where the same call gave true.
    EXPECT_FALSE(DmPrcIsModified());
    writePosition(2, QStringLiteral("30-12-2004"));
    writePosition(3, QStringLiteral("tak"));
    DmPrcEndUpdate();
    // This round changes only value rows, so the header is posted only if it is still in edit or
    // insert state.
    if (DmPrcGetState() == db::DatasetState::Edit || DmPrcGetState() == db::DatasetState::Insert)
        DmPrcPost();

    const auto stored = [&](int pole) {
        return session
            ->scalar(QStringLiteral("SELECT Wartosc FROM \"f0028Y&D\" WHERE ID_Parent = :p AND "
                                    "ID_Pola = :f"),
                {{QStringLiteral("p"), id}, {QStringLiteral("f"), pole}}, firm)
            .toString();
    };
    // Round one stores fields 1 and 2; round two overwrites 2 and appends 3, giving 3 rows. Had
    // the locate missed field 2, there would be 4.
    EXPECT_EQ(count(firm, QStringLiteral("f0028Y&D")), 3);
    EXPECT_EQ(stored(1), QStringLiteral("1000,00"));
    EXPECT_EQ(stored(2), QStringLiteral("30-12-2004"));
    EXPECT_EQ(stored(3), QStringLiteral("tak"));
}

// The year chooser's reset is what makes a repeated request filter again.
TEST_F(RegisterModuleTest, RepeatedRequestsFilterTheHeadersOnce)
{
    addFirmRow(
        QStringLiteral("f0027Y&D"), {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Typ"), 4}});
    addFirmRow(
        QStringLiteral("f0027Y&D"), {{QStringLiteral("Rok"), 2005}, {QStringLiteral("Typ"), 4}});
    BrowseKind = bkPity_11_Browse;
    db::Dataset* browse = DmPrcGetBrowseSrc();
    int closes = 0;
    // Filtering again closes the dataset, so the number of closes tells whether a request applied
    // the filter anew.
    browse->afterClose = [&](db::Dataset&) { ++closes; };
    DmPrcOpenBrowse();
    // The new year alone has no effect: the kind is already prepared, so the request returns the
    // same dataset, still open on 2004.
    A_Rok = 2005;
    EXPECT_EQ(DmPrcGetBrowseSrc(), browse);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(browse->fieldByName(QStringLiteral("Rok")).asInteger(), 2004);

    dmPrx_St->ResetPreparedKind();
    EXPECT_EQ(DmPrcGetBrowseSrc(), browse);
    EXPECT_EQ(closes, 1);
    DmPrcOpenBrowse();
    EXPECT_EQ(browse->recordCount(), 1);
    EXPECT_EQ(browse->fieldByName(QStringLiteral("Rok")).asInteger(), 2005);
    // The hook holds a reference to the local counter while the dataset outlives this body, so a
    // close during teardown would write to a dead variable.
    browse->afterClose = nullptr;
}

// A picker of another kind in between: the facade answers for the kind set
// last, and the editor's pending record survives when it sets its kind again.
TEST_F(RegisterModuleTest, ThePickerInBetweenAndTheEditorsKindAgain)
{
    addDictionaryRow(
        QStringLiteral("d0015Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("US Łódź")}});
    BrowseKind = bkUmowaOprace;
    DmPrcAppend();
    db::Dataset* contract = DmPrcGetEditSrc();
    contract->fieldByName(QStringLiteral("MiejsceZawarciaUmowy"))
        .setAsString(QStringLiteral("Łódź"));

    BrowseKind = bkUrzedySkGet;
    DmPrcOpenBrowse();
    EXPECT_EQ(DmPrcGetBrowseSrc()->fieldByName(QStringLiteral("Nazwa")).asString(),
        QStringLiteral("US Łódź"));

    BrowseKind = bkUmowaOprace;
    // Same dataset, still in insert state: preparing the other kind neither cancelled nor replaced
    // the pending contract.
    EXPECT_EQ(DmPrcGetEditSrc(), contract);
    EXPECT_EQ(DmPrcGetState(), db::DatasetState::Insert);
    DmPrcPost();
    EXPECT_EQ(count(firm, QStringLiteral("f0009Y&D"), QStringLiteral("MiejsceZawarciaUmowy = :m"),
                  {{QStringLiteral("m"), QStringLiteral("Łódź")}}),
        1);
}

TEST_F(RegisterModuleTest, CancelPostAndCloseWorkOnTheEditDatasetWhenThereIsOne)
{
    // A fresh module under kind 0 has no pair at all.
    EXPECT_EQ(DmPrcGetEditSrc(), nullptr);
    // With no edit dataset these four calls do nothing, whereas asking for the state or the
    // modified flag throws.
    EXPECT_NO_THROW(DmPrcCancel());
    EXPECT_NO_THROW(DmPrcPost());
    EXPECT_NO_THROW(DmPrcCloseEdit());
    EXPECT_NO_THROW(DmPrcClose());
    EXPECT_THROW(DmPrcGetState(), db::DatabaseError);
    EXPECT_THROW(DmPrcIsModified(), db::DatabaseError);

    BrowseKind = bkBankBrowse;
    DmPrcAppend();
    DmPrcGetEditSrc()->fieldByName(QStringLiteral("Nazwa")).setAsString(QStringLiteral("PKO"));
    DmPrcCancel();
    // Cancelling drops the new record but leaves the dataset open, so the state is Browse.
    EXPECT_EQ(DmPrcGetState(), db::DatasetState::Browse);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0001Y&D")), 0);

    DmPrcCloseEdit();
    db::Dataset* edit = DmPrcGetEditSrc();
    EXPECT_FALSE(edit->isActive());
    // An edit dataset exists here but is closed, so the post throws instead of being skipped as it
    // was under kind 0.
    EXPECT_THROW(DmPrcPost(), db::DatabaseError);

    // An error while cancelling does not reach the editor that cancels.
    DmPrcAppend();
    edit->beforeCancel = [](db::Dataset&) { throw db::DatabaseError(QStringLiteral("blokada")); };
    EXPECT_NO_THROW(DmPrcCancel());
    // Removed before the close below, so that no later cancel can raise the forced error.
    edit->beforeCancel = nullptr;

    DmPrcOpenBrowse();
    DmPrcClose();
    EXPECT_FALSE(DmPrcGetEditSrc()->isActive());
    EXPECT_FALSE(DmPrcGetBrowseSrc()->isActive());
}

TEST_F(RegisterModuleTest, MatrixOfAKindWithoutOneChangesNoSlot)
{
    db::MemoryDataset earlier(QStringLiteral("earlier"));
    // Filling the slots with a known pointer exposes both an overwritten slot and one cleared to
    // null.
    DataSetMatrix.fill(&earlier);
    BrowseKind = bkBankBrowse;
    DmPrcGetDataSetMatrix();
    for (db::Dataset* slot : DataSetMatrix)
        EXPECT_EQ(slot, &earlier);
    EXPECT_EQ(DmPrcGetBrowseSrc(), &dmPrx_St->tblBank_br) << "the kind was prepared";
}

// ZUS sub-rows are edited through the master's ID_KEY; a sub-row that is not
// there is reported, and no other sub-row is put into edit state.
TEST_F(RegisterModuleTest, ZusSubRowsAreEditedByTheMastersKey)
{
    const qint64 document
        = addFirmRow(QStringLiteral("f0020Y&D"), {{QStringLiteral("TypDeklaracji"), 1}});
    // The types come out as 44 and 45, so the two sub-rows can be told apart in the final count.
    qint64 subRows[2];
    for (int i = 0; i < 2; ++i)
        subRows[i] = addFirmRow(QStringLiteral("f0020Y&D"),
            {{QStringLiteral("TypDeklaracji"), 44 + i}, {QStringLiteral("WhoParent"), document}});
    BrowseKind = bkZUS_ZglUbezp_Browse;
    DmPrcGetDataSetMatrix();
    db::Dataset& master = *DataSetMatrix[0];
    db::Dataset& detail = *DataSetMatrix[1];
    master.setFilter(QStringLiteral("(WhoParent = %1)").arg(document));
    detail.setFilter(QStringLiteral("(WhoParent = %1)").arg(document));
    dmPrx_St->OpenByTag(&master);
    // The second sub-row is chosen on purpose: a detail left on its first record would show the
    // wrong ID_KEY.
    ASSERT_TRUE(master.locate(QStringLiteral("ID_KEY"), subRows[1]));

    DmPrcEditDataSet(&master, &detail);
    ASSERT_EQ(detail.state(), db::DatasetState::Edit);
    EXPECT_EQ(detail.fieldByName(QStringLiteral("ID_KEY")).asLargeInt(), subRows[1]);
    detail.fieldByName(QStringLiteral("TypDeklaracji")).setAsInteger(45);
    DmPrcPostDataSet(&detail);
    // A null dataset has to be accepted here; an exception would fail the test.
    DmPrcPostDataSet(nullptr);

    ASSERT_TRUE(master.locate(QStringLiteral("ID_KEY"), subRows[1]));
    // Deleting by SQL leaves the master on a record whose row is gone. After its refresh the
    // detail stands on the type 44 row, the one a failed search could wrongly put into edit state.
    session->execSql(QStringLiteral("DELETE FROM \"f0020Y&D\" WHERE ID_KEY = :k"),
        {{QStringLiteral("k"), subRows[1]}}, firm);
    detail.refresh();
    detail.first();
    EXPECT_THROW(DmPrcEditDataSet(&master, &detail), db::DatabaseError);
    EXPECT_FALSE(detail.isEditing());
    EXPECT_EQ(count(firm, QStringLiteral("f0020Y&D"), QStringLiteral("TypDeklaracji = 44")), 1);
}

// For other kinds the editor positions the detail itself; the edit dataset
// follows the browsed record.
TEST_F(RegisterModuleTest, DetailOfOtherKindsIsEditedWhereTheCallerPutIt)
{
    const qint64 first = addFirmRow(
        QStringLiteral("f0027Y&D"), {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Typ"), 4}});
    const qint64 second = addFirmRow(
        QStringLiteral("f0027Y&D"), {{QStringLiteral("Rok"), 2004}, {QStringLiteral("Typ"), 4}});
    addFirmRow(QStringLiteral("f0028Y&D"),
        {{QStringLiteral("ID_Parent"), second}, {QStringLiteral("ID_Pola"), 7}});
    BrowseKind = bkPity_11_Browse;
    DmPrcOpenBrowse();
    ASSERT_TRUE(DmPrcGetBrowseSrc()->locate(QStringLiteral("ID"), second));
    dmPrx_St->OpenByTag(DmPrcGetEditSrc());
    // The edit dataset is deliberately put on the other declaration, so the last check passes only
    // if DmPrcEditDataSet moves it to the browsed one. The null master shows that this kind needs
    // none.
    ASSERT_TRUE(DmPrcGetEditSrc()->locate(QStringLiteral("ID"), first));
    DmPrcGetDataSetMatrix();
    db::Dataset& values = *DataSetMatrix[0];
    dmPrx_St->OpenByTag(&values);
    ASSERT_TRUE(values.locate(QStringLiteral("ID_Pola"), 7));

    DmPrcEditDataSet(nullptr, &values);
    EXPECT_EQ(values.state(), db::DatasetState::Edit);
    EXPECT_EQ(DmPrcGetEditSrc()->fieldByName(QStringLiteral("ID")).asLargeInt(), second);
}

TEST_F(RegisterModuleTest, DeleteDoesNotPrepareTheKind)
{
    addDictionaryRow(QStringLiteral("d0001Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("A")}});
    addDictionaryRow(QStringLiteral("d0015Y&D"), {{QStringLiteral("Nazwa"), QStringLiteral("B")}});
    BrowseKind = bkBankBrowse;
    DmPrcOpenBrowse();
    // The kind changes without a request: deleting still works on the banks.
    BrowseKind = bkUrzedySkBrowse;
    // Delete acts on the datasets prepared by DmPrcOpenBrowse. Preparing the new kind first would
    // turn it on the other table, and the two counts would come out differently.
    DmPrcDelete();
    EXPECT_EQ(count(dictionary, QStringLiteral("d0001Y&D")), 0);
    EXPECT_EQ(count(dictionary, QStringLiteral("d0015Y&D")), 1);
}

} // namespace
