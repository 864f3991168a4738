/*
 * Holds what the exchange layouts share: derived constructors describe their datasets through
 * DefineFields, ConnectDatasets then supplies master and adapter, and OpenAll opens them in index
 * order. Both loops rely on DatasetCount and the virtual GetDataset.
 */
#include "framework/exchange/qweivirtualdm.h"

#include "common/qw/qwaggregobject.h"

TQwEIVirtualDM::TQwEIVirtualDM(QObject* owner)
    : QObject(owner)
{
    vdstMainData.ElementName = QStringLiteral("WIERSZ");
}

TQwEIVirtualDM::~TQwEIVirtualDM() = default;

void TQwEIVirtualDM::ConnectDatasets()
{
    QwPtr<IQzVirtualDataSetAdapter> adapter;
    // An adapter without the needed interface throws before any dataset is changed; with no
    // adapter set, the datasets receive a null one.
    if (Adapter) {
        adapter = qwCast<IQzVirtualDataSetAdapter>(Adapter);
        if (!adapter)
            throw EQwError(
                QStringLiteral("Adapter nie udostępnia interfejsu %1")
                    .arg(IQzVirtualDataSetAdapter::IID.toString(QUuid::WithBraces).toUpper()));
    }
    for (int i = 0; i < DatasetCount(); ++i) {
        auto* dataset = dynamic_cast<TQwVirtualDataset*>(GetDataset(quint8(i)));
        if (!dataset)
            continue;
        // Details linked by their constructor keep their master.
        if (!dataset->MasterSource())
            dataset->SetMasterSource(DataSource);
        dataset->Adapter = adapter;
    }
}

void TQwEIVirtualDM::OpenAll()
{
    for (int i = 0; i < DatasetCount(); ++i) {
        db::Dataset* dataset = GetDataset(quint8(i));
        if (!dataset)
            continue;
        // Closing first makes a repeated call reopen the dataset.
        if (dataset->isActive())
            dataset->close();
        dataset->open();
    }
}

db::Dataset* TQwEIVirtualDM::GetDataset(quint8 Index)
{
    return Index == 0 ? &vdstMainData : nullptr;
}

void TQwEIVirtualDM::DefineFields(TQwVirtualDataset& dataset, const QString& container,
    std::initializer_list<TQwLayoutField> fields)
{
    dataset.RootElementName = container;
    // An element name set earlier is kept.
    if (dataset.ElementName.isEmpty())
        dataset.ElementName = QStringLiteral("WIERSZ");
    for (const TQwLayoutField& field : fields) {
        const QString name = QString::fromLatin1(field.Name);
        dataset.addField(field.Calculated ? db::FieldDef::calculated(name, field.Type, field.Width)
                                          : db::FieldDef::data(name, field.Type, field.Width));
        // The field must already exist, so this follows addField.
        dataset.SetFieldTag(name, field.Required ? 1 : 0);
        if (!field.Description.isEmpty())
            dataset.SetFieldDescription(name, field.Description);
    }
}
