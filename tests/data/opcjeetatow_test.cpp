/*
 * Pins down the 255-character option string of a payroll row: which offset means what, which
 * characters count and which field lengths are accepted. Addition flags enter the working copy
 * OpcjeRobocze from item definitions (SetOpcjeSkladnikow) or from boxes (StoreOpcjeSkladnikow) and
 * return to boxes through ShowOpcjeSkladnikow. Locks travel by callbacks, LoadBlokady showing the
 * boxes and StoreBlokady asking them, while OpcjeEtatowReader reads a plain string by itself.
 * Reserved offsets must come through the writes unchanged.
 */
#include "data/opcjeetatow.h"

#include "platform/db/memorydataset.h"

#include <gtest/gtest.h>

#include <QVariant>
#include <map>
#include <optional>

namespace {

// The list items' table with the definitions of the additions given.
struct Definition {
    int numer;
    QVariant zus, pdof, noKch, urlop, wynChor;
};

// Builds the table in memory, posting the rows in the order given; a default QVariant stands for a
// flag with no value. The row of type P comes first and has ZUS false, so a lookup by number alone
// would meet it before addition 1.
std::unique_ptr<db::MemoryDataset> definitions(const std::vector<Definition>& rows)
{
    auto table = std::make_unique<db::MemoryDataset>(QStringLiteral("tblListyPotrDodat"));
    using db::FieldDef;
    using db::FieldType;
    table->addField(FieldDef::data(QStringLiteral("TypDanych"), FieldType::String, 1));
    table->addField(FieldDef::data(QStringLiteral("NumerNaLiscie"), FieldType::Integer));
    for (const char* name : {"ZUS", "PDOF", "NoKCH", "Urlop", "WynChor"})
        table->addField(FieldDef::data(QLatin1String(name), FieldType::Boolean));
    table->open();
    // A deduction of the same number must not be taken for the addition.
    table->append();
    table->fieldByName(QStringLiteral("TypDanych")).setAsString(QStringLiteral("P"));
    table->fieldByName(QStringLiteral("NumerNaLiscie")).setAsInteger(1);
    table->fieldByName(QStringLiteral("ZUS")).setAsBoolean(false);
    table->post();
    for (const Definition& d : rows) {
        table->append();
        table->fieldByName(QStringLiteral("TypDanych")).setAsString(QStringLiteral("d"));
        table->fieldByName(QStringLiteral("NumerNaLiscie")).setAsInteger(d.numer);
        table->fieldByName(QStringLiteral("ZUS")).setValue(d.zus);
        table->fieldByName(QStringLiteral("PDOF")).setValue(d.pdof);
        table->fieldByName(QStringLiteral("NoKCH")).setValue(d.noKch);
        table->fieldByName(QStringLiteral("Urlop")).setValue(d.urlop);
        table->fieldByName(QStringLiteral("WynChor")).setValue(d.wynChor);
        table->post();
    }
    return table;
}

// The characters of addition i at its four offsets: kind, health, holiday, sickness.
QString additionFlags(const QString& opcje, int i)
{
    // The bases are one below each group because i counts from 1: addition 1 sits at 50, 60, 70
    // and 80, addition 10 at 59, 69, 79 and 89.
    return QString(opcje.at(49 + i)) + opcje.at(59 + i) + opcje.at(69 + i) + opcje.at(79 + i);
}

// A string whose every position holds a character of its own, so that any
// write to a reserved offset shows.
QString patterned()
{
    QString s;
    // The letters repeat every 26 positions, so offsets 0 and 26 both hold 'a'. Lower case
    // matters: the flags written are digits and capitals, so a write cannot pass for the pattern.
    for (int k = 0; k < PayrollRowOptions::Length; ++k)
        s += QChar(u'a' + k % 26);
    return s;
}

bool isReserved(int k)
{
    if (k >= 50 && k <= 89)
        return false;
    for (const Blokada& b : BlokadyEtatu)
        if (b.offset == k)
            return false;
    return true;
}

} // namespace

