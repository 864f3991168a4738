/*
 * Turns the abstract civil-law contract form into one that can be created, by supplying the
 * message it requires and a class record with a template folder.
 */
#pragma once

#include "rtf/repumowazlecdzielo.h"

// Commission contract, templates in "Zlecenie".
class TfrmRepUmowaZlec : public TfrmRepUmowaZlecDzielo {
    Q_OBJECT

public:
    explicit TfrmRepUmowaZlec(QWidget* owner = nullptr);

    static const TfrmRepRtfRepClass Class;
    const TfrmRepRtfRepClass& ClassType() const override { return Class; }
    static QString GetTemplateResName() { return QStringLiteral("RTF_Z1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Zlecenie")); }

protected:
    QString MissingTemplateMessage() const override;
};
