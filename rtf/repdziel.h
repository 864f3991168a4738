#pragma once

#include "rtf/repumowazlecdzielo.h"

// Contract for specific work, templates in "Dzielo"; "Strona " and the page
// number centred at the foot of every page.
class TfrmRepDzielo : public TfrmRepUmowaZlecDzielo {
    Q_OBJECT

public:
    explicit TfrmRepDzielo(QWidget* owner = nullptr);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }
    static QString GetTemplateResName() { return QStringLiteral("RTF_D1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Dzielo")); }

protected:
    QString MissingTemplateMessage() const override;
};
