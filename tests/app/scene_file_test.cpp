// Scene files: the examples and what vistaro writes read back equal; every fault of a file
// is one message with the line it stands on; a scene built from a file and read back from
// the host gives the file's tracks, bookmarks and play settings.
#include "app_support.h"

#include "json_lines.h"
#include "live_scene.h"
#include "scene_file.h"
#include "support/files.h"
#include "support/scratch_dir.h"

#include <fstream>

namespace app_test {
namespace {

using namespace vistaro::app;

// Returns the document even after a failed read, since EXPECT does not stop the test; the reader's
// message is then in the test's output.
SceneDocument ReadExample(const std::string& name) {
  SceneDocument doc;
  const std::optional<SceneFileError> error = ReadSceneFile(ExamplesDir() / name, &doc);
  EXPECT_FALSE(error) << (error ? FormatSceneError(name, *error) : "");
  return doc;
}

class Examples : public ::testing::TestWithParam<const char*> {};

TEST_P(Examples, ReadWrittenAndReadAgainAreEqual) {
  const SceneDocument doc = ReadExample(GetParam());
  const std::string text = WriteScene(doc);
  SceneDocument again;
  const std::optional<SceneFileError> error = ReadScene(text, &again);
  ASSERT_FALSE(error) << error->line << ": " << error->message;
  EXPECT_TRUE(again == doc);
  // Comparing the texts as well shows that writing is stable: a second pass changes nothing, not
  // even the layout.
  EXPECT_EQ(WriteScene(again), text);
}

TEST_P(Examples, BuiltSceneGivesBackItsAnimation) {
  const SceneDocument doc = ReadExample(GetParam());
  LiveScene live;
  std::string error;
  ASSERT_TRUE(BuildScene(doc, ExamplesDir(), &live, &error)) << error;
  // Starts as a copy whose tracks, bookmarks and play settings are wiped, so that what matches at
  // the end was read back from the live scene. Frame rate, width and height are put back by hand;
  // the other play settings have to come from the capture calls.
  SceneDocument captured = doc;
  captured.tracks.clear();
  captured.bookmarks.clear();
  captured.play = PlaySettings{};
  captured.play.framesPerSecond = doc.play.framesPerSecond;
  captured.play.width = doc.play.width;
  captured.play.height = doc.play.height;
  ASSERT_EQ(CaptureTracks(live, &captured), S_OK);
  ASSERT_EQ(CaptureBookmarks(live, &captured), S_OK);
  EXPECT_TRUE(captured.tracks == doc.tracks);
  EXPECT_TRUE(captured.bookmarks == doc.bookmarks);
  EXPECT_TRUE(captured.play == doc.play);
}

INSTANTIATE_TEST_SUITE_P(Scenes, Examples, ::testing::Values("valley.json", "city.json"));

// ---- Faults ---------------------------------------------------------------------------------

struct Fault {
  // Names the case in the test output; line counts from 1 and is where the error must be reported.
  const char* label;
  std::string text;
  int line;
  const char* says;  // part of the message
};
// Prints the label, so that the file's whole text, which may hold bad bytes, stays out of the test
// names.
void PrintTo(const Fault& f, std::ostream* os) { *os << f.label; }

std::string Layers(const std::string& layers) {
  return "{\n  \"vistaroScene\": 1,\n  \"layers\": [\n" + layers + "\n  ]\n}\n";
}

std::string ManyLayers(int count) {
  std::string layers;
  // The separator goes before each box but the first, as JSON allows no comma after the last
  // value.
  for (int i = 0; i < count; ++i)
    layers += std::string(i ? ",\n" : "") + R"(    {"name": "b", "type": "box", "bounds": [0, 0, 0, 1, 1, 1]})";
  return Layers(layers);
}

std::string Nested(int depth) {
  return "{\"vistaroScene\": 1, \"description\":\n" + std::string(std::size_t(depth), '[') +
         std::string(std::size_t(depth), ']') + "}";
}

const std::string kTrack = R"({
  "vistaroScene": 1,
  "layers": [{"name": "box", "type": "box", "bounds": [0, 0, 0, 1, 1, 1]}],
  "tracks": [{
    "name": "t",
    "type": "layer",
    "object": "box",
    "keyframes": [
      {"time": 1, "values": {"visible": true}},
      {"time": 0.5, "values": {"visible": false}}
    ]
  }]
})";

