#include "declarations/pit4r/pit4reditions.h"

#include "declarations/pit4r/edpit4r_v4.h"
#include "declarations/pit4r/edpit4r_v6.h"
#include "declarations/pit4r/edpit4r_v7.h"
#include "declarations/pit4r/edpit4r_v8.h"

namespace {

template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit4REditions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEditPIT4R_V4"), &createEditor<TfrmEditPIT4R_V4>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V6"), &createEditor<TfrmEditPIT4R_V6>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V7"), &createEditor<TfrmEditPIT4R_V7>);
    registry.insert(QStringLiteral("TfrmEditPIT4R_V8"), &createEditor<TfrmEditPIT4R_V8>);
}
