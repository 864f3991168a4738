#pragma once

#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace db {

// Values kept by where a text lies. A calculation names its fields and key
// lists by literals and asks for the same few dozen of them thousands of
// times per row: comparing the literal's address costs less than hashing its
// text. The table is open-addressed, of a power-of-two size at most half
// full, and its probe is a multiply and a shift.
//
// A place only says where a text lay when the value was kept. A caller whose
// texts may come from a buffer reused for other texts keeps the text beside
// the value and compares it on a hit.
template <typename Value> class TextPlaces {
public:
    // The value kept for the text at `text`, or nullptr.
    Value* find(const void* text)
    {
        if (slots_.empty())
            return nullptr;
        Slot& slot = slots_[place(text)];
        return slot.first ? &slot.second : nullptr;
    }

    // Keeps `value` for the text at `text`, over any value kept for it.
    Value& insert(const void* text, Value value)
    {
        if (Value* kept = find(text))
            return *kept = std::move(value);
        if (2 * (used_ + 1) > slots_.size())
            grow();
        Slot& slot = slots_[place(text)];
        slot = {text, std::move(value)};
        ++used_;
        return slot.second;
    }

    std::size_t size() const { return used_; }

    void clear()
    {
        slots_.clear();
        used_ = 0;
    }

private:
    using Slot = std::pair<const void*, Value>;

    std::size_t place(const void* text) const
    {
        const std::size_t mask = slots_.size() - 1;
        std::size_t i
            = std::size_t((reinterpret_cast<std::uintptr_t>(text) >> 3) * 0x9E3779B97F4A7C15ull)
            & mask;
        while (slots_[i].first && slots_[i].first != text)
            i = (i + 1) & mask;
        return i;
    }

    void grow()
    {
        std::vector<Slot> old(std::max<std::size_t>(64, 2 * slots_.size()));
        old.swap(slots_);
        for (Slot& slot : old)
            if (slot.first)
                slots_[place(slot.first)] = std::move(slot);
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

// A text of its own to keep beside a place: a copy of a view
// (QLatin1StringView, QString::fromRawData) would change with the buffer it
// views.
inline QString ownCopy(const QString& text)
{
    return QString(text.constData(), text.size());
}

} // namespace db
