#pragma once

#include "platform/db/memorydataset.h"
#include "platform/report/document.h"
#include "printpages/uqvydeklappinter.h"
#include "printpages/uqvydekpitrepparent.h"

#include <QHash>
#include <QList>
#include <QString>

// The program's side of the print pages for a test: a declaration store of
// memory datasets (headers of f0027Y&D, value rows of f0028Y&D) and the
// callbacks pointed at it and at the fields below.
struct PageFixture {
    PageFixture();
    ~PageFixture();

    db::MemoryDataset headers;
    db::MemoryDataset values;
    int rok = 2007;
    int miesiac = 1;
    int person = 1;
    bool grey = false;
    bool enlarge = false;
    int fontCalls = 0;
    printpages::TBrowseKind kind = printpages::bkPity_11_Browse;

    // A header row; the datasets stand on it afterwards.
    int addHeader(int rok, int pracownik, int typ, int miesiac = 0);
    void addValue(int header, int position, const QString& value, int typ = 0);
    // Standing on the header with `id`.
    void standOn(int id);

    // Activates the page and prepares its report.
    report::Document print(printpages::TfrmQvYdDekPitRepParent& page);

private:
    struct Stored {
        int header;
        int position;
        QString value;
        int typ;
    };
    void put(const Stored& row);
    // The value rows as stored: a memory dataset forgets its rows when the
    // page closes it to read the store afresh, so they come back on opening.
    QList<Stored> stored_;
    int nextId_ = 1;
};

// The text an element printed on a document, empty when it printed nothing.
QString printed(const report::Document& document, const QString& name);
// Whether an element of that name left anything on the document.
bool shown(const report::Document& document, const QString& name);
