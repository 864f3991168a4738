/*
 * Fills the registry with functions that each build one editor form, so that a caller holding a
 * class name can open the form without including its header.
 */
#include "declarations/pit8a/pit8aeditions.h"

#include "declarations/pit8a/edpit8a_2006.h"
#include "declarations/pit8a/edpit8ar_2011.h"
#include "declarations/pit8a/edpit8ar_2012.h"
#include "declarations/pit8a/edpit8ar_2013.h"
#include "declarations/pit8a/edpit8ar_2014.h"
#include "declarations/pit8a/edpit8ar_2016.h"

namespace {

// The kind parameter has no name because these forms are built without it; it is there to keep the
// signature the registry stores.
template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit8AEditions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEditPIT8A_2005"), &createEditor<TfrmEditPIT8A_2005>);
    registry.insert(QStringLiteral("TfrmEditPIT8A_2006"), &createEditor<TfrmEditPIT8A_2006>);
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2007"), &createEditor<TfrmEditPIT8AR_2007>);
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2011"), &createEditor<TfrmEditPIT8AR_2011>);
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2012"), &createEditor<TfrmEditPIT8AR_2012>);
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2013"), &createEditor<TfrmEditPIT8AR_2013>);
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2014"), &createEditor<TfrmEditPIT8AR_2014>);
    // This form is built from the kind, which createEditor drops, hence its own lambda.
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2016"),
        [](TDeklaracjaPdfKind kind) -> IQvYdEdytorDeklaracji* {
            return TfrmEditPIT8AR_2016::CreateForKind(nullptr, kind);
        });
    registry.insert(QStringLiteral("TfrmEditPIT8AR_2018"), &createEditor<TfrmEditPIT8AR_2018>);
}
