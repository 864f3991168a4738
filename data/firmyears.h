#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Session;
}

// The checks of a firm's database before the firm is opened.

// The working years of the firm database in `folder`: from the data module's
// year table when it is open on that folder (its current row kept), else by a
// query on `session`. None when the folder holds no database.
std::optional<QList<int>> ReadFirmYears(db::Session& session, const QString& folder);

// Why the current firm's database in `folder` cannot be opened: it cannot be
// read, or it is missing. Empty when it can be opened; a firm without the
// working year gets the year chooser afterwards.
QString FirmOpenRefusal(db::Session& session, const QString& folder);
