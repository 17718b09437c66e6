// Critical sections and thread identifiers.
#include "platform/kernel.h"

#include <unistd.h>

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount) {
  if (!section) return FALSE;
  section->spinCount = spinCount;  // kept for callers that read it; the mutex does not spin
  return TRUE;
}

void InitializeCriticalSection(CRITICAL_SECTION* section) {
  InitializeCriticalSectionAndSpinCount(section, 0);
}

void EnterCriticalSection(CRITICAL_SECTION* section) {
  if (section) section->mutex.lock();
}

BOOL TryEnterCriticalSection(CRITICAL_SECTION* section) {
  return section && section->mutex.try_lock() ? TRUE : FALSE;
}

void LeaveCriticalSection(CRITICAL_SECTION* section) {
  if (section) section->mutex.unlock();
}

// The mutex lives and dies with the CRITICAL_SECTION object itself.
void DeleteCriticalSection(CRITICAL_SECTION*) {}

DWORD GetCurrentThreadId() { return static_cast<DWORD>(gettid()); }
