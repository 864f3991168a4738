#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace test {

// A workbook read back the way a spreadsheet program reads it: the members
// of the .xlsx are taken out with `unzip -p` and parsed with libxml2, so a
// test sees what was written, not what the writer meant to write.
class XlsxReadBack {
public:
    struct Cell {
        // "s" shared text, "n" number, "str" formula (as libxlsxwriter marks
        // them); empty for a blank styled cell.
        QString type;
        QString text;
        double number = 0;
        // Without the leading "=".
        QString formula;
        int style = 0;
    };
    struct Style {
        int numberFormat = 0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        QString fontName;
        // "FFRRGGBB" as the workbook writes colours.
        QString fontColor;
        QString horizontal;
        QString vertical;
        QString pattern;
        QString fillForeground;
        QString fillBackground;
        QString topBorder;
        QString leftBorder;
        QString rightBorder;
        QString bottomBorder;
        QString bottomBorderColor;
    };

    explicit XlsxReadBack(const QString& fileName);

    // Whether the workbook could be opened and its sheet read; error says why not.
    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }

    QString sheetName() const { return sheetName_; }
    // Cells by their reference ("A1"); only cells the sheet holds.
    const QHash<QString, Cell>& cells() const { return cells_; }
    bool has(const QString& ref) const { return cells_.contains(ref); }
    Cell cell(const QString& ref) const { return cells_.value(ref); }
    QString text(const QString& ref) const { return cells_.value(ref).text; }
    Style style(const QString& ref) const;
    // "A1:B2" in the order written.
    const QStringList& merges() const { return merges_; }

private:
    QByteArray member(const QString& fileName, const QString& name);
    void readStyles(const QByteArray& bytes);

    QString error_;
    QString sheetName_;
    QHash<QString, Cell> cells_;
    QStringList merges_;
    QList<Style> styles_;
};

} // namespace test
