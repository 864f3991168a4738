#pragma once

#include "rtf/repumowaoprace.h"

// Work certificate (from 2003): every column of its row of "FSwiad" under its
// own name, the period points of "DSwiadNb" with the certificate's periods,
// and the placeholders of the contract it closes.
class TfrmRepSwiadectwoPracyNT : public TfrmRepUmowaOPrace {
    Q_OBJECT

public:
    // Reads the certificate's employee and contract.
    TfrmRepSwiadectwoPracyNT(QWidget* owner, const QString& FileName, int SwiadectwoId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_SP"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Swiadectwa pracy")); }
    // The period names as lines "name=Opis", from the dictionary folder, in
    // SortOrder; two names per point: its id, and the id + " + opis".
    static QStringList GetNbFields();
    // Columns of "FSwiad" filled but not offered in the menu (letter case
    // ignored).
    static const QStringList SwiadectwoHiddenFields;

    void FillFields() override;

    int SwiadectwoId = 0;
};
