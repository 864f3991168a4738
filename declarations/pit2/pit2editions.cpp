/*
 * Fills the factory's registry with creators for five PIT-2 editors, keyed by class name. Four
 * keys share a template that ignores the requested PDF kind, while the 2017 one passes the kind
 * on.
 */
#include "declarations/pit2/pit2editions.h"

#include "declarations/pit2/edpit2_2004.h"
#include "declarations/pit2/edpit2_2012.h"
#include "declarations/pit2/edpit2_2013.h"
#include "declarations/pit2/edpit2_2017.h"

namespace {

template <class T> IQvYdEdytorDeklaracji* createEditor(TDeklaracjaPdfKind)
{
    return ui::createForm<T>();
}

} // namespace

void RegisterPit2Editions(QHash<QString, DeclarationEditorCreator>& registry)
{
    registry.insert(QStringLiteral("TfrmEditPIT2_2003"), &createEditor<TfrmEditPIT2_2003>);
    registry.insert(QStringLiteral("TfrmEditPIT2_2004"), &createEditor<TfrmEditPIT2_2004>);
    registry.insert(QStringLiteral("TfrmEditPIT2_2012"), &createEditor<TfrmEditPIT2_2012>);
    registry.insert(QStringLiteral("TfrmEditPit2_2013"), &createEditor<TfrmEditPit2_2013>);
    // A lambda stands here because this editor has to be built for a particular PDF kind.
    registry.insert(
        QStringLiteral("TfrmEditPIT2_2017"), [](TDeklaracjaPdfKind kind) -> IQvYdEdytorDeklaracji* {
            return TfrmEditPIT2_2017::CreateForKind(nullptr, kind);
        });
}