TEST(OpcjeEtatow, ReadersTestTheLengthBeforeAPosition)
{
    // Gives a string of zeros with one character changed. An offset at or past the length is
    // skipped, so with(91, 91, one) is simply 91 zeros.
    auto with = [](int length, int offset, QChar c) {
        QString s(length, QLatin1Char('0'));
        if (offset < length)
            s[offset] = c;
        return s;
    };
    const QChar one = QLatin1Char('1');
    // Offset 159 counts only from 200 characters.
    EXPECT_FALSE(OpcjeEtatowReader(QString()).PelnaSkladkaZdrowotna());
    EXPECT_FALSE(OpcjeEtatowReader(with(199, 159, one)).PelnaSkladkaZdrowotna());
    EXPECT_TRUE(OpcjeEtatowReader(with(200, 159, one)).PelnaSkladkaZdrowotna());
    EXPECT_TRUE(OpcjeEtatowReader(with(255, 159, one)).PelnaSkladkaZdrowotna());
    EXPECT_FALSE(OpcjeEtatowReader(with(255, 159, QLatin1Char('X'))).PelnaSkladkaZdrowotna());
    EXPECT_FALSE(OpcjeEtatowReader(with(255, 158, one)).PelnaSkladkaZdrowotna());

    // 70..79 are DoUrlopu1..DoUrlopu10: '0' enters the holiday average.
    QString s(255, QLatin1Char('0'));
    // Addition i is read at 69 + i. The '1's at 69 and 80 lie just outside the group and would
    // show a reading shifted by one place.
    s[70] = one; // addition 1 out
    s[79] = QLatin1Char('Z'); // addition 10: not '0', out
    s[69] = one; // not an addition's offset
    s[80] = one; // the sickness flag of addition 1
    const OpcjeEtatowReader reader(s);
    std::vector<bool> doUrlopu;
    for (int i = 1; i <= 10; ++i)
        doUrlopu.push_back(reader.DoUrlopu(i));
    EXPECT_EQ(doUrlopu,
        (std::vector<bool>{false, true, true, true, true, true, true, true, true, false}));
    EXPECT_FALSE(reader.DoUrlopu(0));
    EXPECT_FALSE(reader.DoUrlopu(11));
    // A string that ends before a position reads the fresh '0' there.
    EXPECT_TRUE(OpcjeEtatowReader(QString(72, QLatin1Char('1'))).DoUrlopu(5));
    EXPECT_FALSE(OpcjeEtatowReader(QString(72, QLatin1Char('1'))).DoUrlopu(2));

    EXPECT_TRUE(OpcjeEtatowReader(with(255, 91, one)).DodatekListyDodatkowejPozaPodatkiem());
    EXPECT_FALSE(OpcjeEtatowReader(with(91, 91, one)).DodatekListyDodatkowejPozaPodatkiem());
}

// Load returns true when the field is too short and the working copy starts fresh. The short
// fields are full of '1', so one that was padded or kept in part would differ from the zeros
// expected.
TEST(OpcjeEtatow, AShortOrNullFieldGivesAFreshWorkingCopy)
{
    struct Case {
        QString field;
        bool fresh;
    };
    const Case cases[] = {
        {QString(), true},
        {QString(100, QLatin1Char('1')), true},
        {QString(254, QLatin1Char('1')), true},
        {QString(255, QLatin1Char('1')), false},
    };
    for (const Case& c : cases) {
        PayrollRowOptions options;
        options.OpcjeRobocze = QStringLiteral("poprzednia");
        EXPECT_EQ(options.Load(c.field), c.fresh) << c.field.size();
        EXPECT_EQ(options.OpcjeRobocze, c.fresh ? PayrollRowOptions::Fresh() : c.field);
    }
    EXPECT_EQ(PayrollRowOptions::Fresh(), QString(255, QLatin1Char('0')));
}

