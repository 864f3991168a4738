/*
 * Checks an array dataset that takes its rows from event handlers, asking for the count and for
 * field values by zero-based index, and reports posts and deletes back by index. Owner is the
 * array behind several of the tests: attach wires its handlers, fields are added, open comes last,
 * and the recorded calls are then compared with the owner's rows. Other tests plug in their own
 * handlers to cover searching, master and detail, a failing read and blob streams.
 */
#include "common/qw/ezvirtualdataset.h"

#include "platform/db/datasource.h"

#include <gtest/gtest.h>

namespace {

// An owner of rows (name, amount as text) that feeds an array dataset and
// records what it is asked.
struct Owner {
    std::vector<std::pair<QString, QString>> rows;
    int fetches = 0;
    QList<int> posted;
    QList<int> deleted;

    // The handlers capture this, so the Owner must stay at the same address for as long as the
    // dataset calls them.
    void attach(TEzArrayDataset& data)
    {
        data.OnGetRecordCount
            = [this](TCustomEzArrayDataset&, int& count) { count = int(rows.size()); };
        data.OnGetFieldValue
            = [this](TCustomEzArrayDataset&, db::Field& field, int index, QVariant& value) {
                  // Counts field reads, not rows. A null amount leaves value untouched, which the
                  // dataset turns into a null field.
                  ++fetches;
                  if (field.name() == "Nazwa")
                      value = rows.at(size_t(index)).first;
                  else if (field.name() == "Kwota" && !rows.at(size_t(index)).second.isNull())
                      value = rows.at(size_t(index)).second;
              };
        data.OnPostData = [this](TCustomEzArrayDataset& d, int index) {
            posted.append(index);
            const std::pair<QString, QString> row{
                d.fieldByName("Nazwa").asString(), d.fieldByName("Kwota").asString()};
            // An append arrives with index -1 and has to be tested first, since rows.begin() - 1
            // would lie outside the vector. An insert puts the new row before the given index; any
            // other post replaces the row there.
            if (index < 0)
                rows.push_back(row);
            else if (d.state() == db::DatasetState::Insert)
                rows.insert(rows.begin() + index, row);
            else
                rows[size_t(index)] = row;
        };
        data.OnDeleteRecord = [this](TCustomEzArrayDataset&, int index) {
            deleted.append(index);
            rows.erase(rows.begin() + index);
        };
    }
};

void addFields(db::Dataset& data)
{
    data.addField(db::FieldDef::data("Nazwa", db::FieldType::String, 20));
    data.addField(db::FieldDef::data("Kwota", db::FieldType::Money));
}

QStringList names(db::Dataset& data)
{
    QStringList result;
    for (data.first(); !data.eof(); data.next())
        result.append(data.fieldByName("Nazwa").asString());
    return result;
}

} // namespace

TEST(EzArrayDataset, OpensOnlyWithFieldsAndShowsNothingWithoutACount)
{
    TEzArrayDataset bare(QStringLiteral("vdsBez"));
    try {
        bare.open();
        FAIL() << "opened without fields";
    } catch (const EEzArrayDatasetError& error) {
        EXPECT_EQ(
            error.message(), "vdsBez: Virtual dataset can only be used with persistent fields.");
    }
    EXPECT_FALSE(bare.isActive());

    TEzArrayDataset data(QStringLiteral("vds"));
    addFields(data);
    data.open();
    EXPECT_EQ(data.GetRecordCount(), -1);
    EXPECT_TRUE(data.isEmpty());
    EXPECT_EQ(data.recordCount(), 0);
}

TEST(EzArrayDataset, ValuesAreFetchedOnceConvertedAndNullWhenNotGiven)
{
    TEzArrayDataset data;
    Owner owner;
    owner.rows = {{"Adam", "2500,5"}, {"Ewa", QString()}, {"Jan", "100"}};
    owner.attach(data);
    addFields(data);
    data.open();
    EXPECT_EQ(data.fieldByName("Kwota").asFloat(), 2500.5);
    data.next();
    EXPECT_TRUE(data.fieldByName("Kwota").isNull());
    EXPECT_EQ(data.fieldByName("Nazwa").asString(), "Ewa");
    // Both fields of the second row have been read by now, so stepping away and back must not add
    // to the counter. The changed name shows up after refresh, with the cursor still on that row.
    const int fetches = owner.fetches;
    data.prior();
    data.next();
    EXPECT_EQ(data.fieldByName("Nazwa").asString(), "Ewa");
    EXPECT_EQ(owner.fetches, fetches) << "rows read are kept until the dataset re-reads";
    owner.rows[1].first = "Ewelina";
    data.refresh();
    EXPECT_EQ(data.fieldByName("Nazwa").asString(), "Ewelina");
    EXPECT_GT(owner.fetches, fetches);

    // Record numbers start at 1 and are clamped to the range: 0 becomes 1 and 8 becomes 3.
    // CurrentIndex is zero-based, so record 3 is index 2.
    data.setRecNo(0);
    EXPECT_EQ(data.recNo(), 1);
    data.setRecNo(3 + 5);
    EXPECT_EQ(data.recNo(), 3);
    EXPECT_EQ(data.CurrentIndex(), 2);
}

