// The animation as a video file: MP4 through libavformat, H.264 through libavcodec
// (libx264 when the build has it, else the library's other H.264 encoders, else MPEG-4
// Part 2, which the caller is told of), frames converted to YUV 4:2:0 by libswscale.
// The encoder needs even sizes: an odd last column or row is left out.
#pragma once

#include "picture.h"

#include <memory>
#include <string>

namespace vistaro::app {

class VideoWriter {
 public:
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // A new file at path for frames of width x height at framesPerSecond; null and *error
  // when it cannot be made.
  static std::unique_ptr<VideoWriter> Open(const std::string& path, int width, int height,
                                           int framesPerSecond, std::string* error);

  // The encoder in use ("libx264", "mpeg4", ...) and whether it makes H.264.
  const std::string& Encoder() const { return encoder_; }
  bool IsH264() const { return h264_; }

  // Adds the next frame (of the size given to Open).
  bool Write(const Picture& frame, std::string* error);
  // Flushes the encoder and completes the file.
  bool Finish(std::string* error);

 private:
  struct Parts;
  VideoWriter();
  bool Drain(bool flushing, std::string* error);

  std::unique_ptr<Parts> parts_;
  std::string encoder_;
  bool h264_ = false;
  long long next_ = 0;
  bool finished_ = false;
};

}  // namespace vistaro::app