// A null ZUS, PDOF or NoKCH counts as false, a null Urlop or WynChor as true. The kind joins the
// first two: O both, Z only ZUS, P only PDOF, N neither. The other three flags store '0' for true
// and '1' for false, so addition 4 (F, F, null, F, T) becomes N110.
TEST(OpcjeEtatow, SetFromDefinitionsWithNullsAndMissingItems)
{
    const QVariant T(true), F(false), N;
    auto table = definitions({
        {1, T, T, T, T, T}, {2, T, F, F, F, F}, {3, F, T, T, N, N}, {4, F, F, N, F, T},
        {5, N, N, F, T, F},
        // 6..10 have no definition.
    });
    PayrollRowOptions options;
    options.OpcjeRobocze = patterned();
    options.SetOpcjeSkladnikow(*table);
    const QString s = options.OpcjeRobocze;
    EXPECT_EQ(additionFlags(s, 1), QStringLiteral("O000"));
    EXPECT_EQ(additionFlags(s, 2), QStringLiteral("Z111"));
    EXPECT_EQ(additionFlags(s, 3), QStringLiteral("P000"));
    EXPECT_EQ(additionFlags(s, 4), QStringLiteral("N110"));
    EXPECT_EQ(additionFlags(s, 5), QStringLiteral("N101"));
    for (int i = 6; i <= 10; ++i)
        EXPECT_EQ(additionFlags(s, i), QStringLiteral("0000")) << "addition " << i;
    for (int k = 0; k < PayrollRowOptions::Length; ++k)
        if (k < 50 || k > 89) {
            EXPECT_EQ(s.at(k), patterned().at(k)) << "offset " << k;
        }
}

// The table is closed before the first lookup, so nothing has been written yet: the string must
// stay as it was and no exception may reach the caller.
TEST(OpcjeEtatow, SetStopsAtAFailingTableKeepingWhatItWrote)
{
    auto table = definitions({{1, true, true, true, true, true}});
    table->close();
    PayrollRowOptions options;
    options.OpcjeRobocze = patterned();
    options.SetOpcjeSkladnikow(*table);
    EXPECT_EQ(options.OpcjeRobocze, patterned());
}

TEST(OpcjeEtatow, ShowReadsLettersAndLeavesUnknownFlagsAlone)
{
    PayrollRowOptions options;
    QString s = PayrollRowOptions::Fresh();
    // Only Z, P and N take a base away. X, '0', '1' and the space count like O, so additions 5, 6,
    // 8 and 10 show both boxes checked.
    const QString kinds = QStringLiteral("OZPNX0O1Z ");
    for (int i = 1; i <= 10; ++i)
        s[49 + i] = kinds.at(i - 1);
    // Health flags: '0' checks, '1' clears, anything else keeps the box.
    s[60] = QLatin1Char('1');
    s[61] = QLatin1Char('?');
    s[70] = QLatin1Char('1');
    s[71] = QLatin1Char('x');
    s[80] = QLatin1Char('1');
    s[81] = QLatin1Char('Q');
    options.OpcjeRobocze = s;

    OpcjeSkladnikow boxes;
    // Urlop starts checked, WKCH and WynCh cleared. Treating an unknown character as either '0' or
    // '1' would therefore change at least one box of addition 2.
    for (DodatekOpcje& b : boxes)
        b = {false, false, false, true, false};
    options.ShowOpcjeSkladnikow(boxes);
    const std::pair<bool, bool> zusPdof[]
        = {{true, true}, {true, false}, {false, true}, {false, false}, {true, true}, {true, true},
            {true, true}, {true, true}, {true, false}, {true, true}};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(boxes[i].ZUS, zusPdof[i].first) << "addition " << i + 1;
        EXPECT_EQ(boxes[i].PDOF, zusPdof[i].second) << "addition " << i + 1;
    }
    EXPECT_FALSE(boxes[0].WKCH);
    EXPECT_FALSE(boxes[1].WKCH) << "unknown: left cleared";
    EXPECT_TRUE(boxes[2].WKCH);
    EXPECT_FALSE(boxes[0].Urlop);
    EXPECT_TRUE(boxes[1].Urlop) << "unknown: left checked";
    EXPECT_TRUE(boxes[2].Urlop);
    EXPECT_FALSE(boxes[0].WynCh);
    EXPECT_FALSE(boxes[1].WynCh) << "unknown: left cleared";
    EXPECT_TRUE(boxes[2].WynCh);
}

