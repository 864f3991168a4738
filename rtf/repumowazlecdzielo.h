#pragma once

#include "rtf/reprtfrep.h"

// The civil-law contract kinds as the template chooser and editor know them:
// the placeholder menu, the default template and the folder of each. The
// contract browser lists their folders itself; their document forms print
// through the main window's contract printouts.
struct TfrmRepUmowaZlecDzielo {
    static const TfrmRepRtfRepClass Class;
    static void FillFieldMenu(QMenu* parent, int imageIndex, const FieldMenuClick& onClick);
};

// Contract for specific work, templates in "Dzielo".
struct TfrmRepDzielo {
    static const TfrmRepRtfRepClass Class;
    static QString GetTemplateResName() { return QStringLiteral("RTF_D1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Dzielo")); }
};

// Commission contract, templates in "Zlecenie".
struct TfrmRepUmowaZlec {
    static const TfrmRepRtfRepClass Class;
    static QString GetTemplateResName() { return QStringLiteral("RTF_Z1"); }
    static QString GetTemplateDir() { return TemplateFolder(QStringLiteral("Zlecenie")); }
};
