/*
 * Checks how the main window's timer refreshes the browsing datasets: after how many idle ticks,
 * and what holds it back. The first two tests call the refresh loop directly and settle which
 * datasets and which errors it passes over. The fixture then drives the timer handler by hand, one
 * call per tick, and watches a table of the module's session. The tick count lives in the timer's
 * Tag, while the busy count and the firm's options are globals that the fixture sets up for each
 * test.
 */
#include "common/globvar.h"
#include "common/refreshpause.h"
#include "data/datasetrefresh.h"
#include "mainwindow/mainzus.h"
#include "payroll/forms/parametry.h"
#include "platform/db/error.h"
#include "platform/db/memorydataset.h"
#include "platform/db/tabledataset.h"
#include "platform/sys/clock.h"
#include "tests/mainwindow/shellfixture.h"

#include <QScopedValueRollback>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

using mwtest::ShellTest;

// A memory dataset with two rows that counts its refreshes.
struct CountedDataset {
    CountedDataset()
    {
        dataset.addField(db::FieldDef::data(QStringLiteral("Nazwa"), db::FieldType::String, 20));
        dataset.open();
        for (const char* name : {"Kowalski", "Nowak"}) {
            dataset.append();
            dataset.fieldByName(QStringLiteral("Nazwa")).setAsString(QString::fromUtf8(name));
            dataset.post();
        }
        // Set after the rows are in place. The handler captures this, so the struct must stay
        // where it was built or the count would go to the wrong object.
        dataset.afterRefresh = [this](db::Dataset&) { ++refreshes; };
    }
    db::MemoryDataset dataset;
    int refreshes = 0;
};

TEST(RefreshBrowsingDatasets, OnlyBrowsingDatasetsAndPastEngineErrors)
{
    CountedDataset browsing, editing, inserting, closed, locked, after;
    editing.dataset.edit();
    inserting.dataset.append();
    closed.dataset.close();
    // This throws before the refresh takes place, so the dataset's own count stays 0 and it is
    // left out of the returned number.
    locked.dataset.beforeRefresh
        = [](db::Dataset&) { throw db::DatabaseError(QStringLiteral("database is locked"), 5); };
    // Two are counted, the first and the last. The null entry is passed over, and the dataset
    // behind the failing one shows that the loop went on.
    const int refreshed = RefreshBrowsingDatasets({&browsing.dataset, &editing.dataset,
        &inserting.dataset, &closed.dataset, &locked.dataset, nullptr, &after.dataset});
    EXPECT_EQ(refreshed, 2);
    EXPECT_EQ(browsing.refreshes, 1);
    EXPECT_EQ(editing.refreshes, 0);
    EXPECT_EQ(inserting.refreshes, 0);
    EXPECT_EQ(closed.refreshes, 0);
    EXPECT_EQ(locked.refreshes, 0);
    EXPECT_EQ(after.refreshes, 1) << "an engine error of one dataset does not stop the others";
    EXPECT_EQ(editing.dataset.state(), db::DatasetState::Edit);
}

TEST(RefreshBrowsingDatasets, OtherErrorsLeaveTheLoop)
{
    CountedDataset refusing, after;
    // The same exception type as in the test above, but with code 0 instead of 5: it is the code
    // that decides whether the loop swallows the error or lets it out.
    refusing.dataset.beforeRefresh
        = [](db::Dataset&) { throw db::DatabaseError(QStringLiteral("own check"), 0); };
    EXPECT_THROW(RefreshBrowsingDatasets({&refusing.dataset, &after.dataset}), db::DatabaseError);
    EXPECT_EQ(after.refreshes, 0);
    refusing.dataset.beforeRefresh = [](db::Dataset&) { throw std::runtime_error("awaria"); };
    EXPECT_THROW(RefreshBrowsingDatasets({&refusing.dataset, &after.dataset}), std::runtime_error);
    EXPECT_EQ(after.refreshes, 0);
}

class RefreshTimerTest : public ShellTest {
protected:
    RefreshTimerTest()
    {
        createMainForm();
        frmParametry = ui::createForm<TfrmParametry>();
        // A browsing table of the module's session: what the timer finds.
        counted.setSession(&form->ssnYD().session());
        counted.setFolder(DictionaryDbPath);
        counted.setTableName(QStringLiteral("d0001Y&D"));
        counted.afterRefresh = [this](db::Dataset&) { ++refreshes; };
        counted.open();
        // The busy count is a global, so a value left from elsewhere would keep the first ticks
        // from counting.
        BusyCount = 0;
    }

    // Runs one tick per flag (true: busy during that tick) and returns the
    // ticks, counted from 1, on which the datasets were refreshed.
    std::vector<int> run(const std::vector<bool>& busy)
    {
        std::vector<int> refreshedAt;
        for (size_t i = 0; i < busy.size(); ++i) {
            BusyCount = busy[i] ? 1 : 0;
            // The handler returns nothing that is used here, so a refresh is recognised by the
            // table's counter having moved during the tick.
            const int before = refreshes;
            form->Timer1Timer();
            if (refreshes != before)
                refreshedAt.push_back(int(i) + 1);
        }
        BusyCount = 0;
        return refreshedAt;
    }

