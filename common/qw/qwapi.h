#pragma once

#include "common/qw/qwinterfaces.h"

// The process-wide service registry. Components register factories under the
// GUID of the service they offer; clients ask for a GUID and cast what they
// get. Module libraries (QLibrary files exporting Initialize and Finalize, see
// TQwModuleEntry) may be declared, loaded and unloaded; each living reference
// handed out by a module's services locks the module.
//
// QwApi holds the only counted reference to the registry: null before
// CreateQwApi and after ReleaseQwApi. The program block creates it before
// anything registers a service and releases it after the services are gone.
extern QwPtr<IQwAPI> QwApi;

// Creates the registry with the two sorted-tree services registered. A failed
// GetInterface shows a warning box only when the marker file
// ModuleBinPath + "/test.interface.nil" exists at this moment.
void CreateQwApi();
// Drops the registry: its tree factories go, loaded modules are unloaded from
// the last to the first, and every entry with its kept instance is freed.
void ReleaseQwApi();

// The thirty GUIDs handed to modules loaded without one of their own.
extern const QUuid QwSpareModuleGuids[30];
