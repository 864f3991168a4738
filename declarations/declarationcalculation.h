#pragma once

#include "declarations/declarationstore.h"

#include <QHash>
#include <QVariant>
#include <array>
#include <functional>
#include <vector>

namespace db {
class Dataset;
class Field;
} // namespace db
struct QvFirmData;

// The payer's address in the order every declaration prints it, country to
// post office: the owner's residence when `owner`, the firm's seat otherwise.
std::array<QString, 10> PayerAddress(const QvFirmData& firm, bool owner);

// What the widget-free calculation of every declaration edition holds: one
// record of `positions` with the fields "Poz_1" to "Poz_<count>" typed by the
// edition's PositionTag, the busy flag that keeps the sums from running while
// positions are being filled, and the reading of a declaration stored by the
// edition before it. An edition derives from it and adds its own sums.
class DeclarationCalculation {
public:
    virtual ~DeclarationCalculation() = default;
    DeclarationCalculation(const DeclarationCalculation&) = delete;
    DeclarationCalculation& operator=(const DeclarationCalculation&) = delete;

    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    // The value rows of a declaration stored in the layout of the edition
    // before this one: position n takes the stored position
    // OlderPosition(n), as OlderValue makes it. `values` holds the header's
    // rows only; a row without Typ reads as a date, a value that does not
    // read leaves its position empty. The record of `positions` is filled and
    // posted; the result is what the rows become, one per position. Busy
    // while it runs.
    std::vector<PositionValue> ConvertOlderVersion(db::Dataset& values);

    // The value rows of the current record, one per position.
    std::vector<PositionValue> Values() const;

    // id -> TypUmowy of every civil-law contract in `contracts`, which is
    // opened when closed.
    static QHash<int, int> ContractTypes(db::Dataset& contracts);

protected:
    DeclarationCalculation(db::Dataset& positions, int positionCount, int (*positionTag)(int));

    // Where position n of this edition was stored by the edition before it.
    virtual int OlderPosition(int n) const { return n; }
    // What a value stored by the edition before becomes in position n.
    virtual QVariant OlderValue(int n, const QVariant& stored) const;
    // The positions the older layout did not have, set before the converted
    // record is posted.
    virtual void CompleteOlderVersion() { }

    db::Field& pos(int n) const;

    db::Dataset& positions_;
    bool busy_ = false;

private:
    int positionCount_;
    int (*positionTag_)(int);
};

// Where a calculation reports its progress: a window routes it to its
// progress window, a batch run leaves it empty or counts. Each part may be
// empty.
struct DeclarationProgress {
    std::function<void(int max)> start;
    std::function<void()> step;
    std::function<void()> end; // also after an error: see ProgressEnd

    void Start(int max) const
    {
        if (start)
            start(max);
    }
    void Step() const
    {
        if (step)
            step();
    }
};

// Calls the progress's `end`, when it is set, however the scope ends: a
// calculation's progress window closes also after an error.
class ProgressEnd {
public:
    explicit ProgressEnd(const DeclarationProgress& progress)
        : end_(progress.end)
    {
    }
    ProgressEnd(const ProgressEnd&) = delete;
    ProgressEnd& operator=(const ProgressEnd&) = delete;
    ~ProgressEnd()
    {
        if (end_)
            end_();
    }

private:
    const std::function<void()>& end_;
};
