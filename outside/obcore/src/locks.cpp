// ObCriticalSection: a recursive lock over the platform's critical section.
#include "obcore/obcore.h"

ObCriticalSection::ObCriticalSection(DWORD spinCount) {
  InitializeCriticalSectionAndSpinCount(&section_, spinCount);
}

ObCriticalSection::~ObCriticalSection() { DeleteCriticalSection(&section_); }

void ObCriticalSection::Lock() { EnterCriticalSection(&section_); }

void ObCriticalSection::Unlock() { LeaveCriticalSection(&section_); }