TEST(OpcjeEtatow, AFreshStringShowsEveryAdditionInEveryBaseAndNoLock)
{
    PayrollRowOptions options;
    OpcjeSkladnikow boxes{};
    options.ShowOpcjeSkladnikow(boxes);
    for (const DodatekOpcje& b : boxes) {
        EXPECT_TRUE(b.ZUS && b.PDOF && b.WKCH && b.Urlop && b.WynCh);
    }
    std::map<int, bool> shown;
    options.LoadBlokady(
        options.OpcjeRobocze, [&](const Blokada& b, bool on) { shown[b.offset] = on; });
    // Locks 159 and 164 are stored the other way round, '0' meaning checked, so they are the two
    // that a fresh string shows as on.
    for (const auto& [offset, on] : shown)
        EXPECT_EQ(on, offset == 159 || offset == 164) << "offset " << offset;
    // The map is keyed by offset, so equal sizes mean that each lock was shown and that no two
    // share an offset.
    EXPECT_EQ(shown.size(), BlokadyEtatu.size());
}

TEST(OpcjeEtatow, StoreAndShowRoundTripAndReservedOffsetsSurvive)
{
    PayrollRowOptions options;
    options.OpcjeRobocze = patterned();
    OpcjeSkladnikow boxes;
    // The box index is one below the addition number. Box 3 is {false, true, false, false, true},
    // which gives P110 for addition 4.
    for (int i = 0; i < 10; ++i)
        boxes[i] = {i % 2 == 0, i % 3 == 0, i % 4 == 0, i % 5 == 0, i % 2 == 1};
    options.StoreOpcjeSkladnikow(boxes);
    EXPECT_EQ(additionFlags(options.OpcjeRobocze, 1), QStringLiteral("O001"));
    EXPECT_EQ(additionFlags(options.OpcjeRobocze, 2), QStringLiteral("N110"));
    EXPECT_EQ(additionFlags(options.OpcjeRobocze, 3), QStringLiteral("Z111"));
    EXPECT_EQ(additionFlags(options.OpcjeRobocze, 4), QStringLiteral("P110"));

    // Every lock checked, then stored.
    options.StoreBlokady([](const Blokada&) { return true; });
    OpcjeSkladnikow shown;
    options.ShowOpcjeSkladnikow(shown);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(shown[i].ZUS, boxes[i].ZUS);
        EXPECT_EQ(shown[i].PDOF, boxes[i].PDOF);
        EXPECT_EQ(shown[i].WKCH, boxes[i].WKCH);
        EXPECT_EQ(shown[i].Urlop, boxes[i].Urlop);
        EXPECT_EQ(shown[i].WynCh, boxes[i].WynCh);
    }
    for (const Blokada& b : BlokadyEtatu)
        EXPECT_EQ(options.OpcjeRobocze.at(b.offset), QLatin1Char(b.checkedWhenZero ? '0' : '1'))
            << b.checkBox;
    // isReserved takes its answer from BlokadyEtatu, so an offset given to a new lock drops out of
    // this loop. The literal offsets below it fail if a lock is put on one of them.
    const QString p = patterned();
    for (int k = 0; k < PayrollRowOptions::Length; ++k)
        if (isReserved(k)) {
            EXPECT_EQ(options.OpcjeRobocze.at(k), p.at(k)) << "reserved offset " << k;
        }
    // The reserved offsets the layout names.
    for (int k : {106, 115, 119, 123, 139, 144, 158, 160, 163, 165, 254})
        EXPECT_TRUE(isReserved(k)) << k;
}

