/*
 * Maps the class names of the PIT-4 and PIT-4R editors to functions that build them, so the right
 * edition can be opened from a name held as text. One template supplies a separate creator per
 * class, and the registry keeps only its address, so no form exists until a creator is called.
 */
#include "declarations/pit4r/pit4reditions.h"

#include "declarations/pit4r/edpit4_2006.h"
#include "declarations/pit4r/edpit4r_2007.h"
#include "declarations/pit4r/edpit4r_v2.h"
#include "declarations/pit4r/edpit4r_v3.h"
#include "declarations/pit4r/edpit4r_v3a.h"
#include "declarations/pit4r/edpit4r_v4.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "declarations/pit4r/edpit4r_v7.h"
#include "declarations/pit4r/edpit4r_v8.h"

namespace {

// The form kind is accepted to fit the registry's signature and ignored: each of these classes
// stands for one edition.
template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit4REditions(QHash<QString, DeclarationEditorCreator>& registry)
{
    // QHash compares keys case-sensitively, so the small v of v2 and the capital V of V3 both
    // matter.
    registry.insert(QStringLiteral("TfrmEditPIT4_2006"), &createEditor<TfrmEditPIT4_2006>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_2007"), &createEditor<TfrmEditPIT4R_2007>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_v2"), &createEditor<TfrmEditPIT4R_v2>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V3"), &createEditor<TfrmEditPIT4R_V3>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V3a"), &createEditor<TfrmEditPIT4R_V3a>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V4"), &createEditor<TfrmEditPIT4R_V4>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V6"), &createEditor<TfrmEditPIT4R_V6>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V7"), &createEditor<TfrmEditPIT4R_V7>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V8"), &createEditor<TfrmEditPIT4R_V8>);
}
