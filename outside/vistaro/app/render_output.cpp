/*
 * Renders a range of frames and writes each one out as it is made. RenderToFolder checks the
 * range, creates the folder, then sends every picture from the FrameRenderer to a PNG file, the
 * video and, for chosen frames, the contact sheet, with one CSV row per frame. Video and sheet
 * exist only when the range covers the whole animation. The first failure ends the run and leaves
 * the files written so far.
 */
#include "render_output.h"

#include "contact_sheet.h"
#include "progress_bar.h"
#include "video_writer.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>

namespace vistaro::app {

std::string FrameFileName(int frame, int total) {
  // The width comes from the highest frame number: 12000 frames end at 11999, so frame 7 is
  // 00007.png, while 250 frames give 0007.png.
  const int digits = std::max(4, int(std::to_string(std::max(total - 1, 0)).size()));
  char name[32];
  std::snprintf(name, sizeof name, "%0*d.png", digits, frame);
  return name;
}

bool ParseFrameRange(const std::string& text, int* first, int* last) {
  const std::size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  auto number = [](std::string_view part, int* out) {
    // An empty side keeps the default set below, so ":" means the whole animation. The entire part
    // must be digits: "5x" and "-5" are refused.
    if (part.empty()) return true;
    const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), *out);
    return ec == std::errc() && end == part.data() + part.size() && *out >= 0;
  };
  *first = 0;
  *last = -1;
  const std::string_view all(text);
  return number(all.substr(0, colon), first) && number(all.substr(colon + 1), last) &&
         (*last < 0 || *first < *last);
}

bool RenderToFolder(LiveScene& live, const RenderRequest& request, RenderResult* result,
                    std::string* error) {
  const int total = FrameCount(live, request.framesPerSecond);
  const int first = request.first;
  // An open or too large end is cut to the animation's length; with 100 frames, 80:200 renders 80
  // to 99.
  const int last = request.last < 0 ? total : std::min(request.last, total);
  if (first >= last) {
    *error = "frames " + std::to_string(first) + ":" + std::to_string(request.last) +
             " lie outside the animation's " + std::to_string(total) + " frames";
    return false;
  }
  const bool whole = first == 0 && last == total;
  std::error_code ec;
  std::filesystem::create_directories(request.folder / "frames", ec);
  if (ec) {
    *error = (request.folder / "frames").string() + ": cannot be made: " + ec.message();
    return false;
  }

  FrameRenderer renderer(live, request.width, request.height, request.framesPerSecond);
  if (!renderer.ok()) {
    *error = renderer.error();
    return false;
  }
  std::unique_ptr<VideoWriter> video;
  std::unique_ptr<ContactSheet> sheet;
  const std::string base = (request.folder / request.stem).string();
  if (whole) {
    video = VideoWriter::Open(base + ".mp4", request.width, request.height, request.framesPerSecond, error);
    if (!video) return false;
    if (!video->IsH264())
      std::fprintf(stderr, "vistaro: libavcodec has no H.264 encoder here; the video is %s\n",
                   video->Encoder().c_str());
    sheet = std::make_unique<ContactSheet>(total, request.width, request.height);
  }
  // A slice carries its bounds in the name, as in "-camera-25-50.csv", and so does not overwrite
  // the log of a full run.
  const std::string logName = whole ? base + "-camera.csv"
                                    : base + "-camera-" + std::to_string(first) + "-" + std::to_string(last) + ".csv";
  std::ofstream log(logName);
  log << "frame,time,observer_x,observer_y,observer_z,target_x,target_y,target_z,azimuth,inclination,roll,distance\n";
  // 17 significant digits let a double be read back to exactly the same value.
  log.precision(17);

  ProgressBar progress(last - first, stderr, StderrIsTerminal());
  Picture picture;
  for (int frame = first; frame < last; ++frame) {
    CameraPose pose;
    if (!renderer.Render(frame, &picture, &pose, error)) return false;
    const std::string path = (request.folder / "frames" / FrameFileName(frame, total)).string();
    if (!WritePicturePng(path, picture, error)) return false;
    if (video && !video->Write(picture, error)) return false;
    if (sheet && sheet->Wants(frame)) sheet->Add(frame, picture);
    log << frame << ',' << double(frame) / request.framesPerSecond << ',' << pose.observer.x << ','
        << pose.observer.y << ',' << pose.observer.z << ',' << pose.target.x << ',' << pose.target.y << ','
        << pose.target.z << ',' << pose.azimuth << ',' << pose.inclination << ',' << pose.roll << ','
        << pose.distance << '\n';
    progress.Update(frame - first + 1);
  }
  progress.Finish();
  log.close();
  // Stream errors stick, so this one test after close covers a failed open, a failed row and a
  // failed final flush.
  if (!log) {
    *error = logName + ": cannot be written";
    return false;
  }
  // The video is finished after the last frame, and *result is filled only once every output has
  // succeeded.
  if (video && !video->Finish(error)) return false;
  if (sheet && !WritePicturePng(base + "-sheet.png", sheet->Sheet(), error)) return false;
  result->frames = last - first;
  result->total = total;
  result->seconds = progress.Seconds();
  if (video) {
    result->encoder = video->Encoder();
    result->h264 = video->IsH264();
  }
  return true;
}

}  // namespace vistaro::app
