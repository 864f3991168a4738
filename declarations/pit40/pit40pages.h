#pragma once

#include <QString>
#include <QStringList>
#include <vector>

struct Pit40Edition;

// What one edition's form shows, page by page, in the order of the official
// form: the editor builds its controls from it. Texts are the form's own.
struct Pit40Item {
    enum Kind {
        Heading, // a section heading, bold, across the page
        Note, // a static text across the page
        Position, // the caption of position n and its edit
        Boxes, // position n chosen by boxes: "caption|box 1|box 2|..."
        Box, // position n's single box: "label|caption"
        PayerKindRadio, // position n, "T" or "N", by a bound radio group: "caption|1|2"
        CostRadio, // position n by unbound radio buttons: "caption|1|...|5"
        PartF, // part F's grid
        NextPage,
    };
    Kind kind;
    int n = 0;
    QString text;
};

struct Pit40Form {
    QString mark; // the edition mark on the page footers, "(20)"
    std::vector<Pit40Item> items;
    QString partFHeading;
    QStringList columns; // part F's columns b to e
    // The captions of part F's rows, in the order of Pit40Edition::rows();
    // empty for a row the edition lacks.
    QStringList rowCaptions;
};

// The form of an edition of the table.
const Pit40Form& Pit40FormOf(const Pit40Edition& edition);
