/*
 * Forwards the calls of editors, pickers and printouts to the current register data module. Each
 * routine looks dmPrx_St up anew, so a module re-created for another firm is used at once.
 */
#include "data/dmprc.h"

#include "data/dmprx_st.h"

namespace {

// The one place that checks the pointer; without it each routine would dereference null.
TdmPrx_St& module()
{
    if (!dmPrx_St)
        throw db::DatabaseError(QStringLiteral("Moduł danych rejestrów nie istnieje"));
    return *dmPrx_St;
}

} // namespace

db::Dataset* DmPrcGetBrowseSrc()
{
    return module().GetBrowseSrc();
}

db::Dataset* DmPrcGetEditSrc()
{
    return module().GetEditSrc();
}

void DmPrcGetDataSetMatrix()
{
    module().GetDataSetMatrix();
}

void DmPrcOpenBrowse()
{
    module().OpenBrowse();
}

void DmPrcAppend()
{
    module().Append();
}

void DmPrcEdit()
{
    module().Edit();
}

void DmPrcPost()
{
    module().Post();
}

void DmPrcCancel()
{
    try {
        // The missing-module error is thrown inside the try as well, so an editor can close
        // without a module.
        module().Cancel();
    } catch (...) {
        // An editor's Cancel must close it even when nothing can be cancelled.
    }
}

void DmPrcCloseEdit()
{
    module().CloseEdit();
}

void DmPrcClose()
{
    module().CloseAll();
}

db::DatasetState DmPrcGetState()
{
    return module().GetState();
}

bool DmPrcIsModified()
{
    return module().IsModified();
}

void DmPrcDelete()
{
    module().Delete();
}

void DmPrcAppendDataSet(db::Dataset* dataSet)
{
    module().AppendDataSet(dataSet);
}

void DmPrcEditDataSet(db::Dataset* master, db::Dataset* detail)
{
    module().EditDataSet(master, detail);
}

void DmPrcPostDataSet(db::Dataset* dataSet)
{
    module().PostDataSet(dataSet);
}

void DmPrcEndUpdate() { }