const Fault kFaults[] = {
    {"empty", "", 1, "unexpected end of input"},
    {"not an object", "[1, 2]\n", 1, "must be an object"},
    {"syntax", Layers(R"(    {"name": "a" "type": "box"})"), 4, "syntax error"},
    {"truncated", "{\n  \"vistaroScene\": 1,\n  \"layers\": [\n", 3, "unexpected end of input"},
    {"no version", "{\n  \"layers\": []\n}\n", 1, "\"vistaroScene\" is missing"},
    {"later version", "{\n  \"vistaroScene\": 2\n}\n", 2, "format version 2 is not read"},
    {"unknown member", "{\n  \"vistaroScene\": 1,\n  \"layer\": []\n}\n", 3, "layer: unknown member"},
    {"key twice", Layers("    {\"name\": \"a\",\n     \"name\": \"b\", \"type\": \"group\"}"), 5, "given twice"},
    {"ill-formed UTF-8", "{\"vistaroScene\": 1,\n\"description\": \"\xC3\x28\"}", 2, "UTF-8"},
    {"too many posts",
     Layers("    {\"name\": \"t\", \"type\": \"terrain\",\n     \"procedural\": {\"columns\": 5000}}"), 5,
     "layers[0].procedural.columns: 5000 is outside 2 .. 4097"},
    {"half a post",
     Layers("    {\"name\": \"t\", \"type\": \"terrain\",\n     \"procedural\": {\"rows\": 10.5}}"), 5,
     "must be a whole number"},
    {"negative cell size",
     Layers("    {\"name\": \"t\", \"type\": \"terrain\",\n     \"procedural\": {\"cellSize\": -1}}"), 5,
     "cellSize: -1 is outside"},
    {"transparency", Layers("    {\"name\": \"g\", \"type\": \"group\",\n     \"transparency\": 101}"), 5,
     "101 is outside 0 .. 100"},
    {"colour", Layers("    {\"name\": \"b\", \"type\": \"box\", \"bounds\": [0, 0, 0, 1, 1, 1],\n     \"color\": [0, 300, 0]}"),
     5, "color[1]: 300 is outside 0 .. 255"},
    {"short bounds", Layers("    {\"name\": \"b\", \"type\": \"box\",\n     \"bounds\": [0, 0, 0, 1, 1]}"), 5,
     "must hold 6 values, not 5"},
    {"empty box", Layers("    {\"name\": \"b\", \"type\": \"box\",\n     \"bounds\": [0, 0, 0, 0, 1, 1]}"), 5,
     "min below max"},
    {"layer type", Layers("    {\"name\": \"b\",\n     \"type\": \"cloud\"}"), 5, "\"cloud\" is no layer type"},
    {"no file", Layers("    {\"name\": \"v\", \"type\": \"vector\"}"), 4, "\"file\" is missing"},
    {"too many layers", ManyLayers(kMaxLayers + 1), 3, "holds 1025 values; 0 .. 1024 are allowed"},
    {"too deep", Nested(vistaro::app::kMaxJsonDepth + 1), 2, "nested deeper than 64"},
    {"keyframes out of order", kTrack, 10, "time order"},
    {"unknown track object", R"({"vistaroScene": 1,
  "tracks": [{"name": "t", "type": "layer",
    "object": "nothing", "keyframes": []}]})",
     3, "no layer is called \"nothing\""},
    {"ortho keyframe with a target", R"({"vistaroScene": 1,
  "tracks": [{"name": "t", "type": "camera", "keyframes": [
    {"time": 0, "values": {"projection": "ortho",
      "target": [0, 0, 0]}}]}]})",
     3, "an ortho camera keyframe holds no target"},
    {"property of another type", R"({"vistaroScene": 1,
  "tracks": [{"name": "t", "type": "scene", "keyframes": [
    {"time": 0, "values": {
      "azimuth": 10}}]}]})",
     4, "\"azimuth\" is no property of a scene keyframe"},
    {"frame size", "{\"vistaroScene\": 1,\n  \"play\": {\"frameSize\": [640,\n 8]}}", 3, "8 is outside 16 .. 4096"},
    {"interval", "{\"vistaroScene\": 1,\n  \"play\": {\n \"interval\": [1, 1]}}", 3, "first time must lie before"},
    {"selected track", "{\"vistaroScene\": 1,\n  \"play\": {\"select\": [\n \"ghost\"]}}", 3,
     "no track is called \"ghost\""},
};

