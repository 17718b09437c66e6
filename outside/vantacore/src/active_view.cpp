#include "vantacore/view.h"

#include <mutex>

namespace vantacore {

namespace {
struct ActiveView {
  std::mutex lock;
  ComPtr<IVantaView> view;
};
ActiveView& Active() {
  static ActiveView* active = new ActiveView;  // never destroyed: no release after unload
  return *active;
}
}  // namespace

HRESULT SetActiveView(IVantaView* view) {
  ComPtr<IVantaView> old;
  {
    std::lock_guard<std::mutex> guard(Active().lock);
    old = std::exchange(Active().view, ComPtr<IVantaView>(view));
  }
  return S_OK;  // the old view is released outside the lock
}

HRESULT GetActiveView(IVantaView** view) {
  if (!view) return E_POINTER;
  std::lock_guard<std::mutex> guard(Active().lock);
  Active().view.copy_to(view);
  return *view ? S_OK : S_FALSE;
}

}  // namespace vantacore
