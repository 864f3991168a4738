/*
 * Checks how TQvMenedzerPdfowDeklaracji turns a main form and its attachments into a list of PDF
 * documents. BuildDocuments fills Documents from the data sources, main form first, and
 * LoadDocuments then opens the form of an entry by its kind and stores the document id in it.
 * CollectFieldFlags and ShowDocuments come last, once the documents are loaded.
 */
#include "declarations/pdfkit/qvmenedzerpdfowdeklaracji.h"

#include "platform/db/datasource.h"
#include "platform/db/memorydataset.h"

#include <QPointer>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

const QString ProgramFolder = QStringLiteral(ZENTARA_PROGRAM_FOLDER);

// Builds a one-row table describing one attachment. The fields must exist before the table is
// opened, and ownership passes through the caller into Add.
std::unique_ptr<db::Dataset> attachment(const QString& symbol, int wersja)
{
    auto data = std::make_unique<db::MemoryDataset>();
    data->addField(
        db::FieldDef::data(QStringLiteral("NAZWA_ZALACZNIKA"), db::FieldType::String, 20));
    data->addField(db::FieldDef::data(QStringLiteral("WERSJA_ZALACZNIKA"), db::FieldType::Integer));
    data->open();
    data->append();
    data->fieldByName(QStringLiteral("NAZWA_ZALACZNIKA")).setAsString(symbol);
    data->fieldByName(QStringLiteral("WERSJA_ZALACZNIKA")).setAsInteger(wersja);
    data->post();
    return data;
}

} // namespace

TEST(PdfManager, MainFormAloneIsLoadedOnce)
{
    const ProgramFolderOverride program(ProgramFolder);
    db::MemoryDataset record;
    // Kept on the heap behind a QPointer, so that a delete by the manager would show as null once
    // the inner block has destroyed it.
    QPointer<db::DataSource> source = new db::DataSource(&record);
    {
        TQvMenedzerPdfowDeklaracji manager(27);
        TQvDaneZalacznikowDeklaracji none(TQvTabelaZalacznikow{});
        EXPECT_EQ(none.GetItem(0), nullptr);
        EXPECT_EQ(none.GetItem(-1), nullptr);
        manager.BuildDocuments(source, none, QString());
        ASSERT_EQ(manager.Documents.size(), 1u);
        EXPECT_EQ(manager.Documents[0]->Kind, 27);
        EXPECT_EQ(manager.Documents[0]->Source, source.data());
        EXPECT_TRUE(manager.Documents[0]->FieldPrefix.isEmpty());
        EXPECT_TRUE(manager.LoadDocuments());
        const int id = manager.Documents[0]->DocumentId;
        EXPECT_NE(id, 0);
        EXPECT_TRUE(manager.LoadDocuments());
        // A second load must keep the id and leave one document in the kit, so repeating the call
        // adds no copy.
        EXPECT_EQ(manager.Documents[0]->DocumentId, id);
        EXPECT_EQ(manager.Preview->Pdf.DocumentCount(), 1);
    }
    EXPECT_FALSE(source.isNull()) << "the manager does not free the sources it was given";
    delete source;
}

TEST(PdfManager, AttachmentsFollowTheMainForm)
{
    const ProgramFolderOverride program(ProgramFolder);
    db::MemoryDataset record;
    db::DataSource source(&record);
    TQvDaneZalacznikowDeklaracji attachments(TQvTabelaZalacznikow{});
    db::DataSource* first = attachments.Add(attachment(QStringLiteral("PIT-11"), 24));
    attachments.Add(attachment(QStringLiteral("PIT-99"), 1));
    EXPECT_EQ(attachments.Count(), 2);
    EXPECT_EQ(attachments.GetItem(0), first);
    EXPECT_EQ(attachments.GetItem(2), nullptr);

    TQvMenedzerPdfowDeklaracji manager(27);
    manager.BuildDocuments(&source, attachments, QString());
    ASSERT_EQ(manager.Documents.size(), 3u);
    EXPECT_EQ(manager.Documents[1]->Kind, 20);
    EXPECT_EQ(manager.Documents[1]->Source, first);
    // PIT-99 matches no form but keeps its place in the list. LoadDocuments reports the failure
    // and still loads the entry before it.
    EXPECT_EQ(manager.Documents[2]->Kind, 0);
    EXPECT_FALSE(manager.LoadDocuments()) << "kind 0 has no form";
    EXPECT_NE(manager.Documents[1]->DocumentId, 0);
    EXPECT_EQ(manager.Documents[2]->DocumentId, 0);

    manager.Documents.pop_back();
    EXPECT_TRUE(manager.LoadDocuments());
    QTabWidget pages;
    manager.CollectFieldFlags();
    manager.ShowDocuments(pages);
    ASSERT_EQ(pages.count(), 6);
    // Pages are numbered through all documents: the main form takes indexes 0 to 2, so index 3 is
    // the attachment's first page and carries the 1-based number 4.
    EXPECT_EQ(pages.widget(3)->objectName(), QStringLiteral("Deklar_str_4"));
    EXPECT_EQ(manager.Documents[0]->ReadOnlyFields, QStringLiteral("P4"));
    attachments.Clear();
    EXPECT_EQ(attachments.Count(), 0);
}
