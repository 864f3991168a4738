#include <gtest/gtest.h>

#include <QDate>
#include <stdexcept>

#include "data/dm_proc.h"
#include "platform/sys/formats.h"

namespace {

// The key columns per kind, by the kinds' stored numbers: a kind moved out of
// its place shows here as a wrong key.
TEST(BrowseKinds, EditAndDeleteKeysFollowTheKindNumbers)
{
    const QString id = QStringLiteral("ID");
    QStringList editKeys;
    for (int k = 0; k < BrowseKindCount; ++k)
        editKeys << id;
    for (int k : {7, 15, 16, 17})
        editKeys[k] = QStringLiteral("ID_KEY");
    editKeys[19] = QStringLiteral("IDKEY");
    editKeys[30] = QStringLiteral("Typ_Nieobecnosci");

    for (int k = 0; k < BrowseKindCount; ++k) {
        SCOPED_TRACE(k);
        const auto kind = static_cast<TBrowseKind>(k);
        EXPECT_EQ(BrowseKindEditKey(kind), editKeys[k]);
        EXPECT_EQ(BrowseKindDeleteKey(kind), k == 30 ? id : editKeys[k]);
    }
}

TEST(BrowseKinds, ScopedKindRestoresThePreviousOneAlsoAfterAnError)
{
    BrowseKind = bkPerson;
    {
        ScopedBrowseKind scope(bkSwiadectwoPracy);
        EXPECT_EQ(BrowseKind, bkSwiadectwoPracy);
        {
            ScopedBrowseKind inner(bkRepSwiadectwo);
            EXPECT_EQ(BrowseKind, bkRepSwiadectwo);
        }
        EXPECT_EQ(BrowseKind, bkSwiadectwoPracy);
    }
    EXPECT_EQ(BrowseKind, bkPerson);

    EXPECT_THROW(
        {
            ScopedBrowseKind scope(bkUmowaOprace);
            throw std::runtime_error("printout failed");
        },
        std::runtime_error);
    EXPECT_EQ(BrowseKind, bkPerson);
    BrowseKind = bkUnKnow;
}

// Declaration positions hold dates as the editors write them with this picture
// and read them back.
TEST(BrowseKinds, DateFormatDmyWritesAndReadsDeclarationDates)
{
    const struct {
        QDate date;
        const char* text;
    } cases[] = {
        {QDate(2004, 3, 5), "05-03-2004"},
        {QDate(1999, 12, 31), "31-12-1999"},
        {QDate(2024, 2, 29), "29-02-2024"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sys::formatDate(c.date, DateFormatDMY), QLatin1String(c.text));
        EXPECT_EQ(sys::parseDate(QLatin1String(c.text), DateFormatDMY), c.date);
    }
}

} // namespace
