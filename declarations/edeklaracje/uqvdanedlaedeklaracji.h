#pragma once

#include "common/qwunknown.h"

#include <QString>
#include <QVariant>

#include <atomic>
#include <vector>

// The container in which a declaration's values travel to the sending
// library: named values with a one-byte tag, grouped in sets, in the order
// they were written. It knows nothing of declarations, raises nothing of its
// own and checks no index: callers keep to the limits below. Qt Core only,
// since the sending library reads it through the reader interface.
//
// Limits: AddSet comes before any other operation; SetFieldCount before the
// first AddField of a set; at most Count fields follow SetFieldCount(Count);
// a set that is read has at least one slot; nothing is read after NextField
// or NextSet gave false.

// The tags the program writes: the data-type codes of the field lists, a
// contract with the sending library.
enum TQvTypPolaEDeklaracji : quint8 {
    tpeText = 1,
    tpeInteger = 3,
    tpeWord = 4,
    tpeBoolean = 5,
    tpeFloat = 6,
    tpeDate = 9,
    tpeMemo = 16,
};

class IQvDaneEDeklaracjiZapis : public IQwUnknown {
public:
    static inline const QUuid IID{"{2C7A7A51-2C95-4644-9EEF-B79116938529}"};
    // A new set at the end; writing goes to the last set.
    virtual void AddSet() = 0;
    // Gives the last set Count slots (written slots within it are kept) and
    // puts the write position on the first one.
    virtual void SetFieldCount(int Count) = 0;
    // Writes the slot at the write position of the last set and moves on.
    virtual void AddField(const QString& Name, const QVariant& Value, quint8 Flag) = 0;

protected:
    ~IQvDaneEDeklaracjiZapis() = default;
};

class IQvDaneEDeklaracjiOdczyt : public IQwUnknown {
public:
    static inline const QUuid IID{"{069EE931-F2E3-4C21-B928-73E339095D2E}"};
    // The first set is current as soon as it is added: a reader calls NextSet
    // only to move on. False once past the last set, and ever after.
    virtual bool NextSet() = 0;
    virtual void FirstField() = 0;
    // False once past the slots given to SetFieldCount (not the fields written).
    virtual bool NextField() = 0;
    virtual QString GetFieldName() = 0;
    // A copy.
    virtual QVariant GetFieldValue() = 0;
    virtual quint8 GetFieldFlag() = 0;

protected:
    ~IQvDaneEDeklaracjiOdczyt() = default;
};

struct TQvPoleDeklaracji {
    QString Nazwa;
    QVariant Wartosc; // unassigned in a slot never written
    quint8 Flaga = 0;
};

struct TQvZestawPolDeklaracji {
    std::vector<TQvPoleDeklaracji> Pola;
    int IndeksZapisu = -1;
    int IndeksOdczytu = 0;
};

// The container; it lives while a reference to either interface does.
class TQvDaneEDeklaracji final : public IQvDaneEDeklaracjiZapis, public IQvDaneEDeklaracjiOdczyt {
public:
    void* queryInterface(const QUuid& iid) override;
    void addRef() override;
    void release() override;

    void AddSet() override;
    void SetFieldCount(int Count) override;
    void AddField(const QString& Name, const QVariant& Value, quint8 Flag) override;

    bool NextSet() override;
    void FirstField() override;
    bool NextField() override;
    QString GetFieldName() override;
    QVariant GetFieldValue() override;
    quint8 GetFieldFlag() override;

    std::vector<TQvZestawPolDeklaracji> Zestawy;
    int BiezacyZestaw = -1;

private:
    const TQvPoleDeklaracji& readSlot() const;
    std::atomic<int> refCount_{0};
};

// An empty container; Writer holds its only reference until the caller asks
// for the reader.
void CreateDaneEDeklaracji(QwPtr<IQvDaneEDeklaracjiZapis>& Writer);