TEST(EzArrayDataset, PostsAndDeletesByTheOwnersIndex)
{
    TEzArrayDataset data;
    Owner owner;
    owner.rows = {{"A", "1"}, {"B", "2"}, {"C", "3"}, {"D", "4"}};
    owner.attach(data);
    addFields(data);
    data.open();

    data.append();
    data.fieldByName("Nazwa").setAsString("E");
    data.post();
    // Record 4 is D at owner index 3, which with the earlier append gives posted = -1, 3. oldValue
    // keeps the 4 until the post although the field already holds 40.
    data.setRecNo(4);
    data.edit();
    data.fieldByName("Kwota").setAsFloat(40);
    EXPECT_EQ(data.fieldByName("Kwota").oldValue().toDouble(), 4.0);
    data.post();
    EXPECT_EQ(owner.posted, (QList<int>{-1, 3}));
    EXPECT_EQ(owner.rows[3].second, "40");
    EXPECT_EQ(names(data), (QStringList{"A", "B", "C", "D", "E"}));

    // A filter hides rows; the owner still hears its own indexes.
    data.onFilterRecord = [](db::Dataset& d) { return d.fieldByName("Nazwa").asString() != "B"; };
    data.setFiltered(true);
    EXPECT_EQ(names(data), (QStringList{"A", "C", "D", "E"}));
    // Record numbers now count visible rows. With B hidden, record 2 is C, still owner index 2,
    // and record 3 is D at index 3; taking recNo - 1 as the index would change B and delete C.
    data.setRecNo(2);
    data.edit();
    data.fieldByName("Nazwa").setAsString("C2");
    data.post();
    data.setRecNo(3);
    data.deleteRecord();
    EXPECT_EQ(owner.posted.last(), 2);
    EXPECT_EQ(owner.deleted, QList<int>{3});
    EXPECT_EQ(names(data), (QStringList{"A", "C2", "E"}));
}

TEST(EzArrayDataset, LocateAndLookupGoThroughTheirEvents)
{
    TEzArrayDataset data;
    Owner owner;
    owner.rows = {{"A", "1"}, {"B", "2"}, {"C", "3"}};
    owner.attach(data);
    addFields(data);
    data.open();
    EXPECT_FALSE(data.locate("Nazwa", QVariant("C"))) << "no event, no search";

    QString askedFields;
    data.OnLocate = [&](TCustomEzArrayDataset&, const QString& fields, const QVariant& keys,
                        db::LocateOptions, int& index) {
        askedFields = fields;
        // -1 tells the dataset that nothing was found; locate then returns false and the cursor
        // stays on record 3.
        index = -1;
        for (size_t i = 0; i < owner.rows.size(); ++i)
            if (owner.rows[i].first == keys.toString())
                index = int(i);
    };
    EXPECT_TRUE(data.locate("Nazwa", QVariant("C")));
    EXPECT_EQ(data.recNo(), 3);
    EXPECT_EQ(askedFields, "Nazwa");
    EXPECT_FALSE(data.locate("Nazwa", QVariant("X")));
    EXPECT_EQ(data.recNo(), 3);

    // Without OnLookupValue the result is the amount from B's row; once that handler is set, the
    // value it gives is returned instead.
    EXPECT_EQ(data.Lookup("Nazwa", {"B"}, "Kwota").toDouble(), 2.0);
    data.OnLookupValue
        = [](TCustomEzArrayDataset&, const QString&, const QVariant& keys, const QString& result,
              QVariant& value) { value = keys.toString() + QLatin1Char('/') + result; };
    EXPECT_EQ(data.Lookup("Nazwa", {"B"}, "Kwota").toString(), "B/Kwota");
}

