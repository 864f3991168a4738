#pragma once

#include <QString>

// The options of an additional payroll list's amount on one payroll row,
// positions 90..94 (from 0) of the row's option string OpcjeEtatow: '0' the
// amount is included, '1' excluded.
struct ListaDodatkowaOpcje {
    bool ZUS = true; // 90
    bool PDOF = true; // 91
    bool UbZdrow = true; // 92
    bool WynChor = true; // 93
    bool Urlop = true; // 94

    static ListaDodatkowaOpcje read(const QString& opcjeEtatow);
    // Writes the five positions; a shorter string is padded with '0' up to
    // them, so that no position shifts.
    void write(QString& opcjeEtatow) const;
};