class Faults : public ::testing::TestWithParam<Fault> {};

TEST_P(Faults, NameTheirLine) {
  const Fault& f = GetParam();
  SceneDocument doc;
  const std::optional<SceneFileError> error = ReadScene(f.text, &doc);
  // Fatal, because the error is read through the optional right below.
  ASSERT_TRUE(error);
  EXPECT_EQ(error->line, f.line) << error->message;
  EXPECT_NE(error->message.find(f.says), std::string::npos) << error->message;
  // The program prints the message as a single line, so it must not hold a line break.
  EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
}

INSTANTIATE_TEST_SUITE_P(SceneFiles, Faults, ::testing::ValuesIn(kFaults));

// The program says it in one line on stderr, with the file and the line, and exits with 1.
TEST(SceneFileFaults, TheProgramReportsOneLineWithFileAndLine) {
  test_support::ScratchDir dir("app-bad-scene");
  ASSERT_TRUE(dir.ok());
  const std::filesystem::path file = dir.path() / "bad.json";
  test_support::WriteFileBytes(file, Layers("    {\"name\": \"t\", \"type\": \"terrain\",\n     \"procedural\": {\"columns\": 5000}}"));
  for (const char* command : {"render", "view", "track-from-path"}) {
    SCOPED_TRACE(command);
    std::vector<std::string> args = {command, file.string()};
    // This command also takes a route; without one the command line itself could be refused before
    // the scene is read.
    if (std::string(command) == "track-from-path") args.push_back((ExamplesDir() / "data/route.gpx").string());
    // With an empty DISPLAY no window can be opened, so view has to report the scene's fault
    // before it needs the X server.
    const ProgramRun run = RunVistaro(args, {{"DISPLAY", ""}});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> lines = Lines(run.error);
    // Fatal, since lines[0] is read next; it also shows that nothing else is printed.
    ASSERT_EQ(lines.size(), 1u) << run.error;
    EXPECT_EQ(lines[0], "vistaro: " + file.string() + ":5: layers[0].procedural.columns: 5000 is outside 2 .. 4097");
  }
  // A file that cannot be opened has no line to name, so the message holds the path alone.
  const ProgramRun missing = RunVistaro({"render", (dir.path() / "none.json").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.error, "vistaro: " + (dir.path() / "none.json").string() + ": cannot be opened\n");
}

// A file that names data it cannot load says which layer and file.
TEST(SceneFileFaults, MissingDataNamesTheLayerAndFile) {
  test_support::ScratchDir dir("app-missing-data");
  ASSERT_TRUE(dir.ok());
  const std::filesystem::path file = dir.path() / "scene.json";
  // The scene is well formed, but nothing writes roads.geojson. Its relative name is looked up in
  // the scene file's folder, and the message shows the full path that results. The fault lies in
  // the data and not in the scene's text, so no line is given.
  test_support::WriteFileBytes(file, Layers(R"(    {"name": "roads", "type": "vector", "file": "roads.geojson"})"));
  const ProgramRun run = RunVistaro({"render", file.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.error, "vistaro: " + file.string() + ": layer \"roads\": " + (dir.path() / "roads.geojson").string() +
                         ": the file does not exist\n");
}

}  // namespace
}  // namespace app_test
