/*
 * Turns the stored value rows of one declaration into the field set that the sending library
 * reads. The rows are first collected by position, so their order in the dataset does not matter,
 * and then written out in the order of the form's field list. The set is filled through the
 * writing interface and returned through the reading one.
 */
#include "declarations/edeklaracje/edeclarationfieldset.h"

#include "common/globvar.h"
#include "common/msgbox.h"
#include "platform/db/dataset.h"
#include "platform/sys/formats.h"

#include <algorithm>
#include <vector>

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
    // The rows by position; a missing row stays null.
    std::vector<QString> byPosition(Fields.size());
    int count = 0;
    const db::Field& position = Values.fieldByName(QLatin1StringView("ID_Pola"));
    const db::Field& value = Values.fieldByName(QLatin1StringView("Wartosc"));
    for (Values.first(); !Values.eof(); Values.next()) {
        const int at = position.asInteger();
        // Positions count from 0 here: a list of 60 entries takes ID_Pola 0 to 59. Refusing the
        // rest also keeps the index below within the vector.
        if (at < 0 || at >= int(Fields.size()))
            RaiseError(QStringLiteral("%1 ma pozycję nr %2, której nie ma na formularzu (%3). "
                                      "Deklaracji nie można przekazać do wysyłki.")
                           .arg(Header.Title)
                           .arg(at)
                           .arg(sys::countOf(qint64(Fields.size()), QStringLiteral("pole"),
                               QStringLiteral("pola"), QStringLiteral("pól"))));
        byPosition[size_t(at)] = value.asString();
        // Rows at 0, 3 and 7 give a count of 8, with nulls in the gaps; no rows at all give 0 and
        // a set of just the two closing fields.
        count = std::max(count, at + 1);
    }

    QwPtr<IQvDaneEDeklaracjiZapis> writer;
    CreateDaneEDeklaracji(writer);
    writer->AddSet();
    // Two more than the positions, for "Wersja" and "Typ" below; adding another closing field
    // means raising this number too.
    writer->SetFieldCount(count + 2);
    for (int i = 0; i < count; ++i) {
        const QString& text = byPosition[size_t(i)];
        writer->AddField(Fields[size_t(i)].Nazwa,
            text.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text),
            EDeclarationFieldFlag(Fields[size_t(i)].Typ));
    }
    writer->AddField(QStringLiteral("Wersja"), Header.Wersja, tpeInteger);
    // Header.Typ is used as an index without a check, so it has to be a valid TPitTyp.
    writer->AddField(QStringLiteral("Typ"), NazwyPitow[Header.Typ], tpeText);
    return qwCast<IQvDaneEDeklaracjiOdczyt>(writer);
}
