/*
 * Fills a table that maps the name of each editor class to a creator function. No form is built
 * while the table is filled; one appears when a stored creator is called with a PDF kind. All the
 * entries but one share a template that ignores the kind.
 */
#include "declarations/pit11/pit11editions.h"

#include "declarations/pit11/edpit11_2006.h"
#include "declarations/pit11/edpit11_2007.h"
#include "declarations/pit11/edpit11_2008.h"
#include "declarations/pit11/edpit11_2009.h"
#include "declarations/pit11/edpit11_2011_2012.h"
#include "declarations/pit11/edpit11_2014.h"
#include "declarations/pit11/edpit11_2016.h"

namespace {

// The kind stays in the signature, unnamed, so that each instantiation fits
// DeclarationEditorCreator.
template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit11Editions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEditPIT11_2006"), &createEditor<TfrmEditPIT11_2006>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2007"), &createEditor<TfrmEditPIT11_2007>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2008"), &createEditor<TfrmEditPIT11_2008>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2009"), &createEditor<TfrmEditPIT11_2009>);
    registry.insert(
        QStringLiteral("TfrmEditPIT11_2011_2012"), &createEditor<TfrmEditPIT11_2011_2012>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2013"), &createEditor<TfrmEditPIT11_2013>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2014"), &createEditor<TfrmEditPIT11_2014>);
    // Built through CreateForKind because this form depends on the kind; createEditor would drop
    // it.
    registry.insert(QStringLiteral("TfrmEditPIT11_2016"),
        [](TDeklaracjaPdfKind kind) -> IQvYdEdytorDeklaracji* {
            return TfrmEditPIT11_2016::CreateForKind(nullptr, kind);
        });
    registry.insert(QStringLiteral("TfrmEditPIT11_2018"), &createEditor<TfrmEditPIT11_2018>);
}
