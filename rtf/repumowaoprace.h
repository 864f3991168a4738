#pragma once

#include "rtf/reprtfrepfirmapracownik.h"

// Employment contract: the placeholders of one contract of "f0009Y&D" besides
// those of the firm and the employee.
class TfrmRepUmowaOPrace : public TfrmRepRtfRepFirmaPracownik {
    Q_OBJECT

public:
    TfrmRepUmowaOPrace(QWidget* owner, const QString& FileName, int PracownikId, int UmowaId);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }

    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
    static QString GetTemplateResName() { return QStringLiteral("RTF_U1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Umowy")); }
    // The submenu "Umowa o pracę" with the contract's placeholders, then the
    // firm's and employee's items: the menus of the kinds built on a contract.
    static void AddContractFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);

    void SetUmowaId(int id) { UmowaId = id; }
    // Reloads the template, fills it and binds it to the report.
    virtual void FormActivate();
    void FillFields() override;

    int UmowaId = 0;
};

// The contract's placeholders in the order of the menus; OkresZastepstwa
// last, as only the replacement contract offers it.
extern const QStringList ContractPlaceholders;