    static void setRefreshOption(const QString& text)
    {
        CurrentFirmOptions.edtDataBaseRefresh = text;
    }

    db::TableDataset counted;
    int refreshes = 0;
    // Holds a copy of the options from before the constructor body runs and puts it back on
    // destruction, so an option set in one test does not reach the next.
    QScopedValueRollback<FirmOptions> savedOptions{CurrentFirmOptions};
};

TEST_F(RefreshTimerTest, RefreshesAfterTheOptionsNumberOfIdleTicks)
{
    setRefreshOption(QStringLiteral("25"));
    EXPECT_EQ(run(std::vector<bool>(75, false)), (std::vector<int>{25, 50, 75}));
    EXPECT_EQ(RefreshTicks, 25);
}

TEST_F(RefreshTimerTest, BusyTicksAreNotCountedAndDoNotResetTheCount)
{
    setRefreshOption(QStringLiteral("25"));
    std::vector<bool> busy(60, false);
    for (int tick = 11; tick <= 20; ++tick)
        busy[size_t(tick - 1)] = true;
    // Ticks 1 to 10 give ten idle ticks and 11 to 20 give none, so the 25th idle tick is tick 35.
    // Another 25 idle ticks lead to tick 60.
    EXPECT_EQ(run(busy), (std::vector<int>{35, 60}));
    BusyCount = -3;
    form->Timer1Timer();
    EXPECT_EQ(BusyCount, 0) << "a negative count counts as idle and is put right";
    // The run above ended on a refresh, which reset the count, so the tick with the negative busy
    // count is the first of a new round.
    EXPECT_EQ(form->Timer1->Tag, 1);
}

TEST_F(RefreshTimerTest, APausedRefreshSkipsWholeTicksUntilTheLastPauseEnds)
{
    sys::FixedClock clock(QDateTime(QDate(2004, 3, 9), QTime(14, 5, 7)));
    setRefreshOption(QStringLiteral("2"));
    // Emptied first, so that text found later could only come from a paused tick.
    form->PanelTime->clear();
    {
        const RefreshPause outer;
        {
            const RefreshPause inner;
            // With the option at 2, four unpaused ticks would have refreshed twice.
            EXPECT_EQ(run(std::vector<bool>(4, false)), std::vector<int>{});
        }
        EXPECT_EQ(run(std::vector<bool>(4, false)), std::vector<int>{}) << "nested pauses";
        EXPECT_EQ(form->Timer1->Tag, 0) << "paused ticks are not counted";
        EXPECT_TRUE(form->PanelTime->text().isEmpty()) << "nor shown";
    }
    EXPECT_EQ(run(std::vector<bool>(4, false)), (std::vector<int>{2, 4}));
}

TEST_F(RefreshTimerTest, TheOptionIsReadAgainOnEveryTick)
{
    // Text that is not a whole number, including an empty one and "12a", gives 25 ticks.
    const struct {
        QString option;
        int ticks;
    } cases[] = {{"3", 3}, {"abc", 25}, {"", 25}, {"12a", 25}, {"40", 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option.toStdString());
        setRefreshOption(c.option);
        // Starting from 0, the single tick brings the count to 1, below each value in the table,
        // so no refresh is due.
        form->Timer1->Tag = 0;
        form->Timer1Timer();
        EXPECT_EQ(RefreshTicks, c.ticks);
    }

    setRefreshOption(QStringLiteral("5"));
    form->Timer1->Tag = 0;
    // Leaves the count at 3, which is below 5 and already above the 2 set next.
    EXPECT_EQ(run(std::vector<bool>(3, false)), std::vector<int>{});
    // Lowered below the count reached: equality is never met again until the
    // count is reset.
    setRefreshOption(QStringLiteral("2"));
    EXPECT_EQ(run(std::vector<bool>(10, false)), std::vector<int>{});
    form->Timer1->Tag = 0;
    EXPECT_EQ(run(std::vector<bool>(4, false)), (std::vector<int>{2, 4}));

    // The count is raised before it is compared, so it is already 1 at the first comparison and
    // does not meet 0.
    setRefreshOption(QStringLiteral("0"));
    form->Timer1->Tag = 0;
    EXPECT_EQ(run(std::vector<bool>(30, false)), std::vector<int>{}) << "0 never refreshes";
}

TEST_F(RefreshTimerTest, WithoutTheOptionsFormTheFirmsOptionsCount)
{
    // The fixture creates this form for each test; here it is freed to show that the timer takes
    // the number from the firm's options without it.
    frmParametry->free();
    setRefreshOption(QStringLiteral("2"));
    EXPECT_EQ(run(std::vector<bool>(4, false)), (std::vector<int>{2, 4}));
    EXPECT_EQ(RefreshTicks, 2);
}

TEST_F(RefreshTimerTest, TheClockPanelShowsTheTimeOfTheTick)
{
    sys::FixedClock clock(QDateTime(QDate(2004, 3, 9), QTime(14, 5, 7)));
    form->Timer1Timer();
    EXPECT_EQ(form->PanelTime->text(), QStringLiteral("09-03-2004  14:05:07"));
}

} // namespace
