// A drawing symbol of a host layer: its identifier and the transparency state that
// IHostSceneGraph::SetSymbolTransparency gives it. It answers IVistaroSymbol, and
// IHostSymbol only when made so (the library passes null for entries without it).
#pragma once

#include "com_object.h"

#include "stratix/host/scene.h"
#include "vistaro/interfaces.h"

namespace vistaro {

class Symbol final : public ComObject<IVistaroSymbol, IHostSymbol> {
 public:
  Symbol(LONG id, bool hostSymbol) : id_(id), hostSymbol_(hostSymbol) {}

  HRESULT QueryInterface(REFIID iid, void** out) override;

  // IVistaroSymbol
  HRESULT GetId(LONG* id) override;
  HRESULT GetSymbolState(LONG* percent, VARIANT_BOOL* flag1, VARIANT_BOOL* flag2,
                         LONG* updates) override;
  // IHostSymbol: the percent last set.
  HRESULT GetTransparency(LONG* percent) override;

  LONG Id() const { return id_; }
  bool IsHostSymbol() const { return hostSymbol_; }
  // Stores the values as given (the flags too) and counts the update.
  void SetTransparency(LONG percent, VARIANT_BOOL flag1, VARIANT_BOOL flag2);

 private:
  LONG id_;
  bool hostSymbol_;
  LONG percent_ = 0;
  VARIANT_BOOL flag1_ = VARIANT_FALSE;
  VARIANT_BOOL flag2_ = VARIANT_FALSE;
  LONG updates_ = 0;
};

}  // namespace vistaro
