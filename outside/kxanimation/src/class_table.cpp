/*
 * Publishes the component's classes from one table. A class-object request scans the table by
 * CLSID and is answered by that entry's static factory, while registration copies the same
 * identifiers and names into the entries that the obcore helpers take. A row added to the table
 * therefore becomes creatable and registered together. The exported functions only forward to
 * these two paths.
 */
#include "class_table.h"

#include "generic_environment.h"
#include "generic_track.h"
#include "kxanimation/kxanimation.h"
#include "player.h"
#include "obcore/registration.h"
#include "platform/static_class_factory.h"

namespace kxanimation {

namespace {

platform::StaticClassFactory<GenericAnimationTrack, IKxAnimationTrack> trackFactory;
platform::StaticClassFactory<GenericAnimationEnvironment, IKxAnimationEnvironment>
    environmentFactory;
platform::StaticClassFactory<GenericAnimationPlayer, IKxAnimationPlayer> playerFactory;

const ClassEntry kClasses[] = {
    {&CLSID_GenericAnimationTrack, u"GenericAnimationTrack", &trackFactory},
    {&CLSID_GenericAnimationEnvironment, u"GenericAnimationEnvironment", &environmentFactory},
    {&CLSID_GenericAnimationPlayer, u"GenericAnimationPlayer", &playerFactory},
};

// What registration writes for each class: the table's classes under "zephraKxAnimation".
ObServerInfo Server() {
  // The address of this static lies in the module the code is linked into, which lets the lookup
  // find that module even when another executable loaded it.
  static const int inThisLibrary = 0;
  ObServerInfo server;
  server.progIdPrefix = u"zephraKxAnimation";
  server.module = GetModuleHandleFromAddress(&inThisLibrary);
  return server;
}

HRESULT RegisterClasses(bool add) {
  // Sized from the table, so a new row needs no change here. Registering and unregistering build
  // the same entries.
  ObRegistrationEntry entries[std::size(kClasses)];
  for (std::size_t i = 0; i < std::size(kClasses); ++i) {
    entries[i].clsid = kClasses[i].clsid;
    entries[i].name = kClasses[i].name;
  }
  return add ? ObRegisterServer(Server(), entries) : ObUnregisterServer(Server(), entries);
}

}  // namespace

std::span<const ClassEntry> ClassTable() { return kClasses; }

}  // namespace kxanimation

extern "C" HRESULT KxAnimationGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  if (!out) return E_POINTER;
  // The factory's own QueryInterface decides about iid, so a known class asked for an unsupported
  // interface gives the factory's answer and not CLASS_E_CLASSNOTAVAILABLE.
  for (const kxanimation::ClassEntry& entry : kxanimation::ClassTable())
    if (*entry.clsid == clsid) return entry.factory->QueryInterface(iid, out);
  return CLASS_E_CLASSNOTAVAILABLE;
}

extern "C" HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  return KxAnimationGetClassObject(clsid, iid, out);
}

extern "C" HRESULT kxanimationDllRegisterServer() {
  return kxanimation::RegisterClasses(true);
}

extern "C" HRESULT kxanimationDllUnregisterServer() {
  return kxanimation::RegisterClasses(false);
}
