// The state that a recorder and all its wrappers share: the log and the table of live
// wrappers (real object -> its wrapper), which keeps one wrapper per real object.
#pragma once

#include "vistaro/recording.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace vistaro::recording {

class RecordingObject;

// What a wrapper stands for; one real object may be wrapped once in each role.
enum class Role { Scene, SceneGraph, Layer, LayerEnum, Node, Extension };

struct Journal {
  using Key = std::pair<IUnknown*, Role>;  // the real object's identity and the role
  struct Named {
    ComPtr<IUnknown> real;  // held so that its address names no other object
    std::string label;
  };

  std::vector<Call> calls;
  std::map<Key, RecordingObject*> wrappers;  // the live ones
  std::map<Key, Named> labels;               // every object ever wrapped
  std::map<std::string, int> seen;           // per kind of label: how many were given

  // "kind#n", n counting from 1 per kind.
  std::string NextLabel(const std::string& kind);
  // The label the object got when it was wrapped first; fresh() names it otherwise.
  template <class Fresh>
  const std::string& LabelOf(const ComPtr<IUnknown>& real, Role role, Fresh&& fresh) {
    const Key key{real.get(), role};
    auto found = labels.find(key);
    if (found == labels.end()) found = labels.emplace(key, Named{real, fresh()}).first;
    return found->second.label;
  }
};

}  // namespace vistaro::recording