// A detail follows its master: a change of the master's row re-reads it.
TEST(EzArrayDataset, DetailFollowsItsMaster)
{
    TEzArrayDataset master(QStringLiteral("vdsListy"));
    Owner lists;
    lists.rows = {{"L1", "1"}, {"L2", "2"}};
    lists.attach(master);
    addFields(master);
    db::DataSource source(&master);

    const std::vector<QStringList> items = {{"a", "b", "c"}, {"x"}};
    TEzArrayDataset detail(QStringLiteral("vdsPozycje"));
    detail.addField(db::FieldDef::data("Nazwa", db::FieldType::String, 20));
    detail.OnGetRecordCount = [&](TCustomEzArrayDataset&, int& count) {
        // A closed master has a negative index, and the -1 passed on as the count leaves the
        // detail empty.
        const int m = master.CurrentIndex();
        count = m < 0 ? -1 : int(items[size_t(m)].size());
    };
    detail.OnGetFieldValue = [&](TCustomEzArrayDataset&, db::Field&, int index, QVariant& value) {
        value = items[size_t(master.CurrentIndex())][index];
    };
    detail.SetMasterSource(&source);
    // The source belongs to master, so this link would make the dataset its own master; it is
    // refused with an exception.
    EXPECT_THROW(master.SetMasterSource(&source), db::DatabaseError);

    detail.open();
    EXPECT_TRUE(detail.isEmpty()) << "a closed master gives no rows";
    // From here on detail is only read: opening, moving and closing the master must re-read it
    // through the source. Master index 1 selects the list with the single x.
    master.open();
    EXPECT_EQ(names(detail), (QStringList{"a", "b", "c"}));
    master.next();
    EXPECT_EQ(detail.recordCount(), 1);
    EXPECT_EQ(detail.fieldByName("Nazwa").asString(), "x");
    master.close();
    EXPECT_TRUE(detail.isEmpty());
}

TEST(EzArrayDataset, AFailedReadClosesTheDataset)
{
    TEzArrayDataset data;
    addFields(data);
    data.OnGetRecordCount = [](TCustomEzArrayDataset&, int& count) { count = 2; };
    data.OnGetFieldValue = [](TCustomEzArrayDataset&, db::Field&, int index, QVariant& value) {
        if (index == 1)
            throw db::DatabaseError(QStringLiteral("zepsuty wiersz"));
        value = QStringLiteral("1");
    };
    data.open();
    // Row 0 is read without trouble, so open succeeds; the error comes from fetching index 1 and
    // must reach the caller with the dataset closed.
    EXPECT_THROW(data.next(), db::DatabaseError);
    EXPECT_FALSE(data.isActive());
}

TEST(EzArrayDataset, BlobStreamsReadAndWriteTheFieldValue)
{
    TEzArrayDataset data;
    std::vector<QVariant> memo = {QStringLiteral("zażółć"), QVariant()};
    std::vector<QVariant> blob = {QByteArray("\x01\x02", 2), QVariant()};
    data.addField(db::FieldDef::data("Uwagi", db::FieldType::Memo));
    data.addField(db::FieldDef::data("Dane", db::FieldType::Blob));
    data.OnGetRecordCount = [](TCustomEzArrayDataset&, int& count) { count = 2; };
    data.OnGetFieldValue
        = [&](TCustomEzArrayDataset&, db::Field& field, int index, QVariant& value) {
              value = field.name() == "Uwagi" ? memo[size_t(index)] : blob[size_t(index)];
          };
    data.OnPostData = [&](TCustomEzArrayDataset& d, int index) {
        memo[size_t(index)] = d.fieldByName("Uwagi").value();
        blob[size_t(index)] = d.fieldByName("Dane").value();
    };
    data.open();
    {
        TEzBlobStream reading(data.fieldByName("Uwagi"), QIODevice::ReadOnly);
        EXPECT_EQ(QString::fromUtf8(reading.readAll()), "zażółć");
        TEzBlobStream bytes(data.fieldByName("Dane"), QIODevice::ReadOnly);
        EXPECT_EQ(bytes.size(), 2);
    }
    // The dataset is still browsing here, and a stream for writing needs it in edit state.
    EXPECT_THROW(TEzBlobStream(data.fieldByName("Dane"), QIODevice::WriteOnly), db::DatabaseError);

    data.edit();
    {
        // The block ends the streams' lifetime before the fields are checked. The second stream is
        // opened and gets no bytes, which clears the field that held two.
        TEzBlobStream writing(data.fieldByName("Uwagi"), QIODevice::WriteOnly);
        writing.write("nowa treść");
        TEzBlobStream emptied(data.fieldByName("Dane"), QIODevice::WriteOnly);
    }
    EXPECT_EQ(data.fieldByName("Uwagi").asString(), "nowa treść");
    EXPECT_TRUE(data.fieldByName("Dane").isNull()) << "an empty stream leaves null";
    // Edit state alone is not enough: a read-only field refuses a writable stream too.
    data.fieldByName("Dane").setReadOnly(true);
    EXPECT_THROW(TEzBlobStream(data.fieldByName("Dane"), QIODevice::ReadWrite), db::DatabaseError);
    data.post();
    // Post hands both values to the vectors at index 0; the cleared blob arrives as an invalid
    // QVariant.
    EXPECT_EQ(memo[0].toString(), "nowa treść");
    EXPECT_FALSE(blob[0].isValid());
}
