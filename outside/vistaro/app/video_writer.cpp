/*
 * Encodes a sequence of bitmaps into an MP4 file, one frame per call. Open builds the muxer,
 * encoder, frame buffer and colour converter in dependency order and hands out a writer only when
 * all of them exist. Write converts a picture, stamps it with the next frame number and sends it
 * to the encoder, and Drain moves finished packets into the file. Finish flushes the delayed
 * packets and then writes the trailer; the destructor does this if the caller did not.
 */
#include "video_writer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace vistaro::app {

namespace {

std::string AvError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof text);
  return text;
}

// Tries encoders in order of preference and sets *h264 to match the one returned. The result is
// null when even the MPEG-4 fallback is absent, and *h264 is false then too.
const AVCodec* FindEncoder(bool* h264) {
  *h264 = true;
  if (const AVCodec* c = avcodec_find_encoder_by_name("libx264")) return c;
  if (const AVCodec* c = avcodec_find_encoder(AV_CODEC_ID_H264)) return c;
  *h264 = false;
  return avcodec_find_encoder(AV_CODEC_ID_MPEG4);
}

}  // namespace

struct VideoWriter::Parts {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  AVStream* stream = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  SwsContext* scale = nullptr;
  bool fileOpen = false;
  bool headerWritten = false;

  // Runs for half-built writers as well: the libav free functions accept null. The file is closed
  // before the format context because its handle is stored there. The stream belongs to the format
  // context, so it is not freed separately.
  ~Parts() {
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    if (format) {
      if (fileOpen) avio_closep(&format->pb);
      avformat_free_context(format);
    }
  }
};

VideoWriter::VideoWriter() : parts_(std::make_unique<Parts>()) {}

VideoWriter::~VideoWriter() {
  // A trailer is valid only after a header, so a writer whose Open failed earlier skips this step.
  if (!finished_ && parts_->headerWritten) {
    std::string ignored;
    Finish(&ignored);
  }
}

std::unique_ptr<VideoWriter> VideoWriter::Open(const std::string& path, int width, int height,
                                               int framesPerSecond, std::string* error) {
  av_log_set_level(AV_LOG_ERROR);  // the encoder's statistics are not the user's business
  std::unique_ptr<VideoWriter> writer(new VideoWriter());
  Parts& p = *writer->parts_;
  // Clearing the lowest bit rounds down to even, as 4:2:0 chroma covers 2 x 2 pixels: 641 becomes
  // 640, and 1 becomes 0 and is refused below.
  const int evenWidth = width & ~1, evenHeight = height & ~1;
  if (evenWidth < 2 || evenHeight < 2) {
    *error = "frames of " + std::to_string(width) + " x " + std::to_string(height) + " are too small for a video";
    return nullptr;
  }
  int rc = avformat_alloc_output_context2(&p.format, nullptr, "mp4", path.c_str());
  if (rc < 0 || !p.format) {
    *error = "no MP4 output: " + AvError(rc);
    return nullptr;
  }
  const AVCodec* codec = FindEncoder(&writer->h264_);
  if (!codec) {
    *error = "libavcodec has neither an H.264 nor an MPEG-4 encoder";
    return nullptr;
  }
  writer->encoder_ = codec->name;
  p.codec = avcodec_alloc_context3(codec);
  p.frame = av_frame_alloc();
  p.packet = av_packet_alloc();
  if (!p.codec || !p.frame || !p.packet) {
    *error = "out of memory";
    return nullptr;
  }
  p.codec->width = evenWidth;
  p.codec->height = evenHeight;
  // One tick per frame, so a frame's timestamp is simply its index.
  p.codec->time_base = AVRational{1, framesPerSecond};
  p.codec->framerate = AVRational{framesPerSecond, 1};
  p.codec->pix_fmt = AV_PIX_FMT_YUV420P;
  p.codec->gop_size = 2 * framesPerSecond;
  // 0.8 bits per pixel: 1280 x 720 at 25 frames per second gives 18,432,000 bits per second. The
  // 8LL keeps the product in 64 bits.
  if (!writer->h264_) p.codec->bit_rate = 8LL * evenWidth * evenHeight * framesPerSecond / 10;
  // MP4 keeps the codec's parameters once in its header, not in the packets; the encoder must know
  // this before it is opened.
  if (p.format->oformat->flags & AVFMT_GLOBALHEADER) p.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (writer->encoder_ == "libx264") {
    av_opt_set(p.codec->priv_data, "preset", "veryfast", 0);
    av_opt_set(p.codec->priv_data, "crf", "23", 0);
  }
  if ((rc = avcodec_open2(p.codec, codec, nullptr)) < 0) {
    *error = "the " + writer->encoder_ + " encoder does not open: " + AvError(rc);
    return nullptr;
  }
  p.stream = avformat_new_stream(p.format, nullptr);
  if (!p.stream || avcodec_parameters_from_context(p.stream->codecpar, p.codec) < 0) {
    *error = "no video stream";
    return nullptr;
  }
  p.stream->time_base = p.codec->time_base;
  p.stream->avg_frame_rate = p.codec->framerate;
  // The first step that touches the file at path; a failure above leaves an existing file as it
  // was.
  if ((rc = avio_open(&p.format->pb, path.c_str(), AVIO_FLAG_WRITE)) < 0) {
    *error = path + ": cannot be written: " + AvError(rc);
    return nullptr;
  }
  p.fileOpen = true;
  if ((rc = avformat_write_header(p.format, nullptr)) < 0) {
    *error = "the MP4 header cannot be written: " + AvError(rc);
    return nullptr;
  }
  p.headerWritten = true;
  p.frame->format = AV_PIX_FMT_YUV420P;
  p.frame->width = evenWidth;
  p.frame->height = evenHeight;
  if (av_frame_get_buffer(p.frame, 0) < 0) {
    *error = "out of memory";
    return nullptr;
  }
  p.scale = sws_getContext(evenWidth, evenHeight, AV_PIX_FMT_BGR24, evenWidth, evenHeight,
                           AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!p.scale) {
    *error = "no colour conversion to YUV 4:2:0";
    return nullptr;
  }
  return writer;
}

