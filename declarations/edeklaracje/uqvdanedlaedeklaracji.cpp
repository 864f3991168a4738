/*
 * Stores a declaration's fields in sets and gives them out one at a time, through a writer and a
 * reader interface on one reference-counted object. Writing goes to the last set, while reading
 * starts at the first and moves forward. AddSet must come first, because the other writing calls
 * take the last set without checking that one exists.
 */
#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"

// Each interface is a separate base at its own address, so the cast must match the id asked for.
// IQwUnknown is answered through the writer base, which keeps that pointer the same at every call.
// The result is already counted for the caller.
void* TQvDaneEDeklaracji::queryInterface(const QUuid& iid)
{
    void* result = nullptr;
    if (iid == IQvDaneEDeklaracjiZapis::IID || iid == IQwUnknown::IID)
        result = static_cast<IQvDaneEDeklaracjiZapis*>(this);
    else if (iid == IQvDaneEDeklaracjiOdczyt::IID)
        result = static_cast<IQvDaneEDeklaracjiOdczyt*>(this);
    if (result)
        addRef();
    return result;
}

void TQvDaneEDeklaracji::addRef()
{
    ++refCount_;
}

void TQvDaneEDeklaracji::release()
{
    // Decrement and test are one atomic step, so only one caller can see zero and delete.
    if (--refCount_ == 0)
        delete this;
}

void TQvDaneEDeklaracji::AddSet()
{
    Zestawy.emplace_back();
    if (Zestawy.size() == 1)
        BiezacyZestaw = 0;
}

// Must precede AddField in a new set, whose write position starts at -1.
void TQvDaneEDeklaracji::SetFieldCount(int Count)
{
    TQvZestawPolDeklaracji& set = Zestawy.back();
    set.Pola.resize(size_t(Count));
    set.IndeksZapisu = 0;
}

void TQvDaneEDeklaracji::AddField(const QString& Name, const QVariant& Value, quint8 Flag)
{
    TQvZestawPolDeklaracji& set = Zestawy.back();
    // A field beyond the announced count is kept rather than written past the set.
    if (size_t(set.IndeksZapisu) >= set.Pola.size())
        set.Pola.resize(size_t(set.IndeksZapisu) + 1);
    set.Pola[size_t(set.IndeksZapisu)] = {Name, Value, Flag};
    ++set.IndeksZapisu;
}

bool TQvDaneEDeklaracji::NextSet()
{
    ++BiezacyZestaw;
    return BiezacyZestaw < int(Zestawy.size());
}

void TQvDaneEDeklaracji::FirstField()
{
    if (BiezacyZestaw >= 0 && BiezacyZestaw < int(Zestawy.size()))
        Zestawy[size_t(BiezacyZestaw)].IndeksOdczytu = 0;
}

// The position stops at the slot count: with 3 slots the calls give true, true, then false from
// there on.
bool TQvDaneEDeklaracji::NextField()
{
    if (BiezacyZestaw < 0 || BiezacyZestaw >= int(Zestawy.size()))
        return false;
    TQvZestawPolDeklaracji& set = Zestawy[size_t(BiezacyZestaw)];
    if (set.IndeksOdczytu < int(set.Pola.size()))
        ++set.IndeksOdczytu;
    return set.IndeksOdczytu < int(set.Pola.size());
}

// Reading before the first set or past the last field gives an empty field,
// never memory outside the sets.
const TQvPoleDeklaracji& TQvDaneEDeklaracji::readSlot() const
{
    static const TQvPoleDeklaracji none{};
    if (BiezacyZestaw < 0 || BiezacyZestaw >= int(Zestawy.size()))
        return none;
    const TQvZestawPolDeklaracji& set = Zestawy[size_t(BiezacyZestaw)];
    if (set.IndeksOdczytu < 0 || set.IndeksOdczytu >= int(set.Pola.size()))
        return none;
    return set.Pola[size_t(set.IndeksOdczytu)];
}

QString TQvDaneEDeklaracji::GetFieldName()
{
    return readSlot().Nazwa;
}

QVariant TQvDaneEDeklaracji::GetFieldValue()
{
    return readSlot().Wartosc;
}

quint8 TQvDaneEDeklaracji::GetFieldFlag()
{
    return readSlot().Flaga;
}

void CreateDaneEDeklaracji(QwPtr<IQvDaneEDeklaracjiZapis>& Writer)
{
    Writer = QwPtr<IQvDaneEDeklaracjiZapis>(new TQvDaneEDeklaracji);
}