TEST(OpcjeEtatow, LoadBlokadyTakesOverOnlyAbove250Characters)
{
    struct Case {
        int length;
        bool takenOver;
    };
    // The bound here is lower than the 255 characters that Load asks for: a field of 251 is taken
    // over by LoadBlokady but refused by Load.
    for (const Case c :
        {Case{0, false}, Case{200, false}, Case{250, false}, Case{251, true}, Case{255, true}}) {
        PayrollRowOptions options;
        QString field(c.length, QLatin1Char('1'));
        // The optional tells a box never shown from one shown as false. An empty one equals
        // neither value, so the callback has to run for a refused field too, with the fresh '0'.
        std::optional<bool> placa;
        options.LoadBlokady(field, [&](const Blokada& b, bool on) {
            if (b.offset == 100)
                placa = on;
        });
        EXPECT_EQ(options.OpcjeRobocze, c.takenOver ? field : PayrollRowOptions::Fresh())
            << c.length;
        EXPECT_EQ(placa, c.takenOver) << c.length;
        // A copy taken over short is completed when a lock is stored past its end.
        options.StoreBlokady([](const Blokada& b) { return b.offset == 164; });
        EXPECT_GE(options.OpcjeRobocze.size(), 165);
        EXPECT_EQ(options.OpcjeRobocze.at(164), QLatin1Char('0'));
        EXPECT_EQ(options.OpcjeRobocze.at(100), QLatin1Char('0'));
    }
}

// The callback may itself call StoreBlokady, as a click handler does. LoadingBlokady marks that
// time, and a store made during it must change nothing, or half-shown boxes would overwrite the
// string being loaded.
TEST(OpcjeEtatow, LocksLoadInOrderAndClicksDuringLoadingChangeNothing)
{
    PayrollRowOptions options;
    QString field = PayrollRowOptions::Fresh();
    field[20] = QLatin1Char('1');
    field[109] = QLatin1Char('1');
    field[140] = QLatin1Char('1');
    field[159] = QLatin1Char('1');
    field[164] = QLatin1Char('x'); // not '0': the box stays cleared
    field[101] = QLatin1Char('T'); // not '1': not locked
    std::vector<int> order;
    std::map<int, bool> shown;
    const QString before = field;
    options.LoadBlokady(field, [&](const Blokada& b, bool on) {
        order.push_back(b.offset);
        shown[b.offset] = on;
        EXPECT_TRUE(options.LoadingBlokady());
        // The box's click handler stores the boxes; while loading it must not.
        options.StoreBlokady([](const Blokada&) { return true; });
    });
    EXPECT_FALSE(options.LoadingBlokady());
    EXPECT_EQ(options.OpcjeRobocze, before);
    // The order is fixed but not ascending: 20 comes between 105 and 107, and 109, 111 and 113
    // follow 114.
    EXPECT_EQ(order,
        (std::vector<int>{100, 101, 102, 103, 104, 105, 20, 107, 108, 110, 112, 114, 109, 111, 113,
            120, 121, 122, 140, 141, 142, 143, 159, 164}));
    EXPECT_TRUE(shown[20]);
    EXPECT_TRUE(shown[109]);
    EXPECT_TRUE(shown[140]);
    EXPECT_FALSE(shown[101]);
    EXPECT_FALSE(shown[159]);
    EXPECT_FALSE(shown[164]);
    EXPECT_FALSE(shown[100]);

    // A failing box ends the loading silently and clears the guard.
    int calls = 0;
    options.LoadBlokady(field, [&](const Blokada&, bool) {
        if (++calls == 3)
            throw std::runtime_error("kontrolka");
    });
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(options.LoadingBlokady());
    // A store that takes effect proves the guard is released after the exception: 109 held '1' and
    // turns to '0' because its box now answers false.
    options.StoreBlokady([](const Blokada& b) { return b.offset == 20; });
    EXPECT_EQ(options.OpcjeRobocze.at(20), QLatin1Char('1'));
    EXPECT_EQ(options.OpcjeRobocze.at(109), QLatin1Char('0'));
    EXPECT_EQ(options.OpcjeRobocze.at(159), QLatin1Char('1')) << "a cleared box at 159 stores '1'";
}
