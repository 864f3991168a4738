#pragma once

#include "rtf/repumowaoprace.h"

// Replacement employment contract: the contract's placeholders and those of
// the employee replaced. Every employment contract prints through it; for an
// ordinary contract the replaced employee's placeholders are empty.
class TfrmRepUmowaOPraceZastepstwo : public TfrmRepUmowaOPrace {
    Q_OBJECT

public:
    TfrmRepUmowaOPraceZastepstwo(
        QWidget* owner, const QString& FileName, int ZastepowanyId, int PracownikId, int UmowaId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_U1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Umowy/Zastepstwa")); }

    void FillFields() override;

    int ZastepowanyId = 0;
};
