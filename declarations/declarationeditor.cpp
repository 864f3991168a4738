#include "declarations/declarationeditor.h"

QString MissingEditorMessage(TPitTyp Typ, int Rok)
{
    QString form;
    switch (Typ) {
    case typPit4R:
        form = QStringLiteral("PIT-4");
        break;
    case typPit8AR:
        form = QStringLiteral("PIT-8A");
        break;
    case typPit11:
        form = QStringLiteral("PIT-11");
        break;
    case typPit40:
        form = QStringLiteral("PIT-40");
        break;
    case typPit2:
        form = QStringLiteral("PIT-2");
        break;
    case typPit8B:
        form = QStringLiteral("PIT-8B");
        break;
    case typPit12:
        form = QStringLiteral("PIT-12");
        break;
    }
    return QStringLiteral("Brak formularza deklaracji %1 dla roku %2.").arg(form).arg(Rok);
}