bool VideoWriter::Write(const Picture& frame, std::string* error) {
  Parts& p = *parts_;
  if (finished_ || frame.width < p.codec->width || frame.height < p.codec->height) {
    *error = "a frame of the wrong size";
    return false;
  }
  // The encoder may still hold a reference to the previous picture's buffer; this gives the frame
  // a fresh one in that case, so pending pixels are not overwritten.
  if (av_frame_make_writable(p.frame) < 0) {
    *error = "out of memory";
    return false;
  }
  // The bitmap's rows are bottom-up: start at the top row and step backwards.
  const int top = frame.height - 1;
  const std::uint8_t* source[1] = {frame.Row(top)};
  const int stride[1] = {-int(frame.RowSize())};
  sws_scale(p.scale, source, stride, 0, p.codec->height, p.frame->data, p.frame->linesize);
  p.frame->pts = next_++;
  const int rc = avcodec_send_frame(p.codec, p.frame);
  if (rc < 0) {
    *error = "the encoder refuses a frame: " + AvError(rc);
    return false;
  }
  // Emptying the encoder after each frame keeps it ready to accept the next one.
  return Drain(false, error);
}

// One frame may yield no packet or several, so this loops until the encoder wants more input
// (EAGAIN) or, when flushing, reports its end.
bool VideoWriter::Drain(bool flushing, std::string* error) {
  Parts& p = *parts_;
  for (;;) {
    int rc = avcodec_receive_packet(p.codec, p.packet);
    if (rc == AVERROR(EAGAIN) && !flushing) return true;
    if (rc == AVERROR_EOF) return true;
    if (rc < 0) {
      *error = "the encoder fails: " + AvError(rc);
      return false;
    }
    // The muxer may change the stream's time base when it writes the header. At 25 frames per
    // second and a stream base of 1/12800, frame 3 becomes 1536.
    av_packet_rescale_ts(p.packet, p.codec->time_base, p.stream->time_base);
    p.packet->stream_index = p.stream->index;
    rc = av_interleaved_write_frame(p.format, p.packet);
    av_packet_unref(p.packet);
    if (rc < 0) {
      *error = "the video cannot be written: " + AvError(rc);
      return false;
    }
  }
}

bool VideoWriter::Finish(std::string* error) {
  if (finished_) return true;
  // Set before the work, so that the destructor does not flush again after a failure.
  finished_ = true;
  Parts& p = *parts_;
  const int rc = avcodec_send_frame(p.codec, nullptr);
  if (rc < 0 && rc != AVERROR_EOF) {
    *error = "the encoder does not flush: " + AvError(rc);
    return false;
  }
  if (!Drain(true, error)) return false;
  if (av_write_trailer(p.format) < 0) {
    *error = "the video's index cannot be written";
    return false;
  }
  return true;
}

}  // namespace vistaro::app
