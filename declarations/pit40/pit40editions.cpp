/*
 * Links the class name of each PIT-40 editor, as a string, to a function that creates the editor,
 * so that the name alone is enough to open one. The creators are instances of one template, which
 * gives them the common signature that the registry stores.
 */
#include "declarations/pit40/pit40editions.h"

#include "declarations/pit40/edpit40_2004.h"
#include "declarations/pit40/edpit40_2005.h"
#include "declarations/pit40/edpit40_2006.h"
#include "declarations/pit40/edpit40_2007.h"
#include "declarations/pit40/edpit40_2008.h"
#include "declarations/pit40/edpit40_2011.h"
#include "declarations/pit40/edpit40_2013.h"
#include "declarations/pit40/edpit40_2016.h"

namespace {

// The parameter stays unnamed: the registry's signature demands it, but the form created does not
// depend on it.
template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

// insert replaces the entry of a key that is already registered, so a second call changes nothing.
void RegisterPit40Editions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEdPIT40_2004"), &createEditor<TfrmEdPIT40_2004>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2005"), &createEditor<TfrmEdPIT40_2005>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2006"), &createEditor<TfrmEdPIT40_2006>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2007"), &createEditor<TfrmEdPIT40_2007>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2008"), &createEditor<TfrmEdPIT40_2008>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2011"), &createEditor<TfrmEdPIT40_2011>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2013"), &createEditor<TfrmEdPIT40_2013>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2014"), &createEditor<TfrmEdPIT40_2014>);
    registry.insert(QStringLiteral("TfrmEdPIT40_2016"), &createEditor<TfrmEdPIT40_2016>);
}
