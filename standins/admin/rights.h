#pragma once

#include <QList>
#include <QString>

namespace standin {

// A rights or options string of the administration tables: 255 characters,
// position n (from 1) grants something when it holds '1'. Users' options
// strings say which modules they may run (see launchPosition); rights strings,
// kept per module and firm for a user or a group, say what they may do there.
class Rights {
public:
    static constexpr int length = 255;

    // Grants nothing (255 '0').
    Rights();
    // Grants every position.
    static Rights all();
    // Grants the listed positions.
    static Rights of(const QList<int>& positions);
    // A stored string: '0' and '1' only, at most 255 characters (shorter ones are
    // filled with '0'). Throws AdminError otherwise.
    static Rights fromString(const QString& text);
    // A text as scripts write it: "all", "none", positions and ranges
    // ("21-24,61,71-74"), or a stored string of '0' and '1'. Throws AdminError.
    static Rights parse(const QString& text);

    bool has(int position) const;
    // Positions outside 1..255 are ignored.
    void grant(int position, bool on = true);
    bool isEmpty() const;
    // Position-wise union, as the login combines a user's and his groups' strings.
    Rights united(const Rights& other) const;
    QList<int> positions() const;

    const QString& toString() const { return text_; }
    friend bool operator==(const Rights&, const Rights&) = default;

private:
    QString text_;
};

// The rights positions this system's module tests, with their Polish names, in
// the order a rights form lists them.
struct RightPosition {
    int position;
    QString name;
};
QList<RightPosition> moduleRightPositions();

} // namespace standin
