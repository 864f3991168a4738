/*
 * Checks how a layout of virtual datasets is joined to an XML document and read. The document is
 * loaded into the adapter first, then a header dataset opens on it, and the layout gets that
 * header's source and the same adapter. ConnectDatasets passes these on to the layout's datasets,
 * and OpenAll then opens them so that their rows can be compared with the XML.
 */
#include "framework/exchange/qweivirtualdm.h"

#include "common/qw/qwaggregobject.h"
#include "common/qw/qzxmlvirtualdatasetadapter.h"

#include <gtest/gtest.h>

namespace {

// A layout of two datasets (lists and their items) that claims a third it
// does not have.
class Layout : public TQwEIVirtualDM {
public:
    Layout()
    {
        setDatasetCount(3);
        vdstMainData.RootElementName = QStringLiteral("LISTY");
        vdstMainData.addField(
            db::FieldDef::data(QStringLiteral("NUMER"), db::FieldType::String, 10));
        items.RootElementName = QStringLiteral("POZYCJE");
        items.ElementName = QStringLiteral("POZYCJA");
        items.addField(db::FieldDef::data(QStringLiteral("OPIS"), db::FieldType::String, 10));
        items.SetMasterSource(&mainSource);
    }
    db::Dataset* GetDataset(quint8 Index) override
    {
        return Index == 1 ? &items : TQwEIVirtualDM::GetDataset(Index);
    }

    // Declared before items, so it is destroyed after the dataset that uses it as master source.
    db::DataSource mainSource{&vdstMainData};
    TQwVirtualDataset items{QStringLiteral("vdstPozycje")};
};

} // namespace

TEST(QwEIVirtualDM, ConnectsUnderTheHeaderAndOpensInOrder)
{
    // The raw pointer is kept for reaching DataDoc; adapterRef holds the reference that keeps the
    // object alive through the whole test, even after layout.Adapter is reset.
    auto* adapter = new TQzXMLVirtualDataSetAdapter;
    const QwPtr<IQwUnknown> adapterRef
        = qwCast<IQwUnknown>(static_cast<IQzXSLTransformable*>(adapter));
    ASSERT_TRUE(adapter->DataDoc().load(
        "<EKSPORT><NAGLOWEK><LISTY><WIERSZ NUMER=\"1\"><POZYCJE><POZYCJA OPIS=\"a\"/></POZYCJE>"
        "</WIERSZ></LISTY></NAGLOWEK></EKSPORT>",
        {}));
    TQwVirtualDataset header(QStringLiteral("vdstNaglowek"));
    header.RootElementName = QStringLiteral("EKSPORT");
    header.addField(db::FieldDef::data(QStringLiteral("X"), db::FieldType::String, 1));
    header.Adapter = qwCast<IQzVirtualDataSetAdapter>(adapterRef);
    db::DataSource headerSource(&header);
    header.open();

    Layout layout;
    EXPECT_EQ(Layout().DatasetCount(), 3);
    EXPECT_EQ(TQwEIVirtualDM().DatasetCount(), 1);
    EXPECT_EQ(layout.vdstMainData.ElementName, "WIERSZ");
    layout.DataSource = &headerSource;
    layout.Adapter = adapterRef;
    layout.ConnectDatasets();
    EXPECT_EQ(layout.vdstMainData.MasterSource(), &headerSource);
    EXPECT_EQ(layout.items.MasterSource(), &layout.mainSource) << "a detail keeps its master";
    EXPECT_TRUE(layout.items.Adapter);

    layout.OpenAll();
    EXPECT_EQ(layout.vdstMainData.fieldByName("NUMER").asString(), "1");
    EXPECT_EQ(layout.items.fieldByName("OPIS").asString(), "a");
    adapter->DataDoc()
        .node()
        .selectFirst(QStringLiteral("EKSPORT/NAGLOWEK/LISTY/WIERSZ"))
        .setAttribute(QStringLiteral("NUMER"), QStringLiteral("2"));
    layout.OpenAll();
    EXPECT_EQ(layout.vdstMainData.fieldByName("NUMER").asString(), "2") << "reopened and re-read";

    // Connecting again with nothing set must also clear the adapters handed out by the first call.
    layout.DataSource = nullptr;
    layout.Adapter.reset();
    layout.ConnectDatasets();
    EXPECT_FALSE(layout.vdstMainData.Adapter);
    EXPECT_FALSE(layout.items.Adapter);

    // An empty adapter is accepted, but an object that lacks the dataset adapter interface is an
    // error.
    layout.Adapter = qwCast<IQwUnknown>(static_cast<IQwEvents*>(new TQwAggregObject));
    EXPECT_THROW(layout.ConnectDatasets(), EQwError);
}
