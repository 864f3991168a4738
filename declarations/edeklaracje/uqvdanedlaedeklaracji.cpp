#include "declarations/edeklaracje/uqvdanedlaedeklaracji.h"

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
    if (--refCount_ == 0)
        delete this;
}

void TQvDaneEDeklaracji::AddSet()
{
    Zestawy.emplace_back();
    if (Zestawy.size() == 1)
        BiezacyZestaw = 0;
}

void TQvDaneEDeklaracji::SetFieldCount(int Count)
{
    TQvZestawPolDeklaracji& set = Zestawy.back();
    set.Pola.resize(size_t(Count));
    set.IndeksZapisu = 0;
}

void TQvDaneEDeklaracji::AddField(const QString& Name, const QVariant& Value, quint8 Flag)
{
    TQvZestawPolDeklaracji& set = Zestawy.back();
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
    Zestawy[size_t(BiezacyZestaw)].IndeksOdczytu = 0;
}

bool TQvDaneEDeklaracji::NextField()
{
    TQvZestawPolDeklaracji& set = Zestawy[size_t(BiezacyZestaw)];
    ++set.IndeksOdczytu;
    return set.IndeksOdczytu < int(set.Pola.size());
}

TQvPoleDeklaracji& TQvDaneEDeklaracji::readSlot()
{
    TQvZestawPolDeklaracji& set = Zestawy[size_t(BiezacyZestaw)];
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
