#include "declarations/pit11/pit11editions.h"

#include "declarations/pit11/edpit11_2014.h"

namespace {

template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit11Editions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEditPIT11_2013"), &createEditor<TfrmEditPIT11_2013>);
    registry.insert(QStringLiteral("TfrmEditPIT11_2014"), &createEditor<TfrmEditPIT11_2014>);
}
