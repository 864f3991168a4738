#pragma once

#include "rtf/rupumowaoprace.h"

// Notice of changed terms of an employment contract: the notice's placeholders of "F0017Y&D"
// besides those of the contract.
class TFrmWUPUmowaOPrace : public TfrmRepUmowaOPrace {
    Q_OBJECT

public:
    TFrmWUPUmowaOPrace(
        QWidget* owner, const QString& FileName, int PracownikId, int UmowaId, int WypowiedzenieId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_W1"); }
    static QString GetTemplateDir()
    {
        return TemplateFolder(QStringLiteral("Wypowiedzenie umowy"));
    }

    void FormActivate() override;
    void FillFields() override;

    int WypowiedzenieId = 0;
};
