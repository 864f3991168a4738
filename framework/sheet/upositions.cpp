/*
 * Turns the flat rows of a template's positions into a tree of blocks. The constructor reads the
 * rows, then links positions to their masters by name, then takes those that name a master off the
 * top level. That order matters, because masters are searched for in the top-level list and must
 * still be there. The lists hold plain pointers, while owned_ keeps the objects alive.
 */
#include "framework/sheet/upositions.h"

#include "platform/db/dataset.h"
#include "platform/sys/error.h"

#include <algorithm>

bool TPositionList::Add(const QString& Key, TPosition* Position)
{
    const auto less = [](const std::pair<QString, TPosition*>& entry, const QString& key) {
        return QString::compare(entry.first, key, Qt::CaseInsensitive) < 0;
    };
    // The search yields the insertion point, so the list stays sorted without a separate sort, and
    // an equal key can only stand at this spot.
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), Key, less);
    if (at != entries_.end() && QString::compare(at->first, Key, Qt::CaseInsensitive) == 0)
        return false;
    entries_.insert(at, {Key, Position});
    return true;
}

TPositions::TPositions(db::Dataset* Positions)
{
    if (!Positions)
        return;
    if (!Positions->isActive())
        throw sys::Error(QStringLiteral("Zbiór danych pozycji raportu jest zamknięty"));
    if (Positions->state() != db::DatasetState::Browse)
        throw sys::Error(QStringLiteral("Nie można przglądać zbioru danych pozycji raportu"));
    const auto text = [Positions](const char* name) {
        return Positions->fieldByName(QLatin1String(name)).asString();
    };
    const auto number = [Positions](const char* name) {
        return Positions->fieldByName(QLatin1String(name)).asInteger();
    };
    const auto flag = [Positions](const char* name) {
        return Positions->fieldByName(QLatin1String(name)).asBoolean();
    };
    for (Positions->first(); !Positions->eof(); Positions->next()) {
        auto position = std::make_unique<TPosition>();
        position->Name = text("Name");
        position->PositionOrder = number("PositionOrder");
        position->PositionRow = number("PositionRow");
        position->MasterPositionName = text("MasterPositionName");
        position->DatasetName = text("DataSetName");
        position->Printable = flag("Printable");
        position->ShiftRow = flag("ShiftRow");
        position->RowsShift = number("RowsShift");
        // The padding makes text order follow numeric order for 0 to 999: 7 gives "  7 " and 12
        // gives " 12 ", and a space sorts before a digit.
        const QString key = QString::asprintf("%3d ", position->PositionOrder) + position->Name;
        // A rejected position is freed at the end of this pass; no list points to it.
        if (Add(key, position.get()))
            owned_.push_back(std::move(position));
    }
    for (int i = 0; i < Count(); ++i) {
        TPosition* position = (*this)[i];
        if (position->MasterPositionName.isEmpty())
            continue;
        const int master = FindPosition(position->MasterPositionName);
        // A block named its own master would repeat inside itself for ever.
        if (master < 0 || (*this)[master] == position)
            continue;
        TPosition* parent = (*this)[master];
        position->Master = parent;
        parent->Children.Add(QString::asprintf("%5d", position->PositionOrder), position);
        parent->HasChildren = true;
        ++parent->ChildCount;
    }
    // Going backwards keeps the indexes still to be visited valid after a deletion.
    for (int i = Count() - 1; i >= 0; --i) {
        if (!(*this)[i]->MasterPositionName.isEmpty())
            Delete(i);
    }
}

int TPositions::FindPosition(const QString& Name) const
{
    for (int i = 0; i < Count(); ++i) {
        if ((*this)[i]->Name == Name)
            return i;
    }
    return -1;
}

QString TPositions::PrintPositions() const
{
    QString out;
    // The lambda receives itself as an argument to recurse, and the explicit return type lets that
    // inner call compile.
    const auto print = [&out](const auto& self, const TPositionList& list, int depth) -> void {
        for (int i = 0; i < list.Count(); ++i) {
            out += QString(depth * 2, QLatin1Char(' ')) + list[i]->Name + QLatin1Char('\n');
            self(self, list[i]->Children, depth + 1);
        }
    };
    print(print, *this, 0);
    return out;
}
