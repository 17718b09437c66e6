/*
 * Treats every non-null object as already running; null is E_INVALIDARG.
 */
#include "platform/ole.h"

HRESULT OleRun(IUnknown* object) { return object ? S_OK : E_INVALIDARG; }
