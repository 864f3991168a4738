#include "declarations/edeklaracje/edeclarationfieldset.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"

#include <map>

quint8 EDeclarationFieldFlag(DeclarationFieldType Type)
{
    switch (Type) {
    case DeclarationFieldType::Integer:
        return tpeInteger;
    case DeclarationFieldType::Boolean:
        return tpeBoolean;
    case DeclarationFieldType::Text:
        return tpeText;
    case DeclarationFieldType::Float:
        return tpeFloat;
    case DeclarationFieldType::Word:
        return tpeWord;
    case DeclarationFieldType::Date:
        return tpeDate;
    case DeclarationFieldType::Memo:
        return tpeMemo;
    }
    return tpeText;
}

QwPtr<IQvDaneEDeklaracjiOdczyt> BuildEDeclarationFieldSet(
    const EDeclarationHeader& Header, db::Dataset& Values, const DeclarationDataList& Fields)
{
    std::map<int, QString> byPosition;
    const db::Field& position = Values.fieldByName(QLatin1StringView("ID_Pola"));
    const db::Field& value = Values.fieldByName(QLatin1StringView("Wartosc"));
    for (Values.first(); !Values.eof(); Values.next()) {
        const int at = position.asInteger();
        if (at < 0 || at >= int(Fields.size()))
            RaiseError(QStringLiteral("%1 ma pozycję nr %2, której nie ma na formularzu (%3 pól). "
                                      "Deklaracji nie można przekazać do wysyłki.")
                           .arg(Header.Title)
                           .arg(at)
                           .arg(Fields.size()));
        byPosition[at] = value.asString();
    }
    const int count = byPosition.empty() ? 0 : byPosition.rbegin()->first + 1;

    QwPtr<IQvDaneEDeklaracjiZapis> writer;
    CreateDaneEDeklaracji(writer);
    writer->AddSet();
    writer->SetFieldCount(count + 2);
    for (int i = 0; i < count; ++i) {
        const auto found = byPosition.find(i);
        const bool empty = found == byPosition.end() || found->second.isEmpty();
        writer->AddField(Fields[size_t(i)].Nazwa,
            empty ? QVariant(QMetaType::fromType<QString>()) : QVariant(found->second),
            EDeclarationFieldFlag(Fields[size_t(i)].Typ));
    }
    writer->AddField(QStringLiteral("Wersja"), Header.Wersja, tpeInteger);
    writer->AddField(QStringLiteral("Typ"), NazwyPitow[Header.Typ], tpeText);
    return qwCast<IQvDaneEDeklaracjiOdczyt>(writer);
}
