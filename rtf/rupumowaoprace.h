#pragma once

#include "rtf/repumowaoprace.h"

// Termination of an employment contract with notice: the termination's placeholders of "F0016Y&D"
// besides those of the contract.
class TTFrmRUPUmowaOPrace : public TfrmRepUmowaOPrace {
    Q_OBJECT

public:
    TTFrmRUPUmowaOPrace(
        QWidget* owner, const QString& FileName, int PracownikId, int UmowaId, int RozwiazanieId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_R1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Rozwiazanie umowy")); }

    void FormActivate() override;
    void FillFields() override;

    int RozwiazanieId = 0;
};

// The text of KomisjaPojednawcza when the column holds "T".
extern const QString KomisjaPojednawczaText;
