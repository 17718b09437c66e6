// The recorder: the shared journal and the entry points that wrap a host's objects.
#include "recording_object.h"
#include "wrappers.h"

namespace vistaro::recording {

// The journal is shared with the wrappers, so they can go on logging after the recorder is gone.
Recorder::Recorder() : journal_(std::make_shared<Journal>()) {}

ComPtr<IHostScene> Recorder::Wrap(IHostScene* scene) const { return WrapScene(journal_, scene); }

ComPtr<IHostSceneGraph> Recorder::Wrap(IHostSceneGraph* sceneGraph) const {
  return WrapSceneGraph(journal_, sceneGraph);
}

ComPtr<IHostLayer> Recorder::Wrap(IHostLayer* layer) const { return WrapLayer(journal_, layer); }

ComPtr<ISceneGraphNode> Recorder::Wrap(ISceneGraphNode* node) const {
  return WrapNode(journal_, node);
}

// Needs no journal, so it works for wrappers of any recorder. The result holds its own reference
// to the real object, independent of the wrapper.
ComPtr<IUnknown> Recorder::Unwrap(IUnknown* object) {
  ComPtr<IUnknown> keep;
  RecordingObject* wrapper = RecordingObject::Find(object, keep);
  return ComPtr<IUnknown>(wrapper ? wrapper->Real() : object);
}

// A copy: calls made later do not appear in it.
std::vector<std::string> Recorder::Calls() const {
  std::vector<std::string> calls;
  for (const Call& call : journal_->calls) calls.push_back(call.text);
  return calls;
}

std::vector<std::string> Recorder::TargetedCalls() const {
  std::vector<std::string> calls;
  for (const Call& call : journal_->calls) calls.push_back(call.target + "." + call.text);
  return calls;
}

// The live log, not a copy: it grows with further calls and Clear empties it.
const std::vector<Call>& Recorder::Log() const { return journal_->calls; }

// Empties only the log. Labels and their counts stay, so after "group#1" the next new group is
// still "group#2".
void Recorder::Clear() const { journal_->calls.clear(); }

}  // namespace vistaro::recording
