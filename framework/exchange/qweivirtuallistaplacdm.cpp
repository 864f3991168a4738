/*
 * Chains three datasets, payroll list, employee and payment, so that a step in one narrows the
 * next, and hands them out by index.
 */
#include "framework/exchange/qweivirtuallistaplacdm.h"

TQwEIVirtualListaPlacDM::TQwEIVirtualListaPlacDM()
{
    setDatasetCount(3);
    DefineFields(vdstMainData, QStringLiteral("LISTAPLAC"),
        {
            {"ID", db::FieldType::Integer, 0, true, QString()},
            {"NUMER", db::FieldType::String, 30, true, QString()},
            {"DATA_WYSTAWIENIA", db::FieldType::Date, 0, true, QString()},
            {"TYP", db::FieldType::String, 1, true, QString()},
        });
    DefineFields(vdstContacts, QStringLiteral("PRACOWNICY"),
        {
            {"ID", db::FieldType::Integer, 0, true, QString()},
        });
    DefineFields(vdstPaymentMethods, QStringLiteral("ZAPLATA"),
        {
            {"ID", db::FieldType::Integer, 0, true, QString()},
            {"RODZAJZAPLATY", db::FieldType::String, 1, true, QString()},
            {"WARTOSC", db::FieldType::Money, 0, false, QString()},
        });
    // Each level hangs on the one above; if the payments took dseMainData too, they would follow
    // the list and lose their employee.
    vdstContacts.SetMasterSource(&dseMainData);
    vdstPaymentMethods.SetMasterSource(&dseContacts);
}

db::Dataset* TQwEIVirtualListaPlacDM::GetDataset(quint8 Index)
{
    switch (Index) {
    case 1:
        return &vdstContacts;
    case 2:
        return &vdstPaymentMethods;
    default:
        // Index 0 and anything past 2 go to the base, which returns vdstMainData or null.
        return TQwEIVirtualDM::GetDataset(Index);
    }
}
