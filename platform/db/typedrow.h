#pragma once

#include <QString>
#include <QVariantList>

#include "platform/db/dataset.h"

namespace db {

// What the user typed into a dataset's pending row, kept over a save that
// posts it inside a transaction together with other writes. When such a save
// fails after the row was posted, the rollback has undone the write while the
// dataset shows the row as stored (see Transaction); restore() reads the rows
// again and puts the typed values back into the same row, or into a new row
// when it was being inserted, so that the window keeps them and a later save
// writes them. When the post itself was refused the dataset still holds the
// row in edit, and restore() leaves it as it is.
//
//   db::TypedRow typed(rows);
//   try { db::Transaction t(session); rows.post(); ...; t.commit(); }
//   catch (...) { typed.restore(); throw; }
class TypedRow {
public:
    // `key`: the field that identifies a stored row, by which an edited row is
    // found again; a new row gets no key of its own back.
    explicit TypedRow(Dataset& dataset, const QString& key = QStringLiteral("Id"));

    // The typed values are set as they were, without the fields' change and
    // validation handlers: they ran when the values were typed.
    void restore();

private:
    Dataset& dataset_;
    QString key_;
    DatasetState state_;
    // The data fields' values, in field order (the calculated fields are
    // computed again).
    QVariantList values_;
};

} // namespace db
